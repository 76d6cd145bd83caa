/*
 * Chooses a scale for each registered window from the visible canvas, the room it needs and the
 * objects it must not cover. FitToScreen first scales every window on its own, then shrinks those
 * that another window has to hide. Objects are held by reference and skipped once gone, so
 * registrations need no removal.
 */
#include "cards/PopupsManagerScript.h"

#include <algorithm>
#include <cmath>

#include "cards/AlignmentManagerScript.h"

namespace quillory {

namespace {
constexpr float kMargin = 20;  // reference units kept clear round a window
}

void PopupsManagerScript::SetSize(double AR) {
    float a = 0;
    if (AR >= 1.25 && AR <= 1.9)
        a = 1;
    else if (AR >= 2.0 && AR <= 2.04)
        a = 0.9f;
    else if (AR >= 2.05 && AR <= 2.1)
        a = 0.85f;
    else if (AR >= 2.11 && AR <= 2.19)
        a = 0.82f;
    else if (AR >= 2.2)
        a = 0.81f;
    else
        return;  // the gaps below 1.25 and between 1.9 and 2.0 keep the scales as they are
    for (engine::SceneObject* popup : {settingPopup, helpPopup, winPopup, losePopup})
        if (popup) popup->localScale = {a, a, 0};
}

void PopupsManagerScript::AddWindow(engine::SceneObject* window) {
    if (window) windows.push_back(engine::RefTo(window));
}

void PopupsManagerScript::KeepClear(engine::SceneObject* object) {
    if (object) clear.push_back(engine::RefTo(object));
}

float PopupsManagerScript::FitScale(engine::Vec2 window, engine::Vec2 visible) const {
    if (window.x <= 0 || window.y <= 0) return 1;
    const float grow = AlignmentManagerScript::UprightGrowth(visible);
    // An 800 x 600 window on a 1280 x 720 view could reach min(1240 / 800, 680 / 600), about 1.13,
    // but a landscape growth of 1 holds it at its built size.
    const float fit = std::min((visible.x - 2 * kMargin) / window.x, (visible.y - 2 * kMargin) / window.y);
    float a = std::min(grow, fit);
    // A window round the centre stops covering an object once it is narrower than the gap to the
    // object's nearer side, or lower than the gap to its bottom, whichever comes first.
    for (const auto& r : clear)
        if (const engine::SceneObject* o = r.get()) {
            const engine::Vec3 p = o->WorldPosition();
            const engine::Vec3 s = o->WorldScale();
            const float hw = o->size.x * s.x / 2, hh = o->size.y * s.y / 2;
            const float gapX = std::max(0.0f, std::fabs(p.x) - hw);
            const float gapY = std::max(0.0f, std::fabs(p.y) - hh);
            // Clearing the object along one axis is enough, hence the larger ratio. With gaps of
            // 450 and 280, a 600 x 400 window may grow to max(450 / 300, 280 / 200) = 1.5.
            a = std::min(a, std::max(gapX / (window.x / 2), gapY / (window.y / 2)));
        }
    // An object lying over the centre leaves no gap on either axis; the floor keeps the window
    // from vanishing or turning negative.
    return std::max(a, 0.1f);
}

void PopupsManagerScript::KeepCovering(engine::SceneObject* over, engine::SceneObject* under) {
    if (over && under) covering.emplace_back(engine::RefTo(over), engine::RefTo(under));
}

void PopupsManagerScript::FitToScreen(engine::Vec2 visible) {
    for (const auto& r : windows)
        if (engine::SceneObject* w = r.get()) {
            const float a = FitScale(w->size, visible);
            w->localScale = {a, a, 1};
        }
    // This has to follow the loop above, because it compares the scales just set there.
    for (const auto& [overRef, underRef] : covering) {
        engine::SceneObject* over = overRef.get();
        engine::SceneObject* under = underRef.get();
        if (!over || !under || under->size.x <= 0 || under->size.y <= 0) continue;
        // Including the window's own scale means it can only shrink: at scale 1, an 800-wide
        // window under a 500-wide one drops to 0.625 if the heights allow that much.
        const float a = std::min({under->localScale.x, over->localScale.x * over->size.x / under->size.x,
                                  over->localScale.y * over->size.y / under->size.y});
        under->localScale = {a, a, 1};
    }
}

}  // namespace quillory
