/*
 * Places children in a row by index, so child 6 lands at x = 0; y is kept.
 */
#include "cards/AlignX.h"

#include "engine/SceneObject.h"

namespace quillory {

void AlignX::Start() {
    engine::SceneObject* self = object();
    for (int i = 0; i < self->childCount(); ++i) {
        engine::SceneObject* child = self->GetChild(i);
        child->localPosition = {static_cast<float>(i - 6) * 88.0f, child->localPosition.y, 0};
    }
}

}  // namespace quillory
