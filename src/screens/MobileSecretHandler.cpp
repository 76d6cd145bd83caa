/*
 * Turns the first touch into swipes and matches them one by one against the stored sequence: the
 * start point is kept between frames until the touch ends, then the direction either advances the
 * shared index or resets it.
 */
#include "screens/MobileSecretHandler.h"

#include <cmath>

#include "engine/Scene.h"
#include "screens/BackKey.h"

namespace quillory {

void MobileSecretHandler::Start() { SetShown(secretButton.get(), false); }

void MobileSecretHandler::Update(float) {
    const std::vector<engine::Touch>& touches = scene()->input().touches;
    if (touches.empty()) return;
    const engine::Touch& t = touches[0];
    if (t.phase == engine::TouchPhase::Began) startTouchPosition = t.position;
    if (t.phase == engine::TouchPhase::Ended) {
        endTouchPosition = t.position;
        OnSwipe();
    }
}

std::string MobileSecretHandler::Classify(engine::Vec2 start, engine::Vec2 end) const {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    // With the default minimum of 50, a move of 30 across and 40 up measures exactly 50 and gives
    // no direction, so it leaves the progress untouched.
    if (!(std::sqrt(dx * dx + dy * dy) > minSwipeDistance)) return "";
    // An exact diagonal counts as vertical: 60 right and 60 up gives "up".
    if (std::fabs(dx) > std::fabs(dy)) return dx > 0 ? "right" : "left";
    return dy > 0 ? "up" : "down";
}

void MobileSecretHandler::OnSwipe() {
    const std::string direction = Classify(startTouchPosition, endTouchPosition);
    if (direction.empty()) return;
    if (currentIndex < 0 || currentIndex >= static_cast<int>(secretCode.size())) currentIndex = 0;
    if (currentIndex < static_cast<int>(secretCode.size()) && direction == secretCode[currentIndex]) {
        ++currentIndex;
        if (currentIndex >= static_cast<int>(secretCode.size())) {
            SetShown(secretButton.get(), true);
            currentIndex = 0;
        }
    } else {
        // A wrong swipe drops all progress and is not itself tried as the first step.
        currentIndex = 0;
    }
}

}  // namespace quillory
