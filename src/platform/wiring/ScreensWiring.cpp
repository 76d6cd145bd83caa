// Every screen outside the game panel: the splash, the home screen and its exit popup, the course
// selection, the scorecard, the end-of-course panel, the quit popup, the settings, help and theme
// panels, the statistics panel, the finish screen, the hidden test button, and the components
// without a picture (the daily reminder and the swipe gesture).
//
// Layout in reference units (1280 x 720, origin at the centre, y up). Popups are a dimmer that
// takes every tap meant for what lies below, with a window in the middle; closing crosses sit in
// the window's top-right corner. Nothing the player needs lies in the bottom 60 units, where a
// banner may be shown.
//
// Buttons are built with the operation they call written in Button::binding
// ("HomeScript.BtnListener(1)"); LinkScreens binds them once every part has registered its
// operations. docs/screens.md lists them all.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "engine/Ui.h"
#include "platform/Services.h"
#include "platform/wiring/SceneWiring.h"
#include "screens/ExitBackScript.h"
#include "screens/ExitScript.h"
#include "screens/FinishScreenScript.h"
#include "screens/GameSelBackScript.h"
#include "screens/GameSelectionScript.h"
#include "screens/HelpBackScript.h"
#include "screens/HolesPageScript.h"
#include "screens/HomeBackScript.h"
#include "screens/HomeScript.h"
#include "screens/MobileSecretHandler.h"
#include "screens/NotificationScript.h"
#include "screens/OverviewHandleScript.h"
#include "screens/PanelEndScript.h"
#include "screens/RestartBackScript.h"
#include "screens/SettingBackScript.h"
#include "screens/SettingsBtnListener.h"
#include "screens/SplashScript.h"
#include "screens/StatBackScript.h"
#include "screens/StatScript.h"
#include "screens/ThemeBackScript.h"
#include "screens/ThemeScript.h"

