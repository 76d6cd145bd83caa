// The daily course: its deals come from the local date it began on, it has a best and a
// leaderboard of its own, and it leaves the normal courses' seed counter and bests alone.
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "leaderboard/PlayServicesScript.h"

namespace screenstest {
namespace {

constexpr const char* kDailyBoard = "CgkQuillory00Daily";
constexpr const char* kCourseBoard = "CgkQuillory0Course";

class DailyCourseTest : public ScreensTest {
protected:
    using Deal = std::vector<int>;

    Deal DealtValues() {
        Deal v;
        for (int i = 0; i < 52; ++i) v.push_back(Card(i).imageSeq);
        return v;
    }

    void SetDate(int y, int m, int d, int hour = 12, int minute = 0) { A().SetClock({y, m, d, hour, minute, 0}); }

    void StartDaily() {
        Tap(Ctx().homePopup, "DailyBtn");
        ASSERT_TRUE(Shown(Ctx().gamePopup));
        WaitForDeal();
    }

    // Plays the holes left of the course in play, from a dealt hole to the end panel, and gives
    // the deal of each.
    std::vector<Deal> PlayOut() {
        std::vector<Deal> deals;
        for (int guard = 0; guard < 18 && !Shown(Ctx().endPopup); ++guard) {
            deals.push_back(DealtValues());
            PlayHoleGreedily();
            if (HasFatalFailure()) return deals;
            Tap(Ctx().holePopup, "ContinueBtn");
            if (!Shown(Ctx().endPopup)) WaitForDeal();
        }
        return deals;
    }

    // A player who launches, signs in and plays the whole daily course of the date.
    std::vector<Deal> DailyCourseOn(int y, int m, int d) {
        Launch();
        SetDate(y, m, d);
        StartDaily();
        return PlayOut();
    }

    size_t Reports(const std::string& board) {
        size_t n = 0;
        for (const auto& r : P().recorder().OfKind("sdk"))
            if (r.detail.rfind("gs.ReportScore ", 0) == 0 && r.detail.size() > board.size() &&
                r.detail.compare(r.detail.size() - board.size(), board.size(), board) == 0)
                ++n;
        return n;
    }
};

TEST_F(DailyCourseTest, EveryPlayerGetsTheSameNineDealsOnADateAndOtherDealsOnAnother) {
    const std::vector<Deal> first = DailyCourseOn(2026, 12, 23);
    ASSERT_EQ(first.size(), 9u);
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]) << "holes " << i << ", " << j;

    // Another player, far along the normal seed counter, later on the same day.
    NewApp();
    Prefs().SetInt("currentSeedValue", 4711);
    Launch();
    SetDate(2026, 12, 23, 21, 30);
    StartDaily();
    EXPECT_EQ(PlayOut(), first);

    NewApp();
    const std::vector<Deal> next = DailyCourseOn(2026, 12, 24);
    ASSERT_EQ(next.size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_NE(next[i], first[i]) << "hole " << i;
}

TEST_F(DailyCourseTest, ACourseInterruptedByMidnightFinishesWithTheDealsOfItsDay) {
    const std::vector<Deal> whole = DailyCourseOn(2026, 12, 23);
    ASSERT_EQ(whole.size(), 9u);

    NewApp();
    Launch();
    SetDate(2026, 12, 23, 23, 58);
    StartDaily();
    EXPECT_EQ(DealtValues(), whole[0]);
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "ContinueBtn");
    WaitForDeal();
    EXPECT_EQ(DealtValues(), whole[1]);

    // Past midnight, and the app closed and opened again in between.
    SetDate(2026, 12, 24, 0, 5);
    A().Relaunch();
    Launch();
    SetDate(2026, 12, 24, 0, 6);
    // The daily button now means the 24th: yesterday's course is another course in progress.
    Tap(Ctx().homePopup, "DailyBtn");
    ASSERT_TRUE(Shown(Ctx().newCoursePopup));
    Tap(Ctx().newCoursePopup, "ContinueBtn");
    WaitForDeal();
    EXPECT_EQ(Prefs().GetInt("CurrHoles"), 1);
    const std::vector<Deal> rest = PlayOut();
    ASSERT_EQ(rest.size(), 8u);
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(rest[i], whole[i + 1]) << "hole " << i + 1;
}

