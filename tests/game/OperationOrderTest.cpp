// The controller's table operations can arrive in any order (a script's `call`, a button beneath
// a panel, a tap on the frame a deal begins): each one that would put a card in two piles or in
// none, or decide a hole twice, does nothing.
#include <functional>

#include "GameFixture.h"
#include "TableCheck.h"

namespace gametest {
namespace {

class OperationOrderTest : public GameTest {
protected:
    // Every column played out with jokers but the last card of column 6.
    void AlmostWin() {
        Deal();
        HolePanel();
        SetColumns(14);
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < (c == 6 ? 4 : 5); ++r) PlayColumn(c);
        ASSERT_FALSE(G().isGameCompleted);
    }
    void Win() {
        AlmostWin();
        Tap(D().tableauDeckArray[6].back());
        ASSERT_TRUE(G().isGameCompleted);
    }
};

TEST_F(OperationOrderTest, NoOperationPutsACardInTwoPilesOrNoneOrDecidesAHoleTwice) {
    struct Case {
        const char* what;
        std::function<void()> run;
        int holesDecided;  // "CurrHoles" 5 s later
    };
    const Case cases[] = {
        {"a draw in mid-deal, before the stock is laid out",
         [this] {
             StartCourse();
             P().StepFrames(20);
             G().DeckToOpen(1);
             FinishDeal();
         },
         0},
        {"a column play of a card still on its column",
         [this] {
             Deal();
             G().MakeValidMove(D().tableauDeckArray[0].back());
         },
         0},
        {"a column play of the stock's next card",
         [this] {
             Deal();
             G().MakeValidMove(D().dealerDeckArray.front());
         },
         0},
        {"a column play of the waste card",
         [this] {
             Deal();
             G().MakeValidMove(D().WasteTop());
         },
         0},
        {"a draw after the winning move",
         [this] {
             Win();
             G().DeckToOpen(1);
         },
         1},
        {"a second end-of-hole check after the winning move",
         [this] {
             Win();
             G().CheckGameover();
         },
         1},
        {"an end-of-hole check on a cleared table",
         [this] {
             Deal();
             HolePanel();
             G().CleanOldCards();
             G().CheckGameover();
         },
         0},
        {"an end-of-hole check before the deal's cards are made",
         [this] {
             StartCourse();
             HolePanel();
             P().StepFrames(2);
             G().CheckGameover();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        c.run();
        if (HasFatalFailure()) return;
        std::string problem;
        for (int f = 0; f < 300 && problem.empty(); ++f) {
            problem = TableProblem(G(), D());
            if (!problem.empty()) problem += " at frame " + std::to_string(f);
            P().StepFrame();
        }
        EXPECT_EQ(problem, "");
        EXPECT_EQ(Prefs().GetInt("CurrHoles", 0), c.holesDecided);
    }
}

}  // namespace
}  // namespace gametest
