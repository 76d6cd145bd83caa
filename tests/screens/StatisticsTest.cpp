// The statistics over every hole and course: counted hole by hole at each hole's end, once, never
// for a replay, kept in the store file's statistics table and shown on the statistics panel.
#include <map>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "game/Statistics.h"
#include "platform/MemoryPreferences.h"
#include "services/TempDir.h"

namespace screenstest {
namespace {

namespace stats = quillory::stats;

class StatisticsTest : public ScreensTest {
protected:
    // What the panel should say, worked out from the hole scores as they are played.
    struct Expected {
        int played = 0, won = 0, run = 0, longest = 0, courses = 0, daily = 0;
        void Hole(int32_t score) {
            ++played;
            // A won hole scores minus the stock left, 0 or less; a lost one the column cards left.
            run = score <= 0 ? run + 1 : 0;
            won += score <= 0 ? 1 : 0;
            longest = run > longest ? run : longest;
        }
    };

    headless::HeadlessApp::Options OnFile() {
        headless::HeadlessApp::Options options;
        options.dataDir = dir.path();
        return options;
    }

    void ExpectCounted(const Expected& e) {
        EXPECT_EQ(stats::Count(Prefs(), stats::kHolesPlayed), e.played);
        EXPECT_EQ(stats::Count(Prefs(), stats::kHolesWon), e.won);
        EXPECT_EQ(stats::Count(Prefs(), stats::kCurrentRun), e.run);
        EXPECT_EQ(stats::Count(Prefs(), stats::kLongestRun), e.longest);
    }

    std::string Value(int index) { return TextOf(Find(Ctx().statsPanel, "Value" + std::to_string(index))); }

    // Plays the hole on the table and checks the counters at its end.
    int32_t PlayAndCount(int hole, Expected& e) {
        PlayHoleGreedily();
        const int32_t score = Prefs().GetInt("ScoreHole" + std::to_string(hole), -1000);
        EXPECT_NE(score, -1000);
        e.Hole(score);
        ExpectCounted(e);
        return score;
    }

