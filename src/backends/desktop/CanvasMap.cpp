/*
 * Builds the mapping from a canvas's own scaling rule and the window size, with a search for the
 * canvas in front of it.
 */
#include "backends/desktop/CanvasMap.h"

#include "engine/Scene.h"
#include "engine/Ui.h"

namespace desktop {

CanvasMap CanvasMap::For(const engine::Canvas* canvas, float windowWidth, float windowHeight) {
    CanvasMap m;
    m.windowWidth = windowWidth, m.windowHeight = windowHeight;
    // In a 1280x720 window at scale 1 the origin is (640, 360), so the reference point (-640, 360)
    // lands on pixel (0, 0).
    m.originX = windowWidth / 2, m.originY = windowHeight / 2;
    if (canvas) {
        m.scale = canvas->ScaleFactor(windowWidth, windowHeight);
        m.referenceSize = canvas->referenceResolution;
    }
    return m;
}

CanvasMap CanvasMap::ForScene(const engine::Scene& scene, float windowWidth, float windowHeight) {
    const engine::SceneObject* root = const_cast<engine::Scene&>(scene).root();
    // Only direct children of the root are searched.
    for (const auto& c : root->children())
        if (const auto* canvas = c->GetComponent<engine::Canvas>()) return For(canvas, windowWidth, windowHeight);
    return For(nullptr, windowWidth, windowHeight);
}

}  // namespace desktop
