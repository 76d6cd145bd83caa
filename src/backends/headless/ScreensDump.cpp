// The screens' section: what the scorecard, statistics, finish screen, settings, theme and end
// panels show (as last filled, whether or not the panel is up), the home screen's flags, the swipe
// gesture and the reminder notifications.
#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/Ui.h"
#include "game/StoredKeys.h"
#include "screens/FinishScreenScript.h"
#include "screens/HolesPageScript.h"
#include "screens/HomeBackScript.h"
#include "screens/HomeScript.h"
#include "screens/MobileSecretHandler.h"
#include "screens/PanelEndScript.h"
#include "screens/SettingsBtnListener.h"
#include "screens/StatScript.h"
#include "screens/ThemeScript.h"

namespace headless {

namespace {
// A null object and an object without a Text both give an empty string, the same as an empty
// caption.
std::string TextOf(const engine::SceneObject* o) {
    const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string();
}

// Shown as the panel would show it: its own flag, whatever its panel's state.
void Flag(JsonWriter& w, const char* key, const engine::SceneObject* o) {
    // Null stands for an object that is not there, so a reader can tell it from one that is
    // hidden.
    w.Key(key);
    if (o)
        w.Value(o->activeSelf());
    else
        w.Null();
}

// A null table still writes both fields, "shown" as false and "cells" as an empty array, so the
// JSON keeps its shape. The cells are the children of the table's first child, in child order.
void Table(JsonWriter& w, const char* key, const engine::SceneObject* table) {
    w.Key(key).BeginObject();
    w.Field("shown", table != nullptr && table->activeSelf());
    w.Key("cells").BeginArray();
    if (const engine::SceneObject* row = table ? table->GetChild(0) : nullptr)
        for (int i = 0; i < row->childCount(); ++i) w.Value(TextOf(row->GetChild(i)));
    w.EndArray();
    w.EndObject();
}
}  // namespace

// Each section is opened and closed outside the test of its script pointer. A context without that
// script therefore gives an empty section, or null for the home flags, and the keys of the outer
// object stay the same.
void DumpScreens(JsonWriter& w, HeadlessApp& app) {
    const quillory::WiringContext& c = app.ctx();
    w.BeginObject();

    w.Key("home").BeginObject();
    w.Key("homePopupFlag");
    if (c.homeBack)
        w.Value(c.homeBack->isPopupActive);
    else
        w.Null();
    Flag(w, "themeBtn", c.home ? c.home->themeBtn.get() : nullptr);
    Flag(w, "themeBtnRed", c.home ? c.home->themeBtnRed.get() : nullptr);
    Flag(w, "continueBtn", c.home ? c.home->continueBtn.get() : nullptr);
    w.EndObject();

    w.Key("scorecard").BeginObject();
    if (c.holesPage) {
        Table(w, "holes9", c.holesPage->holes9.get());
        Table(w, "holes18", c.holesPage->holes18.get());
    }
    w.EndObject();

    w.Key("statistics").BeginArray();
    // The values carry no names, so their place in the array identifies them. A missing text keeps
    // its place as an empty string.
    if (c.stats)
        for (const auto& v : c.stats->TxtVals) w.Value(TextOf(v.get()));
    w.EndArray();

    w.Key("finish").BeginObject();
    if (c.finishScreen) {
        w.Field("scoreTxt", TextOf(c.finishScreen->scoreTxt.get()));
        w.Field("highScoreTxt", TextOf(c.finishScreen->highScoreTxt.get()));
    }
    w.EndObject();

    w.Key("settingsMarks").BeginObject();
    if (c.settingsButtons) {
        // Named by the settings they show.
        const char* names[] = {quillory::keys::Sound.name, quillory::keys::Music.name, quillory::keys::Vib.name,
                               quillory::keys::Notif.name, quillory::keys::Par.name,   quillory::keys::ShowAds.name};
        // Names and buttons are paired by index, so the list above must follow the order of
        // toggleBtn. The loop ends with the shorter of the two: with 8 buttons and the 6 names,
        // buttons 6 and 7 are left out.
        for (size_t i = 0; i < c.settingsButtons->toggleBtn.size() && i < sizeof names / sizeof names[0]; ++i) {
            const engine::SceneObject* b = c.settingsButtons->toggleBtn[i].get();
            // The mark is the button's first child, and its own flag is what gets written, even
            // while the button is hidden.
            Flag(w, names[i], b ? b->GetChild(0) : nullptr);
        }
    }
    w.EndObject();

    w.Key("themeMarks").BeginObject();
    if (c.theme) {
        Flag(w, "Img1", c.theme->Img1.get());
        Flag(w, "Img2", c.theme->Img2.get());
    }
    w.EndObject();

    w.Key("endPanel").BeginObject();
    if (c.panelEnd) {
        Flag(w, "winImg", c.panelEnd->winImg.get());
        Flag(w, "lostImg", c.panelEnd->lostImg.get());
        const engine::SceneObject* r = c.panelEnd->rotateImg.get();
        // The angle on the object itself, or 0 when there is no object. The next field is the
        // angle the script holds, so the two can be compared.
        w.Field("rotation", r ? r->localEulerAngles.z : 0.0f);
        w.Field("rotationEulerZ", c.panelEnd->rotationEuler.z);
    }
    w.EndObject();

    w.Key("gesture").BeginObject();
    if (c.secretHandler) {
        w.Field("currentIndex", c.secretHandler->currentIndex);
        w.Key("secretCode").BeginArray();
        for (const auto& d : c.secretHandler->secretCode) w.Value(d);
        w.EndArray();
    }
    // Comes from the context rather than the handler, so it is written even when the handler is
    // null and the two fields above are left out.
    Flag(w, "secretButtonShown", c.secretButton);
    w.EndObject();

    HeadlessNotifications& n = app.platform().notifications();
    w.Key("notifications").BeginObject();
    w.Key("scheduled").BeginArray();
    // Cancelled entries stay in the same list as the pending ones, so two passes split it by the
    // flag. Within each array the entries keep their order in that list.
    for (const auto& s : n.Scheduled())
        if (!s.cancelled) {
            w.BeginObject();
            w.Field("scheduledAt", s.at);
            w.Field("delaySeconds", static_cast<int64_t>(s.delaySeconds));
            w.Field("title", s.title);
            w.Field("text", s.text);
            w.EndObject();
        }
    w.EndArray();
    w.Key("cancelled").BeginArray();
    for (const auto& s : n.Scheduled())
        if (s.cancelled) {
            w.BeginObject();
            w.Field("scheduledAt", s.at);
            w.Field("delaySeconds", static_cast<int64_t>(s.delaySeconds));
            w.EndObject();
        }
    w.EndArray();
    w.Field("cancelAllCount", n.cancelAllCount);
    w.EndObject();

    w.EndObject();
}

}  // namespace headless
