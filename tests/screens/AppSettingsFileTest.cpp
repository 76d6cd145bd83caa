// The shipped settings file and the checks on every value read from it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/AppSettingsFile.h"
#include "platform/DebugLog.h"

namespace screenstest {
namespace {

struct CapturingLog : platform::DebugLog {
    std::vector<std::string> lines;
    void Log(const std::string& m) override { lines.push_back(m); }
    void LogError(const std::string& m) override { lines.push_back(m); }
};

TEST(AppSettingsFile, TheShippedFileIsCleanAndMatchesTheBuiltInValues) {
    CapturingLog log;
    const platform::AppSettings s = platform::LoadAppSettingsFile(QUILLORY_SOURCE_DIR "/assets/settings.ini", &log);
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
    // The built-in values are of the right form themselves.
    EXPECT_TRUE(platform::IsHttpsAddress(d.termsUrl));
    EXPECT_TRUE(platform::IsAdAppKey(d.adAppKey));
    EXPECT_TRUE(platform::IsInterstitialId(d.liveInterstitialId));
    EXPECT_TRUE(platform::IsLeaderboardId(d.courseLeaderboardId));
}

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
        "ad_load_delay_seconds = 2.5\n",
        &log);
    EXPECT_EQ(s.termsUrl, "https://example.org/terms#top");
    EXPECT_EQ(s.privacyUrl, "https://example.org/p?lang=en");
    EXPECT_EQ(s.developerPageUrl, "https://store.example/dev/42");
    EXPECT_EQ(s.adAppKey, "0a1b2c3d4");
    EXPECT_EQ(s.liveInterstitialId, "abcdefgh12345678");
    EXPECT_EQ(s.courseLeaderboardId, "AbCdEf012345678xyZ");
    EXPECT_EQ(s.unlockSequence, (std::vector<std::string>{"left", "right", "left", "right", "up"}));
    EXPECT_EQ(s.playerName, "Ada L.");
    EXPECT_FALSE(s.signInSucceeds);
    EXPECT_EQ(s.adLoadDelaySeconds, 2.5);
    ASSERT_EQ(log.lines.size(), 1u);  // the first, too long, ad key
    EXPECT_NE(log.lines[0].find("ad_app_key"), std::string::npos);
    EXPECT_EQ(log.lines[0].find("0123456789abcdef"), std::string::npos);
}

TEST(AppSettingsFile, AValueOfTheWrongFormIsRejectedWithOneLineNamingIt) {
    struct Case {
        const char* line;
        const char* name;
    };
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
        {"colour = blue", "colour"},
        {"just some words", "line 1"},
    };
    const platform::AppSettings d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CapturingLog log;
        const platform::AppSettings s = platform::ParseAppSettings(c.line, &log);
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
    }
}

TEST(AppSettingsFile, TheAdKeyNeverReachesTheLog) {
    CapturingLog log;
    platform::ParseAppSettings("ad_app_key = SECRETKEY99\nad_app_key=\n", &log);
    ASSERT_EQ(log.lines.size(), 2u);
    for (const auto& l : log.lines) EXPECT_EQ(l.find("SECRETKEY99"), std::string::npos) << l;
}

TEST(AppSettingsFile, AMissingFileGivesTheBuiltInSettings) {
    CapturingLog log;
    const platform::AppSettings s = platform::LoadAppSettingsFile("/nonexistent/quillory/settings.ini", &log);
    EXPECT_EQ(s.adAppKey, platform::AppSettings{}.adAppKey);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("settings.ini"), std::string::npos);
    // No log at all is fine too.
    EXPECT_EQ(platform::ParseAppSettings("ad_app_key = x", nullptr).adAppKey, platform::AppSettings{}.adAppKey);
}

}  // namespace
}  // namespace screenstest
