#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"

namespace headless {

void DumpAds(JsonWriter& w, HeadlessApp&) { w.BeginObject().EndObject(); }
void DumpLeaderboard(JsonWriter& w, HeadlessApp&) { w.BeginObject().EndObject(); }

}  // namespace headless
