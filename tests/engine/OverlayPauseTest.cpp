#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace engine;
using enginetest::Journal;
using enginetest::kFrame;
using enginetest::Recorder;
using enginetest::StepFrames;

namespace {

using Lines = std::vector<std::string>;

// A component that counts its updates, starts a routine that ticks once a second and a tween
// of its object, and takes taps.
class Ticker : public Component {
public:
    void Start() override { StartRoutine("Tick", Tick()); }
    void Update(float) override { ++updates; }
    bool ReceivesTaps() const override { return true; }
    void OnPointerClick() override { ++taps; }
    Routine Tick() {
        for (;;) {
            co_await WaitSeconds(1);
            ticks.push_back(scene()->time());
        }
    }
    int updates = 0, taps = 0;
    std::vector<double> ticks;
};

// The game below and an ad-like overlay above it, each with a Ticker and a tween running.
class OverlayPause : public ::testing::Test {
protected:
    OverlayPause() {
        game = scene.CreateObject("Game", nullptr, {0, 0}, {100, 100});
        overlay = scene.CreateObject("Overlay", nullptr, {0, 0}, {100, 100});
        gameTicker = game->AddComponent<Ticker>();
        adTicker = overlay->AddComponent<Ticker>();
        game->AddComponent<Recorder>(&journal, "game");
        overlay->AddComponent<Recorder>(&journal, "ad");
        scene.Load();
        scene.Step(kFrame);
        scene.tweens().MoveX(game, 600, 1.0, Ease::Linear);
        scene.tweens().MoveX(overlay, 600, 1.0, Ease::Linear);
    }
    // The pause and resume hooks heard since the last call.
    Lines PauseHooks() {
        Lines out;
        for (const auto& l : journal.lines)
            if (l.rfind("Pause", 0) == 0 || l.rfind("Resume", 0) == 0) out.push_back(l);
        journal.lines.clear();
        return out;
    }

    Journal journal;  // outlives the scene, whose components write to it as they die
    Scene scene;
    SceneObject* game;
    SceneObject* overlay;
    Ticker* gameTicker;
    Ticker* adTicker;
};

TEST_F(OverlayPause, TheGameStandsStillUnderTheOverlayAndGoesOnWhereItWas) {
    StepFrames(scene, 30);  // half a second: the tweens are half way
    const float gameX = game->localPosition.x;
    const int gameUpdates = gameTicker->updates;
    const double pausedAt = scene.time();

    scene.PauseForOverlay(overlay);
    EXPECT_TRUE(scene.IsPausedForOverlay());
    StepFrames(scene, 600);  // ten seconds under the overlay
    EXPECT_EQ(game->localPosition.x, gameX);
    EXPECT_EQ(gameTicker->updates, gameUpdates);
    EXPECT_EQ(gameTicker->ticks.size(), 0u);
    // The overlay lives: it updates, ticks and finishes its tween.
    EXPECT_EQ(adTicker->updates, gameUpdates + 600);
    EXPECT_EQ(adTicker->ticks.size(), 10u);
    EXPECT_FLOAT_EQ(overlay->localPosition.x, 600);
    // Nothing is due below: a back end that sleeps until the next wake-up wakes for the overlay.
    EXPECT_NEAR(scene.NextWakeTime(), adTicker->ticks.back() + 1, 1e-6);

    const double resumedAt = scene.time();
    scene.ResumeFromOverlay();
    StepFrames(scene, 30);
    EXPECT_FLOAT_EQ(game->localPosition.x, 600);  // the other half of its second
    EXPECT_EQ(gameTicker->updates, gameUpdates + 30);
    StepFrames(scene, 30);
    // Its first tick comes one second of its own time after it began: the half second before the
    // pause and the half second after.
    ASSERT_EQ(gameTicker->ticks.size(), 1u);
    EXPECT_NEAR(gameTicker->ticks[0] - (resumedAt - pausedAt), 1 + kFrame, 1e-6);
}

TEST_F(OverlayPause, TapsReachOnlyTheOverlay) {
    scene.PauseForOverlay(overlay);
    scene.TapNow(game);
    scene.TapNow(overlay);
    scene.QueueTapAt({0, 0});  // the overlay lies on top
    scene.Step(kFrame);
    EXPECT_EQ(gameTicker->taps, 0);
    EXPECT_EQ(adTicker->taps, 2);
    scene.ResumeFromOverlay();
    scene.TapNow(game);
    EXPECT_EQ(gameTicker->taps, 1);
}

TEST_F(OverlayPause, ComponentsHearOnePauseAndOneResumeAndAgainWhenTheAppLeaves) {
    struct Case {
        const char* name;
        std::vector<const char*> steps;
        Lines heard;
        bool background;
    };
    const Case cases[] = {
        {"overlay alone", {"pause", "resume"}, {"Pause game", "Pause ad", "Resume game", "Resume ad"}, false},
        {"a second overlay pause is no second pause",
         {"pause", "pause", "resume", "resume"},
         {"Pause game", "Pause ad", "Resume game", "Resume ad"},
         false},
        // Leaving the app under the overlay is told again (the last chance to save); coming back
        // is no resume while the overlay is up.
        {"background under the overlay",
         {"pause", "background", "foreground"},
         {"Pause game", "Pause ad", "Pause game", "Pause ad"},
         false},
        {"then the overlay closes",
         {"pause", "background", "foreground", "resume"},
         {"Pause game", "Pause ad", "Pause game", "Pause ad", "Resume game", "Resume ad"},
         false},
        {"an overlay in the background is no news",
         {"background", "pause", "resume"},
         {"Pause game", "Pause ad"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseHooks();
        for (const std::string step : c.steps) {
            if (step == "pause") scene.PauseForOverlay(overlay);
            if (step == "resume") scene.ResumeFromOverlay();
            if (step == "background") scene.SetApplicationPaused(true);
            if (step == "foreground") scene.SetApplicationPaused(false);
        }
        EXPECT_EQ(PauseHooks(), c.heard);
        EXPECT_EQ(scene.InBackground(), c.background);
        scene.ResumeFromOverlay();
        scene.SetApplicationPaused(false);
    }
}

TEST_F(OverlayPause, AnOverlayThatIsDestroyedResumesTheApp) {
    scene.PauseForOverlay(overlay);
    StepFrames(scene, 10);
    const int updates = gameTicker->updates;
    scene.Destroy(overlay);
    StepFrames(scene, 2);
    EXPECT_FALSE(scene.IsPausedForOverlay());
    EXPECT_EQ(gameTicker->updates, updates + 2);
}

}  // namespace
