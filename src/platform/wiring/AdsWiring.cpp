#include "platform/wiring/SceneWiring.h"

namespace quillory {

void BuildAds(WiringContext&) {}
void LinkAds(WiringContext&) {}

}  // namespace quillory
