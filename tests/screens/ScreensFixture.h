#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/GameDump.h"
#include "backends/headless/HeadlessApp.h"
#include "cards/Card.h"
#include "engine/Ui.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "screens/OverviewHandleScript.h"

namespace screenstest {

using quillory::GameScript;

// A launched app on the headless back end, with helpers to reach the screens the way a player
// does: by tapping their buttons.
class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() : app(std::make_unique<headless::HeadlessApp>()) {}
    explicit ScreensTest(headless::HeadlessApp::Options options)
        : app(std::make_unique<headless::HeadlessApp>(std::move(options))) {}

    // A fresh install. The old app goes first: the process-wide instances belong to one scene.
    void NewApp(headless::HeadlessApp::Options options = {}) {
        app.reset();
        app = std::make_unique<headless::HeadlessApp>(std::move(options));
    }

    headless::HeadlessApp& A() { return *app; }
    headless::HeadlessPlatform& P() { return app->platform(); }
    quillory::WiringContext& Ctx() { return app->ctx(); }
    platform::Preferences& Prefs() { return app->platform().prefs(); }
    GameScript& G() { return *app->ctx().game; }
    quillory::DeckManager& D() { return *app->ctx().deck; }

    // Past the splash: the home screen is up.
    void Launch() {
        P().Advance(1.6);
        ASSERT_TRUE(Shown(Ctx().homePopup));
    }

    static bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

    // The descendant of `root` with this name (depth first), or a test failure.
    static engine::SceneObject* Find(engine::SceneObject* root, const std::string& name) {
        if (!root) return nullptr;
        for (int i = 0; i < root->childCount(); ++i) {
            engine::SceneObject* c = root->GetChild(i);
            if (c->name() == name) return c;
            if (engine::SceneObject* d = Find(c, name)) return d;
        }
        return nullptr;
    }

    // Taps the named button under `root`, as a player's finger would (only if it is shown).
    void Tap(engine::SceneObject* root, const std::string& name) {
        engine::SceneObject* b = Find(root, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(Shown(b)) << name << " is not shown";
        app->scene().TapNow(b);
    }

    std::string BindingOf(engine::SceneObject* root, const std::string& name) {
        engine::SceneObject* b = Find(root, name);
        auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
        return button ? button->binding : std::string();
    }

    static std::string TextOf(const engine::SceneObject* o) {
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("<no text>");
    }

    // The cells of the 9- or 18-hole table.
    std::vector<std::string> Cells(bool eighteen) {
        engine::SceneObject* table = Find(Ctx().holePopup, eighteen ? "Holes18" : "Holes9");
        std::vector<std::string> out;
        engine::SceneObject* row = table ? table->GetChild(0) : nullptr;
        for (int i = 0; row && i < row->childCount(); ++i) out.push_back(TextOf(row->GetChild(i)));
        return out;
    }

    std::vector<std::string> Stats() {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) out.push_back(TextOf(Find(Ctx().statsPanel, "Value" + std::to_string(i))));
        return out;
    }

    size_t Clicks() { return P().recorder().Count("sound", "play SoundSource click"); }

    // Home, play, 9 or 18 holes, then the deal until the opening card is face up.
    void StartCourseFromHome(int holes) {
        Tap(Ctx().homePopup, "PlayBtn");
        ASSERT_TRUE(Shown(Ctx().gameSelectionPopup));
        Tap(Ctx().gameSelectionPopup, holes == 18 ? "Holes18Btn" : "Holes9Btn");
        WaitForDeal();
    }

    void WaitForDeal() {
        for (int i = 0; i < 300 && !(G().CanPressBtns() && !G().isGameCompleted && D().usedDeckArray.size() == 1 &&
                                     D().CardAt(D().usedDeckArray.back())->frontVisible);
             ++i)
            P().StepFrame();
        ASSERT_TRUE(G().CanPressBtns());
        P().StepFrames(2);
    }

    quillory::Card& Card(int index) { return *D().CardAt(index); }

    // Plays the hole by tapping: the first playable column card, else the next stock card, until
    // the hole ends; then waits for the scorecard.
    void PlayHoleGreedily() {
        for (int guard = 0; guard < 200 && !G().isGameCompleted; ++guard) {
            const int waste = D().WasteTop();
            int tap = -1;
            for (const auto& column : D().tableauDeckArray)
                if (!column.empty() && GameScript::CanPlayOn(Card(column.back()).cardValue, Card(waste).cardValue)) {
                    tap = column.back();
                    break;
                }
            if (tap < 0 && !D().dealerDeckArray.empty()) tap = D().dealerDeckArray.front();
            ASSERT_GE(tap, 0) << "no move, yet the hole goes on";
            app->scene().TapNow(headless::CardObject(*app, tap));
            P().StepFrames(8);
        }
        ASSERT_TRUE(G().isGameCompleted);
        for (int i = 0; i < 600 && !Shown(Ctx().holePopup); ++i) P().StepFrame();
        ASSERT_TRUE(Shown(Ctx().holePopup));
    }

    void Swipe(engine::Vec2 from, engine::Vec2 to, int fingerId = 0) {
        auto& touches = app->scene().input().touches;
        touches.push_back({fingerId, engine::TouchPhase::Began, from});
        P().StepFrame();
        for (auto& t : touches)
            if (t.fingerId == fingerId) t = {fingerId, engine::TouchPhase::Moved, to};
        P().StepFrame();
        for (auto& t : touches)
            if (t.fingerId == fingerId) t.phase = engine::TouchPhase::Ended;
        P().StepFrame();
    }

    std::unique_ptr<headless::HeadlessApp> app;
};

}  // namespace screenstest
