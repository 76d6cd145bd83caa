// The rank rule, the two moves and undo, the end of a hole, its score and the course bests.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "GameFixture.h"
#include "cards/CardTouchHandler.h"
#include "game/UndoDataScript.h"

namespace gametest {
namespace {

TEST(RankRule, Table) {
    struct Case {
        int waste, candidate;
        bool playable;
    } cases[] = {
        {5, 4, true},   {5, 6, true},    {5, 5, false},  {5, 7, false},  {5, 3, false},  {13, 12, true},
        {13, 1, true},  {13, 13, false}, {13, 2, false}, {1, 2, true},   {1, 13, true},  {1, 1, false},
        {1, 12, false}, {12, 11, true},  {12, 13, true}, {12, 1, false}, {7, 14, true},  {14, 7, true},
        {14, 14, true}, {14, 1, true},   {1, 14, true},  {13, 14, true}, {2, 13, false}, {12, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameScript::CanPlayOn(c.candidate, c.waste), c.playable) << c.candidate << " on " << c.waste;
}

class MovesTest : public GameTest {};

TEST_F(MovesTest, ColumnPlayMovesTheCardAndTurnsTheNextOne) {
    Deal();
    SetValue(35, 7);
    SetValue(29, 8);
    const int moves = Moves();
    Tap(29);
    EXPECT_EQ(D().WasteTop(), 29);
    EXPECT_EQ(Moves(), moves + 1);
    EXPECT_TRUE(G().undoData.empty());
    EXPECT_EQ(UndoAlphas(), (std::pair{0.5f, 0.5f}));
    // The card beneath turns 0.1 s later.
    P().StepFrames(5);
    EXPECT_FALSE(C(22).frontVisible);
    P().StepFrame();
    EXPECT_TRUE(C(22).frontVisible);
    EXPECT_TRUE(C(22).canMove);
    // The played card lands on the waste anchor in 0.3 s, drawn above everything.
    P().StepFrames(12);
    EXPECT_EQ(headless::CardObject(A(), 29)->localPosition, A().ctx().placeHolders->WasteAnchor());
    EXPECT_EQ(headless::CardObject(A(), 29)->GetSiblingIndex(), 51);
}

TEST_F(MovesTest, AnEmptiedColumnStaysEmpty) {
    Deal();
    SetColumns(14);
    for (int i = 0; i < 5; ++i) PlayColumn(0);
    EXPECT_TRUE(D().tableauDeckArray[0].empty());
    P().Advance(1);
    EXPECT_TRUE(D().tableauDeckArray[0].empty());
}

TEST_F(MovesTest, DrawAndUndo) {
    Deal();
    const int moves = Moves();
    Draw();
    EXPECT_EQ(D().usedDeckArray, (std::vector<int>{35, 36}));
    EXPECT_EQ(G().undoData.size(), 1u);
    EXPECT_EQ(UndoAlphas(), (std::pair{1.0f, 1.0f}));
    P().Advance(0.2);
    ASSERT_TRUE(C(36).frontVisible);

    const size_t sounds = P().recorder().OfKind("sound").size();
    G().UndoFn();
    EXPECT_EQ(D().usedDeckArray, std::vector<int>{35});
    EXPECT_EQ(D().dealerDeckArray.front(), 36);
    EXPECT_EQ(D().dealerDeckArray.size(), 16u);
    EXPECT_FALSE(C(36).frontVisible);
    EXPECT_EQ(Moves(), moves + 2);  // the draw and the undo
    // The card turns face down on the stock with the card sound, then the undo clicks.
    std::vector<std::string> played;
    const auto all = P().recorder().OfKind("sound");
    for (size_t i = sounds; i < all.size(); ++i)
        if (all[i].detail.rfind("play ", 0) == 0) played.push_back(all[i].detail);
    EXPECT_EQ(played, (std::vector<std::string>{"play SoundSourceReveal card", "play SoundSource click"}));
    EXPECT_EQ(Events("undo_action"), 1u);
    EXPECT_EQ(UndoAlphas(), (std::pair{0.5f, 0.5f}));
    P().Advance(0.5);
    EXPECT_EQ(headless::CardObject(A(), 36)->localPosition, A().ctx().placeHolders->StockAnchor());

    // A second undo does nothing and logs nothing.
    G().UndoFn();
    EXPECT_EQ(Moves(), moves + 2);
    EXPECT_EQ(Events("undo_action"), 1u);
    EXPECT_EQ(D().dealerDeckArray.size(), 16u);
}

TEST_F(MovesTest, UndoRightAfterTheDrawEndsOnTheStock) {
    Deal();
    Draw();
    G().UndoFn();  // while the draw's 0.3 s move is still running and before its late flip
    P().Advance(0.5);
    EXPECT_EQ(headless::CardObject(A(), 36)->localPosition, A().ctx().placeHolders->StockAnchor());
    // The late flip finds the card back on the stock: it stays face down, its face unseen.
    EXPECT_FALSE(C(36).frontVisible);
    EXPECT_EQ(C(36)._imageHolder->overrideImage->sprite, C(36).back);
    // Drawn again, it turns as any drawn card does.
    Draw();
    P().Advance(0.2);
    EXPECT_TRUE(C(36).frontVisible);
}

TEST_F(MovesTest, OnlyTheLastDrawIsUndone) {
    Deal();
    Draw();
    Draw();
    G().UndoFn();
    EXPECT_EQ(D().usedDeckArray, (std::vector<int>{35, 36}));
    EXPECT_EQ(D().dealerDeckArray.front(), 37);
}

TEST_F(MovesTest, AColumnPlayClearsTheUndo) {
    Deal();
    Draw();
    SetValue(36, 14);
    Tap(28);
    const int moves = Moves();
    G().UndoFn();
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(D().WasteTop(), 28);
    EXPECT_EQ(Events("undo_action"), 0u);
}

TEST_F(MovesTest, UndoIgnoresTheFlags) {
    Deal();
    Draw();
    G().BottomBtnFn(0);  // the restart popup is up
    ASSERT_TRUE(G().isPopupActive);
    G().UndoFn();
    EXPECT_EQ(D().dealerDeckArray.front(), 36);
}

TEST_F(MovesTest, ADrawFromAnEmptyStockChangesNothing) {
    Deal();
    SetColumns(5);
    SetStockAndWaste(14);  // a joker on the waste pile keeps the hole going
    while (!D().dealerDeckArray.empty()) Draw();
    ASSERT_FALSE(G().isGameCompleted);
    const int moves = Moves();
    const auto waste = D().usedDeckArray;
    const size_t records = G().undoData.size();
    G().DeckToOpen(1);
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(D().usedDeckArray, waste);
    EXPECT_EQ(G().undoData.size(), records);
}

// A tap on a card that cannot be played clicks and shakes the card's pictures for 0.3 s, round
// the card's own place, which never moves; a card that plays or draws neither clicks nor shakes.
TEST_F(MovesTest, ARefusedTapClicksAndShakesTheCard) {
    using quillory::CardTouchHandler;
    struct Case {
        const char* name;
        int card;  // -1: the stock's front card
        bool refused;
    };
    const Case cases[] = {
        {"a column top that does not fit", 29, true},
        {"a face-down column card", 22, true},
        {"a column top that fits", 28, false},
        {"the stock", -1, false},
    };
    for (const Case& c : cases) {
        NewApp();
        Deal();
        SetValue(D().WasteTop(), 7);
        SetValue(29, 12);
        SetValue(28, 8);
        const int card = c.card >= 0 ? c.card : D().dealerDeckArray.front();
        engine::SceneObject* o = headless::CardObject(A(), card);
        const engine::Vec3 at = o->localPosition;
        std::vector<float> rest;
        for (int i = 0; i < o->childCount(); ++i) rest.push_back(o->GetChild(i)->localPosition.x);
        const int moves = Moves();
        P().recorder().Clear();
        Tap(card);
        EXPECT_EQ(Count("sound", "play SoundSource click"), c.refused ? 1u : 0u) << c.name;
        const auto* handler = o->GetComponent<CardTouchHandler>();
        if (!c.refused) {
            P().StepFrames(3);
            EXPECT_EQ(handler->shakeOffset(), 0) << c.name;
            continue;
        }
        EXPECT_EQ(Moves(), moves) << c.name;
        float most = 0;
        for (int f = 1; f < 18; ++f) {
            P().StepFrame();
            most = std::max(most, std::abs(handler->shakeOffset()));
            EXPECT_EQ(o->localPosition, at) << c.name << " frame " << f;
            for (int i = 0; i < o->childCount(); ++i)
                EXPECT_EQ(o->GetChild(i)->localPosition.x, rest[static_cast<size_t>(i)] + handler->shakeOffset())
                    << c.name;
        }
        EXPECT_GT(most, CardTouchHandler::kShakeAmplitude / 2) << c.name;
        EXPECT_LE(most, CardTouchHandler::kShakeAmplitude) << c.name;
        P().StepFrame();  // 0.3 s: at rest, each picture exactly where it was
        EXPECT_EQ(handler->shakeOffset(), 0) << c.name;
        for (int i = 0; i < o->childCount(); ++i)
            EXPECT_EQ(o->GetChild(i)->localPosition.x, rest[static_cast<size_t>(i)]) << c.name;
    }
    // A second refusal mid-shake starts it again from rest: it ends 0.3 s after the second tap.
    NewApp();
    Deal();
    SetValue(D().WasteTop(), 7);
    SetValue(29, 12);
    const auto* handler = headless::CardObject(A(), 29)->GetComponent<CardTouchHandler>();
    Tap(29);
    P().StepFrames(10);
    Tap(29);
    P().StepFrames(17);
    EXPECT_NE(handler->shakeOffset(), 0);
    P().StepFrame();
    EXPECT_EQ(handler->shakeOffset(), 0);
    EXPECT_EQ(headless::CardObject(A(), 29)->GetChild(2)->localPosition.x, 0);
}

// The waste cards lie on one spot: only the top two cast a shadow, so a full pile's shadows do
// not add up to a black rim round the top card. Undo gives the card it takes back its shadow.
TEST_F(MovesTest, OnlyTheTopTwoWasteCardsCastAShadow) {
    Deal();
    const auto shaded = [this] {
        std::vector<int> out;
        for (int i : D().usedDeckArray)
            if (C(i)._imageHolder->shadow->object()->activeSelf()) out.push_back(i);
        return out;
    };
    EXPECT_EQ(shaded(), (std::vector<int>{D().WasteTop()}));
    while (!D().dealerDeckArray.empty()) Draw();
    const std::vector<int>& waste = D().usedDeckArray;
    ASSERT_EQ(waste.size(), 17u);
    EXPECT_EQ(shaded(), (std::vector<int>{waste[15], waste[16]}));
    const int top = waste.back();
    G().UndoFn();
    P().StepFrame();
    EXPECT_EQ(D().dealerDeckArray.front(), top);
    EXPECT_TRUE(C(top)._imageHolder->shadow->object()->activeSelf());
    EXPECT_EQ(shaded(), (std::vector<int>{waste[14], waste[15]}));
}

TEST_F(MovesTest, UndoRecordsOnlyDraws) {
    quillory::UndoDataScript column(1);
    Deal();
    const int moves = Moves();
    G().UndoPlacement(column);
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(D().dealerDeckArray.size(), 16u);
}

class EndOfHoleTest : public GameTest {
protected:
    void Play() {
        Deal();
        HolePanel();
    }
    // One floating score text from the first frame it was seen to the last.
    struct Seen {
        std::string text;
        engine::Vec3 first, last;
        int firstFrame = 0, frames = 0;
    };
    // Steps `frames` frames and follows every text on the digit layer, in the order they appear.
    std::vector<Seen> WatchFloatingTexts(int frames) {
        std::vector<Seen> seen;
        std::map<const engine::SceneObject*, size_t> live;
        const engine::SceneObject* layer = A().ctx().placeHolders->digitsLayer;
        for (int f = 1; f <= frames; ++f) {
            P().StepFrame();
            std::map<const engine::SceneObject*, size_t> now;
            for (int i = 0; i < layer->childCount(); ++i) {
                const engine::SceneObject* o = layer->GetChild(i);
                auto it = live.find(o);
                const size_t k = it != live.end() ? it->second : seen.size();
                if (k == seen.size())
                    seen.push_back({o->GetComponent<engine::Text>()->text, o->localPosition, o->localPosition, f, 0});
                seen[k].last = o->localPosition;
                ++seen[k].frames;
                now[o] = k;
            }
            live = std::move(now);
        }
        return seen;
    }
    // Frames from the ending move until the scorecard shows.
    int FramesToScorecard() {
        for (int f = 1; f <= 600; ++f) {
            P().StepFrame();
            if (HolePanel()->activeSelf()) return f;
        }
        return -1;
    }
};

TEST_F(EndOfHoleTest, WinWithAFullStock) {
    Play();
    SetColumns(14);
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r) {
            if (c == 6 && r == 4) break;
            PlayColumn(c);
        }
    ASSERT_FALSE(G().isGameCompleted);
    Tap(D().tableauDeckArray[6].back());
    EXPECT_TRUE(G().isGameCompleted);
    EXPECT_EQ(Prefs().GetInt("CurrHoles"), 0);  // stored 1 s later
    P().StepFrames(60);
    EXPECT_EQ(Prefs().GetInt("ScoreHole0", 99), -16);
    EXPECT_EQ(Prefs().GetInt("CurrHoles"), 1);
    EXPECT_EQ(Prefs().GetInt("CurrScore"), -16);
    EXPECT_EQ(G().scoreTxt->text, "-16");
    EXPECT_EQ(Prefs().GetInt("CurrMoves"), 36);
    EXPECT_EQ(FramesToScorecard(), 150);  // 2.5 s later: 3.5 s after the winning move
    EXPECT_TRUE(D().dealerDeckArray.empty());
    // Sixteen "-1" texts rose; each lives 1.1 s, so the last ones are still there.
    EXPECT_EQ(P().recorder().Count("sound", "play SoundSource click"), 0u);
    EXPECT_EQ(Events("game_start"), 1u);
}

TEST_F(EndOfHoleTest, FloatingTextsOfAWin) {
    Play();
    SetColumns(14);
    for (int i = 0; i < 34; ++i) PlayColumn(i % 7);
    std::vector<engine::Vec3> stock;  // where the sixteen stock cards lie, in stock order
    for (int i : D().dealerDeckArray) stock.push_back(headless::CardObject(A(), i)->localPosition);
    ASSERT_EQ(stock.size(), 16u);
    Tap(D().tableauDeckArray[6].back());  // the winning move
    ASSERT_TRUE(G().isGameCompleted);
    // The first pop peaks 1.3 s after the move (1 s, 0.2 s, 0.1 s up).
    P().StepFrames(78);
    EXPECT_NEAR(headless::CardObject(A(), 36)->localScale.x, 1.5f, 1e-4);
    const std::vector<Seen> texts = WatchFloatingTexts(240);
    ASSERT_EQ(texts.size(), 16u);
    for (size_t k = 0; k < texts.size(); ++k) {
        const Seen& t = texts[k];
        EXPECT_EQ(t.text, "-1") << k;
        // 0.1 s into its card's shrink; the pops follow each other every 0.1 s + 0.01 s.
        EXPECT_EQ(t.firstFrame, 6 + 7 * static_cast<int>(k)) << k;
        // Over its card; every other one a row higher, since the stock cards lie closer than a
        // text is wide.
        EXPECT_EQ(t.first.x, stock[k].x) << k;
        EXPECT_EQ(t.first.y, stock[k].y + (k % 2 == 0 ? 0 : quillory::GameScript::kSecondRowLift)) << k;
        EXPECT_NEAR(t.last.y - t.first.y, 30, 0.1) << k;  // rises 30 units over its 1 s
        EXPECT_EQ(t.frames, 60) << k;                     // and is gone 1.1 s after its routine began
    }
    // Any two texts up at the same time stand apart by more than a "-1" is wide or tall (36
    // units type, about 40 by 30 units drawn), so none covers another.
    for (size_t j = 0; j < texts.size(); ++j)
        for (size_t k = j + 1; k < texts.size(); ++k) {
            if (texts[k].firstFrame >= texts[j].firstFrame + texts[j].frames) continue;
            const float dx = std::abs(texts[k].first.x - texts[j].first.x);
            // The earlier one has risen ahead by at most what an eased rise covers in the frames
            // between their starts (twice the mean speed of 30 units a second at the start).
            const float ahead =
                std::min(30.0f, 2 * 30.0f * static_cast<float>(texts[k].firstFrame - texts[j].firstFrame) / 60);
            const float dy = std::abs(texts[k].first.y - texts[j].first.y) - ahead;
            EXPECT_TRUE(dx >= 44 || dy >= 36) << j << " and " << k << ": " << dx << ", " << dy;
        }
    EXPECT_EQ(A().ctx().placeHolders->digitsLayer->childCount(), 0);
    for (int i = 36; i < 52; ++i) EXPECT_NEAR(headless::CardObject(A(), i)->localScale.x, 0.0001f, 1e-6);
}

// Passes every call on to the app's store and notes the keys written, in order.
class WriteLog : public platform::Preferences {
public:
    explicit WriteLog(platform::Preferences& inner) : inner_(inner) {}
    int32_t GetInt(const std::string& key, int32_t defaultValue) override { return inner_.GetInt(key, defaultValue); }
    void SetInt(const std::string& key, int32_t value) override {
        writes.push_back(key);
        inner_.SetInt(key, value);
    }
    bool HasKey(const std::string& key) override { return inner_.HasKey(key); }
    void BeginGroup() override { inner_.BeginGroup(); }
    void EndGroup() override { inner_.EndGroup(); }
    std::vector<std::string> writes;

private:
    platform::Preferences& inner_;
};

TEST_F(EndOfHoleTest, TheHoleAndTheCourseEndWriteTheStoreInOrder) {
    Deal();
    Prefs().SetInt("CurrHoles", 4);
    WriteLog log(Prefs());
    platform::Preferences* store = P().services().prefs;
    P().services().prefs = &log;
    G().UpdateData("lost");
    G().SetWinningData();  // a first course: every best is written
    P().services().prefs = store;
    EXPECT_EQ(log.writes, (std::vector<std::string>{"ScoreHole4", "CurrHoles", "CurrScore", "CurrMoves", "CurrTime",
                                                    "HighScore", "MinMoves", "bTime"}));
}

TEST_F(EndOfHoleTest, WinWithAnEmptyStockScoresZero) {
    Play();
    SetColumns(14);
    SetStockAndWaste(14);
    while (!D().dealerDeckArray.empty()) Draw();
    ASSERT_FALSE(G().isGameCompleted);
    for (int i = 0; i < 35; ++i) PlayColumn(i % 7);
    ASSERT_TRUE(G().isGameCompleted);
    P().Advance(1.05);
    EXPECT_EQ(Prefs().GetInt("ScoreHole0", 99), 0);
}

// From the ending move until the count of the cards begins (1 s later), a banner over the table
// says how the hole ended; nothing else is counted meanwhile, and a new hole never finds it up.
TEST_F(EndOfHoleTest, ABannerSaysHowTheHoleEndedUntilTheCountBegins) {
    struct Case {
        bool win;
        const char* text;
    };
    for (const Case& c : {Case{true, "Hole cleared"}, Case{false, "No more moves"}}) {
        NewApp();
        Play();
        if (c.win) {
            SetColumns(14);
            for (int i = 0; i < 34; ++i) PlayColumn(i % 7);
            Tap(D().tableauDeckArray[6].back());
        } else {
            for (auto& column : D().tableauDeckArray) column.clear();
            D().tableauDeckArray[1] = {1};
            SetValue(1, 5);
            SetStockAndWaste(10);
            for (int i = 0; i < 15; ++i) Draw();
            Tap(D().dealerDeckArray.front());
        }
        ASSERT_TRUE(G().isGameCompleted) << c.text;
        engine::SceneObject* banner = G().holeBanner;
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->activeInHierarchy()) << c.text;
        EXPECT_EQ(banner->GetComponent<engine::Text>()->text, c.text);
        P().StepFrames(59);
        EXPECT_TRUE(banner->activeSelf()) << c.text;
        EXPECT_EQ(A().ctx().placeHolders->digitsLayer->childCount(), 0) << c.text;
        P().StepFrame();
        EXPECT_FALSE(banner->activeSelf()) << c.text;
        EXPECT_GT(FramesToScorecard(), 0) << c.text;
        EXPECT_FALSE(banner->activeSelf()) << c.text;
    }
    // A hole that starts while the banner is up (the course restarted) does not keep it.
    NewApp();
    Play();
    SetColumns(14);
    for (int i = 0; i < 34; ++i) PlayColumn(i % 7);
    Tap(D().tableauDeckArray[6].back());
    ASSERT_TRUE(G().holeBanner->activeSelf());
    G().EntryPoint();
    EXPECT_FALSE(G().holeBanner->activeSelf());
}

TEST_F(EndOfHoleTest, LossWithThreeCardsLeft) {
    Play();
    // Leave three cards in the columns, none playable on the stock's tens.
    for (auto& column : D().tableauDeckArray) column.clear();
    D().tableauDeckArray[1] = {1};
    D().tableauDeckArray[4] = {4, 11};
    SetValue(1, 5);
    SetValue(4, 5);
    SetValue(11, 5);
    SetStockAndWaste(10);
    for (int i = 0; i < 15; ++i) Draw();
    EXPECT_FALSE(G().isGameCompleted);  // the stock still has a card: the hole goes on
    Draw();
    EXPECT_TRUE(G().isGameCompleted);
    P().StepFrames(60);
    EXPECT_EQ(Prefs().GetInt("ScoreHole0", 99), 3);
    EXPECT_EQ(Prefs().GetInt("CurrScore"), 3);
    std::vector<engine::Vec3> cards;
    for (int i : {1, 4, 11}) cards.push_back(headless::CardObject(A(), i)->localPosition);
    // The scorecard shows 4 s after the losing move (Draw stepped one frame).
    const std::vector<Seen> texts = WatchFloatingTexts(240 - 1 - 60 - 1);
    EXPECT_FALSE(HolePanel()->activeSelf());
    P().StepFrame();
    EXPECT_TRUE(HolePanel()->activeSelf());
    // Three "+1" texts, each exactly on its card: no random offset.
    ASSERT_EQ(texts.size(), 3u);
    std::vector<bool> used(cards.size(), false);
    for (const Seen& t : texts) {
        EXPECT_EQ(t.text, "+1");
        EXPECT_EQ(t.frames, 60);
        for (size_t c = 0; c < cards.size(); ++c)
            if (!used[c] && t.first == cards[c]) used[c] = true;
    }
    EXPECT_EQ(used, (std::vector<bool>{true, true, true}));
    for (const auto& column : D().tableauDeckArray) EXPECT_TRUE(column.empty());
}

TEST_F(EndOfHoleTest, UndoAfterTheLosingDrawChangesNeitherResultNorScore) {
    Play();
    SetColumns(5);
    SetStockAndWaste(10);
    while (!D().dealerDeckArray.empty()) Draw();
    ASSERT_TRUE(G().isGameCompleted);
    G().UndoFn();  // the losing move was a draw: its record is still there
    EXPECT_EQ(D().dealerDeckArray.size(), 1u);
    EXPECT_TRUE(G().isGameCompleted);
    P().Advance(1.1);
    EXPECT_EQ(Prefs().GetInt("ScoreHole0", 99), 35);
    Tap(D().dealerDeckArray.front());  // taps stay ignored
    EXPECT_EQ(D().dealerDeckArray.size(), 1u);
}

TEST_F(EndOfHoleTest, APlayableTopKeepsTheHoleGoingWithAnEmptyStock) {
    Play();
    SetColumns(5);
    SetStockAndWaste(10);
    SetValue(D().tableauDeckArray[3].back(), 9);
    for (int i = 0; i < 16; ++i) Draw();
    EXPECT_FALSE(G().isGameCompleted);
}

TEST_F(EndOfHoleTest, CourseScoreAddsUpOverHoles) {
    struct Case {
        std::vector<int> holes;
    } cases[] = {{{-4, 2, 2}}, {{-4, 2, 3}}};
    for (const Case& c : cases) {
        NewApp();
        Deal(9);
        Prefs().SetInt("CurrHoles", 6);  // the last three holes of the course
        int total = 0;
        for (size_t h = 0; h < c.holes.size(); ++h) {
            // A loss of n cards: keep n in column 0, none of them playable.
            for (auto& column : D().tableauDeckArray) column.clear();
            const int score = c.holes[h];
            if (score > 0) {
                for (int i = 0; i < score; ++i) D().tableauDeckArray[0].push_back(i);
                SetColumns(5);
                SetStockAndWaste(10);
                while (!D().dealerDeckArray.empty()) Draw();
            } else {
                // A win with -score cards in the stock: one joker column card left to play.
                D().tableauDeckArray[0] = {28};
                SetValue(28, 14);
                while (static_cast<int>(D().dealerDeckArray.size()) > -score) Draw();
                Tap(28);
            }
            ASSERT_TRUE(G().isGameCompleted);
            P().Advance(4.1);
            total += score;
            EXPECT_EQ(Prefs().GetInt("ScoreHole" + std::to_string(6 + h), 99), score);
            EXPECT_EQ(Prefs().GetInt("CurrScore"), total);
            G().RestartGame();
            FinishDeal();
        }
        EXPECT_EQ(Prefs().GetInt("CurrHoles"), 9);
        // The third RestartGame found the course over: no fourth hole.
        EXPECT_EQ(Events("game_start"), 3u);
        EXPECT_EQ(Events("game_end"), 1u);
        EXPECT_EQ(Prefs().GetInt("HighScore"), total);
    }
}

// A stored course score no course can give (past 18 holes of -16 or of +35) is not carried on.
TEST_F(EndOfHoleTest, CourseScoreIsNotCarriedOnFromAStoredScoreNoCourseGives) {
    struct Case {
        int32_t stored;
        bool win;
        int32_t want;
    } cases[] = {{std::numeric_limits<int32_t>::max() - 2, false, 35},
                 {std::numeric_limits<int32_t>::min() + 3, true, -16},
                 {631, false, 35},
                 {-289, true, -16},
                 {630, true, 614},
                 {-288, false, -253}};
    for (const Case& c : cases) {
        NewApp();
        Deal();
        Prefs().SetInt("CurrScore", c.stored);
        if (c.win) {
            SetColumns(14);
            for (int i = 0; i < 35; ++i) PlayColumn(i % 7);  // -16
        } else {
            SetColumns(5);
            SetStockAndWaste(10);
            while (!D().dealerDeckArray.empty()) Draw();  // +35
        }
        ASSERT_TRUE(G().isGameCompleted);
        P().Advance(1.1);
        EXPECT_EQ(Prefs().GetInt("CurrScore"), c.want);
        EXPECT_EQ(G().scoreTxt->text, std::to_string(c.want));
    }
}

class CourseTest : public GameTest {};

TEST_F(CourseTest, ReachingTheLastHoleEndsTheCourseWithoutADeal) {
    struct Case {
        int curr, total;  // total -1: no "TotalHoles" stored, a course of 9
    } cases[] = {{9, 9}, {18, 18}, {12, 9}, {18, 9}, {9, -1}};
    for (const Case& c : cases) {
        NewApp();
        if (c.total != -1) Prefs().SetInt("TotalHoles", c.total);
        Prefs().SetInt("CurrHoles", c.curr);
        Prefs().SetInt("CurrScore", -3);
        Prefs().SetInt("CurrMoves", 200);
        Prefs().SetInt("CurrTime", 300);
        const size_t shows = A().ctx().adManager->ShowCount();
        A().ctx().overview->ShowGamePanel();
        P().Advance(2);
        EXPECT_TRUE(D().cardsList.empty()) << c.curr << "/" << c.total;
        EXPECT_EQ(Events("game_end"), 1u);
        EXPECT_EQ(Events("game_start"), 0u);
        EXPECT_EQ(static_cast<size_t>(A().ctx().adManager->ShowCount()), shows);
        EXPECT_EQ(Prefs().GetInt("HighScore"), -3);
        EXPECT_EQ(Prefs().GetInt("MinMoves"), 200);
        EXPECT_EQ(Prefs().GetInt("bTime"), 300);
        if (A().ctx().endPopup) {
            EXPECT_TRUE(A().ctx().endPopup->activeSelf());
        }
    }
}

// The course selection stores 9 or 18; any other stored length is a course of 9, so the course
// ends with its scorecard, never deals a tenth hole and always ends.
TEST_F(CourseTest, AStoredLengthOfNeither9Nor18IsACourseOf9) {
    for (int32_t total :
         {10, 12, 17, 19, 0, -9, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        NewApp();
        Prefs().SetInt("TotalHoles", total);
        Prefs().SetInt("CurrHoles", 8);
        A().ctx().overview->ShowGamePanel();
        FinishDeal();
        EXPECT_EQ(G().holesTxt->text, "9") << total;
        SetColumns(5);
        SetStockAndWaste(10);
        while (!D().dealerDeckArray.empty()) Draw();
        ASSERT_TRUE(G().isGameCompleted);
        P().Advance(4.1);
        EXPECT_EQ(Prefs().GetInt("CurrHoles"), 9);
        G().RestartGame();
        P().Advance(2);
        EXPECT_EQ(Events("game_end"), 1u) << total;
        EXPECT_EQ(Events("game_start"), 1u) << total;
        EXPECT_EQ(Prefs().GetInt("TotalHoles"), total);  // read as 9, never rewritten
    }
}

TEST_F(CourseTest, Bests) {
    struct Case {
        const char* what;
        int score, moves, time;              // the finished course
        int bestScore, bestMoves, bestTime;  // stored before; -1 leaves the key absent
        int wantScore, wantMoves, wantTime;  // -1: still absent
        bool reported;
    } cases[] = {
        {"first course", 5, 120, 400, -1, -1, -1, 5, 120, 400, true},
        {"equal score", 5, 100, 500, 5, 120, 400, 5, 100, 400, false},
        {"lower score", 4, 130, 300, 5, 120, 400, 4, 120, 300, true},
        {"higher everything", 9, 200, 900, 5, 120, 400, 5, 120, 400, false},
        // Bests no course gives count as none; course values no course gives set none.
        {"bests past their ranges", 9, 200, 900, -10000, -7, 1000000, 9, 200, 900, true},
        {"bests at the 32-bit ends", 9, 200, 900, INT32_MIN, INT32_MIN, INT32_MIN, 9, 200, 900, true},
        {"course values past their ranges", 700, 1000000, -1, 5, 120, 400, 5, 120, 400, false},
        {"course values at the 32-bit ends", INT32_MIN, INT32_MIN, INT32_MIN, -1, -1, -1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        NewApp();
        // Signed in, so a new best reaches the leaderboard glue's report.
        A().scene().operations().Find("PlayServicesScript", "Init")->call(0);
        P().StepFrames(3);
        if (c.bestScore != -1) Prefs().SetInt("HighScore", c.bestScore);
        if (c.bestMoves != -1) Prefs().SetInt("MinMoves", c.bestMoves);
        if (c.bestTime != -1) Prefs().SetInt("bTime", c.bestTime);
        Prefs().SetInt("CurrScore", c.score);
        Prefs().SetInt("CurrMoves", c.moves);
        Prefs().SetInt("CurrTime", c.time);
        P().recorder().Clear();
        G().SetWinningData();
        const auto stored = [this](const char* key) { return Prefs().HasKey(key) ? Prefs().GetInt(key) : -1; };
        EXPECT_EQ(stored("HighScore"), c.wantScore) << c.what;
        EXPECT_EQ(stored("MinMoves"), c.wantMoves) << c.what;
        EXPECT_EQ(stored("bTime"), c.wantTime) << c.what;
        size_t reports = 0;
        for (const auto& e : P().recorder().OfKind("sdk"))
            if (e.detail.rfind("gs.ReportScore", 0) == 0) ++reports;
        EXPECT_EQ(reports, c.reported ? 1u : 0u) << c.what;
    }
}

TEST_F(CourseTest, RestartFromThePopupStartsHoleOneAgain) {
    Deal(9);
    Prefs().SetInt("CurrHoles", 4);
    Prefs().SetInt("CurrScore", 7);
    Prefs().SetInt("ScoreHole3", 2);
    Prefs().SetInt("ScoreHole12", 5);
    G().BottomBtnFn(0);
    P().StepFrames(2);
    ASSERT_TRUE(A().ctx().restartPopup->activeSelf());
    const int seed = Prefs().GetInt("currentSeedValue");
    A().scene().TapNow(A().scene().Find("Canvas/Popups/RestartPopup/Window/RestartBtn"));
    EXPECT_FALSE(A().ctx().restartPopup->activeSelf());
    for (int h = 0; h < 18; ++h) EXPECT_EQ(Prefs().GetInt("ScoreHole" + std::to_string(h)), -1000) << h;
    EXPECT_EQ(Prefs().GetInt("TotalHoles"), 9);
    EXPECT_EQ(Prefs().GetInt("CurrHoles", 9), 0);
    EXPECT_EQ(Prefs().GetInt("CurrScore", 9), 0);
    EXPECT_EQ(Prefs().GetInt("IsNewGame", 9), 0);  // written 1, then taken by the new hole
    FinishDeal();
    EXPECT_EQ(G().holesTxt->text, "1");
    EXPECT_EQ(Moves(), 1);
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), seed + 1);
}

TEST_F(CourseTest, HeaderShowsTheStoredCourse) {
    Prefs().SetInt("TotalHoles", 18);
    Prefs().SetInt("CurrHoles", 6);
    Prefs().SetInt("CurrMoves", 90);
    Prefs().SetInt("CurrScore", -12);
    Prefs().SetInt("CurrTime", 754);
    A().ctx().overview->ShowGamePanel();
    EXPECT_EQ(G().holesTxt->text, "7");
    EXPECT_EQ(G().movesTxt->text, "90");
    EXPECT_EQ(G().scoreTxt->text, "-12");
    EXPECT_EQ(G().timeTxt->text, "12:34");
    // Each value's label, in the same box, says what it counts: the moves and the clock run over
    // the whole course, not the hole.
    const std::pair<const engine::Text*, const char*> labels[] = {
        {G().holesTxt, "Hole"}, {G().movesTxt, "Course moves"}, {G().scoreTxt, "Score"}, {G().timeTxt, "Course time"}};
    for (const auto& [value, label] : labels) {
        const engine::SceneObject* box = value->object()->parent();
        const engine::SceneObject* caption = A().scene().Find(box->Path() + "/Label");
        ASSERT_NE(caption, nullptr) << label;
        EXPECT_EQ(caption->GetComponent<engine::Text>()->text, label);
    }
    FinishDeal();
    EXPECT_EQ(Moves(), 91);
}

}  // namespace
}  // namespace gametest
