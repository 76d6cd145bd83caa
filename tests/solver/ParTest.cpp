// The par and the "still winnable" mark in the game: the solver runs a bounded slice a frame
// (counted in positions, not wall time), the par shown is the solver's answer for the deal, and
// the mark follows every move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/GameDump.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/SolveCommand.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/GreedyPlayer.h"
#include "game/ParScript.h"
#include "screens/HolesPageScript.h"
#include "solver/Solver.h"

namespace {

using quillory::ParScript;

class ParInGame : public ::testing::Test {
protected:
    void Deal(int32_t seed) {
        app.platform().prefs().SetInt("currentSeedValue", seed - 1);
        gametest::GreedyPlayer(app).StartCourse(1);
    }
    ParScript& Par() { return *app.ctx().par; }
    // One frame; no frame may search more than its slice (the smaller one until the par is known,
    // in that frame as well).
    void Frame() {
        const bool parFound = Par().ParKnown();
        app.platform().StepFrame();
        ++frames;
        ASSERT_LE(Par().lastFrameNodes, parFound ? ParScript::kMarkSliceNodes : ParScript::kSliceNodes);
        searched += Par().lastFrameNodes;
    }
    bool Dealt() {
        const quillory::DeckManager& d = *app.ctx().deck;
        return app.ctx().game->CanPressBtns() && !d.usedDeckArray.empty() && d.dealerDeckArray.size() == 16;
    }
    headless::HeadlessApp app;
    int frames = 0;
    uint64_t searched = 0;
};

TEST_F(ParInGame, ParIsTheSolversAnswerFoundSliceBySlice) {
    const int32_t seed = 3;
    const solver::Answer truth = solver::Best(headless::SeedPosition(seed));
    Deal(seed);
    while (!Par().ParKnown() && frames < 20000) Frame();
    ASSERT_TRUE(Par().ParKnown());
    EXPECT_EQ(Par().Par(), truth.best);
    EXPECT_EQ(Par().parTxt->text, std::to_string(truth.best));
    // Every position the par search took was spent in some frame's slice, in more than one frame.
    EXPECT_GE(searched, truth.nodes);
    EXPECT_GT(frames, static_cast<int>(truth.nodes / ParScript::kSliceNodes));
}

TEST_F(ParInGame, TheMarkFollowsEveryMoveOfTheBestLine) {
    const int32_t seed = 1;
    const solver::Position opening = headless::SeedPosition(seed);
    const solver::Answer best = solver::Best(opening);
    Deal(seed);
    while ((!Dealt() || !Par().ParKnown()) && frames < 20000) Frame();
    ASSERT_TRUE(Par().ParKnown());
    solver::Table table(opening);
    quillory::DeckManager& d = *app.ctx().deck;
    for (const solver::Move& m : best.bestLine) {
        // Before each move the mark has caught up with the table and says what the solver says.
        int guard = 0;
        while (Par().StillWinnable() == solver::Verdict::kUnknown && ++guard < 2000) Frame();
        const solver::Answer now = solver::Winnable(table.position());
        ASSERT_EQ(Par().StillWinnable(), now.winnable);
        EXPECT_EQ(Par().markTxt->text,
                  now.winnable == solver::Verdict::kYes ? ParScript::kWinnableText : ParScript::kLostText);
        if (m.kind == solver::Move::kDraw)
            app.scene().TapNow(headless::CardObject(app, d.dealerDeckArray.front()));
        else
            app.scene().TapNow(headless::CardObject(app, d.tableauDeckArray[static_cast<size_t>(m.column)].back()));
        table.Apply(m);
        Frame();
        // Along the best line of a winnable deal the mark never says the hole is lost.
        EXPECT_NE(Par().markTxt->text, ParScript::kLostText);
        for (int i = 0; i < 6; ++i) Frame();
    }
    EXPECT_TRUE(app.ctx().game->isGameCompleted);
    for (int i = 0; i < 70; ++i) Frame();
    platform::Preferences& prefs = app.platform().prefs();
    EXPECT_EQ(prefs.GetInt("ScoreHole0", -1000), Par().Par());
    // The hole's par is stored with its score, and the hole counts as played at par.
    EXPECT_EQ(prefs.GetInt("ParHole0", -1000), Par().Par());
    EXPECT_EQ(prefs.GetInt("HolesAtOrUnderPar", 0), 1);
    // The scorecard shows the par under the score and the course against par.
    for (int i = 0; i < 200; ++i) Frame();
    ASSERT_TRUE(app.ctx().holePopup->activeInHierarchy());
    quillory::HolesPageScript& card = *app.ctx().holesPage;
    engine::SceneObject* parRow = card.holes9->GetChild(2);
    EXPECT_EQ(parRow->GetChild(0)->GetComponent<engine::Text>()->text, std::to_string(Par().Par()));
    EXPECT_EQ(parRow->GetChild(9)->GetComponent<engine::Text>()->text, std::to_string(Par().Par()));
    EXPECT_EQ(parRow->GetChild(1)->GetComponent<engine::Text>()->text, "-");
    EXPECT_EQ(card.versusPar->text, "Against par: E");
}

TEST(Scorecard, AgainstParReadsAsGolfCardsWriteIt) {
    const std::pair<int64_t, const char*> cases[] = {{3, "+3"}, {-2, "-2"}, {0, "E"}, {-16, "-16"}};
    for (const auto& [difference, text] : cases) EXPECT_EQ(quillory::HolesPageScript::VersusParText(difference), text);
}

TEST_F(ParInGame, TheSettingOffHidesTheParAndSearchesNothing) {
    app.platform().prefs().SetInt("Par", 0);
    Deal(2);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(searched, 0u);
    EXPECT_FALSE(Par().parBox->activeSelf());
    EXPECT_FALSE(Par().markTxt->object()->activeSelf());
    // Switched on mid-hole, the search starts from the deal.
    app.platform().prefs().SetInt("Par", 1);
    while (!Par().ParKnown() && frames < 20000) Frame();
    EXPECT_TRUE(Par().parBox->activeSelf());
    EXPECT_EQ(Par().Par(), solver::Best(headless::SeedPosition(2)).best);
}

// The mark through play and undo, checked against the solver run afresh on a copy of the table.
// The desktop and web loops sleep until the scene's next wake time: a search with positions left
// keeps the next frame due, so the par shows on the frames' cadence after the deal has settled,
// and once everything is known the loop may sleep again.
TEST_F(ParInGame, ASearchWithPositionsLeftKeepsTheNextFrameDue) {
    // A deal whose par search outlasts the deal's animation by far (over 500,000 positions).
    const int32_t seed = 180;
    Deal(seed);
    while (!Dealt() && frames < 2000) Frame();
    for (int i = 0; i < 120; ++i) Frame();  // every card has landed
    ASSERT_FALSE(Par().ParKnown());
    int waited = 0;
    while (!Par().ParKnown() && frames < 20000) {
        ASSERT_LE(app.scene().NextWakeTime(), app.scene().time()) << "frame " << frames;
        Frame();
        ++waited;
    }
    ASSERT_TRUE(Par().ParKnown());
    EXPECT_GT(waited, 100);
    for (int guard = 0; Par().StillWinnable() == solver::Verdict::kUnknown && guard < 5000; ++guard) Frame();
    Frame();
    // The hole has not started its clock: nothing is due.
    EXPECT_GT(app.scene().NextWakeTime(), app.scene().time() + 60.0);
}

class ParMarkInGame : public ParInGame {
protected:
    // Deals the seed and waits until the par and the opening table's mark are known: from then on
    // every position a frame searches is the mark's.
    void Open(int32_t seed) {
        opening = headless::SeedPosition(seed);
        history = {opening};
        Deal(seed);
        while ((!Dealt() || !Par().ParKnown() || Par().StillWinnable() == solver::Verdict::kUnknown) && frames < 20000)
            Frame();
        ASSERT_TRUE(Par().ParKnown());
    }
    const solver::Position& Now() const { return history.back(); }
    void Make(const solver::Move& m) {
        quillory::DeckManager& d = *app.ctx().deck;
        if (m.kind == solver::Move::kDraw)
            app.scene().TapNow(headless::CardObject(app, d.dealerDeckArray.front()));
        else
            app.scene().TapNow(headless::CardObject(app, d.tableauDeckArray[m.column].back()));
        solver::Table t(Now());
        ASSERT_TRUE(t.Apply(m));
        history.push_back(t.position());
        lastWasDraw = m.kind == solver::Move::kDraw;
    }
    // Only a draw can be taken back, and only the last one.
    void Undo() {
        ASSERT_TRUE(lastWasDraw);
        app.ctx().game->UndoFn();
        history.pop_back();
        lastWasDraw = false;
    }
    // The game's piles are the copy's: no tap was lost to an animation.
    void ExpectPilesMatch() {
        const quillory::DeckManager& d = *app.ctx().deck;
        ASSERT_EQ(d.dealerDeckArray.size(), Now().stock.size());
        for (size_t c = 0; c < solver::kColumns; ++c) ASSERT_EQ(d.tableauDeckArray[c].size(), Now().columns[c].size());
    }
    // Frames until the moved card has landed and the mark is known again.
    void Settle() {
        for (int i = 0; i < 12; ++i) Frame();
        for (int guard = 0; Par().StillWinnable() == solver::Verdict::kUnknown && guard < 5000; ++guard) Frame();
    }
    void ExpectMarkIsAFreshSearchs() {
        const solver::Verdict fresh = solver::Winnable(Now()).winnable;
        ASSERT_EQ(Par().StillWinnable(), fresh);
        EXPECT_EQ(Par().markTxt->text,
                  fresh == solver::Verdict::kYes ? ParScript::kWinnableText : ParScript::kLostText);
    }
    solver::Position opening;
    std::vector<solver::Position> history;  // the tables of the hole so far, the last one on show
    bool lastWasDraw = false;
};

class ParMarkOverSeeds : public ParMarkInGame, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ParMarkOverSeeds, EveryMarkShownIsAFreshSearchsThroughPlayAndUndo) {
    Open(GetParam());
    ExpectMarkIsAFreshSearchs();
    int undos = 0;
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (step % 3 == 2 && lastWasDraw) {
            // Back to a table shown before: its mark at once, with no search.
            Undo();
            Frame();
            ExpectPilesMatch();
            EXPECT_EQ(Par().lastFrameNodes, 0u);
            ExpectMarkIsAFreshSearchs();
            Settle();
            ++undos;
            continue;
        }
        solver::Table t(Now());
        if (t.End() != solver::HoleEnd::kNone) break;
        // Draws first, which lose most deals soon, then plays: both kinds of mark are met.
        const std::vector<solver::Move> moves = t.LegalMoves();
        Make(step < 12 ? moves.back() : moves.front());
        Settle();
        ExpectPilesMatch();
        ExpectMarkIsAFreshSearchs();
    }
    EXPECT_GT(undos, 2);
}
INSTANTIATE_TEST_SUITE_P(Seeds, ParMarkOverSeeds, ::testing::Values(1, 3, 8, 13, 19));

