#include "platform/wiring/SceneWiring.h"

namespace quillory {

void BuildGame(WiringContext&) {}
void LinkGame(WiringContext&) {}

}  // namespace quillory
