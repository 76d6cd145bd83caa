#include "backends/headless/Dump.h"

#include "backends/headless/HeadlessApp.h"

namespace headless {

namespace {
struct Section {
    const char* name;
    void (*write)(JsonWriter&, HeadlessApp&);
};
// Fixed order, so the same state always prints the same text.
const Section kSections[] = {
    {"time", [](JsonWriter& w, HeadlessApp& app) {
         w.BeginObject();
         w.Field("seconds", app.platform().clock());
         w.Field("frame", app.scene().frame());
         w.EndObject();
     }},
    {"scene", DumpScene},
    {"panels", DumpPanels},
    {"game", DumpGame},
    {"deck", DumpDeck},
    {"cards", DumpCards},
    {"screens", DumpScreens},
    {"ads", DumpAds},
    {"analytics", DumpAnalytics},
    {"leaderboard", DumpLeaderboard},
    {"recordings", DumpRecordings},
};
}  // namespace

std::vector<std::string> DumpSectionNames() {
    std::vector<std::string> names;
    for (const auto& s : kSections) names.push_back(s.name);
    return names;
}

std::string Dump(HeadlessApp& app, const std::string& section) {
    JsonWriter w;
    w.BeginObject();
    bool found = false;
    for (const auto& s : kSections) {
        if (!section.empty() && section != s.name) continue;
        found = true;
        w.Key(s.name);
        s.write(w, app);
    }
    w.EndObject();
    return found ? w.str() : std::string();
}

}  // namespace headless
