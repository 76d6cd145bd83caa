#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdManagerScript.h"
#include "backends/headless/GameDump.h"
#include "backends/headless/HeadlessApp.h"
#include "cards/Card.h"
#include "cards/CardTouchHandler.h"
#include "cards/ImageHolder.h"
#include "cards/PlaceHolderManagerScript.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "screens/OverviewHandleScript.h"

namespace gametest {

using quillory::Card;
using quillory::DeckManager;
using quillory::GameScript;

// Frames of a deal at 60 a second, from the frame after the game panel is shown: one frame, 0.05 s,
// 0.05 s, 35 dealt cards one frame apart, 0.1 s, then the stock is laid out.
constexpr int kFramesToStockLaidOut = 1 + 3 + 3 + 35 + 6;
constexpr int kFramesToOpeningDraw = kFramesToStockLaidOut + 30;
constexpr int kFramesToOpeningFaceUp = kFramesToOpeningDraw + 9;

// A headless app with a course started the way the course selection starts one.
class GameTest : public ::testing::Test {
protected:
    GameTest() : app(std::make_unique<headless::HeadlessApp>()) {}

    // A fresh install: the old app goes first, since a second controller would destroy itself.
    void NewApp() {
        app.reset();
        app = std::make_unique<headless::HeadlessApp>();
    }

    headless::HeadlessApp& A() { return *app; }
    headless::HeadlessPlatform& P() { return app->platform(); }
    platform::Preferences& Prefs() { return app->platform().prefs(); }
    GameScript& G() { return *app->ctx().game; }
    DeckManager& D() { return *app->ctx().deck; }
    Card& C(int index) { return *D().CardAt(index); }

    // Writes the course keys as choosing a course does, then shows the game panel.
    void StartCourse(int holes = 9) {
        for (int h = 0; h < holes; ++h) Prefs().SetInt("ScoreHole" + std::to_string(h), -1000);
        Prefs().SetInt("TotalHoles", holes);
        for (const char* key : {"CurrHoles", "CurrMoves", "CurrScore", "CurrTime"}) Prefs().SetInt(key, 0);
        Prefs().SetInt("IsNewGame", 1);
        app->ctx().overview->ShowGamePanel();
    }

    // Steps until the opening card has turned face up.
    void FinishDeal() { P().StepFrames(kFramesToOpeningFaceUp); }

    void Deal(int holes = 9) {
        StartCourse(holes);
        FinishDeal();
    }

    void Tap(int index) { app->scene().TapNow(headless::CardObject(*app, index)); }

    // Taps the top card of a column and waits until the card beneath has turned.
    void PlayColumn(int column) {
        Tap(D().tableauDeckArray[static_cast<size_t>(column)].back());
        P().StepFrames(7);
    }

    void Draw() {
        ASSERT_FALSE(D().dealerDeckArray.empty());
        Tap(D().dealerDeckArray.front());
        P().StepFrame();
    }

    int Moves() { return std::stoi(G().movesTxt->text); }

    // The alpha of the undo button's picture and of its glyph, which must dim with it.
    std::pair<float, float> UndoAlphas() {
        const engine::SceneObject* undo = G().undoBtn;
        const engine::SceneObject* glyph = undo->childCount() > 0 ? undo->GetChild(0) : nullptr;
        const engine::Image* glyphImage = glyph ? glyph->GetComponent<engine::Image>() : nullptr;
        return {undo->GetComponent<engine::Image>()->color.a, glyphImage ? glyphImage->color.a : -1.0f};
    }

    // Rigs the values of dealt cards: the model keeps its shape, only the ranks change.
    void SetValue(int index, int value) { C(index).cardValue = value; }
    void SetColumns(int value) {
        for (const auto& column : D().tableauDeckArray)
            for (int i : column) SetValue(i, value);
    }
    void SetStockAndWaste(int value) {
        for (int i : D().dealerDeckArray) SetValue(i, value);
        for (int i : D().usedDeckArray) SetValue(i, value);
    }

    size_t Count(const std::string& kind, const std::string& detail) { return P().recorder().Count(kind, detail); }
    size_t Events(const std::string& name) {
        size_t n = 0;
        for (const auto& e : P().analytics().Names())
            if (e == name) ++n;
        return n;
    }
    int RoutinesNamed(const std::string& name) {
        int n = 0;
        for (const auto& r : app->scene().routines().RunningNames())
            if (r == name) ++n;
        return n;
    }

    // Live scene objects (the on-screen ad log shows its lines through a fixed set of objects).
    size_t LiveObjects() { return app->scene().LiveObjectCount(); }

    // A stand-in for the scorecard when the screens have not put one in the scene.
    engine::SceneObject* HolePanel() {
        quillory::OverviewHandleScript& o = *app->ctx().overview;
        if (!o.holePopup) {
            engine::SceneObject* p = app->scene().CreateObject("TestHolePanel", app->ctx().popupLayer);
            p->SetActive(false);
            o.holePopup = p->ref();
        }
        return o.holePopup.get();
    }

    std::unique_ptr<headless::HeadlessApp> app;
};

}  // namespace gametest
