// The shipped settings file and the checks on every value read from it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/AppSettingsFile.h"
#include "platform/DebugLog.h"

namespace screenstest {
namespace {

// Pins down how the settings text is read: which values are taken, which are turned down, and what
// the log then says. The tests hand text or a path to the platform's loader with a log that stores
// its messages, then compare the result with a default-constructed AppSettings, which holds the
// built-in values. A value that is turned down must leave its built-in one in place and add a log
// line, so the tests check both sides. The address rules are also tested directly through their
// own predicate, without the parser.
struct CapturingLog : platform::DebugLog {
    std::vector<std::string> lines;
    void Log(const std::string& m) override { lines.push_back(m); }
    // Errors go into the same list as plain messages, so an expected line count covers both kinds
    // and a test does not depend on which of the two the loader calls.
    void LogError(const std::string& m) override { lines.push_back(m); }
};

// Ties the settings file in the source tree to the defaults compiled into AppSettings: changing
// one of the compared values in only one place fails here.
TEST(AppSettingsFile, TheShippedFileIsCleanAndMatchesTheBuiltInValues) {
    CapturingLog log;
    const platform::AppSettings s = platform::LoadAppSettingsFile(QUILLORY_SOURCE_DIR "/assets/settings.ini", &log);
    // The streamed message is evaluated only when the check fails, and then the list has at least
    // one line, so front() is never called on an empty vector.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    const platform::AppSettings d;
    EXPECT_EQ(s.termsUrl, d.termsUrl);
    EXPECT_EQ(s.privacyUrl, d.privacyUrl);
    EXPECT_EQ(s.developerPageUrl, d.developerPageUrl);
    EXPECT_EQ(s.adAppKey, d.adAppKey);
    EXPECT_EQ(s.liveInterstitialId, d.liveInterstitialId);
    EXPECT_EQ(s.courseLeaderboardId, d.courseLeaderboardId);
    EXPECT_EQ(s.unlockSequence, d.unlockSequence);
    EXPECT_EQ(s.signInSucceeds, d.signInSucceeds);
    EXPECT_EQ(s.adLoadDelaySeconds, d.adLoadDelaySeconds);
    // Numbers are compared exactly, so the file's text has to parse to the very value that is
    // built in.
    EXPECT_EQ(s.interstitialIntervalSeconds, d.interstitialIntervalSeconds);
    EXPECT_EQ(s.interstitialAtSessionStart, d.interstitialAtSessionStart);
    // The built-in values are of the right form themselves.
    EXPECT_TRUE(platform::IsHttpsAddress(d.termsUrl));
    EXPECT_TRUE(platform::IsAdAppKey(d.adAppKey));
    EXPECT_TRUE(platform::IsInterstitialId(d.liveInterstitialId));
    EXPECT_TRUE(platform::IsLeaderboardId(d.courseLeaderboardId));
}

// One text holds the accepted spellings: a comment, a blank line, spaces around the name and
// value, a CRLF ending, and an equals sign with and without spaces. The ad key appears twice,
// first with 16 characters and then with 9, to show that a rejected line does not stop a later
// good one from being taken.
TEST(AppSettingsFile, GoodValuesAreTaken) {
    CapturingLog log;
    const platform::AppSettings s = platform::ParseAppSettings(
        "# comment\n"
        "\n"
        "  terms_url =  https://example.org/terms#top  \r\n"
        "privacy_url=https://example.org/p?lang=en\n"
        "developer_page_url = https://store.example/dev/42\n"
        "ad_app_key = 0123456789abcdef"
        "\n"
        "ad_app_key = 0a1b2c3d4\n"
        "live_interstitial_id = abcdefgh12345678\n"
        "course_leaderboard_id = AbCdEf012345678xyZ\n"
        "unlock_sequence = left right,left, right up\n"
        "player_name = Ada L.\n"
        "sign_in_succeeds = false\n"
        "ad_load_delay_seconds = 2.5\n"
        "interstitial_interval_seconds = 90.5\n"
        "interstitial_at_session_start = true\n",
        &log);
    // The spaces and the carriage return around the value are trimmed, while a # inside a value
    // belongs to it and starts no comment.
    EXPECT_EQ(s.termsUrl, "https://example.org/terms#top");
    // Only the first equals sign splits name from value; the one in the query stays in the
    // address.
    EXPECT_EQ(s.privacyUrl, "https://example.org/p?lang=en");
    EXPECT_EQ(s.developerPageUrl, "https://store.example/dev/42");
    EXPECT_EQ(s.adAppKey, "0a1b2c3d4");
    EXPECT_EQ(s.liveInterstitialId, "abcdefgh12345678");
    EXPECT_EQ(s.courseLeaderboardId, "AbCdEf012345678xyZ");
    // Spaces and commas both separate the steps, and a comma followed by a space counts as one
    // separator, so "left right,left, right up" gives five steps with no empty one among them.
    EXPECT_EQ(s.unlockSequence, (std::vector<std::string>{"left", "right", "left", "right", "up"}));
    EXPECT_EQ(s.playerName, "Ada L.");
    EXPECT_FALSE(s.signInSucceeds);
    // 2.5 and 90.5 are exact in binary, so plain equality needs no tolerance.
    EXPECT_EQ(s.adLoadDelaySeconds, 2.5);
    EXPECT_EQ(s.interstitialIntervalSeconds, 90.5);
    EXPECT_TRUE(s.interstitialAtSessionStart);
    ASSERT_EQ(log.lines.size(), 1u);  // the first, too long, ad key
    EXPECT_NE(log.lines[0].find("ad_app_key"), std::string::npos);
    // The log line names the setting but must not quote the rejected key.
    EXPECT_EQ(log.lines[0].find("0123456789abcdef"), std::string::npos);
}

TEST(AppSettingsFile, AValueOfTheWrongFormIsRejectedWithOneLineNamingIt) {
    struct Case {
        const char* line;
        const char* name;
    };
    // Many entries miss the accepted form by one step. Ad keys: capitals, 8 digits instead of 9,
    // or a g among the hex digits. Interstitial ids: 15 characters instead of 16, capitals, or an
    // added underscore. Unlock sequences: four or six steps instead of five, an unknown word, or a
    // capital. Times: a sign, a unit, nan, inf, or 86401, one more than the seconds in a day. An
    // unknown setting is reported by its own name, and a line without an equals sign by its
    // number.
    const Case cases[] = {
        {"terms_url = http://example.org/terms", "terms_url"},
        {"terms_url = https://", "terms_url"},
        {"privacy_url = https://user@evil.example/", "privacy_url"},
        {"privacy_url = ftp://example.org", "privacy_url"},
        {"developer_page_url = https://exa mple.org", "developer_page_url"},
        {"developer_page_url = javascript:alert(1)", "developer_page_url"},
        {"ad_app_key = 8F3C2A9B1", "ad_app_key"},
        {"ad_app_key = 8f3c2a9b", "ad_app_key"},
        {"ad_app_key = 8f3c2a9bg", "ad_app_key"},
        {"live_interstitial_id = qlry7inter9h4k2", "live_interstitial_id"},
        {"live_interstitial_id = QLRY7INTER9H4K2M", "live_interstitial_id"},
        {"live_interstitial_id = qlry7inter9h4k2m_", "live_interstitial_id"},
        {"course_leaderboard_id = CgkQuillory0Cours", "course_leaderboard_id"},
        {"course_leaderboard_id = CgkQuillory-Course", "course_leaderboard_id"},
        {"unlock_sequence = up up down down", "unlock_sequence"},
        {"unlock_sequence = up up down down right left", "unlock_sequence"},
        {"unlock_sequence = up up down down sideways", "unlock_sequence"},
        {"unlock_sequence = Up up down down right", "unlock_sequence"},
        {"player_name = a\x01b", "player_name"},
        {"sign_in_succeeds = maybe", "sign_in_succeeds"},
        {"ad_load_delay_seconds = -1", "ad_load_delay_seconds"},
        {"ad_load_delay_seconds = 2s", "ad_load_delay_seconds"},
        {"ad_load_delay_seconds = nan", "ad_load_delay_seconds"},
        {"ad_load_delay_seconds = 1e9", "ad_load_delay_seconds"},
        {"interstitial_interval_seconds = -5", "interstitial_interval_seconds"},
        {"interstitial_interval_seconds = 5 min", "interstitial_interval_seconds"},
        {"interstitial_interval_seconds = 86401", "interstitial_interval_seconds"},
        {"interstitial_interval_seconds = inf", "interstitial_interval_seconds"},
        {"interstitial_at_session_start = sometimes", "interstitial_at_session_start"},
        {"colour = blue", "colour"},
        {"just some words", "line 1"},
    };
    const platform::AppSettings d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh log for each case, since its lines add up and the count below must belong to
        // this case alone.
        CapturingLog log;
        const platform::AppSettings s = platform::ParseAppSettings(c.line, &log);
        // An ASSERT, because the next line reads lines[0]; a failure leaves the whole test, and
        // the trace above tells which case it was.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.name), std::string::npos) << log.lines[0];
        // The built-in value of the right form stays.
        EXPECT_EQ(s.termsUrl, d.termsUrl);
        EXPECT_EQ(s.privacyUrl, d.privacyUrl);
        EXPECT_EQ(s.developerPageUrl, d.developerPageUrl);
        EXPECT_EQ(s.adAppKey, d.adAppKey);
        EXPECT_EQ(s.liveInterstitialId, d.liveInterstitialId);
        EXPECT_EQ(s.courseLeaderboardId, d.courseLeaderboardId);
        EXPECT_EQ(s.unlockSequence, d.unlockSequence);
        EXPECT_EQ(s.playerName, d.playerName);
        EXPECT_EQ(s.signInSucceeds, d.signInSucceeds);
        EXPECT_EQ(s.adLoadDelaySeconds, d.adLoadDelaySeconds);
        EXPECT_EQ(s.interstitialIntervalSeconds, d.interstitialIntervalSeconds);
        EXPECT_EQ(s.interstitialAtSessionStart, d.interstitialAtSessionStart);
    }
}

TEST(AppSettingsFile, AnAddressIsAWellFormedHttpsUrlWithAHost) {
    const std::string longPath = "https://example.org/" + std::string(2048 - 20, 'a');
    ASSERT_EQ(longPath.size(), 2048u);
    // Capitals are fine in the host but not in the scheme, a percent sign needs two hex digits
    // after it, and a question mark may appear again inside the fragment.
    const char* good[] = {
        "https://example.org",
        "https://example.org/",
        "https://a.b-c.example:8443/path/to/page.html?x=1&y=a+b,c#frag/ment?",
        "https://EXAMPLE.org/%7Euser/~me_2!*=@:",
        "https://localhost",
        "https://192.168.0.1/x",
    };
    for (const char* a : good) EXPECT_TRUE(platform::IsHttpsAddress(a)) << a;
    EXPECT_TRUE(platform::IsHttpsAddress(longPath));
    // Elements are std::string because one address contains a NUL: its explicit length of 22 is
    // the 20-character prefix, the NUL and the x, where a plain C string would end at the NUL and
    // look valid. Ports 0 and 65536 lie just outside 1 to 65535, and a host label of 64 letters is
    // one over the DNS limit of 63.
    const std::string refused[] = {
        "",
        "https://",
        "https:///path",
        "http://example.org",
        "HTTPS://example.org",
        " https://example.org",
        "https://--help",
        "https://-a.example",
        "https://a-.example",
        "https://a..example",
        "https://.example",
        "https://example.",
        "https://exa_mple.org",
        "https://user@example.org",
        "https://user:pw@example.org/",
        "https://example.org:",
        "https://example.org:0",
        "https://example.org:65536",
        "https://example.org:80a",
        "https://[::1]/",
        "https://example.org/a b",
        "https://example.org/a\tb",
        "https://example.org/\n",
        "https://example.org/a\"b",
        "https://example.org/a'b",
        "https://example.org/a;b",
        "https://example.org/$HOME",
        "https://example.org/$(id)",
        "https://example.org/`id`",
        "https://example.org/a|b",
        "https://example.org/[x]",
        "https://example.org/{x}",
        "https://example.org/<x>",
        "https://example.org/a\\b",
        "https://example.org/^",
        "https://example.org/%",
        "https://example.org/%4",
        "https://example.org/%zz",
        "https://example.org/#a#b",
        "https://example.org/\x7f",
        "https://ex\xc3\xa4mple.org/",
        "https://example.org/\xc3\xa4",
        std::string("https://example.org/\0x", 22),
        longPath + "a",
        "https://" + std::string(64, 'a') + ".org",
        "https://" + std::string(250, 'a') + ".org",
    };
    for (const std::string& a : refused) EXPECT_FALSE(platform::IsHttpsAddress(a)) << a;
}

TEST(AppSettingsFile, LongLinesAndOutsideNamesReachTheLogEscapedAndCut) {
    CapturingLog log;
    // A huge address is read past without being kept; the next line still counts.
    std::string text = "terms_url = https://example.org/" + std::string(10 << 20, 'a') + "\n";
    text += "privacy_url = https://example.org/ok\n";
    // A name with control characters, a backslash and invalid UTF-8, and a 5 MB name.
    text += std::string("na\x1b[31m\\me\x01\xff = 1\n");
    // The length of the line is checked before its name is looked up, so this one is reported as
    // too long and not as an unknown setting.
    text += std::string(5 << 20, 'n') + " = 1\n";
    const platform::AppSettings s = platform::ParseAppSettings(text, &log);
    EXPECT_EQ(s.termsUrl, platform::AppSettings{}.termsUrl);
    EXPECT_EQ(s.privacyUrl, "https://example.org/ok");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("line 1 is longer than"), std::string::npos) << log.lines[0];
    // Control bytes and the invalid byte appear as \x and two hex digits, and a backslash is
    // doubled, so text from the file cannot send terminal codes or pass for an escape. The literal
    // here doubles each backslash once more for C++.
    EXPECT_EQ(log.lines[1], "settings: unknown setting 'na\\x1b[31m\\\\me\\x01\\xff' on line 3; ignored");
    EXPECT_NE(log.lines[2].find("line 4 is longer than"), std::string::npos);
    for (const auto& l : log.lines) EXPECT_LT(l.size(), 300u);