TEST_F(DailyCourseTest, OwnBestAndLeaderboardAndTheNormalSeedCounterUntouched) {
    Launch();
    // A normal course first: its bests and its place on the seed counter.
    Prefs().SetInt("HighScore", -3);
    Prefs().SetInt("MinMoves", 120);
    Prefs().SetInt("bTime", 400);
    quillory::PlayServicesScript::Init();  // signed in
    P().StepFrame();
    StartCourseFromHome(9);
    const int32_t seed = Prefs().GetInt("currentSeedValue");
    ASSERT_EQ(seed, 1);
    Tap(Ctx().gamePopup, "QuitBtn");
    P().Advance(0.1);
    Tap(Ctx().quitPopup, "HomeBtn");
    ASSERT_TRUE(Shown(Ctx().homePopup));

    // The daily course asks first, as it ends the normal course in progress.
    SetDate(2026, 12, 23);
    Tap(Ctx().homePopup, "DailyBtn");
    ASSERT_TRUE(Shown(Ctx().newCoursePopup));
    Tap(Ctx().newCoursePopup, "NewCourseBtn");
    ASSERT_TRUE(Shown(Ctx().gamePopup));
    EXPECT_FALSE(Shown(Ctx().gameSelectionPopup));
    WaitForDeal();
    EXPECT_EQ(Prefs().GetInt("LastMode"), 2);
    EXPECT_EQ(Prefs().GetInt("DailyDate"), 20261223);
    EXPECT_EQ(G().holesLabelTxt->text, "Daily hole");
    const size_t courseReports = Reports(kCourseBoard);
    ASSERT_EQ(PlayOut().size(), 9u);

    const int32_t score = Prefs().GetInt("CurrScore");
    EXPECT_EQ(Prefs().GetInt("DailyHighScore", 999), score);
    EXPECT_EQ(Prefs().GetInt("HighScore"), -3);
    EXPECT_EQ(Prefs().GetInt("MinMoves"), 120);
    EXPECT_EQ(Prefs().GetInt("bTime"), 400);
    EXPECT_EQ(Reports(kDailyBoard), 1u);
    EXPECT_EQ(P().recorder().Count("sdk", "gs.ReportScore " + std::to_string(score) + " " + kDailyBoard), 1u);
    EXPECT_EQ(Reports(kCourseBoard), courseReports);
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), seed);

    // Home shows today's best; a new 9-hole course deals from the counter where it stood.
    Tap(Ctx().endPopup, "HomeBtn");
    EXPECT_EQ(TextOf(Find(Ctx().homePopup, "DailyNote")), "9 holes for 23 Dec - daily best " + std::to_string(score));
    StartCourseFromHome(9);
    EXPECT_EQ(Prefs().GetInt("LastMode"), 1);
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), seed + 1);
    EXPECT_EQ(G().holesLabelTxt->text, "Hole");
}

TEST_F(DailyCourseTest, TheDailyButtonGoesOnWithTodaysCourseInProgress) {
    Launch();
    SetDate(2026, 12, 23);
    StartDaily();
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "ContinueBtn");
    WaitForDeal();
    const Deal second = DealtValues();
    Tap(Ctx().gamePopup, "QuitBtn");
    P().Advance(0.1);
    Tap(Ctx().quitPopup, "HomeBtn");
    EXPECT_EQ(TextOf(Find(Find(Ctx().homePopup, "DailyBtn"), "Label")), "Continue daily");
    Tap(Ctx().homePopup, "DailyBtn");
    EXPECT_FALSE(Shown(Ctx().newCoursePopup));
    WaitForDeal();
    EXPECT_EQ(Prefs().GetInt("CurrHoles"), 1);
    EXPECT_EQ(DealtValues(), second);
}

}  // namespace
}  // namespace screenstest