    TempDir dir;
};

TEST_F(StatisticsTest, MatchACoursePlayedHoleByHoleAndSurviveARelaunch) {
    NewApp(OnFile());
    Launch();
    StartCourseFromHome(9);
    Expected e;
    int32_t sum = 0;
    for (int hole = 0; hole < 9; ++hole) {
        SCOPED_TRACE("hole " + std::to_string(hole + 1));
        if (hole == 2) {
            // Quit in the middle of the hole and close the app: the hole counts once, at its end.
            app->scene().TapNow(headless::CardObject(*app, D().dealerDeckArray.front()));
            P().StepFrames(30);
            NewApp(OnFile());
            Launch();
            Tap(Ctx().homePopup, "ContinueBtn");
            WaitForDeal();
            ExpectCounted(e);
        }
        sum += PlayAndCount(hole, e);
        if (HasFatalFailure()) return;
        if (hole == 4) {
            // A replay counts nowhere.
            Tap(Ctx().holePopup, "ReplayBtn");
            WaitForDeal();
            PlayHoleGreedily();
            ExpectCounted(e);
        }
        Tap(Ctx().holePopup, "ContinueBtn");
        if (hole < 8) WaitForDeal();
    }
    ASSERT_TRUE(Shown(Ctx().endPopup));
    EXPECT_EQ(stats::BestCourse(Prefs(), 9), sum);
    EXPECT_EQ(stats::BestCourse(Prefs(), 18), std::nullopt);
    EXPECT_EQ(stats::Count(Prefs(), stats::kCoursesFinished), 1);
    // The end of the course reached again (the finish screen's Continue) counts it no more.
    Ctx().game->EndGame();
    EXPECT_EQ(stats::Count(Prefs(), stats::kCoursesFinished), 1);

    // A daily course afterwards: counted among the courses and the daily ones, not as a 9-hole best.
    Tap(Ctx().endPopup, "HomeBtn");
    Tap(Ctx().homePopup, "DailyBtn");
    WaitForDeal();
    for (int hole = 0; hole < 9; ++hole) {
        PlayAndCount(hole, e);
        if (HasFatalFailure()) return;
        Tap(Ctx().holePopup, "ContinueBtn");
        if (hole < 8) WaitForDeal();
    }
    ASSERT_TRUE(Shown(Ctx().endPopup));
    const int32_t daily = Prefs().GetInt("CurrScore");
    Tap(Ctx().endPopup, "HomeBtn");

    // Closed and opened again: the panel shows what was counted.
    NewApp(OnFile());
    Launch();
    Tap(Ctx().homePopup, "StatsBtn");
    ASSERT_TRUE(Shown(Ctx().statsPanel));
    EXPECT_EQ(e.played, 18);
    const std::map<int, std::string> shown = {
        {7, std::to_string(e.played)},
        {8, std::to_string(e.won)},
        {9, std::to_string((e.won * 100 + e.played / 2) / e.played) + "%"},
        {10, std::to_string(e.run)},
        {11, std::to_string(e.longest)},
        {12, std::to_string(sum)},
        {13, "--"},
        {14, "2"},
        {15, "1"},
        {16, std::to_string(daily)},
    };
    for (const auto& [index, text] : shown) EXPECT_EQ(Value(index), text) << "entry " << index;
}

TEST_F(StatisticsTest, AFreshInstallShowsNoRateAndNoBests) {
    Launch();
    Tap(Ctx().homePopup, "StatsBtn");
    for (const int index : {9, 12, 13, 16}) EXPECT_EQ(Value(index), "--") << "entry " << index;
    for (const int index : {7, 8, 10, 11, 14, 15}) EXPECT_EQ(Value(index), "0") << "entry " << index;
}

TEST(StatisticsCounters, RunsAndBestsFollowTheHolesAndCourses) {
    platform::MemoryPreferences prefs;
    for (const bool won : {true, true, false, true, true, true, false}) stats::CountHole(prefs, won);
    EXPECT_EQ(stats::Count(prefs, stats::kHolesPlayed), 7);
    EXPECT_EQ(stats::Count(prefs, stats::kHolesWon), 5);
    EXPECT_EQ(stats::Count(prefs, stats::kCurrentRun), 0);
    EXPECT_EQ(stats::Count(prefs, stats::kLongestRun), 3);
    EXPECT_EQ(stats::WinRate(prefs), 71);

    // Each length keeps its own best, the lower score; a course counts once until the next starts.
    const struct {
        int holes;
        bool daily;
        int32_t score;
        std::optional<int32_t> best9, best18;
    } courses[] = {
        {9, false, 4, 4, std::nullopt}, {9, false, 7, 4, std::nullopt}, {18, false, -2, 4, -2},
        {9, true, -30, 4, -2},          {9, false, -1, -1, -2},
    };
    for (const auto& c : courses) {
        stats::CourseStarted(prefs);
        stats::CountCourse(prefs, c.holes, c.daily, c.score);
        stats::CountCourse(prefs, c.holes, c.daily, c.score - 50);  // the same course's end again
        EXPECT_EQ(stats::BestCourse(prefs, 9), c.best9) << c.score;
        EXPECT_EQ(stats::BestCourse(prefs, 18), c.best18) << c.score;
    }
    EXPECT_EQ(stats::Count(prefs, stats::kCoursesFinished), 5);
    EXPECT_EQ(stats::Count(prefs, stats::kDailyCoursesFinished), 1);

    // Values a damaged file could hold read as safe ones.
    prefs.SetStat(stats::kHolesPlayed, -5);
    prefs.SetStat(stats::kBest9, 9 * 36);
    EXPECT_EQ(stats::Count(prefs, stats::kHolesPlayed), 0);
    EXPECT_EQ(stats::WinRate(prefs), std::nullopt);
    EXPECT_EQ(stats::BestCourse(prefs, 9), std::nullopt);
}

}  // namespace
}  // namespace screenstest
