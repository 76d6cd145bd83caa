#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/UiBuilder.h"
#include "platform/wiring/SceneWiring.h"
#include "platform/wiring/WiringStyle.h"
#include "screens/HomeBackScript.h"
#include "screens/SaveNoticeScript.h"

// The save notices: a popup over the home screen for the store's notice, and a toast above every
// screen for held-back writes.
namespace quillory {

void BuildSaveNotices(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    engine::SceneObject* root = b.Box(ctx.servicesLayer, "SaveNotices", {{0, 0}, {0, 0}});
    auto* script = root->AddComponent<SaveNoticeScript>();
    script->homePanel = engine::RefTo(ctx.homePopup);

    engine::SceneObject* window = nullptr;
    engine::SceneObject* popup =
        b.Popup(ctx.overlayLayer, "StoreNoticePopup", {820, 360}, "Your progress", style::kPopup, window);
    engine::TextStyle body = style::Ink(26, false, style::kSoftInk);
    body.wrap = true;  // the folder's name can be long
    script->storeNoticeText = engine::RefTo(b.Label(window, "Message", {{0, 16}, {720, 130}}, "", body));
    b.TextButton(window, "OkBtn", {{0, -116}, {220, 80}}, "OK", style::CaptionButton(true),
                 "SaveNoticeScript.CloseStoreNotice");
    script->storeNotice = engine::RefTo(popup);
    if (ctx.homeBack) ctx.homeBack->storeNoticePanel = engine::RefTo(popup);

    // A dark pill low on the screen, as the sign-in toast; it takes no taps, so play goes on beneath.
    engine::SceneObject* toast = b.Box(root, "SaveToast", {{0, -300}, {520, 56}});
    b.Fill(toast, "ui/pill", engine::Color::Rgb255(20, 20, 20, 220), false);
    script->toastText =
        engine::RefTo(b.Label(toast, "Text", {{0, 0}, {480, 46}}, "", style::Ink(24, true, style::kLight)));
    toast->SetActive(false);
    script->toast = engine::RefTo(toast);

    ctx.scene->operations().Add("SaveNoticeScript", "CloseStoreNotice", [r = engine::RefTo(script)] {
        if (SaveNoticeScript* s = r.get()) s->CloseStoreNotice();
    });
    ctx.saveNotice = script;
}

}  // namespace quillory
