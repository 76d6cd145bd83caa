// A whole course as a player goes through it, from the splash to the end panel and back home,
// and the scorecard's rules on stored hole scores.
#include "ScreensFixture.h"
#include "game/Statistics.h"
#include "game/StoredKeys.h"
#include "screens/GameSelectionScript.h"
#include "screens/HolesPageScript.h"

namespace screenstest {
namespace {

class CourseFlowTest : public ScreensTest {};

TEST_F(CourseFlowTest, NineHolesFromLaunchToEndPanelToHome) {
    // The splash alone until 1.5 s, whatever the player does.
    P().SetBackKey(true);
    P().Advance(1.49);
    EXPECT_TRUE(Shown(Ctx().splashPanel));
    EXPECT_FALSE(Shown(Ctx().homePopup));
    P().SetBackKey(false);
    P().Advance(0.05);
    EXPECT_FALSE(Shown(Ctx().splashPanel));
    ASSERT_TRUE(Shown(Ctx().homePopup));
    EXPECT_FALSE(Shown(Ctx().exitPopup));
    EXPECT_FALSE(Shown(Find(Ctx().homePopup, "ContinueBtn")));

    StartCourseFromHome(9);
    ASSERT_TRUE(Shown(Ctx().gamePopup));
    EXPECT_FALSE(Shown(Ctx().homePopup));
    EXPECT_FALSE(Shown(Ctx().gameSelectionPopup));

    int sum = 0;
    for (int hole = 0; hole < 9; ++hole) {
        SCOPED_TRACE("hole " + std::to_string(hole + 1));
        EXPECT_EQ(G().holesTxt->text, std::to_string(hole + 1));
        PlayHoleGreedily();
        const int score = Prefs().GetInt("ScoreHole" + std::to_string(hole), -1000);
        ASSERT_NE(score, -1000);
        sum += score;
        const std::vector<std::string> cells = Cells(false);
        ASSERT_EQ(cells.size(), 10u);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(cells[i], i <= hole ? std::to_string(Prefs().GetInt("ScoreHole" + std::to_string(i), 0)) : "-")
                << "cell " << i;
        EXPECT_EQ(cells[9], std::to_string(sum));
        EXPECT_EQ(Prefs().GetInt("GameState", -1), sum <= 0 ? 1 : 0);
        EXPECT_TRUE(Shown(Find(Ctx().holePopup, "Holes9")));
        EXPECT_FALSE(Shown(Find(Ctx().holePopup, "Holes18")));
        const size_t clicks = Clicks();
        Tap(Ctx().holePopup, "ContinueBtn");
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_FALSE(Shown(Ctx().holePopup));
        if (hole < 8) WaitForDeal();
    }

    // The course is over: bests recorded, the verdict shown.
    EXPECT_TRUE(Shown(Ctx().endPopup));
    EXPECT_TRUE(Shown(Ctx().gamePopup));
    EXPECT_EQ(Prefs().GetInt("CurrScore", 0), sum);
    EXPECT_EQ(Prefs().GetInt("HighScore", 1), sum);
    EXPECT_EQ(Prefs().GetInt("MinMoves", -1), Prefs().GetInt("CurrMoves", -2));
    EXPECT_EQ(Prefs().GetInt("bTime", -1), Prefs().GetInt("CurrTime", -2));
    const bool won = sum <= 0;
    EXPECT_EQ(Shown(Find(Ctx().endPopup, "WinImg")), won);
    EXPECT_EQ(Shown(Find(Ctx().endPopup, "LostImg")), !won);

    Tap(Ctx().endPopup, "HomeBtn");
    EXPECT_TRUE(Shown(Ctx().homePopup));
    EXPECT_FALSE(Shown(Ctx().gamePopup));
    EXPECT_FALSE(Shown(Ctx().endPopup));
    EXPECT_FALSE(Shown(Find(Ctx().homePopup, "ContinueBtn")));  // nothing left to continue

    Tap(Ctx().homePopup, "StatsBtn");
    const std::vector<std::string> stats = Stats();
    EXPECT_EQ(stats[0], "--");
    EXPECT_EQ(stats[1], std::to_string(sum));
    EXPECT_EQ(stats[5], std::to_string(Prefs().GetInt("MinMoves", 0)));
}

// The end panel says how the course went against the best course before it, celebrates only a
// course at or under even, and Play again starts a new course of the same length at once.
TEST_F(CourseFlowTest, EndPanelTellsTheScoreAndTheBestAndPlaysAgain) {
    struct Case {
        const char* what;
        int holes;
        int score;
        int best;  // kNoBest: no course finished before
        std::string scoreLine, bestLine;
        bool newBest;
        bool daily = false;                     // measured against the daily best, which `best` is then
        int overall = quillory::keys::kNoBest;  // a best course of the other length, stored as "HighScore"
    };
    const int none = quillory::keys::kNoBest;
    const Case cases[] = {
        {"the first course", 9, -4, none, "Course score: -4", "New best 9-hole score!", true},
        {"a lower score than the best", 18, -12, -3, "Course score: -12", "New best 18-hole score!", true},
        {"the best's equal", 9, -5, -5, "Course score: -5", "Best 9-hole score: -5", false},
        {"over the best, and over even", 18, 7, -9, "Course score: 7", "Best 18-hole score: -9", false},
        {"a daily course under the daily best", 9, -6, -3, "Course score: -6", "New best daily score!", true, true},
        {"a daily course over the daily best", 9, 2, -3, "Course score: 2", "Best daily score: -3", false, true},
        {"a 9-hole best under an 18-hole best", 9, -4, -2, "Course score: -4", "New best 9-hole score!", true, false,
         -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        Launch();
        Prefs().SetInt("TotalHoles", c.holes);
        Prefs().SetInt("CurrHoles", c.holes);
        Prefs().SetInt("CurrScore", c.score);
        Prefs().SetInt("GameState", c.score <= 0 ? 1 : 0);
        Prefs().SetInt("IsNewGame", 0);
        const char* bestKey = c.daily ? "DailyHighScore" : "HighScore";
        if (c.daily) Prefs().SetInt("LastMode", 2);
        const char* lengthBest = c.holes == 9 ? quillory::stats::kBest9 : quillory::stats::kBest18;
        if (c.best != none) {
            Prefs().SetInt(bestKey, c.best);
            if (!c.daily) Prefs().SetStat(lengthBest, c.best);
        }
        if (c.overall != none) Prefs().SetInt(bestKey, c.overall);
        // What each best holds once the course is over: the overall one keeps a lower other length's.
        const int bestAfter = c.newBest ? c.score : c.best;
        const int storedAfter = c.overall != none ? std::min(c.overall, bestAfter) : bestAfter;
        for (int h = 0; h < c.holes; ++h) Prefs().SetInt("ScoreHole" + std::to_string(h), h == 0 ? c.score : 0);
        Ctx().overview->ShowGamePanel();  // the stored course is over: the end panel shows
        ASSERT_TRUE(Shown(Ctx().endPopup));
        EXPECT_EQ(TextOf(Find(Ctx().endPopup, "ScoreTxt")), c.scoreLine);
        EXPECT_EQ(TextOf(Find(Ctx().endPopup, "BestTxt")), c.bestLine);
        EXPECT_EQ(Find(Ctx().endPopup, "BestTxt")->GetComponent<engine::Text>()->bold, c.newBest);
        EXPECT_EQ(Prefs().GetInt(bestKey, 0), storedAfter);
        if (!c.daily) {
            EXPECT_EQ(Prefs().GetStat(lengthBest, 0), bestAfter);
        }
        // The turning rays go with the trophy only.
        const bool won = c.score <= 0;
        EXPECT_EQ(Shown(Find(Ctx().endPopup, "TurnImg")), won);
        EXPECT_EQ(Shown(Find(Ctx().endPopup, "WinImg")), won);
        EXPECT_EQ(Shown(Find(Ctx().endPopup, "LostImg")), !won);
        EXPECT_TRUE(Shown(Find(Ctx().endPopup, "HomeBtn")));

        const size_t clicks = Clicks();
        Tap(Ctx().endPopup, "PlayAgainBtn");
        EXPECT_EQ(Clicks(), clicks + 1);
        EXPECT_FALSE(Shown(Ctx().endPopup));
        ASSERT_TRUE(Shown(Ctx().gamePopup));
        WaitForDeal();
        EXPECT_EQ(Prefs().GetInt("TotalHoles", 0), c.holes);
        for (const char* key : {"CurrHoles", "CurrScore", "CurrTime"}) EXPECT_EQ(Prefs().GetInt(key, -1), 0) << key;
        EXPECT_EQ(Prefs().GetInt("ScoreHole0", 0), quillory::keys::kUnplayedHole);
        EXPECT_EQ(G().holesTxt->text, "1");
        EXPECT_EQ(D().dealerDeckArray.size(), 16u);
        EXPECT_EQ(Prefs().GetInt(bestKey, 0), storedAfter);  // bests stay
        EXPECT_EQ(Prefs().GetInt("LastMode", 0), 1);         // a course chosen by length, daily or not before
        EXPECT_FALSE(G().isGameCompleted);
    }
}

// Opened from the settings, the statistics lie over them on a higher layer, and their window is
// as wide and as tall at least, both centred: no edge of the settings shows round them.
TEST_F(CourseFlowTest, StatisticsOpenedFromTheSettingsCoverThem) {
    Launch();
    Ctx().overview->ShowSettingPanel();
    Tap(Ctx().settingPopup, "StatsBtn");
    ASSERT_TRUE(Shown(Ctx().statsPanel));
    EXPECT_TRUE(Shown(Ctx().settingPopup));
    const engine::SceneObject* settings = Find(Ctx().settingPopup, "Window");
    const engine::SceneObject* stats = Find(Ctx().statsPanel, "Window");
    EXPECT_GE(stats->size.x, settings->size.x);
    EXPECT_GE(stats->size.y, settings->size.y);
    EXPECT_EQ(stats->localPosition, settings->localPosition);
    EXPECT_EQ(Ctx().statsPanel->localPosition, Ctx().settingPopup->localPosition);
    EXPECT_GT(Ctx().statsPanel->parent()->GetSiblingIndex(), Ctx().settingPopup->parent()->GetSiblingIndex());
}

TEST_F(CourseFlowTest, EighteenHoleScorecardAfterARestartedNineHoleCourse) {
    Launch();
    // Left over from an earlier 18-hole course.
    for (int h = 9; h < 18; ++h) Prefs().SetInt("ScoreHole" + std::to_string(h), 4);
    StartCourseFromHome(9);
    EXPECT_EQ(Prefs().GetInt("ScoreHole12", 0), 4);  // a 9-hole course leaves them alone
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "ContinueBtn");
    WaitForDeal();

    // Restart from the bottom bar: every one of the eighteen holes is cleared.
    G().BottomBtnFn(0);
    P().Advance(0.05);
    ASSERT_TRUE(Shown(Ctx().restartPopup));
    G().RestartBtnListener(2);
    WaitForDeal();
    EXPECT_EQ(G().holesTxt->text, "1");
    PlayHoleGreedily();
    const int first = Prefs().GetInt("ScoreHole0", -1000);

    // The same stored course read as an 18-hole one.
    Prefs().SetInt("TotalHoles", 18);
    Ctx().overview->ShowHolePanel();
    EXPECT_FALSE(Shown(Find(Ctx().holePopup, "Holes9")));
    EXPECT_TRUE(Shown(Find(Ctx().holePopup, "Holes18")));
    const std::vector<std::string> cells = Cells(true);
    ASSERT_EQ(cells.size(), 19u);
    EXPECT_EQ(cells[0], std::to_string(first));
    for (int i = 1; i < 18; ++i) EXPECT_EQ(cells[i], "-") << "cell " << i;
    EXPECT_EQ(cells[18], std::to_string(first));
}

// SetData on stored scores, through the scorecard being shown.
TEST_F(CourseFlowTest, ScorecardFromStoredScores) {
    struct Case {
        const char* what;
        int totalHoles;  // 0: not stored
        std::vector<std::pair<int, int>> scores;
        bool eighteen;
        std::vector<std::string> cells;  // leading cells, then the rest checked as "-" up to the total
        std::string total;
        int totalCell;
        int gameState;
    };
    const Case cases[] = {
        {"first hole won with 3 left", 9, {{0, -3}}, false, {"-3"}, "-3", 9, 1},
        {"sum exactly 0 is won", 9, {{0, -4}, {1, 2}, {2, 2}}, false, {"-4", "2", "2"}, "0", 9, 1},
        {"sum 1 is lost", 9, {{0, -4}, {1, 2}, {2, 3}}, false, {"-4", "2", "3"}, "1", 9, 0},
        {"no course length stored", 0, {{0, 5}}, false, {"5"}, "5", 9, 0},
        {"18 holes", 18, {{0, 1}, {17, -2}}, true, {"1"}, "-1", 18, 1},
        // A length of neither 9 nor 18 is a course of 9.
        {"30 holes", 30, {{0, 2}, {8, 1}, {9, 50}}, false, {"2"}, "3", 9, 0},
        {"a negative length", -5, {{0, 7}}, false, {"7"}, "7", 9, 0},
        // Scores no hole gives show as absent and count for nothing.
        {"scores past a hole's range",
         9,
         {{0, 36}, {1, -17}, {2, 4}, {3, INT32_MIN}},
         false,
         {"--", "--", "4", "--"},
         "4",
         9,
         0},
        {"a hole's extremes", 18, {{0, 35}, {1, -16}}, true, {"35", "-16"}, "19", 18, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        for (int h = 0; h < 18; ++h) Prefs().SetInt("ScoreHole" + std::to_string(h), -1000);
        if (c.totalHoles != 0) Prefs().SetInt("TotalHoles", c.totalHoles);
        for (auto [h, v] : c.scores) Prefs().SetInt("ScoreHole" + std::to_string(h), v);
        Ctx().overview->ShowHolePanel();
        EXPECT_EQ(Shown(Find(Ctx().holePopup, "Holes18")), c.eighteen);
        EXPECT_EQ(Shown(Find(Ctx().holePopup, "Holes9")), !c.eighteen);
        const std::vector<std::string> cells = Cells(c.eighteen);
        ASSERT_EQ(cells.size(), c.eighteen ? 19u : 10u);
        for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(cells[i], c.cells[i]) << "cell " << i;
        EXPECT_EQ(cells[static_cast<size_t>(c.totalCell)], c.total);
        EXPECT_EQ(Prefs().GetInt("GameState", -1), c.gameState);
    }
}

TEST_F(CourseFlowTest, ScorecardWithoutItsTableStillStoresTheVerdict) {
    // A scene without the table: the verdict still comes from the stored holes, and a huge stored
    // length reads no more holes than a course can have.
    Ctx().holesPage->holes9 = {};
    Prefs().SetInt("ScoreHole0", 3);
    Prefs().SetInt("ScoreHole8", -1);
    Prefs().SetInt("ScoreHole17", -9);
    Prefs().SetInt("ScoreHole40", -50);
    Ctx().holesPage->SetData(INT32_MAX);
    EXPECT_EQ(Prefs().GetInt("GameState", -1), 1);  // 3 - 1 - 9
    Ctx().holesPage->SetData(9);
    EXPECT_EQ(Prefs().GetInt("GameState", -1), 0);  // 3 - 1
}

TEST_F(CourseFlowTest, CourseSelectionButtons) {
    Launch();
    Prefs().SetInt("ScoreHole12", 6);
    const size_t clicks = Clicks();
    Tap(Ctx().homePopup, "PlayBtn");
    EXPECT_EQ(Clicks(), clicks + 1);  // the home button clicks, the selection's do not
    Ctx().gameSelection->GameSelBtnListener(3);
    EXPECT_TRUE(Shown(Ctx().gameSelectionPopup));
    EXPECT_FALSE(Prefs().HasKey("TotalHoles"));
    Tap(Ctx().gameSelectionPopup, "CloseBtn");
    EXPECT_FALSE(Shown(Ctx().gameSelectionPopup));
    EXPECT_TRUE(Shown(Ctx().homePopup));
    EXPECT_FALSE(Prefs().HasKey("TotalHoles"));

    Tap(Ctx().homePopup, "PlayBtn");
    Tap(Ctx().gameSelectionPopup, "Holes18Btn");
    EXPECT_EQ(Clicks(), clicks + 2);
    EXPECT_EQ(Prefs().GetInt("TotalHoles", 0), 18);
    EXPECT_EQ(Prefs().GetInt("ScoreHole12", 0), -1000);
    EXPECT_EQ(Prefs().GetInt("IsNewGame", 5), 0);  // the first hole has begun
    for (const char* key : {"CurrHoles", "CurrMoves", "CurrScore", "CurrTime"}) EXPECT_EQ(Prefs().GetInt(key, 9), 0);
    EXPECT_TRUE(Shown(Ctx().gamePopup));
}

// The finish screen's two texts: the course so far and the best finished course.
TEST_F(CourseFlowTest, FinishScreenShowsTheCourseSoFarAndTheBestCourse) {
    struct Case {
        const char* what;
        int32_t best;  // stored "HighScore"; 1000000: not stored
        const char* shown;
    } cases[] = {{"no course finished", 1000000, "High Score : --"},
                 {"a best", -12, "High Score : -12"},
                 {"a best no course gives", 5000, "High Score : --"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        if (c.best != 1000000) Prefs().SetInt("HighScore", c.best);
        Launch();
        StartCourseFromHome(9);
        PlayHoleGreedily();
        Tap(Ctx().holePopup, "SummaryBtn");
        const int32_t course = Prefs().GetInt("CurrScore", 99);
        EXPECT_EQ(course, Prefs().GetInt("ScoreHole0", 99));
        EXPECT_EQ(TextOf(Find(Ctx().finishPanel, "ScoreTxt")), "Score : " + std::to_string(course));
        EXPECT_EQ(TextOf(Find(Ctx().finishPanel, "HighScoreTxt")), c.shown);
    }
}

TEST_F(CourseFlowTest, SummaryOpensTheFinishScreenWhichGoesOnWithTheCourse) {
    Launch();
    StartCourseFromHome(9);
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "SummaryBtn");
    EXPECT_FALSE(Shown(Ctx().holePopup));
    ASSERT_TRUE(Shown(Ctx().finishPanel));
    // The course so far; no course has been finished, so there is no best yet.
    EXPECT_EQ(TextOf(Find(Ctx().finishPanel, "ScoreTxt")), "Score : " + std::to_string(Prefs().GetInt("CurrScore", 0)));
    EXPECT_EQ(TextOf(Find(Ctx().finishPanel, "HighScoreTxt")), "High Score : --");
    Tap(Ctx().finishPanel, "ContinueBtn");
    EXPECT_FALSE(Shown(Ctx().finishPanel));
    WaitForDeal();
    EXPECT_EQ(G().holesTxt->text, "2");
}

}  // namespace
}  // namespace screenstest