namespace quillory {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

const Color kInk = Color::Rgb255(20, 40, 30);         // titles and captions on light windows
const Color kSoftInk = Color::Rgb255(60, 70, 64);     // body text
const Color kDim = Color::Rgb255(0, 0, 0, 150);       // dimmer behind a popup
const Color kFelt = Color::Rgb255(14, 58, 38);        // home and splash backdrop
const Color kLight = Color::Rgb255(245, 247, 240);    // text on the felt
const Color kRound = Color::Rgb255(24, 70, 48, 230);  // round icon buttons on the felt
const Color kHighlight = Color::Rgb255(214, 64, 52);  // the highlighted theme button
const Color kCell = Color::Rgb255(234, 240, 232);     // scorecard cells
const Color kMark = Color::Rgb255(40, 150, 80);       // selection marks
constexpr Vec2 kScreen{1280, 720};
constexpr Vec2 kCover{2560, 1440};  // wider than any screen the canvas adapts to

SceneObject* Box(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
    return scene.CreateObject(name, parent, centre, size);
}

engine::Image* Picture(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size,
                       const std::string& sprite, Color color = {}) {
    auto* img = Box(scene, name, parent, centre, size)->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = false;
    return img;
}

engine::Text* Label(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size,
                    const std::string& text, float fontSize, bool bold, Color color = kInk,
                    engine::TextAlign align = engine::TextAlign::Center) {
    auto* t = Box(scene, name, parent, centre, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = color;
    t->align = align;
    return t;
}

// A tap target whose operation is bound in LinkScreens.
SceneObject* ButtonBox(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size,
                       const std::string& sprite, Color tint, const std::string& binding) {
    SceneObject* o = Box(scene, name, parent, centre, size);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = tint;
    img->sliceBorder = sprite == "ui/button" || sprite == "ui/button_primary" ? 20 : 0;
    o->AddComponent<engine::Button>()->binding = binding;
    return o;
}

SceneObject* TextButton(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 centre,
                        const std::string& caption, bool primary, const std::string& binding, Vec2 size = {220, 80}) {
    SceneObject* o =
        ButtonBox(scene, name, parent, centre, size, primary ? "ui/button_primary" : "ui/button", {}, binding);
    Label(scene, "Label", o, {0, 0}, {size.x - 20, size.y - 16}, caption, 28, true);
    return o;
}

SceneObject* IconButton(engine::Scene& scene, const std::string& name, SceneObject* parent, Vec2 centre,
                        const std::string& icon, const std::string& binding, Color tint = kRound, float size = 80) {
    SceneObject* o = ButtonBox(scene, name, parent, centre, {size, size}, "ui/circle", tint, binding);
    Picture(scene, "Icon", o, {0, 0}, {size * 0.55f, size * 0.55f}, "icon/" + icon);
    return o;
}

// The closing cross in a window's top-right corner.
SceneObject* CloseButton(engine::Scene& scene, SceneObject* window, const std::string& binding) {
    const Vec2 half{window->size.x / 2, window->size.y / 2};
    return IconButton(scene, "CloseBtn", window, {half.x - 44, half.y - 44}, "close", binding,
                      Color::Rgb255(24, 70, 48), 72);
}

// A popup: a full-screen dimmer (the returned root, hidden) and a window with its title.
SceneObject* Popup(engine::Scene& scene, const std::string& name, SceneObject* layer, Vec2 windowSize,
                   const std::string& title, SceneObject*& window) {
    SceneObject* root = Box(scene, name, layer, {0, 0}, kCover);
    root->AddComponent<engine::Image>()->color = kDim;
    window = Box(scene, "Window", root, {0, 0}, windowSize);
    auto* img = window->AddComponent<engine::Image>();
    img->sprite = "ui/panel";
    img->sliceBorder = 24;
    if (!title.empty()) Label(scene, "Title", window, {0, windowSize.y / 2 - 56}, {windowSize.x - 200, 60}, title, 38, true);
    root->SetActive(false);
    return root;
}

// Registered operations capture weak handles: a destroyed component turns its buttons inert.
template <class T>
void AddOp(engine::Operations& ops, T* c, const char* component, const char* name, void (T::*fn)()) {
    ops.Add(component, name, [r = engine::RefTo(c), fn] {
        if (T* t = r.get()) (t->*fn)();
    });
}
template <class T>
void AddIntOp(engine::Operations& ops, T* c, const char* component, const char* name, void (T::*fn)(int)) {
    ops.AddInt(component, name, [r = engine::RefTo(c), fn](int i) {
        if (T* t = r.get()) (t->*fn)(i);
    });
}
template <class T>
void AddBoolOp(engine::Operations& ops, T* c, const char* component, const char* name, void (T::*fn)(bool)) {
    ops.AddBool(component, name, [r = engine::RefTo(c), fn](bool b) {
        if (T* t = r.get()) (t->*fn)(b);
    });
}

void BuildSplash(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* splash = Box(scene, "Splash", ctx.splashLayer, {0, 0}, kCover);
    splash->AddComponent<engine::Image>()->color = kFelt;
    Picture(scene, "Logo", splash, {0, 40}, {560, 280}, "ui/logo");
    Label(scene, "Tagline", splash, {0, -116}, {700, 44}, "A golf patience, one hole at a time", 28, false, kLight);
    ctx.splash = splash->AddComponent<SplashScript>();
    ctx.splashPanel = splash;
}

void BuildHome(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* home = Box(scene, "HomePanel", ctx.baseLayer, {0, 0}, kCover);
    home->AddComponent<engine::Image>()->color = kFelt;
    Picture(scene, "Background", home, {0, 0}, kScreen, content::BackgroundSprite(0));
    Picture(scene, "Logo", home, {0, 190}, {440, 220}, "ui/logo");

    TextButton(scene, "PlayBtn", home, {0, 30}, "Play", true, "HomeScript.BtnListener(1)", {360, 96});
    SceneObject* cont = TextButton(scene, "ContinueBtn", home, {0, -80}, "Continue course", false,
                                   "HomeScript.ContinueBtn", {360, 88});

    // The round buttons: settings, theme (plain and highlighted in one place), help, statistics,
    // leaderboard, each with its caption below.
    struct Round {
        const char* name;
        const char* icon;
        const char* caption;
        const char* binding;
    };
    const Round rounds[] = {
        {"SettingsBtn", "settings", "Settings", "OverviewHandleScript.ShowSettingPanel"},
        {"ThemeBtn", "theme", "Theme", "HomeScript.BtnListener(2)"},
        {"HelpBtn", "help", "How to play", "OverviewHandleScript.ShowHelpPanel"},
        {"StatsBtn", "stats", "Statistics", "StatScript.ShowPanel(true)"},
        {"LeaderboardBtn", "leaderboard", "Leaderboard", "GPGSScript.ShowLeaderboard"},
    };
    SceneObject* themeBtn = nullptr;
    SceneObject* themeBtnRed = nullptr;
    float x = -300;
    for (const Round& r : rounds) {
        SceneObject* b = IconButton(scene, r.name, home, {x, -200}, r.icon, r.binding, kRound, 92);
        Label(scene, std::string(r.name) + "Caption", home, {x, -268}, {150, 32}, r.caption, 20, false, kLight);
        if (std::string(r.name) == "ThemeBtn") {
            themeBtn = b;
            themeBtnRed = IconButton(scene, "ThemeBtnRed", home, {x, -200}, r.icon, "HomeScript.BtnListener(2)",
                                     kHighlight, 92);
            // A "new" badge on the highlighted variant, which only the first home screen shows.
            Picture(scene, "Badge", themeBtnRed, {34, 34}, {26, 26}, "ui/circle", Color::Rgb255(255, 214, 64));
            themeBtnRed->SetActive(false);
        }
        x += 150;
    }

    // The maker's pages along the top edge.
    TextButton(scene, "TermsBtn", home, {-540, 318}, "Terms", false, "HomeScript.TermBtn", {170, 64});
    TextButton(scene, "PrivacyBtn", home, {-360, 318}, "Privacy", false, "HomeScript.PPBtn", {170, 64});
    TextButton(scene, "MoreGamesBtn", home, {520, 318}, "More games", false, "HomeScript.BtnListener(5)", {210, 64});

    auto* script = home->AddComponent<HomeScript>();
    script->themeBtn = engine::RefTo(themeBtn);
    script->themeBtnRed = engine::RefTo(themeBtnRed);
    script->continueBtn = engine::RefTo(cont);
    if (ctx.settings) {
        script->url = {ctx.settings->termsUrl, ctx.settings->privacyUrl};
        script->developerPageUrl = ctx.settings->developerPageUrl;
    } else {
        const platform::AppSettings defaults;
        script->url = {defaults.termsUrl, defaults.privacyUrl};
        script->developerPageUrl = defaults.developerPageUrl;
    }
    // Before every panel's own back handler: on a frame in which one of them closes its panel,
    // the home handler has already seen it open and stayed still.
    ctx.homeBack = home->AddComponent<HomeBackScript>();
    ctx.home = script;
    home->SetActive(false);
    ctx.homePopup = home;
}

void BuildExitPopup(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "ExitPopup", ctx.overlayLayer, {600, 340}, "Leave Quillory?", window);
    Label(scene, "Message", window, {0, 40}, {540, 50}, "Your progress is saved.", 24, false, kSoftInk);
    TextButton(scene, "StayBtn", window, {-130, -90}, "Stay", true, "HomeBackScript.BtnListener(0)");
    TextButton(scene, "LeaveBtn", window, {130, -90}, "Leave", false, "HomeBackScript.BtnListener(1)");
    ctx.exitPopup = popup;
}

void BuildGameSelection(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "GameSelectionPanel", ctx.popupLayer, {680, 420}, "New course", window);
    Label(scene, "Message", window, {0, 90}, {600, 44}, "How many holes do you want to play?", 26, false, kSoftInk);
    SceneObject* nine = TextButton(scene, "Holes9Btn", window, {-150, -40}, "9 holes", true,
                                   "GameSelectionScript.GameSelBtnListener(1)", {260, 120});
    Label(scene, "Hint", nine, {0, -80}, {260, 30}, "about 15 minutes", 20, false, kSoftInk);
    SceneObject* eighteen = TextButton(scene, "Holes18Btn", window, {150, -40}, "18 holes", true,
                                       "GameSelectionScript.GameSelBtnListener(2)", {260, 120});
    Label(scene, "Hint", eighteen, {0, -80}, {260, 30}, "about 30 minutes", 20, false, kSoftInk);
    CloseButton(scene, window, "GameSelectionScript.GameSelBtnListener(0)");
    ctx.gameSelection = popup->AddComponent<GameSelectionScript>();
    popup->AddComponent<GameSelBackScript>();
    ctx.gameSelectionPopup = popup;
}

