// The browser test's read-only look at the game; see PageProbe.h.
#include "backends/desktop/PageProbe.h"

#include <cmath>
#include <utility>

#include "cards/Card.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"
#include "platform/Preferences.h"
#include "script/JsonWriter.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace desktop {

namespace {

using script::JsonWriter;

// The object's rectangle in window pixels, the same one a tap is tested against.
void WriteRect(JsonWriter& w, const engine::SceneObject& o, const CanvasMap& map) {
    // The position is the object's centre, and abs() keeps the size positive for a mirrored
    // object. A 100 by 40 object at scale -0.5 has hw 25 and hh 10; with a map scale of 2 it is
    // written 100 wide and 40 high. Rotation is not read, so a turned object gets its unturned
    // box.
    const engine::Vec3 pos = o.WorldPosition();
    const engine::Vec3 sc = o.WorldScale();
    const float hw = std::abs(o.size.x * sc.x) / 2, hh = std::abs(o.size.y * sc.y) / 2;
    w.BeginArray();
    // The scene's y grows upwards and the window's downwards, so the top-left corner lies at pos.y
    // + hh.
    w.Value(map.PixelX(pos.x - hw)).Value(map.PixelY(pos.y + hh));
    w.Value(2 * hw * map.scale).Value(2 * hh * map.scale);
    w.EndArray();
}

// A missing object is written as false, so the page cannot tell it from a hidden one.
void Shown(JsonWriter& w, const char* key, const engine::SceneObject* o) {
    w.Field(key, o != nullptr && o->activeInHierarchy());
}

// A missing component is passed on as null, which keeps it apart from a text that is empty.
void Label(JsonWriter& w, const char* key, const engine::Text* text) {
    w.Key(key).ValueOrNull(text ? &text->text : nullptr);
}

void WriteObject(JsonWriter& w, const quillory::WiringContext& ctx, const CanvasMap& map, const std::string& path) {
    // No scene and an unknown path give the same answer: the path and a false "found", with no
    // further fields.
    const engine::SceneObject* o = ctx.scene ? ctx.scene->Find(path) : nullptr;
    w.BeginObject();
    w.Field("path", path);
    w.Field("found", o != nullptr);
    if (o) {
        w.Field("shown", o->activeInHierarchy());
        w.Key("rect");
        WriteRect(w, *o, map);
        const engine::Text* text = o->GetComponent<engine::Text>();
        // An object without its own text, such as a button labelled by a child, reports one found
        // below it.
        if (!text) text = o->GetComponentInChildren<engine::Text>();
        Label(w, "text", text);
    }
    w.EndObject();
}

// Every section is written even when its source pointer is null, as an empty object or array, so
// the page can rely on the top-level keys but not on the fields inside "game", "deck" or
// "settings".
void WriteState(JsonWriter& w, const quillory::WiringContext& ctx, const CanvasMap& map) {
    w.BeginObject();
    w.Field("frame", ctx.scene ? ctx.scene->frame() : uint64_t{0});
    w.Key("canvas").BeginArray();
    w.Value(map.windowWidth).Value(map.windowHeight);
    w.EndArray();

    w.Key("panels").BeginObject();
    Shown(w, "splash", ctx.splashPanel);
    Shown(w, "home", ctx.homePopup);
    Shown(w, "gameSelection", ctx.gameSelectionPopup);
    Shown(w, "newCourse", ctx.newCoursePopup);
    Shown(w, "game", ctx.gamePopup);
    Shown(w, "settings", ctx.settingPopup);
    Shown(w, "hole", ctx.holePopup);
    Shown(w, "quit", ctx.quitPopup);
    Shown(w, "restart", ctx.restartPopup);
    Shown(w, "theme", ctx.themePopup);
    Shown(w, "help", ctx.helpPopup);
    Shown(w, "end", ctx.endPopup);
    Shown(w, "exit", ctx.exitPopup);
    Shown(w, "stats", ctx.statsPanel);
    Shown(w, "finish", ctx.finishPanel);
    w.EndObject();

    w.Key("game").BeginObject();
    if (const quillory::GameScript* g = ctx.game) {
        w.Field("isGameCompleted", g->isGameCompleted);
        w.Field("Cards_Distributed", g->Cards_Distributed);
        Label(w, "holesTxt", g->holesTxt);
        Label(w, "movesTxt", g->movesTxt);
        Label(w, "scoreTxt", g->scoreTxt);
        Label(w, "timeTxt", g->timeTxt);
    }
    w.EndObject();

    const quillory::DeckManager* deck = ctx.deck;
    w.Key("deck").BeginObject();
    if (deck) {
        w.Key("dealerDeckArray");
        w.Ints(deck->dealerDeckArray);
        w.Key("usedDeckArray");
        w.Ints(deck->usedDeckArray);
        w.Key("tableauDeckArray").BeginArray();
        // One inner array per column, so a column's place in the JSON is its index in
        // tableauDeckArray.
        for (const auto& column : deck->tableauDeckArray) w.Ints(column);
        w.EndArray();
    }
    w.EndObject();

    w.Key("cards").BeginArray();
    if (deck) {
        for (const auto& ref : deck->cardsList) {
            const quillory::Card* c = ref.get();
            const engine::SceneObject* o = c ? c->object() : nullptr;
            // Cards without a scene object are skipped, so a place in "cards" may differ from the
            // place in cardsList. Inactive cards stay in, marked by "shown"; check that before
            // tapping their rectangle.
            if (!o) continue;
            w.BeginObject();
            w.Field("sequence", c->sequence);
            w.Field("cardValue", c->cardValue);
            w.Field("cardSuite", c->cardSuite);
            w.Field("ownerDeckIndex", c->ownerDeckIndex);
            w.Field("frontVisible", c->frontVisible);
            w.Field("shown", o->activeInHierarchy());
            w.Key("rect");
            WriteRect(w, *o, map);
            w.EndObject();
        }
    }
    w.EndArray();

    // The stored settings, as the settings screen reads them.
    w.Key("settings").BeginObject();
    if (ctx.services && ctx.services->prefs) {
        platform::Preferences& prefs = *ctx.services->prefs;
        // Each setting is written under its own storage key's name, so renaming a key also changes
        // the JSON the page reads.
        for (const quillory::StoredKey* k : {&quillory::keys::Sound, &quillory::keys::Music, &quillory::keys::Vib,
                                             &quillory::keys::Notif, &quillory::keys::Par, &quillory::keys::ShowAds})
            w.Field(k->name, k->Read(prefs));
    }
    w.EndObject();
    w.EndObject();
}

#if defined(__EMSCRIPTEN__)
// Shared by ExposePageProbe, which fills it, and quillory_probe, which calls it. Being a local
// static, it is constructed on first use and holds an empty function until then.
std::function<std::string(const std::string&)>& ExposedProbe() {
    static std::function<std::string(const std::string&)> probe;
    return probe;
}
#endif

}  // namespace

