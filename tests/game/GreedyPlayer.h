#pragma once
// A player that always makes the first legal move: the first playable column top, else a draw.
// Shared by the soak test and the benchmarks.
#include "backends/headless/GameDump.h"
#include "backends/headless/HeadlessApp.h"
#include "cards/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "screens/OverviewHandleScript.h"

namespace gametest {

class GreedyPlayer {
public:
    explicit GreedyPlayer(headless::HeadlessApp& app) : app_(app) {}

    // Writes the course keys as the course selection does and shows the game panel.
    void StartCourse(int holes) {
        platform::Preferences& prefs = app_.platform().prefs();
        for (int h = 0; h < holes; ++h) prefs.SetInt("ScoreHole" + std::to_string(h), -1000);
        prefs.SetInt("TotalHoles", holes);
        for (const char* key : {"CurrHoles", "CurrMoves", "CurrScore", "CurrTime"}) prefs.SetInt(key, 0);
        prefs.SetInt("IsNewGame", 1);
        app_.ctx().overview->HideAllPanels();
        app_.ctx().overview->ShowHomePanel();
        app_.ctx().overview->ShowGamePanel();
    }

    // Steps until the deal has opened the waste pile and every column top is playable.
    bool WaitForDeal(int maxFrames = 600) {
        for (int f = 0; f < maxFrames; ++f) {
            if (Dealt()) return true;
            app_.platform().StepFrame();
        }
        return Dealt();
    }

    // One move; false when the hole is over.
    bool Move() {
        quillory::GameScript& g = *app_.ctx().game;
        quillory::DeckManager& d = *app_.ctx().deck;
        if (g.isGameCompleted) return false;
        const quillory::Card* waste = d.CardAt(d.WasteTop());
        for (const auto& column : d.tableauDeckArray) {
            if (column.empty()) continue;
            const quillory::Card* top = d.CardAt(column.back());
            if (top && top->canMove && waste && quillory::GameScript::CanPlayOn(top->cardValue, waste->cardValue)) {
                app_.scene().TapNow(top->object());
                app_.platform().StepFrames(7);  // the card beneath turns 0.1 s later
                ++moves;
                return true;
            }
        }
        if (d.dealerDeckArray.empty()) return false;
        app_.scene().TapNow(headless::CardObject(app_, d.dealerDeckArray.front()));
        app_.platform().StepFrame();
        ++moves;
        return true;
    }

    // Plays the dealt hole to its end and waits for the scorecard's moment (4 s at most).
    void PlayHole() {
        int guard = 0;
        while (Move() && ++guard < 200) {
        }
        app_.platform().StepFrames(241);
    }

    // Continue on the scorecard: the next hole, or a new course once this one is over.
    void Continue(int holes) {
        platform::Preferences& prefs = app_.platform().prefs();
        app_.ctx().overview->HideAllPanels();
        if (prefs.GetInt("CurrHoles", 0) >= prefs.GetInt("TotalHoles", 9))
            StartCourse(holes);
        else
            app_.ctx().game->RestartGame();
    }

    int moves = 0;

private:
    bool Dealt() {
        const quillory::DeckManager& d = *app_.ctx().deck;
        return app_.ctx().game->CanPressBtns() && !d.usedDeckArray.empty() && d.cardsList.size() == 52 &&
               d.CardAt(d.usedDeckArray.front())->frontVisible;
    }
    headless::HeadlessApp& app_;
};

}  // namespace gametest