// One score table: its first child is the row of cells (one per hole, then the total), the
// second the hole numbers above them.
SceneObject* ScoreTable(engine::Scene& scene, const std::string& name, SceneObject* window, int holes, float cellWidth) {
    SceneObject* table = Box(scene, name, window, {0, 40}, {window->size.x - 40, 200});
    SceneObject* row = Box(scene, "Row", table, {0, -30}, {table->size.x, 72});
    SceneObject* numbers = Box(scene, "Numbers", table, {0, 40}, {table->size.x, 40});
    const int cells = holes + 1;
    const float x0 = -cellWidth * (cells - 1) / 2;
    for (int i = 0; i < cells; ++i) {
        const float x = x0 + cellWidth * i;
        const bool total = i == holes;
        SceneObject* cell = Box(scene, "Cell" + std::to_string(i), row, {x, 0}, {cellWidth - 6, 64});
        auto* bg = cell->AddComponent<engine::Image>();
        bg->sprite = "ui/pill";
        bg->color = total ? Color::Rgb255(206, 226, 210) : kCell;
        bg->raycastTarget = false;
        auto* t = cell->AddComponent<engine::Text>();
        t->text = "-";
        t->fontSize = holes == 18 ? 24 : 30;
        t->bold = total;
        t->color = kInk;
        Label(scene, "Number" + std::to_string(i), numbers, {x, 0}, {cellWidth - 6, 36},
              total ? "Total" : std::to_string(i + 1), holes == 18 ? 18 : 22, total, kSoftInk);
    }
    return table;
}

