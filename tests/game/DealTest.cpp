// The deal: where every card goes, when input opens, and what a new deal leaves behind.
#include <cmath>

#include "GameFixture.h"
#include "cards/PlaceHolderManagerScript.h"

namespace gametest {
namespace {

class DealTest : public GameTest {};

TEST_F(DealTest, ColumnsStockAndWasteAfterTheDeal) {
    Deal();
    for (int k = 0; k < 7; ++k) {
        const std::vector<int> expected{k, k + 7, k + 14, k + 21, k + 28};
        EXPECT_EQ(D().tableauDeckArray[static_cast<size_t>(k)], expected) << "column " << k;
        for (size_t row = 0; row < expected.size(); ++row) {
            const Card& c = C(expected[row]);
            EXPECT_EQ(c.ownerDeckIndex, k);
            const bool top = row == expected.size() - 1;
            EXPECT_EQ(c.frontVisible, top) << "card " << expected[row];
            EXPECT_EQ(c.canMove, top) << "card " << expected[row];
        }
    }
    std::vector<int> stock;
    for (int i = 36; i < 52; ++i) stock.push_back(i);
    EXPECT_EQ(D().dealerDeckArray, stock);
    EXPECT_EQ(D().usedDeckArray, std::vector<int>{35});
    EXPECT_TRUE(C(35).frontVisible);
    EXPECT_EQ(C(35).ownerDeckIndex, 7);
    EXPECT_FALSE(C(35).canMove);
    EXPECT_EQ(G().Cards_Distributed, 34);
    EXPECT_EQ(Moves(), 1);  // the opening card counts
    EXPECT_TRUE(G().undoData.empty());
}

TEST_F(DealTest, CardsLieOnTheirAnchors) {
    Deal();
    P().Advance(0.5);  // every move has ended
    const quillory::PlaceHolderManagerScript& anchors = *A().ctx().placeHolders;
    for (int k = 0; k < 7; ++k)
        for (int row = 0; row < 5; ++row) {
            const engine::Vec3 at = headless::CardObject(A(), k + 7 * row)->localPosition;
            EXPECT_FLOAT_EQ(at.x, anchors.ColumnAnchor(k).x);
            EXPECT_FLOAT_EQ(at.y, anchors.ColumnAnchor(k).y - 65.0f * static_cast<float>(row));
        }
    for (size_t k = 0; k < D().dealerDeckArray.size(); ++k) {
        const engine::SceneObject* o = headless::CardObject(A(), D().dealerDeckArray[k]);
        EXPECT_NEAR(o->localPosition.x, anchors.StockAnchor().x - 24.7f * static_cast<float>(k), 1e-3);
        EXPECT_FLOAT_EQ(o->localPosition.y, anchors.StockAnchor().y);
        EXPECT_FALSE(C(D().dealerDeckArray[k]).frontVisible);
    }
    EXPECT_EQ(headless::CardObject(A(), 35)->localPosition, anchors.WasteAnchor());
    // Stock position 0 is drawn above the rest of the stock, and the stock below every other card.
    const int top = headless::CardObject(A(), 36)->GetSiblingIndex();
    for (int i : D().dealerDeckArray)
        if (i != 36) {
            EXPECT_LT(headless::CardObject(A(), i)->GetSiblingIndex(), top);
        }
    EXPECT_EQ(top, static_cast<int>(D().dealerDeckArray.size()) - 1);
}

TEST_F(DealTest, TimelineFromShowingThePanel) {
    StartCourse();
    int stockLaidOut = -1, openingDrawn = -1, openingFaceUp = -1, topsTurned = -1;
    for (int frame = 1; frame <= 120; ++frame) {
        P().StepFrame();
        if (stockLaidOut < 0 && G().CanPressBtns()) {
            stockLaidOut = frame;
            EXPECT_EQ(D().dealerDeckArray.size(), 17u);
            EXPECT_FALSE(G().isGameCompleted);
            EXPECT_FALSE(G().isGamePaused);
        }
        if (topsTurned < 0 && D().CardAt(28) && C(28).frontVisible) topsTurned = frame;
        if (openingDrawn < 0 && !D().usedDeckArray.empty()) openingDrawn = frame;
        if (openingFaceUp < 0 && openingDrawn > 0 && C(35).frontVisible) openingFaceUp = frame;
    }
    EXPECT_EQ(stockLaidOut, kFramesToStockLaidOut);
    EXPECT_EQ(openingDrawn, stockLaidOut + 30);  // 0.5 s
    EXPECT_EQ(topsTurned, openingDrawn);         // the tops turn in the same step
    EXPECT_EQ(openingFaceUp, openingDrawn + 9);  // 0.15 s
}

TEST_F(DealTest, InputOpensWhenTheStockIsLaidOut) {
    StartCourse();
    P().StepFrames(kFramesToStockLaidOut - 1);
    EXPECT_FALSE(G().CanPressBtns());
    P().StepFrame();
    ASSERT_TRUE(G().CanPressBtns());
    // A tap on a stock card draws at once, before the opening card; the opening card is the next.
    Tap(40);
    EXPECT_EQ(D().usedDeckArray, std::vector<int>{35});
    P().StepFrames(30);
    EXPECT_EQ(D().usedDeckArray, (std::vector<int>{35, 36}));
    EXPECT_EQ(D().dealerDeckArray.size(), 15u);
}

// The opening card can never be undone, even when the player drew before it was turned.
TEST_F(DealTest, ADrawBeforeTheOpeningCardLeavesNoUndo) {
    StartCourse();
    P().StepFrames(kFramesToStockLaidOut + 10);
    Tap(D().dealerDeckArray.front());
    ASSERT_EQ(G().undoData.size(), 1u);  // until the opening card comes, the draw can be taken back
    P().StepFrames(kFramesToOpeningFaceUp - kFramesToStockLaidOut);
    ASSERT_EQ(D().usedDeckArray, (std::vector<int>{35, 36}));
    EXPECT_TRUE(G().undoData.empty());
    EXPECT_EQ(UndoAlphas(), (std::pair{0.5f, 0.5f}));
    const int moves = Moves();
    G().UndoFn();
    EXPECT_EQ(D().usedDeckArray, (std::vector<int>{35, 36}));
    EXPECT_EQ(D().dealerDeckArray.size(), 15u);
    EXPECT_TRUE(C(36).frontVisible);
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(Events("undo_action"), 0u);
}

TEST_F(DealTest, BeforeTheLastCardNoCardIsPlayable) {
    // Taps on every card while the deal runs: just made at the dealer (card 7 then still carries
    // its card index as its owner, the stock's number), mid-deal, and just before input opens.
    for (int frames : {5, 20, kFramesToStockLaidOut - 1}) {
        NewApp();
        StartCourse();
        P().StepFrames(frames);
        ASSERT_EQ(D().cardsList.size(), 52u) << frames;
        for (int i = 0; i < 52; ++i) {
            ASSERT_FALSE(C(i).canMove);
            Tap(i);
        }
        EXPECT_TRUE(D().usedDeckArray.empty()) << frames;
        EXPECT_EQ(Events("card_draw"), 0u) << frames;
        EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 0u) << frames;
        // The deal goes on undisturbed.
        P().StepFrames(kFramesToOpeningFaceUp - frames);
        EXPECT_EQ(D().usedDeckArray, std::vector<int>{35}) << frames;
        EXPECT_EQ(D().dealerDeckArray.size(), 16u) << frames;
        EXPECT_EQ(D().tableauDeckArray[0], (std::vector<int>{0, 7, 14, 21, 28})) << frames;
    }
}

TEST_F(DealTest, ANewDealDestroysThePreviousCards) {
    Deal();
    std::vector<engine::Ref<engine::SceneObject>> old;
    for (int i = 0; i < 52; ++i) old.push_back(headless::CardObject(A(), i)->ref());
    P().Advance(1);
    const size_t live = LiveObjects();
    G().RestartGame();
    FinishDeal();
    P().Advance(1);
    for (const auto& ref : old) EXPECT_FALSE(ref);
    EXPECT_EQ(LiveObjects(), live);
    EXPECT_EQ(A().ctx().deck->MainCardsParent->childCount(), 52);
}

TEST_F(DealTest, CardNamesAndIdentities) {
    Deal();
    EXPECT_EQ(C(7).CardInformation, "PlayCard7");
    EXPECT_EQ(headless::CardObject(A(), 7)->name(), "PlayCard7");
    EXPECT_EQ(headless::CardObject(A(), 52), nullptr);
    EXPECT_EQ(headless::CardObject(A(), -1), nullptr);
    // Deck value to rank and suit, on a card of the deal.
    struct Case {
        int value, rank, suit;
    } cases[] = {{0, 1, 0}, {12, 13, 0}, {13, 1, 1}, {51, 13, 3}, {52, 14, 4}};
    for (const Case& c : cases) {
        Card& card = C(0);
        card.SetData(c.value, 0);
        EXPECT_EQ(card.cardValue, c.rank) << c.value;
        EXPECT_EQ(card.cardSuite, c.suit) << c.value;
        EXPECT_EQ(card.imageSeq, c.value);
        EXPECT_FALSE(card.frontVisible);
    }
}

// Taps on cards: which ones move, which vibrate, what is logged.
TEST_F(DealTest, TapRules) {
    Deal();
    const int waste = 35;
    const int top0 = 28, top1 = 29;
    SetValue(waste, 7);
    SetValue(top0, 9);  // illegal on 7
    SetValue(top1, 6);  // legal on 7

    // A face-down column card: nothing at all.
    Tap(0);
    EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 0u);
    EXPECT_EQ(D().usedDeckArray.size(), 1u);