TEST_F(ParMarkInGame, AfterAProvenLossEveryForwardMoveIsLostWithoutASearch) {
    Open(3);
    while (Par().StillWinnable() != solver::Verdict::kNo && !Now().stock.empty()) {
        Make(solver::Move{solver::Move::kDraw, solver::Move::kNoColumn});
        Settle();
    }
    ASSERT_EQ(Par().StillWinnable(), solver::Verdict::kNo);
    int moves = 0;
    for (solver::Table t(Now()); t.End() == solver::HoleEnd::kNone; t = solver::Table(Now())) {
        // Plays before draws, so the columns shrink as well.
        Make(t.LegalMoves().front());
        ++moves;
        for (int i = 0; i < 12; ++i) {
            Frame();
            ASSERT_EQ(Par().lastFrameNodes, 0u);
            if (i == 0 && solver::Table(Now()).End() == solver::HoleEnd::kNone) {
                ASSERT_EQ(Par().markTxt->text, ParScript::kLostText);
            }
        }
    }
    EXPECT_GT(moves, 5);
}

class ParLineOverSeeds : public ParMarkOverSeeds {};

TEST_P(ParLineOverSeeds, FollowingAWinningLineNeverSearches) {
    const solver::Answer best = solver::Best(headless::SeedPosition(GetParam()));
    ASSERT_EQ(best.winnable, solver::Verdict::kYes);
    Open(GetParam());
    // The par search's line is the line the mark knows for the opening table.
    for (size_t i = 0; i + 1 < best.winLine.size(); ++i) {
        Make(best.winLine[i]);
        for (int f = 0; f < 12; ++f) {
            Frame();
            ASSERT_EQ(Par().lastFrameNodes, 0u) << "move " << i;
            ASSERT_EQ(Par().markTxt->text, ParScript::kWinnableText) << "move " << i;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Seeds, ParLineOverSeeds, ::testing::Values(1, 4, 6));

}  // namespace