void BuildScorecard(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "HolePanel", ctx.popupLayer, {1200, 460}, "Scorecard", window);
    SceneObject* holes9 = ScoreTable(scene, "Holes9", window, 9, 104);
    SceneObject* holes18 = ScoreTable(scene, "Holes18", window, 18, 60);
    holes18->SetActive(false);
    Label(scene, "Legend", window, {0, -74}, {1000, 34}, "Lower is better: a course adding up to 0 or less is won.",
          22, false, kSoftInk);
    TextButton(scene, "SummaryBtn", window, {-150, -152}, "Summary", false, "HolesPageScript.SummaryBtnListener");
    TextButton(scene, "ContinueBtn", window, {150, -152}, "Continue", true, "HolesPageScript.ContinueBtnListener");
    auto* script = popup->AddComponent<HolesPageScript>();
    script->holes9 = engine::RefTo(holes9);
    script->holes18 = engine::RefTo(holes18);
    ctx.holesPage = script;
    ctx.holePopup = popup;
}

void BuildEndPanel(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "EndPanel", ctx.popupLayer, {640, 560}, "Course complete", window);
    // The turning image lies behind the verdict.
    SceneObject* turn = Box(scene, "TurnImg", window, {0, 20}, {330, 330});
    auto* turnImg = turn->AddComponent<engine::Image>();
    turnImg->sprite = "end/turn";
    turnImg->color = Color::Rgb255(70, 160, 105, 150);  // white rays would vanish on the light window
    turnImg->raycastTarget = false;
    SceneObject* win = Box(scene, "WinImg", window, {0, 20}, {260, 260});
    win->AddComponent<engine::Image>()->sprite = "end/win";
    win->GetComponent<engine::Image>()->raycastTarget = false;
    Label(scene, "Caption", win, {0, -150}, {400, 40}, "Par or better. Well played!", 26, true);
    SceneObject* lost = Box(scene, "LostImg", window, {0, 20}, {260, 260});
    lost->AddComponent<engine::Image>()->sprite = "end/lost";
    lost->GetComponent<engine::Image>()->raycastTarget = false;
    Label(scene, "Caption", lost, {0, -150}, {400, 40}, "Over par this time. Try again!", 26, true);
    win->SetActive(false);  // the verdict is chosen each time the panel is shown
    lost->SetActive(false);
    SceneObject* home = TextButton(scene, "HomeBtn", window, {0, -218}, "Home", true, "PanelEndScript.HomeBtnListener");
    Picture(scene, "Icon", home, {-70, 0}, {36, 36}, "icon/home", kInk);
    home->FindChild("Label")->localPosition.x = 18;
    auto* script = popup->AddComponent<PanelEndScript>();
    script->winImg = engine::RefTo(win);
    script->lostImg = engine::RefTo(lost);
    script->rotateImg = engine::RefTo(turn);
    ctx.panelEnd = script;
    ctx.endPopup = popup;
}

void BuildQuitPopup(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "QuitPopup", ctx.popupLayer, {600, 360}, "Leave this course?", window);
    Label(scene, "Message", window, {0, 50}, {540, 40}, "Your progress is kept.", 24, false, kSoftInk);
    Label(scene, "Message2", window, {0, 14}, {540, 40}, "Continue course on the home screen picks it up.", 24, false,
          kSoftInk);
    TextButton(scene, "ResumeBtn", window, {-130, -100}, "Resume", true, "ExitScript.BtnListener(1)");
    TextButton(scene, "HomeBtn", window, {130, -100}, "Home", false, "ExitScript.BtnListener(2)");
    ctx.exitScript = popup->AddComponent<ExitScript>();
    popup->AddComponent<ExitBackScript>();
    ctx.quitPopup = popup;
}

void BuildSettings(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "SettingPanel", ctx.stackedLayer, {620, 600}, "Settings", window);
    struct Row {
        const char* icon;
        const char* caption;
    };
    const Row rows[] = {{"sound", "Sound effects"}, {"music", "Music"}, {"vibration", "Vibration"},
                        {"notification", "Daily reminder"}};
    auto* script = popup->AddComponent<SettingsBtnListener>();
    float y = 150;
    for (int i = 0; i < 4; ++i, y -= 84) {
        Picture(scene, std::string("Icon") + std::to_string(i), window, {-230, y}, {48, 48},
                std::string("icon/") + rows[i].icon, kInk);
        Label(scene, std::string("Caption") + std::to_string(i), window, {-40, y}, {300, 48}, rows[i].caption, 28,
              false, kInk, engine::TextAlign::Left);
        SceneObject* toggle = ButtonBox(scene, std::string("Toggle") + std::to_string(i), window, {210, y}, {120, 64},
                                        "ui/toggle_off", {}, "SettingsBtnListener.ToggleBtnFn(" + std::to_string(i) + ")");
        // The on mark is the toggle's first child; the panel sets it each time it is shown.
        Picture(scene, "OnMark", toggle, {0, 0}, {120, 64}, "ui/toggle_on")->object()->SetActive(false);
        script->toggleBtn.push_back(engine::RefTo(toggle));
    }
    TextButton(scene, "LeaderboardBtn", window, {-140, -212}, "Leaderboard", false, "SettingsBtnListener.ShowLB",
               {250, 80});
    TextButton(scene, "StatsBtn", window, {140, -212}, "Statistics", false, "StatScript.ShowPanel(true)", {250, 80});
    CloseButton(scene, window, "SettingBackScript.MoveBack");
    popup->AddComponent<SettingBackScript>();
    ctx.settingsButtons = script;
    ctx.settingPopup = popup;
}

