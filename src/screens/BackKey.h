#pragma once
#include "engine/Component.h"
#include "engine/Scene.h"

namespace quillory {

// True on every frame in which the back key is held, on a device that has one.
inline bool BackKeyHeld(const engine::Component& c) {
    const engine::InputState& in = c.scene()->input();
    return in.hasBackKey && in.backKeyDown;
}

// Shows or hides a panel that may be missing from the scene.
inline void SetShown(engine::SceneObject* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

inline bool IsShown(const engine::SceneObject* panel) { return panel && panel->activeInHierarchy(); }

}  // namespace quillory
