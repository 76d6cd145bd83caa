// The ad manager, the game-services wrapper, the leaderboard glue and the ad test panel.
#include "ads/AdManagerScript.h"
#include "engine/Ui.h"
#include "engine/UiBuilder.h"
#include "leaderboard/GPGSScript.h"
#include "leaderboard/PlayServicesScript.h"
#include "platform/wiring/SceneWiring.h"

namespace quillory {

namespace {

// The same name registers the template in BuildLogLineTemplate and goes to the manager as
// LogTemplate, so both sides must keep using this one constant.
constexpr const char* kLogLineTemplate = "AdLogLine";
// Three rows of the 15-unit log text need at least 45 units, so a taller font or a fourth row
// needs a larger height here; the scroll view's line spacing follows from it.
constexpr float kLogLineHeight = 46;
const engine::Color kPanelColor = engine::Color::Rgb255(18, 24, 33, 255);
const engine::Color kViewColor = engine::Color::Rgb255(8, 12, 18, 255);
const engine::Color kButtonColor = engine::Color::Rgb255(56, 92, 140);
const engine::Color kTextColor = engine::Color::Rgb255(236, 240, 245);
const engine::Color kLogColor = engine::Color::Rgb255(170, 230, 180);

engine::TextStyle Caption(float fontSize, engine::TextAlign align, bool bold = false) {
    return {fontSize, bold, kTextColor, align, false};
}

// Publishes the manager's methods under "AdManagerScript". The panel's toggle and buttons refer to
// them by text, as in "AdManagerScript.Inter", so a name changed here must change in
// BuildAdTestPanel too.
void RegisterAdOperations(engine::Operations& ops, AdManagerScript* manager) {
    auto add = [&](const char* name, auto fn) { ops.Add("AdManagerScript", name, manager, fn); };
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
    add("OnToggleValueChanged", &AdManagerScript::OnToggleValueChanged);
}

void RegisterLeaderboardOperations(engine::Operations& ops, GPGSScript* gpgs) {
    ops.Add("GPGSScript", "ShowLeaderboard", gpgs, &GPGSScript::ShowLeaderboard);
    ops.Add("GPGSScript", "SendScoreToLeaderBoard", gpgs, &GPGSScript::SendScoreToLeaderBoard);
    // These two call static functions, so unlike the GPGSScript entries they are bound to no
    // object.
    ops.Add("PlayServicesScript", "Init", [] { PlayServicesScript::Init(); });
    ops.Add("PlayServicesScript", "ShowLeaderboardUI", [] { PlayServicesScript::ShowLeaderboardUI(); });
}

void BuildLogLineTemplate(engine::Scene& scene) {
    scene.RegisterTemplate(kLogLineTemplate, [](engine::Scene& s) {
        // Callback lines run to some 280 characters: they wrap onto up to three rows rather
        // than shrink to one unreadable row.
        engine::SceneObject* line = s.CreateObject("AdLogLine");
        // As wide as the log's content box in BuildAdTestPanel, so a line fills it from edge to
        // edge.
        line->size = {880, kLogLineHeight};
        auto* text = line->AddComponent<engine::Text>();
        text->fontSize = 15;
        text->wrap = true;
        text->color = kLogColor;
        text->align = engine::TextAlign::Left;
        return line;
    });
}

// Builds the panel hidden and hands its toggle, status text and log to the manager. The caller
// must have checked that ctx.overlayLayer is set.
void BuildAdTestPanel(WiringContext& ctx, AdManagerScript* manager) {
    engine::UiBuilder b(*ctx.scene);
    engine::SceneObject* panel = b.Box(ctx.overlayLayer, "AdTestPanel", {{0, 0}, {1280, 720}});
    b.Fill(panel, "ui/panel", kPanelColor);
    ctx.adTestPanel = panel;

    b.Label(panel, "Title", {{-200, 316}, {760, 60}}, "Ad test", Caption(36, engine::TextAlign::Left, true));

    // The two operations outlive this function, so they capture a Ref and test it at each call;
    // when it yields null, Show and Hide do nothing.
    const engine::Ref<engine::SceneObject> panelRef = engine::RefTo(panel);
    ctx.scene->operations().Add("AdTestPanel", "Show", [panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(true);
    });
    ctx.scene->operations().Add("AdTestPanel", "Hide", [panelRef] {
        if (auto* p = panelRef.get()) p->SetActive(false);
    });
    engine::ButtonStyle close;
    close.sprite = "ui/circle";
    close.glyph = engine::Color::Rgb255(30, 30, 30);
    close.glyphSide = 44;
    b.IconButton(panel, "Close", {{584, 308}, {80, 80}}, "icon/close", close, "AdTestPanel.Hide");

    // Test-mode toggle and the status text that says which ids are in use.
    engine::Toggle* toggle = b.Toggle(panel, "TestModeToggle", {{-580, 236}, {72, 72}}, "ui/toggle_off", "On",
                                      "ui/toggle_on", "AdManagerScript.OnToggleValueChanged");
    b.Label(panel, "ToggleLabel", {{-420, 236}, {220, 56}}, "Test ad units", Caption(24, engine::TextAlign::Left));
    engine::Text* status = b.Label(panel, "textUp", {{60, 236}, {620, 56}}, "Live ad units in use",
                                   Caption(24, engine::TextAlign::Left, true));

    // The log: a scroll view whose content holds one line object per log line, oldest first.
    // Its bottom edge stays above a banner (60 units at the bottom), so the newest line is never hidden.
    engine::SceneObject* view = b.Box(panel, "Scroll View", {{-170, -48}, {900, 496}});
    b.Fill(view, "", kViewColor, false);
    // The view spans y -296 to 200: it starts right under the toggle, whose lower edge is 236 - 36
    // = 200, and ends 4 units above the banner's top at -300. The content is inset by 10 units on
    // each side.
    engine::SceneObject* content = b.Box(view, "ContentForLogs", {{0, 0}, {880, 476}});
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->content = engine::RefTo(content);
    // Lines are 46 high and set 48 apart, which leaves a gap of 2 between them.
    scroll->lineSpacing = kLogLineHeight + 2;
    scroll->verticalNormalizedPosition = 0;

    // The operation serves twice: as the button's object name and, after "AdManagerScript.", as
    // its binding. It must therefore match a name added in RegisterAdOperations.
    struct Entry {
        const char* operation;
        const char* caption;
    };
    const Entry buttons[] = {
        {"Inter", "Interstitial, live id"},
        {"InterStatic", "Interstitial, test id"},
        {"ISTest", "SDK test suite"},
        {"ClearLogs", "Clear log"},
        {"ShowBanner", "Show banner"},
        {"HideBanner", "Hide banner"},
        {"ShowRewardedVideo", "Rewarded video"},
        {"RemoveADS", "Remove ads"},
    };
    engine::ButtonStyle operation;
    operation.sprite = "ui/button";
    operation.tint = kButtonColor;
    operation.sliceBorder = 16;
    operation.caption = Caption(24, engine::TextAlign::Center, true);
    operation.captionInset = {20, 8};
    // Button centres run from 180 down in steps of 72, with 8 units between the 64-high buttons.
    // The eighth is at 180 - 7 * 72 = -324 and ends at -356, just inside the panel's edge at -360,
    // so a ninth would not fit.
    float y = 180;
    for (const Entry& e : buttons) {
        b.TextButton(panel, e.operation, {{468, y}, {290, 64}}, e.caption, operation,
                     std::string("AdManagerScript.") + e.operation);
        y -= 72;
    }

    // The only place these manager fields are filled in here; without an overlay layer they keep
    // the values the manager was constructed with.
    manager->tgl = engine::RefTo(toggle);
    manager->textUp = engine::RefTo(status);
    manager->scrollRect = engine::RefTo(scroll);
    manager->LogTemplate = kLogLineTemplate;
    manager->ContentForLogs = engine::RefTo(content);
    panel->SetActive(false);
}

}  // namespace

// Creates the ad and leaderboard components, publishes them in ctx, then registers the log
// template and the operations. It must run before LinkGame, which copies adManager and gpgs from
// ctx into the game. ctx.scene must be set; missing settings, managers or overlay layer are
// tolerated.
void BuildAds(WiringContext& ctx) {
    static const platform::AppSettings kDefaults;
    const platform::AppSettings& settings = ctx.settings ? *ctx.settings : kDefaults;
    engine::Scene& scene = *ctx.scene;
    // Without a managers object the components hang directly from the scene root.
    engine::SceneObject* managers = ctx.managers ? ctx.managers : scene.root();

    AdManagerScript* manager = scene.CreateObject("AdManager", managers)
                                   ->AddComponent<AdManagerScript>(settings.adAppKey, settings.liveInterstitialId);
    ctx.adManager = manager;
    ctx.playServices = scene.CreateObject("PlayServices", managers)->AddComponent<PlayServicesScript>();
    ctx.gpgs = scene.CreateObject("GPGS", managers)
                   ->AddComponent<GPGSScript>(settings.courseLeaderboardId, settings.dailyLeaderboardId);

    BuildLogLineTemplate(scene);
    RegisterAdOperations(scene.operations(), manager);
    RegisterLeaderboardOperations(scene.operations(), ctx.gpgs);
    // With no overlay layer there is no panel, and "AdTestPanel.Show" and "AdTestPanel.Hide" are
    // not registered either.
    if (ctx.overlayLayer) BuildAdTestPanel(ctx, manager);
}

// Empty because BuildAds already sets the references made here, and LinkGame fetches the game's
// own pointers from ctx.
void LinkAds(WiringContext&) {}

}  // namespace quillory