    // A name at the edge of the cut, and one past it.
    CapturingLog cut;
    // 200 characters are kept whole; of 201, the first 200 are kept and three dots follow. The
    // searches below include the closing quote, so a name cut at another length would not match.
    platform::ParseAppSettings(std::string(200, 'x') + " = 1\n" + std::string(201, 'y') + " = 1\n", &cut);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_NE(cut.lines[0].find("'" + std::string(200, 'x') + "'"), std::string::npos);
    EXPECT_NE(cut.lines[1].find("'" + std::string(200, 'y') + "...'"), std::string::npos);
}

TEST(AppSettingsFile, AFileOfManyBadLinesGivesTwentyLinesAndACount) {
    CapturingLog log;
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "colour = blue\n";
    platform::ParseAppSettings(text, &log);
    // The first 20 problems get a line each and one closing line counts the rest: 1000 - 20 = 980.
    // Repeats of the same unknown name are not merged.
    ASSERT_EQ(log.lines.size(), 21u);
    EXPECT_EQ(log.lines[20], "settings: 980 more problems not listed");
}

TEST(AppSettingsFile, TheAdKeyNeverReachesTheLog) {
    CapturingLog log;
    // A key of the wrong form and an empty one: each gives its own line, and neither line may
    // contain the value.
    platform::ParseAppSettings("ad_app_key = SECRETKEY99\nad_app_key=\n", &log);
    ASSERT_EQ(log.lines.size(), 2u);
    for (const auto& l : log.lines) EXPECT_EQ(l.find("SECRETKEY99"), std::string::npos) << l;
}

TEST(AppSettingsFile, AMissingFileGivesTheBuiltInSettings) {
    CapturingLog log;
    // A file that cannot be found is no fatal error: the defaults come back and one line names the
    // file.
    const platform::AppSettings s = platform::LoadAppSettingsFile("/nonexistent/quillory/settings.ini", &log);
    EXPECT_EQ(s.adAppKey, platform::AppSettings{}.adAppKey);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("settings.ini"), std::string::npos);
    // No log at all is fine too.
    EXPECT_EQ(platform::ParseAppSettings("ad_app_key = x", nullptr).adAppKey, platform::AppSettings{}.adAppKey);
}

}  // namespace
}  // namespace screenstest
