#include "platform/wiring/SceneWiring.h"

namespace quillory {

void BuildScreens(WiringContext&) {}
void LinkScreens(WiringContext&) {}

}  // namespace quillory
