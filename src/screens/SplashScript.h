#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace quillory {

// The first screen: hands over to the home screen 1.5 s after it first runs, whatever the input.
class SplashScript : public engine::Component {
public:
    const char* TypeName() const override { return "SplashScript"; }
    void Start() override;

    engine::Ref<engine::SceneObject> homePanel;

private:
    engine::Routine LoadHomeScreen();
};

}  // namespace quillory
