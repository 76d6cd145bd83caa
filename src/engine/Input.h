#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, in screen pixels with x to the right and y toward the top.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

// What the back end reports for the current frame.
struct InputState {
    bool backKeyDown = false;  // held state, true on every frame the key stays down
    bool hasBackKey = false;   // whether the device has a back key at all
    std::vector<Touch> touches;
    float screenWidth = 1280;
    float screenHeight = 720;
};

}  // namespace engine
