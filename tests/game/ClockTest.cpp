// The course clock and the move counter, on the virtual clock.
#include <limits>

#include "GameFixture.h"

namespace gametest {
namespace {

TEST(TimeText, Format) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"},        {9, "00:09"},
                 {59, "00:59"},       {60, "01:00"},
                 {61, "01:01"},       {600, "10:00"},
                 {5999, "99:59"},     {6000, "100:00"},
                 {360000, "6000:00"}, {std::numeric_limits<int32_t>::max(), "35791394:07"},
                 {-5, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(GameScript::FormatTime(c.seconds), c.text) << c.seconds;
}

class ClockTest : public GameTest {
protected:
    // Starts the clock of a first hole with a player's draw, and lines up on a whole second of it.
    void Running() {
        Deal();
        Draw();
        ASSERT_TRUE(G().IsClockRunning());
    }
};

TEST_F(ClockTest, TheFirstHoleStartsWithThePlayersFirstMove) {
    Deal();
    EXPECT_EQ(Moves(), 1);
    P().Advance(5);
    EXPECT_EQ(G().totalTime, 0);
    EXPECT_EQ(G().timeTxt->text, "00:00");
    Draw();
    P().Advance(3);
    EXPECT_EQ(G().totalTime, 3);
    EXPECT_EQ(Prefs().GetInt("CurrTime"), 3);
    EXPECT_EQ(G().timeTxt->text, "00:03");
}

TEST_F(ClockTest, ALaterHoleStartsTheClockWithTheOpeningCard) {
    Prefs().SetInt("TotalHoles", 9);
    Prefs().SetInt("CurrHoles", 2);
    Prefs().SetInt("CurrMoves", 40);
    Prefs().SetInt("CurrTime", 125);
    A().ctx().overview->ShowGamePanel();
    EXPECT_EQ(G().timeTxt->text, "02:05");  // shown from the start of the deal
    P().StepFrames(kFramesToOpeningDraw);
    EXPECT_EQ(Moves(), 41);
    EXPECT_TRUE(G().IsClockRunning());
    P().Advance(2);
    EXPECT_EQ(G().totalTime, 127);
}

TEST_F(ClockTest, ManyMovesRunOneLoop) {
    Running();
    for (int i = 0; i < 10; ++i) Draw();
    // The loop began one frame before Running returned; eleven frames have passed since.
    P().StepFrames(600 - 12);
    EXPECT_EQ(G().totalTime, 9);
    P().StepFrame();
    EXPECT_EQ(G().totalTime, 10);
    EXPECT_EQ(RoutinesNamed("UpdateTime"), 1);
}

TEST_F(ClockTest, APauseCountsTheSecondInProgressThenHolds) {
    Running();
    P().Advance(1.5);
    ASSERT_EQ(G().totalTime, 1);
    G().BottomBtnFn(0);  // restart popup: paused at once
    EXPECT_TRUE(G().isGamePaused);
    P().Advance(0.6);
    EXPECT_EQ(G().totalTime, 2);  // the second in progress still counts
    P().Advance(5);
    EXPECT_EQ(G().totalTime, 2);
    EXPECT_EQ(RoutinesNamed("UpdateTime"), 0);
    EXPECT_TRUE(G().IsClockRunning());  // held
    // Moves do not restart a held clock.
    Draw();
    P().Advance(3);
    EXPECT_EQ(G().totalTime, 2);
    // Resume from the restart popup: the clock goes on, the bar opens 0.2 s later.
    G().RestartBtnListener(1);
    EXPECT_FALSE(G().isGamePaused);
    EXPECT_FALSE(G().isPopupActive);
    P().Advance(3);
    EXPECT_EQ(G().totalTime, 5);
}

TEST_F(ClockTest, ResumingWithinTheSameSecondKeepsOneLoop) {
    Running();
    P().Advance(0.3);
    G().BottomBtnFn(1);  // settings over the game
    P().Advance(0.3);
    G().ResumeTimer();  // closing the settings before the loop's next wake-up
    P().Advance(10 - 0.6 - 2 * P().frameLength);
    EXPECT_EQ(G().totalTime, 9);
    P().StepFrames(3);
    EXPECT_EQ(G().totalTime, 10);
    EXPECT_EQ(RoutinesNamed("UpdateTime"), 1);
}

TEST_F(ClockTest, SettingsPauseAndTheirCloseResumesOnce) {
    Running();
    P().Advance(2);
    G().BottomBtnFn(1);
    EXPECT_TRUE(G().isPopupActive);
    P().Advance(3);
    const int paused = G().totalTime;
    EXPECT_LE(paused, 3);
    G().ResumeTimer();
    // The settings path leaves the popup flag: the bar stays blocked for 0.2 s.
    EXPECT_TRUE(G().isPopupActive);
    P().StepFrames(11);
    EXPECT_TRUE(G().isPopupActive);
    P().StepFrame();
    EXPECT_FALSE(G().isPopupActive);
    P().Advance(4);
    EXPECT_EQ(G().totalTime, paused + 4);
    EXPECT_EQ(RoutinesNamed("UpdateTime"), 1);
}

TEST_F(ClockTest, HintAndLeaderboardDoNotPause) {
    Running();
    G().BottomBtnFn(2);
    G().OpenLb();
    EXPECT_FALSE(G().isGamePaused);
    P().Advance(3);
    EXPECT_EQ(G().totalTime, 3);
}

TEST_F(ClockTest, TheEndingMoveCountsItsSecondAndTheHoleStoresIt) {
    Deal();
    HolePanel();
    SetColumns(14);
    Draw();  // starts the clock
    for (int i = 0; i < 34; ++i) PlayColumn(i % 7);
    P().Advance(0.5);
    const int before = G().totalTime;
    PlayColumn(6);  // the winning move, mid-second
    ASSERT_TRUE(G().isGameCompleted);
    P().Advance(3);
    EXPECT_EQ(G().totalTime, before + 1);
    EXPECT_EQ(Prefs().GetInt("CurrTime"), before + 1);
    EXPECT_TRUE(G().IsClockRunning());
}

// The counter and the clock stop at the last value a course can record; stored values past it
// are none at all, and both count from zero.
TEST_F(ClockTest, MoveCounterAndClockStopAtTheirLastValueAndCountFromZeroPastIt) {
    struct Case {
        int32_t storedMoves, storedTime;
        int32_t moves, time;  // after the deal's opening card and three seconds
    } cases[] = {{999998, 999998, 999999, 999999},
                 {999999, 999999, 999999, 999999},
                 {1000000, 1000000, 1, 0},
                 {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() - 1, 1, 0},
                 {-1, -1, 1, 0}};
    for (const Case& c : cases) {
        NewApp();
        Prefs().SetInt("CurrMoves", c.storedMoves);
        Prefs().SetInt("CurrTime", c.storedTime);
        A().ctx().overview->ShowGamePanel();
        FinishDeal();
        EXPECT_EQ(Moves(), c.moves) << c.storedMoves;
        P().Advance(3);
        EXPECT_EQ(G().totalTime, c.time) << c.storedTime;
        if (c.moves > 1) {
            EXPECT_EQ(Prefs().GetInt("CurrTime"), c.time) << c.storedTime;
        }
        EXPECT_EQ(G().timeTxt->text, GameScript::FormatTime(c.time));
    }
}

TEST_F(ClockTest, ANegativeStoredTimeStartsFromZero) {
    Prefs().SetInt("CurrTime", -40);
    Prefs().SetInt("CurrMoves", 5);
    A().ctx().overview->ShowGamePanel();
    FinishDeal();
    EXPECT_EQ(G().timeTxt->text, "00:00");
    P().Advance(2);
    EXPECT_EQ(G().totalTime, 2);
}

}  // namespace
}  // namespace gametest
