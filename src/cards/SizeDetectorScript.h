#pragma once
#include "engine/Component.h"
#include "engine/Ui.h"

namespace quillory {

class AlignmentManagerScript;
class PopupsManagerScript;

// Tells the canvas scaler whether to fit the 1280x720 layout to the screen's width or height,
// whenever the screen's aspect ratio or its orientation changes, and then has the scene laid out
// for the part of the canvas the screen shows.
class SizeDetectorScript : public engine::Component {
public:
    const char* TypeName() const override { return "SizeDetectorScript"; }
    void Start() override;
    void Update(float dt) override;

    void MainStepOfSizeDetector();
    double GetRefSize() const { return referenceSize; }
    float AspectRatio() const { return aspectRatio; }
    // What the screen showed of the canvas at the last adaptation, in reference units.
    engine::Vec2 VisibleSize() const { return visibleSize; }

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
    bool portrait = false;
    engine::Vec2 visibleSize{1280, 720};

public:
    float newAspect = 0;
    double referenceSize = 0;
    // Told the visible part of the canvas after each adaptation; either may be left empty.
    AlignmentManagerScript* _alignment = nullptr;
    PopupsManagerScript* _popupsManager = nullptr;
};

}  // namespace quillory
