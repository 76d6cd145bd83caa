#include "backends/headless/Dump.h"

#include "backends/headless/HeadlessApp.h"

#include <cstdio>

namespace headless {

namespace {
struct Section {
    const char* name;
    void (*write)(JsonWriter&, HeadlessApp&);
};
// Fixed order, so the same state always prints the same text.
const Section kSections[] = {
    {"time",
     [](JsonWriter& w, HeadlessApp& app) {
         w.BeginObject();
         w.Field("seconds", app.platform().clock());
         w.Field("frame", app.scene().frame());
         // The local date and time the app sees, as set by `clock` and run on with the frames.
         const platform::LocalDateTime t = app.platform().app().Now();
         char local[32];
         std::snprintf(local, sizeof local, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
         w.Field("local", std::string(local));
         w.EndObject();
     }},
    {"scene", DumpScene},
    {"focus", DumpFocus},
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