const char* const kHelpText =
    "Clear all seven columns onto the waste pile. Tap the bottom card of a column to play it when its rank "
    "is one above or one below the top card of the waste pile: a 7 goes on a 6 or an 8, aces and kings are "
    "neighbours, and a joker goes on any card and takes any card. When no column card fits, tap the stock "
    "to turn its next card onto the waste pile. Undo takes back the last card drawn; the hint button shows "
    "a card you can play.";
const char* const kScoringText =
    "Scoring is golf: lower is better. You win the hole when every column is empty, and score minus one "
    "for each card still in the stock. You lose it when the stock is empty and no column card can be "
    "played, and score plus one for each card left in the columns. A course has 9 or 18 holes and is won "
    "when its hole scores add up to 0 or less.";

void BuildHelp(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "HelpPanel", ctx.stackedLayer, {1080, 580}, "How to play", window);
    // Wrapped text is centred in its box: each box holds its paragraph (six and five lines of 28
    // units) with a little room, so both headings sit as far above their text.
    Label(scene, "RulesTitle", window, {0, 178}, {960, 36}, "The game", 28, true, kInk, engine::TextAlign::Left);
    engine::Text* rules = Label(scene, "Rules", window, {0, 64}, {960, 180}, kHelpText, 24, false, kSoftInk,
                                engine::TextAlign::Left);
    rules->wrap = true;
    Label(scene, "ScoringTitle", window, {0, -52}, {960, 36}, "Scoring", 28, true, kInk, engine::TextAlign::Left);
    engine::Text* scoring = Label(scene, "Scoring", window, {0, -152}, {960, 152}, kScoringText, 24, false, kSoftInk,
                                  engine::TextAlign::Left);
    scoring->wrap = true;
    CloseButton(scene, window, "HelpBackScript.MoveBack");
    popup->AddComponent<HelpBackScript>();
    ctx.helpPopup = popup;
}

void BuildTheme(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "ThemePanel", ctx.stackedLayer, {1000, 620}, "Themes", window);
    // ThemeScript marks the two themes with Img1 and Img2.
    static_assert(content::kThemeCount == 2, "the theme panel marks two themes");
    std::vector<SceneObject*> marks;
    for (int t = 0; t < content::kThemeCount; ++t) {
        const std::string n = std::to_string(t);
        // Side by side, 400 units apart, round the middle.
        const float x = 400.0f * (static_cast<float>(t) - static_cast<float>(content::kThemeCount - 1) / 2);
        SceneObject* b = ButtonBox(scene, "Theme" + n + "Btn", window, {x, 140}, {300, 170},
                                   content::BackgroundSprite(t), {}, "ThemeScript.ThemeBtnListener(" + n + ")");
        Picture(scene, "Back", b, {-90, 0}, {70, 98}, content::BackSprite(t));
        Label(scene, "Caption", b, {40, -60}, {200, 34}, content::kThemes[t].name, 22, true, kLight);
        SceneObject* mark = Box(scene, "Mark", b, {126, 61}, {48, 48});
        auto* markImg = mark->AddComponent<engine::Image>();
        markImg->sprite = "ui/circle";
        markImg->color = kMark;
        markImg->raycastTarget = false;
        Picture(scene, "Check", mark, {0, 0}, {30, 30}, "icon/check");
        mark->SetActive(false);  // set each time the panel is shown
        marks.push_back(mark);
    }
    // Face sets and backs apply to the cards of the hole on the table, and to later deals.
    Label(scene, "FacesTitle", window, {-340, 2}, {220, 36}, "Card faces", 24, true, kInk, engine::TextAlign::Left);
    Label(scene, "BacksTitle", window, {-340, -148}, {220, 36}, "Card backs", 24, true, kInk, engine::TextAlign::Left);
    // One row each from the right of the titles; a longer row packs its cards closer.
    const auto rowX = [](int i, int count) {
        const float step = count > 1 ? std::min(130.0f, 520.0f / static_cast<float>(count - 1)) : 0.0f;
        return -110 + step * static_cast<float>(i);
    };
    for (int i = 0; i < std::max(content::kFaceSetCount, content::kBackCount); ++i) {
        const std::string n = std::to_string(i);
        if (i < content::kFaceSetCount)
            ButtonBox(scene, "Face" + n + "Btn", window, {rowX(i, content::kFaceSetCount), -10}, {80, 112},
                      content::FaceSprite(i, 0), {}, "CardImageManager.SetCardFace(" + n + ")");
        if (i < content::kBackCount)
            ButtonBox(scene, "Back" + n + "Btn", window, {rowX(i, content::kBackCount), -160}, {80, 112},
                      content::BackSprite(i), {}, "CardImageManager.SetCardBack(" + n + ")");
    }
    // The cards take these choices themselves, so without a course on the table a tap has nothing
    // to change; and a back chosen here outlasts any theme.
    Label(scene, "CardsNote", window, {0, -262}, {900, 56},
          "Faces and backs change the cards of the course in play. A back chosen here stays, whatever the theme.",
          20, false, kSoftInk)
        ->wrap = true;
    CloseButton(scene, window, "ThemeScript.ThemeBackListener");
    auto* script = popup->AddComponent<ThemeScript>();
    script->Img1 = engine::RefTo(marks[0]);
    script->Img2 = engine::RefTo(marks[1]);
    popup->AddComponent<ThemeBackScript>();
    ctx.theme = script;
    ctx.themePopup = popup;
}

