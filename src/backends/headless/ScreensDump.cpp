#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"

namespace headless {

void DumpScreens(JsonWriter& w, HeadlessApp&) { w.BeginObject().EndObject(); }

}  // namespace headless
