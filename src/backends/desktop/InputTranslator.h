#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "backends/desktop/CanvasMap.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

union SDL_Event;

namespace desktop {

// Turns SDL events into the scene's input. A mouse click or a finger tap is a tap on the topmost
// receiver under it, delivered when the button or finger comes up over the receiver it went down
// on. Finger touches, and a held mouse button, feed the touch list the gestures read; each touch
// change is seen by the scene for at least one frame. Escape (and the Android back key) is the
// back key: each press, and each auto-repeat of a held key, is down for exactly one frame. The game
// reads the key as a held state; a desktop key stays down for several frames of an ordinary press,
// which would open and at once close the exit popup, so a press counts once. The arrows, Tab
// (Shift+Tab back), Enter, Space and the letters go to the scene's keyboard focus; a click, a
// touch or the wheel hides the focus.
class InputTranslator {
public:
    // What an event asks of the loop besides input.
    enum class Effect { None, Redraw, Expose, Resize, ToggleFullscreen, Background, Foreground, Quit };

    // `pixelsPerPoint`: window pixels per SDL mouse unit (2 on a double-density screen).
    Effect Handle(const SDL_Event& e, engine::Scene& scene, const CanvasMap& map, float pixelsPerPoint);
    // Writes this frame's touches and back key into the scene's input; call before each step.
    void ApplyFrame(engine::Scene& scene);
    // After each step: touches that began or moved stand still, ended ones go.
    void AfterStep(engine::Scene& scene);
    // Whether a touch change or a back-key release still waits for a frame.
    bool HasPending() const;
    // A back key that came from outside SDL's events (the browser's back gesture), taken as Escape.
    void PressBack();
    // Asked first on every back press; true means a screen above the game (an ad, the
    // leaderboard) took it, and the game does not see the press.
    std::function<bool()> onBackPress;

private:
    struct Finger {
        engine::TouchPhase phase = engine::TouchPhase::Began;
        engine::Vec2 position;
        std::deque<engine::TouchPhase> queued;  // phase changes not yet seen by a frame
        engine::Ref<engine::SceneObject> pressed;
    };
    void Press(int64_t id, float px, float py, engine::Scene& scene, const CanvasMap& map);
    void Move(int64_t id, float px, float py, const CanvasMap& map);
    void Release(int64_t id, float px, float py, engine::Scene& scene, const CanvasMap& map);
    // Queues a key the focus acts on; false when the key means nothing to it.
    static bool Key(const SDL_Event& e, engine::Scene& scene);
    void Scroll(float wheelY, float px, float py, engine::Scene& scene, const CanvasMap& map);

    std::map<int64_t, Finger> fingers_;
    bool backLatched_ = false;  // pressed since the last frame
    float lastScreenH_ = 0;
};

}  // namespace desktop
