#pragma once
#include "engine/SceneObject.h"

namespace headless {

class HeadlessApp;

// The scene object of the card with this card index in the current deal, or nullptr.
engine::SceneObject* CardObject(HeadlessApp& app, int index);

}  // namespace headless
