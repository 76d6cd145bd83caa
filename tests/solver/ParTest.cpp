// The par and the "still winnable" mark in the game: the solver runs a bounded slice a frame
// (counted in positions, not wall time), the par shown is the solver's answer for the deal, and
// the mark follows every move.
#include <gtest/gtest.h>

#include <string>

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
    // One frame; no frame may search more than its slice.
    void Frame() {
        app.platform().StepFrame();
        ++frames;
        ASSERT_LE(Par().lastFrameNodes, ParScript::kSliceNodes);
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

}  // namespace