void BuildStats(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "StatsPanel", ctx.overlayLayer, {760, 500}, "Statistics", window);
    Label(scene, "CurrentTitle", window, {60, 120}, {220, 36}, "This course", 24, true, kSoftInk);
    Label(scene, "BestTitle", window, {260, 120}, {220, 36}, "Best", 24, true, kSoftInk);
    const char* rows[3] = {"Score", "Time", "Moves"};
    auto* script = popup->AddComponent<StatScript>();
    script->TxtVals.resize(6);
    for (int r = 0; r < 3; ++r) {
        const float y = 50 - 80.0f * r;
        Label(scene, std::string("Label") + rows[r], window, {-220, y}, {240, 56}, rows[r], 30, false, kInk,
              engine::TextAlign::Left);
        // Entries 0, 2, 4 are the course in play, 1, 3, 5 the bests.
        for (int col = 0; col < 2; ++col) {
            const int index = 2 * r + col;
            SceneObject* value = Box(scene, "Value" + std::to_string(index), window, {col == 0 ? 60.0f : 260.0f, y},
                                     {180, 60});
            auto* pill = value->AddComponent<engine::Image>();
            pill->sprite = "ui/pill";
            pill->color = kCell;
            pill->raycastTarget = false;
            auto* t = value->AddComponent<engine::Text>();
            t->text = "--";
            t->fontSize = 30;
            t->bold = true;
            t->color = kInk;
            script->TxtVals[index] = engine::RefTo(value);
        }
    }
    Label(scene, "Note", window, {0, -180}, {680, 32}, "Bests count finished courses only.", 20, false, kSoftInk);
    CloseButton(scene, window, "StatScript.ShowPanel(false)");
    popup->AddComponent<StatBackScript>();
    ctx.stats = script;
    ctx.statsPanel = popup;
}

void BuildFinish(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(scene, "FinishScreen", ctx.overlayLayer, {620, 480}, "Summary", window);
    auto* script = popup->AddComponent<FinishScreenScript>();
    script->scoreTxt = engine::RefTo(Label(scene, "ScoreTxt", window, {0, 70}, {540, 48}, "", 32, true)->object());
    script->highScoreTxt =
        engine::RefTo(Label(scene, "HighScoreTxt", window, {0, 0}, {540, 48}, "", 32, true)->object());
    TextButton(scene, "ContinueBtn", window, {0, -170}, "Continue", true, "FinishScreenScript.RestartGame");
    ctx.finishScreen = script;
    ctx.finishPanel = popup;
}

void BuildSecret(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    // At the left edge, clear of the columns, the header and the bottom bar. It lies on the base
    // layer, over the home screen and the game but beneath every popup, the ad test panel too.
    ctx.secretButton = IconButton(scene, "SecretBtn", ctx.baseLayer, {-596, 120}, "ads", "AdTestPanel.Show",
                                  Color::Rgb255(120, 60, 160, 230), 72);
    ctx.secretButton->SetActive(false);

    engine::SceneObject* managers = ctx.managers ? ctx.managers : scene.root();
    ctx.notification = scene.CreateObject("Notification", managers)->AddComponent<NotificationScript>();
    auto* secret = scene.CreateObject("MobileSecret", managers)->AddComponent<MobileSecretHandler>();
    secret->secretCode = ctx.settings ? ctx.settings->unlockSequence : platform::AppSettings{}.unlockSequence;
    secret->secretButton = engine::RefTo(ctx.secretButton);
    ctx.secretHandler = secret;
}