    // Illegal play: only a vibration.
    Tap(top0);
    EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 1u);
    EXPECT_EQ(D().tableauDeckArray[0].back(), top0);
    EXPECT_EQ(Events("move_made"), 0u);

    // Legal play: moves, logs, vibrates.
    Tap(top1);
    EXPECT_EQ(D().usedDeckArray.back(), top1);
    EXPECT_EQ(D().tableauDeckArray[1].size(), 4u);
    EXPECT_EQ(Events("move_made"), 1u);
    EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 2u);

    // The played card tapped again on the waste pile: no longer its column's top, only vibrates.
    P().StepFrames(7);
    Tap(top1);
    EXPECT_EQ(D().tableauDeckArray[1].size(), 4u);
    EXPECT_EQ(D().usedDeckArray.back(), top1);
    EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 3u);

    // Any stock card draws the stock's first card, with no vibration.
    Tap(D().dealerDeckArray.back());
    EXPECT_EQ(D().usedDeckArray.back(), 36);
    EXPECT_EQ(Events("card_draw"), 1u);
    EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 3u);
    // The waste top that came from the stock draws too.
    Tap(36);
    EXPECT_EQ(D().usedDeckArray.back(), 37);
    EXPECT_EQ(Events("card_draw"), 2u);

    // Vibration off: a legal play moves without vibrating.
    Prefs().SetInt("Vib", 0);
    SetValue(37, 14);
    Tap(top0);
    EXPECT_EQ(D().usedDeckArray.back(), top0);
    EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 3u);
}

