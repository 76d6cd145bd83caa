#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"

namespace headless {

void DumpGame(JsonWriter& w, HeadlessApp&) { w.BeginObject().EndObject(); }
void DumpDeck(JsonWriter& w, HeadlessApp&) { w.BeginObject().EndObject(); }
void DumpCards(JsonWriter& w, HeadlessApp&) { w.BeginArray().EndArray(); }

}  // namespace headless
