// Hints: which card glows, for how long, and what puts it out.
#include "GameFixture.h"

namespace gametest {
namespace {

class HintTest : public GameTest {
protected:
    float Glow(int index) { return C(index)._imageHolder->glowImage->color.a; }
    // Waste 7; every column top a 5 (not playable) unless given.
    void Table(std::initializer_list<int> playableColumns) {
        Deal();
        SetValue(35, 7);
        for (int c = 0; c < 7; ++c) SetValue(28 + c, 5);
        for (int c : playableColumns) SetValue(28 + c, 6);
    }
};

TEST_F(HintTest, TheFirstPlayableColumnGlows) {
    Table({2, 5});
    G().BottomBtnFn(2);
    EXPECT_EQ(G().glowImg.get(), headless::CardObject(A(), 30));
    EXPECT_FLOAT_EQ(Glow(30), 1);
    EXPECT_FLOAT_EQ(Glow(33), 0);
    EXPECT_EQ(Events("hint_requested"), 1u);
    EXPECT_EQ(Moves(), 1);
    EXPECT_TRUE(G().undoData.empty());
}

TEST_F(HintTest, OtherwiseTheStocksNextCard) {
    Table({});
    G().BottomBtnFn(2);
    EXPECT_EQ(G().glowImg.get(), headless::CardObject(A(), 36));
    EXPECT_FLOAT_EQ(Glow(36), 1);
}

TEST_F(HintTest, NothingToHintMarksNothing) {
    Table({});
    SetStockAndWaste(10);
    D().dealerDeckArray.clear();
    G().ShowHint();
    EXPECT_FALSE(G().glowImg);
    EXPECT_EQ(RoutinesNamed("Blink"), 0);
}

TEST_F(HintTest, TwoPulsesOverFourSeconds) {
    Table({0});
    G().ShowHint();
    P().StepFrames(30);  // 0.5 s at full glow
    EXPECT_FLOAT_EQ(Glow(28), 1);
    P().StepFrames(30);
    EXPECT_GT(Glow(28), 0.1f);
    EXPECT_LT(Glow(28), 0.9f);
    P().StepFrames(60);  // 2 s: lit again for the second pulse
    EXPECT_FLOAT_EQ(Glow(28), 1);
    EXPECT_EQ(RoutinesNamed("Blink"), 0);
    P().StepFrames(60);
    EXPECT_GT(Glow(28), 0.1f);
    P().StepFrames(61);
    EXPECT_FLOAT_EQ(Glow(28), 0);
}

TEST_F(HintTest, AnyMoveStopsTheBlink) {
    struct Case {
        const char* what;
        bool play;
    } cases[] = {{"draw", false}, {"column play", true}};
    for (const Case& c : cases) {
        NewApp();
        Table({0});
        G().BottomBtnFn(2);
        G().BottomBtnFn(2);  // twice: the same card, two blink routines
        ASSERT_EQ(RoutinesNamed("Blink"), 2) << c.what;
        P().StepFrames(40);  // mid-fade
        if (c.play)
            Tap(28);
        else
            Draw();
        EXPECT_FLOAT_EQ(Glow(28), 0) << c.what;
        EXPECT_EQ(RoutinesNamed("Blink"), 0) << c.what;
        P().StepFrames(120);
        EXPECT_FLOAT_EQ(Glow(28), 0) << c.what;
    }
}

TEST_F(HintTest, UndoLeavesTheBlink) {
    Table({});
    Draw();
    G().BottomBtnFn(2);  // the stock's next card
    ASSERT_EQ(G().glowImg.get(), headless::CardObject(A(), 37));
    G().UndoFn();
    EXPECT_EQ(RoutinesNamed("Blink"), 1);
    EXPECT_FLOAT_EQ(Glow(37), 1);
}

// An undo between two hints puts another card at the stock's front, so the second hint marks
// another card while the first one's blink runs: each card goes out, by its own blink or a move.
TEST_F(HintTest, HintUndoHintPutsOutBothCards) {
    struct Case {
        const char* what;
        bool drawMidway;
    } cases[] = {{"both blinks run out", false}, {"a draw mid-fade", true}};
    for (const Case& c : cases) {
        NewApp();
        Table({});
        Draw();
        G().BottomBtnFn(2);
        ASSERT_EQ(G().glowImg.get(), headless::CardObject(A(), 37)) << c.what;
        P().StepFrames(10);
        G().UndoFn();
        G().BottomBtnFn(2);  // within half a second of the first hint
        ASSERT_EQ(G().glowImg.get(), headless::CardObject(A(), 36)) << c.what;
        P().StepFrames(40);  // both mid-fade
        if (c.drawMidway) Draw();
        P().StepFrames(300);
        EXPECT_FLOAT_EQ(Glow(37), 0) << c.what;
        EXPECT_FLOAT_EQ(Glow(36), 0) << c.what;
        EXPECT_EQ(RoutinesNamed("Blink"), 0) << c.what;
    }
}

TEST_F(HintTest, AHintOfAnEarlierHoleReadsAsNoCard) {
    Table({0});
    G().ShowHint();
    G().RestartGame();  // the next deal destroys the hinted card
    FinishDeal();
    EXPECT_FALSE(G().glowImg);
    Draw();  // StopBlink with the marked card gone
    for (int i = 0; i < 52; ++i) EXPECT_FLOAT_EQ(Glow(i), 0);
    G().ShowHint();
    EXPECT_TRUE(G().glowImg);
}

TEST_F(HintTest, ResetAllPutsOutEveryGlow) {
    Table({0});
    G().ShowHint();
    G().ResetAll();
    for (int i = 0; i < 52; ++i) {
        EXPECT_FLOAT_EQ(Glow(i), 0);
        EXPECT_FALSE(C(i).canMove);
    }
}

}  // namespace
}  // namespace gametest