void RegisterScreenOperations(WiringContext& ctx) {
    engine::Operations& ops = ctx.scene->operations();
    AddIntOp(ops, ctx.homeBack, "HomeBackScript", "BtnListener", &HomeBackScript::BtnListener);
    AddIntOp(ops, ctx.home, "HomeScript", "BtnListener", &HomeScript::BtnListener);
    AddOp(ops, ctx.home, "HomeScript", "TermBtn", &HomeScript::TermBtn);
    AddOp(ops, ctx.home, "HomeScript", "PPBtn", &HomeScript::PPBtn);
    AddOp(ops, ctx.home, "HomeScript", "ContinueBtn", &HomeScript::ContinueBtn);
    AddIntOp(ops, ctx.gameSelection, "GameSelectionScript", "GameSelBtnListener",
             &GameSelectionScript::GameSelBtnListener);
    AddOp(ops, ctx.gameSelection, "GameSelectionScript", "Set9Holes", &GameSelectionScript::Set9Holes);
    AddOp(ops, ctx.gameSelection, "GameSelectionScript", "Set18Holes", &GameSelectionScript::Set18Holes);
    AddOp(ops, ctx.gameSelection, "GameSelectionScript", "ResetAllData", &GameSelectionScript::ResetAllData);
    AddIntOp(ops, ctx.holesPage, "HolesPageScript", "SetData", &HolesPageScript::SetData);
    AddOp(ops, ctx.holesPage, "HolesPageScript", "ContinueBtnListener", &HolesPageScript::ContinueBtnListener);
    AddOp(ops, ctx.holesPage, "HolesPageScript", "ContinueFn", &HolesPageScript::ContinueFn);
    AddOp(ops, ctx.holesPage, "HolesPageScript", "SummaryBtnListener", &HolesPageScript::SummaryBtnListener);
    AddOp(ops, ctx.panelEnd, "PanelEndScript", "HomeBtnListener", &PanelEndScript::HomeBtnListener);
    AddOp(ops, ctx.finishScreen, "FinishScreenScript", "RestartGame", &FinishScreenScript::RestartGame);
    AddBoolOp(ops, ctx.stats, "StatScript", "ShowPanel", &StatScript::ShowPanel);
    AddIntOp(ops, ctx.exitScript, "ExitScript", "BtnListener", &ExitScript::BtnListener);
    AddOp(ops, ctx.settingsButtons, "SettingsBtnListener", "SetVisibility", &SettingsBtnListener::SetVisibility);
    AddIntOp(ops, ctx.settingsButtons, "SettingsBtnListener", "ToggleBtnFn", &SettingsBtnListener::ToggleBtnFn);
    AddOp(ops, ctx.settingsButtons, "SettingsBtnListener", "ShowLB", &SettingsBtnListener::ShowLB);
    AddOp(ops, ctx.theme, "ThemeScript", "SetVisibility", &ThemeScript::SetVisibility);
    AddIntOp(ops, ctx.theme, "ThemeScript", "ThemeBtnListener", &ThemeScript::ThemeBtnListener);
    AddOp(ops, ctx.theme, "ThemeScript", "ThemeBackListener", &ThemeScript::ThemeBackListener);
    AddIntOp(ops, ctx.notification, "NotificationScript", "SetNotif", &NotificationScript::SetNotif);

    // The back action of each panel that has one.
    AddOp(ops, ctx.quitPopup->GetComponent<ExitBackScript>(), "ExitBackScript", "MoveBack", &ExitBackScript::MoveBack);
    AddOp(ops, ctx.gameSelectionPopup->GetComponent<GameSelBackScript>(), "GameSelBackScript", "MoveBack",
          &GameSelBackScript::MoveBack);
    AddOp(ops, ctx.helpPopup->GetComponent<HelpBackScript>(), "HelpBackScript", "MoveBack", &HelpBackScript::MoveBack);
    AddOp(ops, ctx.settingPopup->GetComponent<SettingBackScript>(), "SettingBackScript", "MoveBack",
          &SettingBackScript::MoveBack);
    AddOp(ops, ctx.themePopup->GetComponent<ThemeBackScript>(), "ThemeBackScript", "MoveBack",
          &ThemeBackScript::MoveBack);
    AddOp(ops, ctx.statsPanel->GetComponent<StatBackScript>(), "StatBackScript", "MoveBack", &StatBackScript::MoveBack);
}

