#include "platform/wiring/SceneWiring.h"

#include "cards/AlignmentManagerScript.h"
#include "cards/PopupsManagerScript.h"
#include "engine/Ui.h"
#include "engine/UiBuilder.h"
#include "screens/SaveNoticeScript.h"

namespace quillory {

namespace {
engine::SceneObject* Layer(WiringContext& ctx, const char* name) {
    engine::SceneObject* layer = ctx.scene->CreateObject(name, ctx.canvas);
    return layer;
}
// Every popup's window, for the popup scaler to keep on screen; a popup is an object of a popup
// layer with a "Window" child, so panels added to these layers are found without a list.
void FitPopupWindows(WiringContext& ctx) {
    if (!ctx.popupsManager) return;
    for (engine::SceneObject* layer : {ctx.popupLayer, ctx.stackedLayer, ctx.overlayLayer})
        for (const auto& popup : layer->children())
            if (engine::SceneObject* window = popup->FindChild("Window")) ctx.popupsManager->AddWindow(window);
}
}  // namespace

void BuildScene(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    ctx.canvas = scene.CreateObject("Canvas");
    ctx.canvas->size = {1280, 720};
    ctx.canvasComponent = ctx.canvas->AddComponent<engine::Canvas>();
    ctx.managers = scene.CreateObject("Managers");
    ctx.baseLayer = Layer(ctx, "Base");
    ctx.popupLayer = Layer(ctx, "Popups");
    ctx.stackedLayer = Layer(ctx, "Stacked");
    ctx.overlayLayer = Layer(ctx, "Overlay");
    ctx.servicesLayer = Layer(ctx, "Services");
    ctx.splashLayer = Layer(ctx, "Splash");

    BuildAds(ctx);
    BuildGame(ctx);
    BuildScreens(ctx);
    LinkAds(ctx);
    LinkGame(ctx);
    LinkScreens(ctx);
    BuildSaveNotices(ctx);
    FitPopupWindows(ctx);
    if (ctx.alignment && ctx.saveNotice) ctx.alignment->KeepOnBottomEdge(ctx.saveNotice->toast.get());
    // The keyboard focus ring, drawn over every layer.
    engine::SceneObject* ring =
        engine::UiBuilder(scene).Picture(ctx.canvas, "FocusRing", {{0, 0}, {0, 0}}, "ui/focus")->object();
    ring->SetActive(false);
    scene.focus().SetMarker(ring, 8);
    // Every part has registered its operations: bind every button and toggle of the canvas, or
    // stop here naming each one that calls nothing.
    engine::UiBuilder(scene).Bind(ctx.canvas);
}

}  // namespace quillory
