#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "backends/headless/HeadlessApp.h"
#include "platform/SqlitePreferences.h"
#include "progress/ProgressFixture.h"
#include "screens/OverviewHandleScript.h"
#include "screens/SaveNoticeScript.h"
#include "store/TempDir.h"

namespace {

int ErrorLines(headless::HeadlessApp& app) {
    int n = 0;
    for (const auto& e : app.platform().recorder().OfKind("log")) n += e.detail.rfind("error: ", 0) == 0;
    return n;
}

bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

// A damaged store: one log line, and the player is told once, over the home screen, with the folder
// named; OK closes the notice and it does not come back when the home screen shows again.
TEST(NoticeTest, ADamagedStoreIsToldOnceOverTheHomeScreenWithItsFolder) {
    TempDir dir;
    {
        std::ofstream bad(dir.File("quillory.db"), std::ios::binary);
        bad << std::string(5000, 'x');
    }
    headless::HeadlessApp::Options options;
    options.dataDir = dir.Path();
    headless::HeadlessApp app(options);
    const quillory::SaveNoticeScript& notice = *app.ctx().saveNotice;
    app.platform().StepFrames(30);
    EXPECT_FALSE(Shown(notice.storeNotice.get()));  // not over the splash
    app.platform().Advance(1.6);
    ASSERT_TRUE(Shown(app.ctx().homePopup));
    ASSERT_TRUE(Shown(notice.storeNotice.get()));
    const std::string text = notice.storeNoticeText->text;
    EXPECT_NE(text.find(dir.Path()), std::string::npos) << text;
    EXPECT_NE(text.find("set aside"), std::string::npos) << text;
    EXPECT_EQ(ErrorLines(app), 1);

    // The back key closes it and leaves the home screen as it was, with no quit popup.
    app.platform().SetBackKey(true);
    app.platform().StepFrame();
    app.platform().SetBackKey(false);
    app.platform().StepFrames(12);
    EXPECT_FALSE(Shown(notice.storeNotice.get()));
    EXPECT_FALSE(Shown(app.ctx().exitPopup));
    EXPECT_TRUE(Shown(app.ctx().homePopup));

    app.ctx().overview->ShowGameSelectionPanel();
    app.ctx().overview->HideAllPanels();
    app.ctx().overview->ShowHomePanel();
    app.platform().StepFrames(5);
    EXPECT_FALSE(Shown(notice.storeNotice.get()));
    EXPECT_EQ(ErrorLines(app), 1);
}

TEST(NoticeTest, AHealthyStoreShowsNoNoticeAndItsOkButtonCloses) {
    TempDir dir;
    headless::HeadlessApp::Options options;
    options.dataDir = dir.Path();
    headless::HeadlessApp app(options);
    app.platform().Advance(1.7);
    ASSERT_TRUE(Shown(app.ctx().homePopup));
    EXPECT_FALSE(Shown(app.ctx().saveNotice->storeNotice.get()));
    EXPECT_FALSE(Shown(app.ctx().saveNotice->toast.get()));
    EXPECT_EQ(ErrorLines(app), 0);
    // The button is bound to its operation.
    app.ctx().saveNotice->storeNotice->SetActive(true);
    engine::SceneObject* ok = app.scene().Find("Canvas/Overlay/StoreNoticePopup/Window/OkBtn");
    ASSERT_NE(ok, nullptr);
    app.scene().TapNow(ok);
    EXPECT_FALSE(Shown(app.ctx().saveNotice->storeNotice.get()));
}

// Going to the background writes what is held at once: the app may not come back.
TEST(NoticeTest, GoingToTheBackgroundWritesHeldValuesAtOnce) {
    TempDir dir;
    headless::HeadlessApp::Options options;
    options.dataDir = dir.Path();
    headless::HeadlessApp app(options);
    app.platform().Advance(1.7);
    auto& store = dynamic_cast<platform::SqlitePreferences&>(app.platform().prefs());
    ASSERT_EQ(sqlite3_exec(store.Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("CurrMoves", 5);
    app.platform().StepFrame();
    ASSERT_EQ(store.HeldWrites(), 1u);
    EXPECT_TRUE(Shown(app.ctx().saveNotice->toast.get()));
    EXPECT_EQ(app.ctx().saveNotice->toastText->text, quillory::SaveNoticeScript::kCantSaveText);
    ASSERT_EQ(sqlite3_exec(store.Handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
    app.platform().GoToBackground();
    EXPECT_EQ(store.HeldWrites(), 0u);
    std::string integrity;
    EXPECT_EQ(progresstest::ReadStoreFile(store.Path(), integrity).at("CurrMoves"), 5);
}