// Binds every button under `root` whose binding names an operation ("Comp.Op", "Comp.Op(3)",
// "Comp.Op(true)"). A name no part registered is reported once, so a broken button never hides.
void BindTree(WiringContext& ctx, SceneObject* root) {
    if (!root) return;
    if (auto* button = root->GetComponent<engine::Button>(); button && !button->onClick && !button->binding.empty()) {
        const std::string b = button->binding;
        const size_t dot = b.find('.');
        const size_t paren = b.find('(');
        const std::string component = b.substr(0, dot);
        const std::string operation =
            dot == std::string::npos ? "" : b.substr(dot + 1, paren == std::string::npos ? std::string::npos : paren - dot - 1);
        int arg = 0;
        if (paren != std::string::npos) {
            const std::string a = b.substr(paren + 1, b.size() - paren - 2);
            arg = a == "true" ? 1 : a == "false" ? 0 : std::atoi(a.c_str());
        }
        if (!ctx.scene->operations().Bind(*button, component, operation, arg) && ctx.services && ctx.services->log)
            ctx.services->log->LogError("screens: no operation " + b + " for " + root->Path());
    }
    for (int i = 0; i < root->childCount(); ++i) BindTree(ctx, root->GetChild(i));
}

}  // namespace

void BuildScreens(WiringContext& ctx) {
    // The home screen first: its back handler must run before those of the panels over it.
    BuildHome(ctx);
    BuildGameSelection(ctx);
    BuildScorecard(ctx);
    BuildEndPanel(ctx);
    BuildQuitPopup(ctx);
    BuildSettings(ctx);
    BuildHelp(ctx);
    BuildTheme(ctx);
    BuildStats(ctx);
    BuildFinish(ctx);
    BuildExitPopup(ctx);
    BuildSecret(ctx);
    BuildSplash(ctx);
    RegisterScreenOperations(ctx);
}

void LinkScreens(WiringContext& ctx) {
    if (OverviewHandleScript* o = ctx.overview) {
        o->settingPopup = engine::RefTo(ctx.settingPopup);
        o->helpPopup = engine::RefTo(ctx.helpPopup);
        o->holePopup = engine::RefTo(ctx.holePopup);
        o->quitPopup = engine::RefTo(ctx.quitPopup);
        o->gameSelectionPopup = engine::RefTo(ctx.gameSelectionPopup);
        o->homePopup = engine::RefTo(ctx.homePopup);
        o->themePopup = engine::RefTo(ctx.themePopup);
        o->endPopup = engine::RefTo(ctx.endPopup);
    }
    if (ctx.restartPopup && !ctx.restartPopup->GetComponent<RestartBackScript>()) {
        auto* rb = ctx.restartPopup->AddComponent<RestartBackScript>();
        AddOp(ctx.scene->operations(), rb, "RestartBackScript", "MoveBack", &RestartBackScript::MoveBack);
    }
    ctx.splash->homePanel = engine::RefTo(ctx.homePopup);
    ctx.home->_overview = ctx.overview;
    ctx.home->_soundHandle = ctx.sound;
    ctx.homeBack->exitPanel = engine::RefTo(ctx.exitPopup);
    ctx.homeBack->settingPanel = engine::RefTo(ctx.settingPopup);
    ctx.homeBack->helpPanel = engine::RefTo(ctx.helpPopup);
    ctx.homeBack->themePanel = engine::RefTo(ctx.themePopup);
    ctx.homeBack->GameSelPanel = engine::RefTo(ctx.gameSelectionPopup);
    ctx.homeBack->statsPanel = engine::RefTo(ctx.statsPanel);
    ctx.gameSelection->_overViewHandle = ctx.overview;
    ctx.holesPage->finishScreen = engine::RefTo(ctx.finishPanel);
    ctx.settingsButtons->_soundManager = ctx.sound;
    ctx.settingsButtons->_gpgsHandle = ctx.gpgs;
    ctx.theme->_soundHandle = ctx.sound;
    ctx.stats->PG = engine::RefTo(ctx.gamePopup);
    ctx.helpPopup->GetComponent<HelpBackScript>()->GP = engine::RefTo(ctx.gamePopup);
    ctx.settingPopup->GetComponent<SettingBackScript>()->GP = engine::RefTo(ctx.gamePopup);
    ctx.settingPopup->GetComponent<SettingBackScript>()->statsPanel = engine::RefTo(ctx.statsPanel);

    for (SceneObject* root : {ctx.homePopup, ctx.gameSelectionPopup, ctx.holePopup, ctx.endPopup, ctx.quitPopup,
                              ctx.settingPopup, ctx.helpPopup, ctx.themePopup, ctx.statsPanel, ctx.finishPanel,
                              ctx.exitPopup, ctx.secretButton})
        BindTree(ctx, root);
}

}  // namespace quillory
