// The sections every back end state has: the scene tree, the panels, the recordings.
#include <cmath>
#include <utility>

#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/Ui.h"

namespace headless {

namespace {
// Writes the scene tree, keyboard focus, panels, analytics events and recorded side effects as
// JSON values. Each Dump function takes the writer just after its key was written and must leave
// one complete value, so every Begin needs its End on all paths. State is read from the scene, the
// wiring context and the platform's recorders at the moment of the call. Optional scene fields are
// left out when they do not apply, while panels and focus use null, so a reader must handle both.
void WriteVec(JsonWriter& w, const engine::Vec3& v) {
    w.BeginArray();
    w.Value(v.x).Value(v.y).Value(v.z);
    w.EndArray();
}

// Writes one object and then its descendants, parent first. The object is closed before the
// children are visited, so the result is a flat list and the nesting shows in the paths alone: A
// with a child B, followed by a sibling C, gives A, B, C. The "active" field is the object's own
// flag, so a child under a hidden parent can still read true.
void WriteObject(JsonWriter& w, const engine::SceneObject& o) {
    w.BeginObject();
    w.Field("path", o.Path());
    w.Field("active", o.activeSelf());
    w.Key("position");
    WriteVec(w, o.localPosition);
    w.Key("scale");
    WriteVec(w, o.localScale);
    // Left out at exactly zero, so a missing "rotation" means that z is 0.
    if (o.localEulerAngles.z != 0) w.Field("rotation", o.localEulerAngles.z);
    if (auto* img = o.GetComponent<engine::Image>()) {
        w.Field("sprite", img->sprite);
        w.Field("alpha", img->color.a);
    }
    if (auto* txt = o.GetComponent<engine::Text>()) w.Field("text", txt->text);
    // A button without a binding gets no field and looks like an object that has no button.
    if (auto* btn = o.GetComponent<engine::Button>(); btn && !btn->binding.empty()) w.Field("button", btn->binding);
    if (auto* tgl = o.GetComponent<engine::Toggle>()) w.Field("toggle", tgl->isOn);
    w.EndObject();
    for (const auto& c : o.children()) WriteObject(w, *c);
}

// Uses the state in the hierarchy, so a panel under an inactive parent reads false even if its own
// flag is on. Null means the context holds no such panel, which differs from a hidden one.
void PanelField(JsonWriter& w, const char* name, const engine::SceneObject* panel) {
    w.Key(name);
    if (panel)
        w.Value(panel->activeInHierarchy());
    else
        w.Null();
}
}  // namespace

void DumpScene(JsonWriter& w, HeadlessApp& app) {
    w.BeginArray();
    // The root itself is not listed; the array starts with its first child.
    for (const auto& c : app.scene().root()->children()) WriteObject(w, *c);
    w.EndArray();
}

void DumpFocus(JsonWriter& w, HeadlessApp& app) {
    const engine::Focus& focus = app.scene().focus();
    w.BeginObject();
    w.Field("shown", focus.IsShown());
    w.Key("focused");
    // Null when nothing is shown as focused; "order" is still written in that case.
    if (const engine::SceneObject* o = focus.Shown())
        w.Value(o->Path());
    else
        w.Null();
    w.Key("order").BeginArray();
    for (const engine::SceneObject* o : focus.Order()) w.Value(o->Path());
    w.EndArray();
    w.EndObject();
}

void DumpPanels(JsonWriter& w, HeadlessApp& app) {
    const quillory::WiringContext& c = app.ctx();
    w.BeginObject();
    PanelField(w, "settingPopup", c.settingPopup);
    PanelField(w, "helpPopup", c.helpPopup);
    PanelField(w, "holePopup", c.holePopup);
    PanelField(w, "quitPopup", c.quitPopup);
    PanelField(w, "gamePopup", c.gamePopup);
    PanelField(w, "gameSelectionPopup", c.gameSelectionPopup);
    PanelField(w, "homePopup", c.homePopup);
    PanelField(w, "restartPopup", c.restartPopup);
    PanelField(w, "themePopup", c.themePopup);
    PanelField(w, "endPopup", c.endPopup);
    PanelField(w, "splash", c.splashPanel);
    PanelField(w, "exitPopup", c.exitPopup);
    PanelField(w, "newCoursePopup", c.newCoursePopup);
    PanelField(w, "statsPanel", c.statsPanel);
    PanelField(w, "finishScreen", c.finishPanel);
    PanelField(w, "adTestPanel", c.adTestPanel);
    PanelField(w, "secretButton", c.secretButton);
    w.EndObject();
}

void DumpAnalytics(JsonWriter& w, HeadlessApp& app) {
    const HeadlessAnalytics& analytics = app.platform().analytics();
    w.BeginObject();
    w.Field("dropped", static_cast<int64_t>(analytics.Dropped()));
    w.Key("events").BeginArray();
    for (const auto& e : analytics.Events()) {
        w.BeginObject();
        w.Field("name", e.name);
        // An event without parameters has no "parameters" key at all, not an empty array.
        if (!e.parameters.empty()) {
            w.Key("parameters").BeginArray();
            for (const auto& p : e.parameters) {
                w.BeginObject();
                w.Field("name", p.name);
                // The field name tells the type, "string" or "double". If the variant gains
                // another alternative, std::get<double> throws for it, so a new type needs a
                // branch here.
                if (const auto* s = std::get_if<std::string>(&p.value))
                    w.Field("string", *s);
                else
                    w.Field("double", std::get<double>(p.value));
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

void DumpRecordings(JsonWriter& w, HeadlessApp& app) {
    HeadlessPlatform& p = app.platform();
    w.BeginObject();
    // Writes the recorder's entries of one kind as an array under key. The output key and the
    // recorder's kind are separate names: "sounds" lists the entries added as "sound".
    auto list = [&](const char* key, const char* kind) {
        w.Key(key).BeginArray();
        for (const auto& e : p.recorder().OfKind(kind)) {
            w.BeginObject();
            w.Field("time", e.time);
            w.Field("what", e.detail);
            w.EndObject();
        }
        w.EndArray();
    };
    list("sounds", "sound");
    list("vibrations", "vibrate");
    list("urls", "url");
    list("quit", "quit");
    list("sdk", "sdk");
    list("log", "log");
    // The recorder keeps only its newest entries: how many of each list fell out before these.
    w.Key("dropped").BeginObject();
    // Must hold the same pairs as the list calls above, since each count goes under the key of the
    // list it belongs to. A new kind has to be added in both places.
    const std::pair<const char*, const char*> kinds[] = {{"sounds", "sound"}, {"vibrations", "vibrate"},
                                                         {"urls", "url"},     {"quit", "quit"},
                                                         {"sdk", "sdk"},      {"log", "log"}};
    for (const auto& [key, kind] : kinds) w.Field(key, static_cast<int64_t>(p.recorder().Dropped(kind)));
    w.EndObject();
    w.Key("notifications").BeginArray();
    for (const auto& n : p.notifications().Scheduled()) {
        w.BeginObject();
        w.Field("scheduledAt", n.at);
        w.Field("delaySeconds", static_cast<int64_t>(n.delaySeconds));
        w.Field("title", n.title);
        w.Field("text", n.text);
        // A cancelled entry is listed with this flag set, not filtered out here.
        w.Field("cancelled", n.cancelled);
        w.EndObject();
    }
    w.EndArray();
    w.Field("notificationCancelAll", p.notifications().cancelAllCount);
    w.Key("routines").BeginArray();
    for (const auto& name : app.scene().routines().RunningNames()) w.Value(name);
    w.EndArray();
    w.Key("playing").BeginArray();
    // Players that are silent at this moment are skipped. Each entry is the player's name, a space
    // and its clip.
    for (const auto& [name, player] : p.audio().Players())
        if (player->IsPlaying()) w.Value(name + " " + player->Clip());
    w.EndArray();
    w.EndObject();
}

}  // namespace headless
