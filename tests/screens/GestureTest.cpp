// The hidden test-panel gesture: swipes on the first touch matched against the unlock sequence.
#include "ScreensFixture.h"
#include "screens/MobileSecretHandler.h"

namespace screenstest {
namespace {

using engine::Vec2;

// The default sequence: up, up, down, down, right.
class GestureTest : public ScreensTest {
protected:
    int Index() { return Ctx().secretHandler->currentIndex; }
    bool Revealed() { return Ctx().secretButton->activeSelf(); }
    void Up(float d = 120) { Swipe({400, 300}, {400, 300 + d}); }
    void Down(float d = 120) { Swipe({400, 300}, {400, 300 - d}); }
    void Right(float d = 120) { Swipe({400, 300}, {400 + d, 300}); }
    void Left(float d = 120) { Swipe({400, 300}, {400 - d, 300}); }
    void TapScreen() { Swipe({600, 200}, {603, 204}); }
    void Sequence() {
        Up();
        Up();
        Down();
        Down();
        Right();
    }
};

TEST_F(GestureTest, TheSequenceRevealsTheButtonWhichOpensTheAdTestPanel) {
    Launch();
    EXPECT_FALSE(Revealed());
    Up();
    Up();
    Down();
    Down();
    EXPECT_EQ(Index(), 4);
    EXPECT_FALSE(Revealed());
    Right();
    EXPECT_TRUE(Revealed());
    EXPECT_EQ(Index(), 0);
    Tap(Ctx().secretButton->parent(), "SecretBtn");
    EXPECT_TRUE(Shown(Ctx().adTestPanel));
    // Once shown it stays; drawing the sequence again changes nothing visible.
    Sequence();
    EXPECT_TRUE(Revealed());
    EXPECT_EQ(Index(), 0);
}

TEST_F(GestureTest, SwipeRules) {
    Launch();
    Up();
    ASSERT_EQ(Index(), 1);
    Up(50);  // exactly the minimum: ignored, progress kept
    EXPECT_EQ(Index(), 1);
    Right(50);
    EXPECT_EQ(Index(), 1);
    Up(51);
    EXPECT_EQ(Index(), 2);
    TapScreen();  // taps neither advance nor reset
    TapScreen();
    EXPECT_EQ(Index(), 2);
    Swipe({0, 0}, {-100, -100});  // on the diagonal: vertical, so "down"
    EXPECT_EQ(Index(), 3);
    Swipe({0, 0}, {101, -100});  // just off it: horizontal, wrong
    EXPECT_EQ(Index(), 0);
    Swipe({0, 0}, {100, 100});  // "up"
    EXPECT_EQ(Index(), 1);
}

TEST_F(GestureTest, AWrongSwipeMidSequenceStartsOver) {
    Launch();
    Up();
    Up();
    Down();
    Up();  // wrong here, though it is the first entry: not counted as one
    EXPECT_EQ(Index(), 0);
    Up();
    Down();  // the wrong up was not kept as a first entry, so this is wrong too
    EXPECT_EQ(Index(), 0);
    Left();
    EXPECT_EQ(Index(), 0);
    Sequence();
    EXPECT_TRUE(Revealed());
}

TEST_F(GestureTest, OnlyTheFirstTouchIsTracked) {
    Launch();
    auto& touches = A().scene().input().touches;
    // Finger 0 rests while finger 1 draws a long swipe up.
    touches.push_back({0, engine::TouchPhase::Began, {100, 100}});
    P().StepFrame();
    touches.push_back({1, engine::TouchPhase::Began, {500, 100}});
    P().StepFrame();
    touches[1] = {1, engine::TouchPhase::Moved, {500, 400}};
    P().StepFrame();
    touches[1].phase = engine::TouchPhase::Ended;
    P().StepFrame();
    EXPECT_EQ(Index(), 0);
    // Finger 0 lifts 200 px higher: that is the swipe that counts.
    touches[0] = {0, engine::TouchPhase::Ended, {100, 300}};
    P().StepFrame();
    EXPECT_EQ(Index(), 1);
    // A touch the platform cancels is not classified.
    touches.push_back({2, engine::TouchPhase::Began, {100, 100}});
    P().StepFrame();
    touches[0] = {2, engine::TouchPhase::Canceled, {100, 400}};
    P().StepFrame();
    EXPECT_EQ(Index(), 1);
}

TEST_F(GestureTest, WithoutAButtonTheSequenceOnlyResetsTheProgress) {
    Ctx().secretHandler->secretButton = {};
    Launch();
    Sequence();
    EXPECT_EQ(Index(), 0);
    EXPECT_FALSE(Revealed());
}

TEST_F(GestureTest, TheSequenceIsASetting) {
    platform::AppSettings s;
    s.unlockSequence = {"left", "right", "left", "right", "up"};
    NewApp({"", s, false});
    Launch();
    Sequence();
    EXPECT_FALSE(Revealed());
    Left();
    Right();
    Left();
    Right();
    Up();
    EXPECT_TRUE(Revealed());
}

}  // namespace
}  // namespace screenstest
