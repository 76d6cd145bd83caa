/*
 * Turns SDL events into touches, taps, wheel scrolling and key presses for the scene. Handle
 * converts event coordinates to window pixels, and the press, move and release steps queue phase
 * changes per finger in a shared map. Around each step of the scene, ApplyFrame runs first and
 * takes one queued phase per finger, then AfterStep settles or removes the fingers. Taps and focus
 * keys skip that queue and go to the scene while the event is handled, whereas a back press is
 * latched until the next ApplyFrame.
 */
#include "backends/desktop/InputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Ui.h"

namespace desktop {

namespace {
// The mouse shares the finger map under this id; ApplyFrame reports it as finger 0.
constexpr int64_t kMouseFinger = -1;

// The scroll view under a point, for the mouse wheel.
engine::ScrollView* ScrollViewAt(engine::SceneObject& o, engine::Vec2 p) {
    if (!o.activeSelf()) return nullptr;
    // Children are searched last to first and before the object itself, so a nested scroll view
    // wins over the one around it.
    for (int i = o.childCount() - 1; i >= 0; --i)
        if (auto* sv = ScrollViewAt(*o.GetChild(i), p)) return sv;
    if (auto* sv = o.GetComponent<engine::ScrollView>()) {
        const engine::Vec3 c = o.WorldPosition(), s = o.WorldScale();
        // The absolute value keeps a mirrored object hittable: width 200 at scale -0.5 gives a
        // half width of 50, not -50.
        const float hw = std::fabs(o.size.x * s.x) / 2, hh = std::fabs(o.size.y * s.y) / 2;
        if (p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh) return sv;
    }
    return nullptr;
}
}  // namespace

void InputTranslator::Press(int64_t id, float px, float py, engine::Scene& scene, const CanvasMap& map) {
    scene.focus().Hide();
    // A new press can arrive before the last release was seen under the same id. The entry is then
    // reused, and Began waits behind the queued Ended.
    Finger& f = fingers_[id];
    // Touch positions count upwards from the bottom edge: in a window 720 high, y 100 becomes 620.
    // The hit test below takes the unflipped point through the map.
    f.position = {px, map.windowHeight - py};
    f.queued.push_back(engine::TouchPhase::Began);
    engine::SceneObject* hit = scene.HitTest(map.ToReference(px, py));
    f.pressed = hit ? engine::RefTo(hit) : engine::Ref<engine::SceneObject>{};
}

void InputTranslator::Move(int64_t id, float px, float py, const CanvasMap& map) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    it->second.position = {px, map.windowHeight - py};
    // Consecutive moves collapse into one queued phase while the position keeps the newest value,
    // so a burst of motion events takes one frame rather than one each.
    if (it->second.queued.empty() || it->second.queued.back() != engine::TouchPhase::Moved)
        it->second.queued.push_back(engine::TouchPhase::Moved);
}

void InputTranslator::Release(int64_t id, float px, float py, engine::Scene& scene, const CanvasMap& map) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    it->second.position = {px, map.windowHeight - py};
    it->second.queued.push_back(engine::TouchPhase::Ended);
    engine::SceneObject* hit = scene.HitTest(map.ToReference(px, py));
    if (hit && hit == it->second.pressed.get()) scene.QueueTap(hit);
    // The entry stays in the map until its Ended phase has been seen; clearing the target stops a
    // repeated release from queueing a second tap.
    it->second.pressed = {};
}

void InputTranslator::Scroll(float wheelY, float px, float py, engine::Scene& scene, const CanvasMap& map) {
    scene.focus().Hide();
    engine::ScrollView* sv = ScrollViewAt(*scene.root(), map.ToReference(px, py));
    if (!sv || !sv->content.get() || sv->lineSpacing <= 0) return;
    const engine::SceneObject* view = sv->object();
    const int n = sv->LineCount();
    // The height that doesn't fit the view: 20 lines of 40 in a view of 500 leave 300, so one
    // notch moves the position by 120 / 300 = 0.4. When everything fits there is nothing to
    // scroll, and returning avoids dividing by zero.
    const float extra = static_cast<float>(n) * sv->lineSpacing - view->size.y;
    if (extra <= 0) return;
    // Three lines a wheel notch, wheel up shows earlier lines.
    sv->verticalNormalizedPosition =
        std::clamp(sv->verticalNormalizedPosition + wheelY * 3 * sv->lineSpacing / extra, 0.0, 1.0);
}

