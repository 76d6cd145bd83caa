/*
 * Works out toggle state, the line range of a scrolling list and the scale between canvas units
 * and screen pixels. The scroll and canvas methods only compute from public fields and change
 * nothing.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace engine {

void Toggle::OnPointerClick() { SetIsOn(!isOn, true); }

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn;
    isOn = on;
    // Runs even when the value is unchanged, which brings the graphic back in step, and before the
    // callback, which thus sees the new state.
    if (SceneObject* g = graphic.get()) g->SetActive(isOn);
    if (changed && notify && onValueChanged) onValueChanged(isOn);
}

int ScrollView::LineCount() const {
    if (lineCount >= 0) return lineCount;
    int n = 0;
    if (const SceneObject* c = content.get())
        for (const auto& line : c->children())
            if (line->activeSelf()) ++n;
    return n;
}

int ScrollView::FirstLineInView(float viewHeight) const {
    if (lineSpacing <= 0) return 0;
    const float total = static_cast<float>(LineCount()) * lineSpacing;
    const double position = verticalNormalizedPosition < 0   ? 0
                            : verticalNormalizedPosition > 1 ? 1
                                                             : verticalNormalizedPosition;
    const float shift = static_cast<float>(1.0 - position) * std::max(0.0f, total - viewHeight);
    return static_cast<int>(std::floor(shift / lineSpacing));
}

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    // Blend in log space, so a weight between 0 and 1 mixes the two fits evenly.
    const float lw = std::log2(screenWidth / referenceResolution.x);
    const float lh = std::log2(screenHeight / referenceResolution.y);
    // Fits of 2 and 1 at weight 0.5 give about 1.41.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Vec2 Canvas::VisibleSize(float screenWidth, float screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) return referenceResolution;
    const float scale = ScaleFactor(screenWidth, screenHeight);
    return {screenWidth / scale, screenHeight / scale};
}

}  // namespace engine
