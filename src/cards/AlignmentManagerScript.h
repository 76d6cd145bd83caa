#pragma once
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace quillory {

// Places the home-button group for a rounded screen aspect. Nothing calls it on its own.
class AlignmentManagerScript : public engine::Component {
public:
    const char* TypeName() const override { return "AlignmentManagerScript"; }
    void AlignObjects(double AR);
    void AlignHomeBtns(double AR);

    engine::SceneObject* HomeBtnGroup = nullptr;
    engine::SceneObject* mainCardPlaceGrp = nullptr;
};

}  // namespace quillory