InputTranslator::Effect InputTranslator::Handle(const SDL_Event& e, engine::Scene& scene, const CanvasMap& map,
                                                float ppp) {
    lastScreenH_ = map.windowHeight;
    switch (e.type) {
        case SDL_QUIT: return Effect::Quit;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events too; their mouse copies are left out.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Effect::None;
            Press(kMouseFinger, e.button.x * ppp, e.button.y * ppp, scene, map);
            return Effect::Redraw;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return Effect::None;
            Move(kMouseFinger, e.motion.x * ppp, e.motion.y * ppp, map);
            return Effect::Redraw;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Effect::None;
            Release(kMouseFinger, e.button.x * ppp, e.button.y * ppp, scene, map);
            return Effect::Redraw;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            Scroll(e.wheel.preciseY, mx * ppp, my * ppp, scene, map);
            return Effect::Redraw;
        }
        case SDL_FINGERDOWN:
            // Finger coordinates are fractions of the window, so they are scaled by its size
            // instead of ppp: 0.5 across a width of 1280 is pixel 640.
            Press(static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x * map.windowWidth,
                  e.tfinger.y * map.windowHeight, scene, map);
            return Effect::Redraw;
        case SDL_FINGERMOTION:
            Move(static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x * map.windowWidth,
                 e.tfinger.y * map.windowHeight, map);
            return Effect::Redraw;
        case SDL_FINGERUP:
            Release(static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x * map.windowWidth,
                    e.tfinger.y * map.windowHeight, scene, map);
            return Effect::Redraw;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                PressBack();
                return Effect::Redraw;
            }
            // Repeats are ignored, or holding F11 would keep switching the mode back and forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) return Effect::ToggleFullscreen;
            return Key(e, scene) ? Effect::Redraw : Effect::None;
        case SDL_KEYUP: return Effect::None;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: return Effect::Resize;
                // A hidden browser tab is a hidden window.
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: return Effect::Background;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: return Effect::Foreground;
                case SDL_WINDOWEVENT_EXPOSED: return Effect::Expose;
                case SDL_WINDOWEVENT_CLOSE: return Effect::Quit;
                default: return Effect::None;
            }
        default: return Effect::None;
    }
}

void InputTranslator::PressBack() {
    // With no handler set, or one that declines, the press is latched. Several presses before the
    // next frame merge into one.
    if (!(onBackPress && onBackPress())) backLatched_ = true;
}

bool InputTranslator::Key(const SDL_Event& e, engine::Scene& scene) {
    using engine::Key;
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    engine::KeyPress k;
    switch (sym) {
        case SDLK_UP: k.key = Key::Up; break;
        case SDLK_DOWN: k.key = Key::Down; break;
        case SDLK_LEFT: k.key = Key::Left; break;
        case SDLK_RIGHT: k.key = Key::Right; break;
        case SDLK_TAB: k.key = shift ? Key::Previous : Key::Next; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: k.key = Key::Press; break;
        default:
            // Letters held with Ctrl, Alt or the GUI key are refused, but Shift is allowed and the
            // letter stays lower case: Shift+C queues 'c'.
            if (sym < SDLK_a || sym > SDLK_z || (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0)
                return false;
            k.key = Key::Letter;
            k.letter = static_cast<char>('a' + (sym - SDLK_a));
    }
    // A held arrow or Tab walks on; a held Enter, Space or letter acts once.
    if (e.key.repeat && (k.key == Key::Press || k.key == Key::Letter)) return false;
    scene.QueueKey(k);
    return true;
}

void InputTranslator::ApplyFrame(engine::Scene& scene) {
    engine::InputState& in = scene.input();
    in.backKeyDown = backLatched_;
    backLatched_ = false;
    in.touches.clear();
    for (auto& [id, f] : fingers_) {
        // One phase per frame: a press and release that both arrive between two frames show as
        // Began in the first and Ended in the second. With nothing queued, the phase left by
        // AfterStep stands.
        if (!f.queued.empty()) {
            f.phase = f.queued.front();
            f.queued.pop_front();
        }
        engine::Touch t;
        // Finger ids are cut to 31 bits and moved up by one to keep 0 for the mouse: id 5 becomes
        // 6.
        t.fingerId = id == kMouseFinger ? 0 : static_cast<int>(id & 0x7fffffff) + 1;
        t.phase = f.phase;
        t.position = f.position;
        in.touches.push_back(t);
    }
}

void InputTranslator::AfterStep(engine::Scene&) {
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = it->second;
        // An ended finger with phases still queued has been pressed again, so it must stay for the
        // next frame.
        if ((f.phase == engine::TouchPhase::Ended || f.phase == engine::TouchPhase::Canceled) && f.queued.empty()) {
            it = fingers_.erase(it);
            continue;
        }
        // Without this, a finger held still would be reported as having just begun or moved on
        // every later frame.
        if (f.phase == engine::TouchPhase::Began || f.phase == engine::TouchPhase::Moved)
            f.phase = engine::TouchPhase::Stationary;
        ++it;
    }
}

bool InputTranslator::HasPending() const {
    if (backLatched_) return true;
    // A finger resting with an empty queue doesn't count, so merely holding a button asks for no
    // further frames.
    for (const auto& [id, f] : fingers_)
        if (!f.queued.empty() || f.phase != engine::TouchPhase::Stationary) return true;
    return false;
}

}  // namespace desktop
