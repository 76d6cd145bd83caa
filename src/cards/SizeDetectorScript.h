#pragma once
#include "engine/Component.h"
#include "engine/Ui.h"

namespace quillory {

// Tells the canvas scaler whether to fit the 1280x720 layout to the screen's width or height,
// whenever the screen's aspect ratio changes.
class SizeDetectorScript : public engine::Component {
public:
    const char* TypeName() const override { return "SizeDetectorScript"; }
    void Start() override;
    void Update(float dt) override;

    void MainStepOfSizeDetector();
    double GetRefSize() const { return referenceSize; }
    float AspectRatio() const { return aspectRatio; }

private:
    void GetNewAspect();
    float width = 0;
    float height = 0;
    float aspectRatio = 0;

public:
    const float preferred = 1.7777778f;
    engine::Canvas* canvas = nullptr;

private:
    bool isChanged = false;

public:
    float newAspect = 0;
    double referenceSize = 0;
};

}  // namespace quillory
