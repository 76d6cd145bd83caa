// Outside text in the debug log: escaped, cut, and every event on one line.
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessApp.h"
#include "platform/LogText.h"

namespace screenstest {
namespace {

// LogText and LogLine both escape control bytes and invalid UTF-8, and both pass valid multi-byte
// characters through. They differ on two points: LogText doubles a backslash and cuts after 200
// characters, while LogLine keeps a single backslash and lets 201 characters through whole.
TEST(LogText, EscapesControlsBackslashesAndBrokenUtf8AndCutsAt200Characters) {
    struct Case {
        std::string in, text, line;  // LogText, LogLine
    };
    // Invalid bytes are escaped one at a time, so the three bytes of the surrogate give three \x
    // escapes. The NUL case passes its length, 8, because a bare literal would end at the NUL.
    const Case cases[] = {
        {"plain words", "plain words", "plain words"},
        {"a\nb\r\tc", "a\\nb\\r\\tc", "a\\nb\\r\\tc"},
        {"esc\x1b[31m bell\x07 del\x7f", "esc\\x1b[31m bell\\x07 del\\x7f", "esc\\x1b[31m bell\\x07 del\\x7f"},
        {std::string("nul\0here", 8), "nul\\x00here", "nul\\x00here"},
        {"back\\slash", "back\\\\slash", "back\\slash"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1"},
        {"stray \xa9 cut \xc3", "stray \\xa9 cut \\xc3", "stray \\xa9 cut \\xc3"},
        {"overlong \xc0\xaf surrogate \xed\xa0\x80", "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80",
         "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
        {std::string(200, 'x'), std::string(200, 'x'), std::string(200, 'x')},
        {std::string(201, 'x'), std::string(200, 'x') + "...", std::string(201, 'x')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::LogText(c.in), c.text) << c.in;
        EXPECT_EQ(platform::LogLine(c.in), c.line) << c.in;
    }
    // The cut counts characters, so it never splits one.
    std::string euros;
    for (int i = 0; i < 300; ++i) euros += "\xe2\x82\xac";
    // A euro sign is three bytes, so the 200 characters kept fill 600.
    EXPECT_EQ(platform::LogText(euros), euros.substr(0, 600) + "...");
    // LogLine is bounded too, at a higher limit: 5 MiB of input comes out as 2003 bytes.
    EXPECT_EQ(platform::LogLine(std::string(5 << 20, 'y')).size(), 2003u);
}

TEST(LogText, TheHeadlessLogKeepsEveryEventOnOneLine) {
    headless::HeadlessApp app;
    platform::DebugLog& log = *app.platform().services().log;
    // Anything logged while the app starts is counted here, so lines[before] is the first event of
    // this test.
    const size_t before = app.platform().recorder().OfKind("log").size();
    log.Log("first\nsecond");
    log.LogError("broken\r\nline");
    const auto lines = app.platform().recorder().OfKind("log");
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before].detail, "first\\nsecond");
    EXPECT_EQ(lines[before + 1].detail, "error: broken\\r\\nline");
}

}  // namespace
}  // namespace screenstest
