// The end-of-course panel, the statistics panel and its time format.
#include <climits>

#include "ScreensFixture.h"
#include "screens/PanelEndScript.h"
#include "screens/StatScript.h"

namespace screenstest {
namespace {

class ResultsTest : public ScreensTest {
protected:
    bool Win() { return Find(Ctx().endPopup, "WinImg")->activeSelf(); }
    bool Lost() { return Find(Ctx().endPopup, "LostImg")->activeSelf(); }
    float Turn() { return Find(Ctx().endPopup, "TurnImg")->localEulerAngles.z; }
};

TEST_F(ResultsTest, EndPanelVerdict) {
    struct Case {
        const char* what;
        int gameState;  // -1: not stored
        bool win;
    };
    const Case cases[] = {
        {"won", 1, true}, {"lost", 0, false}, {"never stored", -1, false}, {"any other value", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        if (c.gameState >= 0) Prefs().SetInt("GameState", c.gameState);
        Ctx().overview->ShowEndPanel();
        EXPECT_EQ(Win(), c.win);
        EXPECT_EQ(Lost(), !c.win);
    }
}

TEST_F(ResultsTest, TurningImageTurnsClockwiseAndCarriesOn) {
    Launch();
    Ctx().overview->ShowEndPanel();
    P().Advance(1.5);
    EXPECT_NEAR(Turn(), -90.0f, 1e-3);
    Ctx().overview->HideAllPanels();
    P().Advance(2);
    EXPECT_NEAR(Turn(), -90.0f, 1e-3);  // still while hidden
    Ctx().overview->ShowEndPanel();
    P().Advance(1.5);
    EXPECT_NEAR(Turn(), -180.0f, 1e-3);
    // The angles accumulate and are never reset: a minute later the panel has turned ten more
    // whole turns, and the stored angle says so.
    P().Advance(60);
    EXPECT_NEAR(Turn(), -180.0f - 3600.0f, 1e-2);
    EXPECT_NEAR(Ctx().panelEnd->rotationEuler.z, -3780.0f, 1e-2);
    EXPECT_EQ(Ctx().panelEnd->rotationEuler.x, 0.0f);
    EXPECT_EQ(Ctx().panelEnd->rotationEuler.y, 0.0f);
}

TEST_F(ResultsTest, EndPanelHomeButton) {
    Launch();
    StartCourseFromHome(9);
    Prefs().SetInt("CurrHoles", 9);
    Ctx().overview->ShowGamePanel();
    G().RestartGame();
    ASSERT_TRUE(Shown(Ctx().endPopup));
    const size_t clicks = Clicks();
    Tap(Ctx().endPopup, "HomeBtn");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(Shown(Ctx().homePopup));
    EXPECT_FALSE(Shown(Ctx().gamePopup));
    EXPECT_FALSE(Shown(Ctx().endPopup));
}

TEST_F(ResultsTest, StatisticsDashRules) {
    // From the home screen, nothing finished yet.
    Launch();
    Prefs().SetInt("CurrScore", 5);
    Tap(Ctx().homePopup, "StatsBtn");
    EXPECT_EQ(Stats(), (std::vector<std::string>{"--", "--", "--", "--", "--", "--"}));
    Tap(Ctx().statsPanel, "CloseBtn");

    // Over the game, still nothing finished: the course in play only.
    StartCourseFromHome(9);
    P().Advance(2);
    Prefs().SetInt("CurrScore", -4);
    Prefs().SetInt("CurrMoves", 17);
    Prefs().SetInt("CurrTime", 61);
    G().BottomBtnFn(1);
    Tap(Ctx().settingPopup, "StatsBtn");
    EXPECT_EQ(Stats(), (std::vector<std::string>{"-4", "--", "01:01", "--", "17", "--"}));
    Tap(Ctx().statsPanel, "CloseBtn");

    // A finished course stores all three bests.
    Prefs().SetInt("HighScore", -12);
    Prefs().SetInt("bTime", 125);
    Prefs().SetInt("MinMoves", 230);
    Tap(Ctx().settingPopup, "StatsBtn");
    EXPECT_EQ(Stats(), (std::vector<std::string>{"-4", "-12", "01:01", "02:05", "17", "230"}));
}

// Values no course can produce show as absent, each on its own.
TEST_F(ResultsTest, StoredValuesNoCourseCanProduceShowAsAbsent) {
    Launch();
    Prefs().SetInt("HighScore", INT_MIN);
    Prefs().SetInt("bTime", -30);
    Prefs().SetInt("MinMoves", INT_MAX);
    Tap(Ctx().homePopup, "StatsBtn");
    EXPECT_EQ(Stats(), (std::vector<std::string>{"--", "--", "--", "--", "--", "--"}));
    Tap(Ctx().statsPanel, "CloseBtn");
    Prefs().SetInt("HighScore", -288);  // every hole of 18 won with the whole stock left
    Prefs().SetInt("bTime", INT_MAX);
    Prefs().SetInt("MinMoves", 999999);
    Tap(Ctx().homePopup, "StatsBtn");
    EXPECT_EQ(Stats(), (std::vector<std::string>{"--", "-288", "--", "--", "--", "999999"}));
}

TEST(StatTimeText, Format) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "00:00"},   {9, "00:09"},   {59, "00:59"},    {60, "01:00"}, {61, "01:01"},
        {599, "09:59"}, {600, "10:00"}, {6000, "100:00"}, {-1, "--"},    {INT_MIN, "--"},
    };
    for (auto [t, text] : cases) EXPECT_EQ(quillory::StatScript::TimeText(t), text) << t;
}

}  // namespace
}  // namespace screenstest
