#include "platform/wiring/SceneWiring.h"

#include "engine/Ui.h"
#include "engine/UiBuilder.h"

namespace quillory {

namespace {
engine::SceneObject* Layer(WiringContext& ctx, const char* name) {
    engine::SceneObject* layer = ctx.scene->CreateObject(name, ctx.canvas);
    return layer;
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
    // Every part has registered its operations: bind every button and toggle of the canvas, or
    // stop here naming each one that calls nothing.
    engine::UiBuilder(scene).Bind(ctx.canvas);
}

}  // namespace quillory
