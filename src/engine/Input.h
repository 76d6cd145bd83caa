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

// A key press the scene acts on itself: the arrows and Tab move the keyboard focus, Press (Enter or
// Space) taps what has it, and a letter taps the control that answers to it.
enum class Key { Up, Down, Left, Right, Next, Previous, Press, Letter };

struct KeyPress {
    Key key = Key::Press;
    char letter = 0;  // 'a' to 'z', for Key::Letter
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
