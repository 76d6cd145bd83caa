// Every line the solver gives for a dealt hole, played through the game's own components on the
// headless back end (taps on the cards, the frames between them), ends the hole with exactly the
// score the solver claims.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/GameDump.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/SolveCommand.h"
#include "cards/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/GreedyPlayer.h"
#include "solver/Solver.h"

namespace {

// The table as the game holds it, in the solver's terms.
solver::Position TablePosition(headless::HeadlessApp& app) {
    const quillory::DeckManager& d = *app.ctx().deck;
    auto value = [&](int index) {
        const quillory::Card* c = d.CardAt(index);
        return c ? c->imageSeq : -1;
    };
    solver::Position p;
    for (size_t c = 0; c < p.columns.size(); ++c)
        for (int index : d.tableauDeckArray[c]) p.columns[c].push_back(value(index));
    for (int index : d.dealerDeckArray) p.stock.push_back(value(index));
    p.waste = value(d.WasteTop());
    return p;
}

// Deals `seed` as the game's next normal deal, plays `line` with taps and returns the stored hole score.
int PlayInGame(int32_t seed, const std::vector<solver::Move>& line, solver::Position* dealt) {
    headless::HeadlessApp app;
    app.platform().prefs().SetInt("currentSeedValue", seed - 1);
    gametest::GreedyPlayer player(app);
    player.StartCourse(1);
    EXPECT_TRUE(player.WaitForDeal());
    *dealt = TablePosition(app);
    quillory::DeckManager& d = *app.ctx().deck;
    for (const solver::Move& m : line) {
        EXPECT_FALSE(app.ctx().game->isGameCompleted);
        if (m.kind == solver::Move::kDraw) {
            app.scene().TapNow(headless::CardObject(app, d.dealerDeckArray.front()));
            app.platform().StepFrame();
        } else {
            const auto& column = d.tableauDeckArray[static_cast<size_t>(m.column)];
            EXPECT_FALSE(column.empty());
            if (column.empty()) return 1000;
            app.scene().TapNow(headless::CardObject(app, column.back()));
            app.platform().StepFrames(7);  // the card beneath turns face up 0.1 s later
        }
    }
    EXPECT_TRUE(app.ctx().game->isGameCompleted);
    app.platform().StepFrames(70);  // the score is stored 1 s after the ending move
    return app.platform().prefs().GetInt("ScoreHole0", -1000);
}

TEST(SolverInGame, LinesReachTheirScoresThroughTheGamesOwnRules) {
    for (int32_t seed : {1, 2, 7}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const solver::Position p = headless::SeedPosition(seed);
        const solver::Answer a = solver::Best(p);
        ASSERT_TRUE(a.bestKnown);
        solver::Position dealt;
        EXPECT_EQ(PlayInGame(seed, a.bestLine, &dealt), a.best);
        // The solver saw exactly the table the game dealt.
        EXPECT_EQ(dealt.columns, p.columns);
        EXPECT_EQ(dealt.stock, p.stock);
        EXPECT_EQ(dealt.waste, p.waste);
        if (a.winnable == solver::Verdict::kYes) {
            solver::Table table(p);
            for (const solver::Move& m : a.winLine) table.Apply(m);
            ASSERT_EQ(table.End(), solver::HoleEnd::kWon);
            EXPECT_EQ(PlayInGame(seed, a.winLine, &dealt), table.Score());
        }
    }
}

}  // namespace
