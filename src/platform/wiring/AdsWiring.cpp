// The ad manager, the game-services wrapper, the leaderboard glue and the ad test panel.
#include "ads/AdManagerScript.h"
#include "engine/Ui.h"
#include "leaderboard/GPGSScript.h"
#include "leaderboard/PlayServicesScript.h"
#include "platform/wiring/SceneWiring.h"

namespace quillory {

namespace {

constexpr const char* kLogLineTemplate = "AdLogLine";
constexpr float kLogLineHeight = 46;
const engine::Color kPanelColor = engine::Color::Rgb255(18, 24, 33, 255);
const engine::Color kViewColor = engine::Color::Rgb255(8, 12, 18, 255);
const engine::Color kButtonColor = engine::Color::Rgb255(56, 92, 140);
const engine::Color kTextColor = engine::Color::Rgb255(236, 240, 245);
const engine::Color kLogColor = engine::Color::Rgb255(170, 230, 180);

engine::SceneObject* Box(engine::Scene& scene, const char* name, engine::SceneObject* parent, engine::Vec2 centre,
                         engine::Vec2 size) {
    return scene.CreateObject(name, parent, centre, size);
}

engine::Text* Label(engine::Scene& scene, const char* name, engine::SceneObject* parent, engine::Vec2 centre,
                    engine::Vec2 size, const std::string& text, float fontSize, engine::TextAlign align,
                    bool bold = false) {
    engine::Text* t = Box(scene, name, parent, centre, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = kTextColor;
    t->align = align;
    t->bold = bold;
    return t;
}

// A button bound to one of the ad manager's operations, with its caption.
void OperationButton(WiringContext& ctx, engine::SceneObject* parent, const char* operation, const char* caption,
                     engine::Vec2 centre) {
    engine::Scene& scene = *ctx.scene;
    engine::SceneObject* o = Box(scene, operation, parent, centre, {290, 64});
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = "ui/button";
    img->color = kButtonColor;
    img->sliceBorder = 16;
    auto* button = o->AddComponent<engine::Button>();
    scene.operations().Bind(*button, "AdManagerScript", operation);
    Label(scene, "Label", o, {0, 0}, {270, 56}, caption, 24, engine::TextAlign::Center, true);
}

void RegisterAdOperations(engine::Operations& ops, AdManagerScript* manager) {
    const engine::Ref<AdManagerScript> m = engine::RefTo(manager);
    auto add = [&](const char* name, void (AdManagerScript::*fn)()) {
        ops.Add("AdManagerScript", name, [m, fn] {
            if (AdManagerScript* a = m.get()) (a->*fn)();
        });
    };
    add("ShowAd", &AdManagerScript::ShowAd);
    add("LoadAd", &AdManagerScript::LoadAd);
    add("LoadInterstitial", &AdManagerScript::LoadInterstitial);
    add("ShowInterstitial", &AdManagerScript::ShowInterstitial);
    add("ShowBanner", &AdManagerScript::ShowBanner);
    add("HideBanner", &AdManagerScript::HideBanner);
    add("ShowRewardedVideo", &AdManagerScript::ShowRewardedVideo);
    add("RemoveADS", &AdManagerScript::RemoveADS);
    add("ISTest", &AdManagerScript::ISTest);
    add("Inter", &AdManagerScript::Inter);
    add("InterStatic", &AdManagerScript::InterStatic);
    add("ClearLogs", &AdManagerScript::ClearLogs);
    ops.AddBool("AdManagerScript", "OnToggleValueChanged", [m](bool on) {
        if (AdManagerScript* a = m.get()) a->OnToggleValueChanged(on);
    });
}

void RegisterLeaderboardOperations(engine::Operations& ops, GPGSScript* gpgs) {
    const engine::Ref<GPGSScript> g = engine::RefTo(gpgs);
    ops.Add("GPGSScript", "ShowLeaderboard", [g] {
        if (GPGSScript* s = g.get()) s->ShowLeaderboard();
    });
    ops.Add("GPGSScript", "SendScoreToLeaderBoard", [g] {
        if (GPGSScript* s = g.get()) s->SendScoreToLeaderBoard();
    });
    ops.Add("PlayServicesScript", "Init", [] { PlayServicesScript::Init(); });
    ops.Add("PlayServicesScript", "ShowLeaderboardUI", [] { PlayServicesScript::ShowLeaderboardUI(); });
}

void BuildLogLineTemplate(engine::Scene& scene) {
    scene.RegisterTemplate(kLogLineTemplate, [](engine::Scene& s) {
        // Callback lines run to some 280 characters: they wrap onto up to three rows rather
        // than shrink to one unreadable row.
        engine::SceneObject* line = s.CreateObject("AdLogLine");
        line->size = {880, kLogLineHeight};
        auto* text = line->AddComponent<engine::Text>();
        text->fontSize = 15;
        text->wrap = true;
        text->color = kLogColor;
        text->align = engine::TextAlign::Left;
        return line;
    });
}

void BuildAdTestPanel(WiringContext& ctx, AdManagerScript* manager) {
    engine::Scene& scene = *ctx.scene;
    engine::SceneObject* panel = Box(scene, "AdTestPanel", ctx.overlayLayer, {0, 0}, {1280, 720});
    auto* bg = panel->AddComponent<engine::Image>();
    bg->sprite = "ui/panel";
    bg->color = kPanelColor;
    ctx.adTestPanel = panel;

    Label(scene, "Title", panel, {-200, 316}, {760, 60}, "Ad test", 36, engine::TextAlign::Left, true);

    const engine::Ref<engine::SceneObject> panelRef = engine::RefTo(panel);
    scene.operations().Add("AdTestPanel", "Show", [panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(true);
    });
    scene.operations().Add("AdTestPanel", "Hide", [panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(false);
    });
    engine::SceneObject* close = Box(scene, "Close", panel, {584, 308}, {80, 80});
    close->AddComponent<engine::Image>()->sprite = "ui/circle";
    auto* closeButton = close->AddComponent<engine::Button>();
    scene.operations().Bind(*closeButton, "AdTestPanel", "Hide");
    auto* closeIcon = Box(scene, "Icon", close, {0, 0}, {44, 44})->AddComponent<engine::Image>();
    closeIcon->sprite = "icon/close";
    closeIcon->color = engine::Color::Rgb255(30, 30, 30);
    closeIcon->raycastTarget = false;

    // Test-mode toggle and the status text that says which ids are in use.
    engine::SceneObject* toggleObject = Box(scene, "TestModeToggle", panel, {-580, 236}, {72, 72});
    toggleObject->AddComponent<engine::Image>()->sprite = "ui/toggle_off";
    engine::SceneObject* on = Box(scene, "On", toggleObject, {0, 0}, {72, 72});
    auto* onImage = on->AddComponent<engine::Image>();
    onImage->sprite = "ui/toggle_on";
    onImage->raycastTarget = false;
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    toggle->graphic = engine::RefTo(on);
    toggle->SetIsOn(false, false);
    scene.operations().BindToggle(*toggle, "AdManagerScript", "OnToggleValueChanged");
    Label(scene, "ToggleLabel", panel, {-420, 236}, {220, 56}, "Test ad units", 24, engine::TextAlign::Left);
    engine::Text* status =
        Label(scene, "textUp", panel, {60, 236}, {620, 56}, "Live ad units in use", 24, engine::TextAlign::Left, true);

    // The log: a scroll view whose content holds one line object per log line, oldest first.
    // Its bottom edge stays above a banner (60 units at the bottom), so the newest line is never hidden.
    engine::SceneObject* view = Box(scene, "Scroll View", panel, {-170, -48}, {900, 496});
    auto* viewImage = view->AddComponent<engine::Image>();
    viewImage->color = kViewColor;
    viewImage->raycastTarget = false;
    engine::SceneObject* content = Box(scene, "ContentForLogs", view, {0, 0}, {880, 476});
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->content = engine::RefTo(content);
    scroll->lineSpacing = kLogLineHeight + 2;
    scroll->verticalNormalizedPosition = 0;

    struct Entry {
        const char* operation;
        const char* caption;
    };
    const Entry buttons[] = {
        {"Inter", "Interstitial, live id"}, {"InterStatic", "Interstitial, test id"},
        {"ISTest", "SDK test suite"},       {"ClearLogs", "Clear log"},
        {"ShowBanner", "Show banner"},      {"HideBanner", "Hide banner"},
        {"ShowRewardedVideo", "Rewarded video"}, {"RemoveADS", "Remove ads"},
    };
    float y = 180;
    for (const Entry& b : buttons) {
        OperationButton(ctx, panel, b.operation, b.caption, {468, y});
        y -= 72;
    }

    manager->tgl = engine::RefTo(toggle);
    manager->textUp = engine::RefTo(status);
    manager->scrollRect = engine::RefTo(scroll);
    manager->LogTemplate = kLogLineTemplate;
    manager->ContentForLogs = engine::RefTo(content);
    panel->SetActive(false);
}

}  // namespace

void BuildAds(WiringContext& ctx) {
    static const platform::AppSettings kDefaults;
    const platform::AppSettings& settings = ctx.settings ? *ctx.settings : kDefaults;
    engine::Scene& scene = *ctx.scene;
    engine::SceneObject* managers = ctx.managers ? ctx.managers : scene.root();

    AdManagerScript* manager =
        scene.CreateObject("AdManager", managers)->AddComponent<AdManagerScript>(settings.adAppKey, settings.liveInterstitialId);
    ctx.adManager = manager;
    ctx.playServices = scene.CreateObject("PlayServices", managers)->AddComponent<PlayServicesScript>();
    ctx.gpgs = scene.CreateObject("GPGS", managers)->AddComponent<GPGSScript>(settings.courseLeaderboardId);

    BuildLogLineTemplate(scene);
    RegisterAdOperations(scene.operations(), manager);
    RegisterLeaderboardOperations(scene.operations(), ctx.gpgs);
    if (ctx.overlayLayer) BuildAdTestPanel(ctx, manager);
}

void LinkAds(WiringContext&) {}

}  // namespace quillory
