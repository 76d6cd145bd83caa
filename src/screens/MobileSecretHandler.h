#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// Watches the first touch for swipes and reveals the hidden button once the unlock sequence of
// five directions ("right", "left", "up", "down") has been drawn in a row.
class MobileSecretHandler : public engine::Component {
public:
    const char* TypeName() const override { return "MobileSecretHandler"; }
    void Start() override;
    void Update(float dt) override;

    // The direction of a swipe, or "" when it is not longer than minSwipeDistance.
    std::string Classify(engine::Vec2 start, engine::Vec2 end) const;

    engine::Ref<engine::SceneObject> secretButton;
    std::vector<std::string> secretCode;
    int currentIndex = 0;
    engine::Vec2 startTouchPosition;
    engine::Vec2 endTouchPosition;
    float minSwipeDistance = 50;

private:
    void OnSwipe();
};

}  // namespace quillory
