#pragma once
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace quillory {

// Scales four popups for a rounded screen aspect. Nothing calls it on its own.
class PopupsManagerScript : public engine::Component {
public:
    const char* TypeName() const override { return "PopupsManagerScript"; }
    void SetSize(double AR);

    engine::SceneObject* settingPopup = nullptr;
    engine::SceneObject* helpPopup = nullptr;
    engine::SceneObject* winPopup = nullptr;
    engine::SceneObject* losePopup = nullptr;
};

}  // namespace quillory
