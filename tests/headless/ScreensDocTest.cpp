// docs/screens.md's button tables are generated from the scene; the file in the tree must be
// what the generator writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "backends/headless/HeadlessApp.h"
#include "backends/headless/ScreensDoc.h"

namespace {

TEST(ScreensDocTest, TheButtonTablesOfDocsScreensMdAreCurrent) {
    std::ifstream in(std::string(QUILLORY_SOURCE_DIR) + "/docs/screens.md", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream doc;
    doc << in.rdbuf();
    headless::HeadlessApp app{headless::HeadlessApp::Options{}};
    // The updater takes the text and returns a new one, so the comparison needs no write to the
    // tree.
    const headless::ScreensDoc updated = headless::UpdateScreensDoc(doc.str(), app.scene());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(updated.faults.empty()) << updated.faults.front();
    EXPECT_EQ(updated.text, doc.str())
        << "docs/screens.md is out of date: run quillory-headless --screens-doc docs/screens.md";
}

TEST(ScreensDocTest, ABlockIsReplacedByThePanelsButtonsAndFaultsAreNamed) {
    headless::HeadlessApp app{headless::HeadlessApp::Options{}};
    // Three blocks, one for each outcome: a known panel whose old rows are replaced, a panel the
    // scene does not have, and a block with no closing marker.
    const std::string doc =
        "# Before\n"
        "<!-- buttons of ExitPopup -->\n"
        "| stale | row |\n"
        "<!-- end of buttons -->\n"
        "after\n"
        "<!-- buttons of NoSuchPanel -->\n"
        "<!-- end of buttons -->\n"
        "<!-- buttons of QuitPopup -->\n";
    const headless::ScreensDoc updated = headless::UpdateScreensDoc(doc, app.scene());
    EXPECT_EQ(updated.text.find("stale"), std::string::npos);
    EXPECT_NE(updated.text.find("# Before\n<!-- buttons of ExitPopup -->\n| Button | Operation | Index | Effect |\n"),
              std::string::npos)
        << updated.text;
    EXPECT_NE(updated.text.find("| `StayBtn` \"Stay\" | `HomeBackScript.BtnListener` | 0 | hides the popup"),
              std::string::npos)
        << updated.text;
    // The text after a block must survive its replacement, with the end marker still in place for
    // the next update.
    EXPECT_NE(updated.text.find("<!-- end of buttons -->\nafter\n"), std::string::npos) << updated.text;
    // Faults come in the order of the blocks, and the good block is still rewritten in spite of
    // them.
    ASSERT_EQ(updated.faults.size(), 2u);
    EXPECT_NE(updated.faults[0].find("NoSuchPanel"), std::string::npos);
    EXPECT_NE(updated.faults[1].find("not closed"), std::string::npos);
}

}  // namespace
