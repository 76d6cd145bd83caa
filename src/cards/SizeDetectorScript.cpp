#include "cards/SizeDetectorScript.h"

#include <cmath>

#include "cards/AlignmentManagerScript.h"
#include "cards/PopupsManagerScript.h"
#include "engine/Scene.h"

namespace quillory {

void SizeDetectorScript::Start() { MainStepOfSizeDetector(); }

void SizeDetectorScript::Update(float) { MainStepOfSizeDetector(); }

void SizeDetectorScript::MainStepOfSizeDetector() {
    if (canvas) canvas->referenceResolution = {1280, 720};
    const engine::InputState& input = scene()->input();
    width = input.screenWidth;
    height = input.screenHeight;
    // A zero-sized screen (a minimised window) has no aspect; keep the last adaptation.
    if (width <= 0 || height <= 0) return;
    const float aspect = width < height ? height / width : width / height;
    aspectRatio = aspect;
    // Turning the screen keeps its aspect but not the fit or the room on each side.
    if ((width < height) != portrait) {
        portrait = width < height;
        isChanged = true;
    }
    if (newAspect != aspect || isChanged) {
        isChanged = false;
        GetNewAspect();
    }
}

void SizeDetectorScript::GetNewAspect() {
    // nearbyint rounds halves to even in the default rounding mode.
    referenceSize = std::nearbyint(static_cast<double>(aspectRatio) * 100.0) / 100.0;
    newAspect = aspectRatio;
    if (!canvas) return;
    // An upright screen always fits the width: fitting a tall one's height would show a third of
    // the 1280 units the table and the panels are laid out in.
    canvas->matchWidthOrHeight = (!portrait && preferred - aspectRatio < 0) ? 1.0f : 0.0f;
    visibleSize = canvas->VisibleSize(width, height);
    if (_alignment) _alignment->AlignToScreen(visibleSize);
    if (_popupsManager) _popupsManager->FitToScreen(visibleSize);
}

}  // namespace quillory
