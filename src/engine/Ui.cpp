#include "engine/Ui.h"

#include <cmath>

#include "engine/SceneObject.h"

namespace engine {

void Toggle::OnPointerClick() { SetIsOn(!isOn, true); }

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn;
    isOn = on;
    if (SceneObject* g = graphic.get()) g->SetActive(isOn);
    if (changed && notify && onValueChanged) onValueChanged(isOn);
}

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    // Blend in log space, so a weight between 0 and 1 mixes the two fits evenly.
    const float lw = std::log2(screenWidth / referenceResolution.x);
    const float lh = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

}  // namespace engine