std::string PageProbe(const quillory::WiringContext& ctx, const CanvasMap& map, const std::string& path) {
    JsonWriter w;
    if (path.empty())
        WriteState(w, ctx, map);
    else
        WriteObject(w, ctx, map, path);
    return w.str();
}

#if defined(__EMSCRIPTEN__)
// Replaces any earlier probe. Whatever the function captures by reference must outlive its use
// here, since the page may ask at any time.
void ExposePageProbe(std::function<std::string(const std::string& path)> probe) { ExposedProbe() = std::move(probe); }
#else
// Takes and drops the probe, so callers need no platform check of their own.
void ExposePageProbe(std::function<std::string(const std::string& path)> /*probe*/) {}
#endif

}  // namespace desktop

#if defined(__EMSCRIPTEN__)
namespace {
// The page writes the path here (UTF-8, NUL-ended), so asking needs no allocation across the
// boundary and no runtime helpers beyond the heap itself.
char probePath[1024];
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* quillory_probe_path() { return probePath; }
// The size includes the closing NUL: the longest path that fits whole is 1023 bytes.
extern "C" EMSCRIPTEN_KEEPALIVE int quillory_probe_path_size() { return static_cast<int>(sizeof probePath); }

// The answer for the path written at quillory_probe_path(): UTF-8, NUL-ended, in the heap, valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillory_probe() {
    // Static because the page reads the text after this function has returned; a local string
    // would already be destroyed.
    static std::string answer;
    // If the page filled the whole buffer, this cuts the path to 1023 bytes and keeps the
    // conversion to a string from reading past the end.
    probePath[sizeof probePath - 1] = '\0';
    const auto& probe = desktop::ExposedProbe();
    // Until a probe is set the answer is an empty JSON object, which the page can still parse.
    answer = probe ? probe(probePath) : std::string("{}");
    return answer.c_str();
}
#endif