TEST_F(DealTest, AJokerPlayedAndTappedOnTheWasteLeavesItsColumnAlone) {
    Deal();
    SetValue(28, 14);
    Tap(28);
    P().StepFrames(7);
    const auto column = D().tableauDeckArray[0];
    Tap(28);
    EXPECT_EQ(D().tableauDeckArray[0], column);
    EXPECT_EQ(D().usedDeckArray.back(), 28);
}

TEST_F(DealTest, TheEmptyStockStillLogsADraw) {
    Deal();
    SetColumns(5);
    SetStockAndWaste(14);  // jokers: the hole never ends by losing
    while (!D().dealerDeckArray.empty()) Draw();
    ASSERT_FALSE(G().isGameCompleted);
    const size_t draws = Events("card_draw");
    const int moves = Moves();
    Tap(D().usedDeckArray.back());
    EXPECT_EQ(Events("card_draw"), draws + 1);
    EXPECT_EQ(Moves(), moves);
}

TEST_F(DealTest, AfterTheHoleEndsNoTapActs) {
    Deal();
    G().isGameCompleted = true;
    SetValue(35, 14);
    const size_t events = P().analytics().Names().size();
    Tap(28);
    Tap(40);
    EXPECT_EQ(D().usedDeckArray.size(), 1u);
    EXPECT_EQ(P().analytics().Names().size(), events);
    EXPECT_EQ(P().recorder().OfKind("vibrate").size(), 0u);
}

}  // namespace
}  // namespace gametest
