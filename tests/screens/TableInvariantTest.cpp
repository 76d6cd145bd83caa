// A hole in play keeps every card in exactly one pile, whatever order the screens' buttons are
// pressed in, including buttons that lie beneath a shown panel (a script's `tap PATH` reaches
// them), and from the very moment the next hole begins.
#include "../game/TableCheck.h"
#include "ScreensFixture.h"

namespace screenstest {
namespace {

class TableInvariantTest : public ScreensTest {
protected:
    std::string Table() { return gametest::TableProblem(G(), D()); }
    size_t GameStarts() { return P().recorder().Count("analytics", "game_start"); }
};

// The finish screen covers the game panel. Its quit button beneath leads home, which hides the
// game panel; the finish screen stays over the home screen and its Continue then asked the hidden
// controller for the next hole. The controller cleared the finished hole's flags but could not deal
// on a hidden panel, so a hole stood "in play" with the cards the end of the last one had counted
// away, and an interstitial and "game_start" came on the home screen.
TEST_F(TableInvariantTest, TheFinishScreensContinueOverTheHomeScreenStartsNoHole) {
    Launch();
    StartCourseFromHome(9);
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "SummaryBtn");
    ASSERT_TRUE(Shown(Ctx().finishPanel));
    Tap(Ctx().gamePopup, "QuitBtn");  // beneath the finish screen
    P().StepFrames(2);
    Tap(Ctx().quitPopup, "HomeBtn");
    ASSERT_TRUE(Shown(Ctx().homePopup));
    ASSERT_FALSE(Shown(Ctx().gamePopup));
    const size_t starts = GameStarts();
    const size_t ads = P().recorder().OfKind("sdk").size();

    Tap(Ctx().finishPanel, "ContinueBtn");
    P().StepFrames(120);
    EXPECT_FALSE(Shown(Ctx().finishPanel));
    EXPECT_TRUE(Shown(Ctx().homePopup));
    EXPECT_EQ(Table(), "");
    EXPECT_TRUE(G().isGameCompleted) << "no hole is in play on the home screen";
    EXPECT_EQ(GameStarts(), starts);
    EXPECT_EQ(P().recorder().OfKind("sdk").size(), ads) << "no interstitial on the home screen";

    // The course goes on from home at its next hole, dealt in full.
    Tap(Ctx().homePopup, "ContinueBtn");
    WaitForDeal();
    EXPECT_EQ(G().holesTxt->text, "2");
    EXPECT_EQ(Table(), "");
    EXPECT_EQ(GameStarts(), starts + 1);
}

// The end of a hole counts its leftover cards away (out of their piles). Continue on the
// scorecard starts the next hole at once, and the finished hole's table used to stay until the
// deal's first step a frame later: for that frame a hole stood in play with cards in no pile.
TEST_F(TableInvariantTest, TheNextHoleStartsWithoutTheLastHolesTable) {
    Launch();
    StartCourseFromHome(9);
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "ContinueBtn");
    EXPECT_EQ(Table(), "");
    for (int f = 0; f < 120; ++f) {
        P().StepFrame();
        ASSERT_EQ(Table(), "") << "frame " << f;
    }
    EXPECT_EQ(D().cardsList.size(), 52u);
}

}  // namespace
}  // namespace screenstest
