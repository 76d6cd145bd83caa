#pragma once
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// Sizes the popups' windows for the screen. SetSize scales four popups by a rounded aspect, and
// nothing calls it: the canvas scaler already fits them on a landscape screen. FitToScreen keeps
// every window, centred, inside the part of the canvas the screen shows and clear of the objects
// it must leave in sight (the home screen's top row), and on an upright screen, whose canvas is
// 1280 units wide however narrow it is, lets a window grow up to the size it would have on a
// landscape screen of the same width, so its text stays as readable.
class PopupsManagerScript : public engine::Component {
public:
    const char* TypeName() const override { return "PopupsManagerScript"; }
    void SetSize(double AR);

    // The popup windows FitToScreen sizes (each popup's "Window", centred on the canvas).
    void AddWindow(engine::SceneObject* window);
    // An object no window may cover, wherever the screen's shape puts it (laid out before the fit).
    void KeepClear(engine::SceneObject* object);
    // `over` is opened over `under` and hides it whole: `under` never ends up the larger.
    void KeepCovering(engine::SceneObject* over, engine::SceneObject* under);
    void FitToScreen(engine::Vec2 visible);
    // The scale FitToScreen gives a window of this size.
    float FitScale(engine::Vec2 window, engine::Vec2 visible) const;

    engine::SceneObject* settingPopup = nullptr;
    engine::SceneObject* helpPopup = nullptr;
    engine::SceneObject* winPopup = nullptr;
    engine::SceneObject* losePopup = nullptr;

private:
    std::vector<engine::Ref<engine::SceneObject>> windows, clear;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::SceneObject>>> covering;
};

}  // namespace quillory
