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
// ("HomeScript.BtnListener(1)"); BuildScene binds them once every part has registered its
// operations. docs/screens.md lists them all.
#include <algorithm>
#include <string>
#include <vector>

#include "cards/AlignmentManagerScript.h"
#include "cards/PopupsManagerScript.h"
#include "content/GameContent.h"
#include "engine/Ui.h"
#include "engine/UiBuilder.h"
#include "platform/Services.h"
#include "platform/wiring/PanelTables.h"
#include "platform/wiring/SceneWiring.h"
#include "platform/wiring/WiringStyle.h"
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

using style::CaptionButton;
using style::Ink;
using style::kCover;
using style::kInk;
using style::kLight;
using style::kScreen;
using style::kSoftInk;

const Color kFelt = Color::Rgb255(14, 58, 38);        // home and splash backdrop
const Color kRound = Color::Rgb255(24, 70, 48, 230);  // round icon buttons on the felt
const Color kHighlight = Color::Rgb255(214, 64, 52);  // the highlighted theme button
const Color kCell = Color::Rgb255(234, 240, 232);     // scorecard cells
const Color kMark = Color::Rgb255(40, 150, 80);       // selection marks
constexpr Vec2 kCaptionButton{220, 80};

// A round button with a white glyph; `side` is its width and height.
SceneObject* IconButton(engine::UiBuilder& b, SceneObject* parent, const std::string& name, Vec2 centre,
                        const std::string& icon, const std::string& binding, Color tint = kRound, float side = 80) {
    return b.IconButton(parent, name, {centre, {side, side}}, "icon/" + icon, style::RoundButton(tint), binding);
}

using style::CloseButton;

SceneObject* Popup(engine::UiBuilder& b, SceneObject* layer, const std::string& name, Vec2 windowSize,
                   const std::string& title, SceneObject*& window) {
    return b.Popup(layer, name, windowSize, title, style::kPopup, window);
}

// A static panel, built from its table (PanelTables.cpp).
SceneObject* StaticPopup(WiringContext& ctx, SceneObject* layer, const char* name) {
    engine::UiBuilder b(*ctx.scene);
    return BuildPanel(b, layer, StaticPanel(name));
}

SceneObject* InWindow(SceneObject* popup, const char* name) { return popup->FindChild("Window")->FindChild(name); }

void BuildSplash(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    SceneObject* splash = b.Box(ctx.splashLayer, "Splash", {{0, 0}, kCover});
    b.Fill(splash, "", kFelt);
    b.Picture(splash, "Logo", {{0, 40}, {560, 280}}, "ui/logo");
    b.Label(splash, "Tagline", {{0, -116}, {700, 44}}, "A golf patience, one hole at a time", Ink(28, false, kLight));
    ctx.splash = splash->AddComponent<SplashScript>();
    ctx.splashPanel = splash;
}

void BuildHome(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    SceneObject* home = b.Box(ctx.baseLayer, "HomePanel", {{0, 0}, kCover});
    b.Fill(home, "", kFelt);
    b.Picture(home, "Background", {{0, 0}, kScreen}, content::BackgroundSprite(0));
    b.Picture(home, "Logo", {{0, 190}, {440, 220}}, "ui/logo");

    // Play (a course of a chosen length) and the daily course side by side; Continue below them.
    b.TextButton(home, "PlayBtn", {{-200, 40}, {360, 96}}, "Play", CaptionButton(true), "HomeScript.BtnListener(1)");
    SceneObject* daily = b.TextButton(home, "DailyBtn", {{200, 40}, {360, 96}}, "Daily course", CaptionButton(true),
                                      "HomeScript.DailyCourseBtn");
    b.Label(home, "PlayNote", {{-200, -26}, {400, 28}}, "9 or 18 holes, new deals", Ink(20, false, kLight));
    engine::Text* dailyNote = b.Label(home, "DailyNote", {{200, -26}, {400, 28}}, "", Ink(20, false, kLight));
    SceneObject* cont = b.TextButton(home, "ContinueBtn", {{0, -96}, {360, 80}}, "Continue course",
                                     CaptionButton(false), "HomeScript.ContinueBtn");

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
        SceneObject* button = IconButton(b, home, r.name, {x, -200}, r.icon, r.binding, kRound, 92);
        b.Label(home, std::string(r.name) + "Caption", {{x, -268}, {150, 32}}, r.caption, Ink(20, false, kLight));
        if (std::string(r.name) == "ThemeBtn") {
            themeBtn = button;
            themeBtnRed =
                IconButton(b, home, "ThemeBtnRed", {x, -200}, r.icon, "HomeScript.BtnListener(2)", kHighlight, 92);
            // A "new" badge on the highlighted variant, which only the first home screen shows.
            b.Picture(themeBtnRed, "Badge", {{34, 34}, {26, 26}}, "ui/circle", Color::Rgb255(255, 214, 64));
            themeBtnRed->SetActive(false);
        }
        x += 150;
    }

    // The maker's pages along the top edge.
    b.TextButton(home, "TermsBtn", {{-540, 318}, {170, 64}}, "Terms", CaptionButton(false), "HomeScript.TermBtn");
    b.TextButton(home, "PrivacyBtn", {{-360, 318}, {170, 64}}, "Privacy", CaptionButton(false), "HomeScript.PPBtn");
    b.TextButton(home, "MoreGamesBtn", {{520, 318}, {210, 64}}, "More games", CaptionButton(false),
                 "HomeScript.BtnListener(5)");

    auto* script = home->AddComponent<HomeScript>();
    script->themeBtn = engine::RefTo(themeBtn);
    script->themeBtnRed = engine::RefTo(themeBtnRed);
    script->continueBtn = engine::RefTo(cont);
    // Under the maker's pages' buttons, whose addresses it is about.
    SceneObject* note = b.Box(home, "UrlNote", {{0, 262}, {760, 44}});
    b.Fill(note, "ui/pill", Color::Rgb255(0, 0, 0, 170), false);
    b.Write(note, HomeScript::kUrlNoteText, Ink(22, false, kLight));
    note->SetActive(false);
    script->urlNote = engine::RefTo(note);
    script->dailyCaption = daily->GetComponentInChildren<engine::Text>();
    script->dailyNote = dailyNote;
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

void BuildExitPopup(WiringContext& ctx) { ctx.exitPopup = StaticPopup(ctx, ctx.overlayLayer, "ExitPopup"); }

// Play on the home screen asks it while a course is in progress.
void BuildNewCoursePopup(WiringContext& ctx) {
    ctx.newCoursePopup = StaticPopup(ctx, ctx.popupLayer, "NewCoursePopup");
    ctx.home->newCoursePopup = engine::RefTo(ctx.newCoursePopup);
    ctx.homeBack->newCoursePanel = engine::RefTo(ctx.newCoursePopup);
}

void BuildGameSelection(WiringContext& ctx) {
    SceneObject* popup = ctx.gameSelectionPopup = StaticPopup(ctx, ctx.popupLayer, "GameSelectionPanel");
    ctx.gameSelection = popup->AddComponent<GameSelectionScript>();
    if (ctx.home) ctx.home->_gameSelection = ctx.gameSelection;
    popup->AddComponent<GameSelBackScript>();
}

// One score table: its first child is the row of cells (one per hole, then the total), the
// second the hole numbers above them.
SceneObject* ScoreTable(engine::UiBuilder& b, SceneObject* window, const std::string& name, int holes,
                        float cellWidth) {
    SceneObject* table = b.Box(window, name, {{0, 40}, {window->size.x - 40, 200}});
    SceneObject* row = b.Box(table, "Row", {{0, -30}, {table->size.x, 72}});
    SceneObject* numbers = b.Box(table, "Numbers", {{0, 40}, {table->size.x, 40}});
    // Each hole's par under its score, and the course par under the total.
    SceneObject* pars = b.Box(table, "ParRow", {{0, -94}, {table->size.x, 48}});
    const int cells = holes + 1;
    const float x0 = -cellWidth * (cells - 1) / 2;
    for (int i = 0; i < cells; ++i) {
        const float x = x0 + cellWidth * i;
        const bool total = i == holes;
        SceneObject* cell = b.Box(row, "Cell" + std::to_string(i), {{x, 0}, {cellWidth - 6, 64}});
        b.Fill(cell, "ui/pill", total ? Color::Rgb255(206, 226, 210) : kCell, false);
        b.Write(cell, "-", Ink(holes == 18 ? 24 : 30, total));
        b.Label(numbers, "Number" + std::to_string(i), {{x, 0}, {cellWidth - 6, 36}},
                total ? "Total" : std::to_string(i + 1), Ink(holes == 18 ? 18 : 22, total, kSoftInk));
        b.Label(pars, "Par" + std::to_string(i), {{x, 0}, {cellWidth - 6, 40}}, "-",
                Ink(holes == 18 ? 18 : 22, total, kSoftInk));
    }
    return table;
}

void BuildScorecard(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    SceneObject* window = nullptr;
    SceneObject* popup = ctx.holePopup = Popup(b, ctx.popupLayer, "HolePanel", {1200, 560}, "Scorecard", window);
    HolesPageScript* script = ctx.holesPage = popup->AddComponent<HolesPageScript>();
    script->holes9 = engine::RefTo(ScoreTable(b, window, "Holes9", 9, 104));
    script->holes18 = engine::RefTo(ScoreTable(b, window, "Holes18", 18, 60));
    script->holes18->SetActive(false);
    script->versusPar = b.Label(window, "VersusPar", {{0, -108}, {1000, 34}}, "", Ink(24, true, kInk));
    b.Label(window, "Legend", {{0, -144}, {1000, 34}},
            "Lower is better: a course adding up to 0 or less is won. Below each score, the hole's par.",
            Ink(22, false, kSoftInk));
    script->courseNote = b.Label(window, "CourseNote", {{0, 176}, {1100, 34}}, "", Ink(24, true, kInk));
    script->replayBtn = engine::RefTo(b.TextButton(window, "ReplayBtn", {{-280, -212}, kCaptionButton}, "Replay hole",
                                                   CaptionButton(false), "HolesPageScript.ReplayBtnListener"));
    b.TextButton(window, "SummaryBtn", {{0, -212}, kCaptionButton}, "Summary", CaptionButton(false),
                 "HolesPageScript.SummaryBtnListener");
    b.TextButton(window, "ContinueBtn", {{280, -212}, kCaptionButton}, "Continue", CaptionButton(true),
                 "HolesPageScript.ContinueBtnListener");
}

void BuildEndPanel(WiringContext& ctx) {
    SceneObject* popup = ctx.endPopup = StaticPopup(ctx, ctx.popupLayer, "EndPanel");
    PanelEndScript* script = ctx.panelEnd = popup->AddComponent<PanelEndScript>();
    script->winImg = engine::RefTo(InWindow(popup, "WinImg"));
    script->lostImg = engine::RefTo(InWindow(popup, "LostImg"));
    script->rotateImg = engine::RefTo(InWindow(popup, "TurnImg"));
    script->scoreTxt = engine::RefTo(InWindow(popup, "ScoreTxt")->GetComponent<engine::Text>());
    script->bestTxt = engine::RefTo(InWindow(popup, "BestTxt")->GetComponent<engine::Text>());
    script->_gameSelection = ctx.gameSelection;
}

void BuildQuitPopup(WiringContext& ctx) {
    SceneObject* popup = ctx.quitPopup = StaticPopup(ctx, ctx.popupLayer, "QuitPopup");
    ctx.exitScript = popup->AddComponent<ExitScript>();
    popup->AddComponent<ExitBackScript>();
}

// The statistics open from the settings too, over them: at least as tall, so they cover them whole.
constexpr float kSettingsHeight = 660, kStatsHeight = 680;
static_assert(kStatsHeight >= kSettingsHeight, "the statistics cover the settings they open from");

void BuildSettings(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    SceneObject* window = nullptr;
    SceneObject* popup = Popup(b, ctx.stackedLayer, "SettingPanel", {620, kSettingsHeight}, "Settings", window);
    struct Row {
        const char* icon;
        const char* caption;
    };
    const Row rows[] = {{"sound", "Sound effects"},         {"music", "Music"}, {"vibration", "Vibration"},
                        {"notification", "Daily reminder"}, {"check", "Par"},   {"ads", "Show ads"}};
    auto* script = popup->AddComponent<SettingsBtnListener>();
    constexpr int kRows = static_cast<int>(sizeof rows / sizeof rows[0]);
    float y = 186;
    for (int i = 0; i < kRows; ++i, y -= 68) {
        b.Picture(window, std::string("Icon") + std::to_string(i), {{-230, y}, {48, 48}},
                  std::string("icon/") + rows[i].icon, kInk);
        b.Label(window, std::string("Caption") + std::to_string(i), {{-40, y}, {300, 48}}, rows[i].caption,
                Ink(28, false, kInk, engine::TextAlign::Left));
        SceneObject* toggle = b.Button(window, std::string("Toggle") + std::to_string(i), {{210, y}, {120, 64}},
                                       style::PictureButton("ui/toggle_off"),
                                       "SettingsBtnListener.ToggleBtnFn(" + std::to_string(i) + ")");
        // The on mark is the toggle's first child; the panel sets it each time it is shown.
        b.Picture(toggle, "OnMark", {{0, 0}, {120, 64}}, "ui/toggle_on")->object()->SetActive(false);
        script->toggleBtn.push_back(engine::RefTo(toggle));
    }
    b.TextButton(window, "LeaderboardBtn", {{-140, -242}, {250, 80}}, "Leaderboard", CaptionButton(false),
                 "SettingsBtnListener.ShowLB");
    b.TextButton(window, "StatsBtn", {{140, -242}, {250, 80}}, "Statistics", CaptionButton(false),
                 "StatScript.ShowPanel(true)");
    CloseButton(b, window, "SettingBackScript.MoveBack");
    // The theme panel, in the corner facing the close button, as on the home screen's row.
    b.IconButton(window, "ThemeBtn", {{-window->size.x / 2 + 44, window->size.y / 2 - 44}, {72, 72}}, "icon/theme",
                 style::RoundButton(Color::Rgb255(24, 70, 48)), "ThemeScript.OpenOnTheme(-1)");
    popup->AddComponent<SettingBackScript>();
    ctx.settingsButtons = script;
    ctx.settingPopup = popup;
}

void BuildHelp(WiringContext& ctx) {
    ctx.helpPopup = StaticPopup(ctx, ctx.stackedLayer, "HelpPanel");
    // The back end knows whether the player taps or clicks.
    const bool touch = ctx.services && ctx.services->app && ctx.services->app->IsTouchScreen();
    if (auto* rules = InWindow(ctx.helpPopup, "Rules")->GetComponent<engine::Text>())
        rules->text = PointerWords(rules->text, touch);
    ctx.helpPopup->AddComponent<HelpBackScript>();
}

void BuildTheme(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    SceneObject* window = nullptr;
    // As tall as the settings it opens over from the game panel, and a little taller.
    SceneObject* popup = Popup(b, ctx.stackedLayer, "ThemePanel", {1000, 680}, "Themes", window);
    auto* script = popup->AddComponent<ThemeScript>();
    // The entry a house ad points at lies on a plate of the mark's colour, drawn beneath it.
    SceneObject* spot = b.Box(window, "Spot", {{0, 0}, {0, 0}});
    b.Fill(spot, "ui/pill", kMark, false);
    spot->SetActive(false);
    script->spot = engine::RefTo(spot);
    // Each choice carries a check mark in its top-right corner, shown on the chosen one.
    const auto markOn = [&b](SceneObject* button, float side) {
        SceneObject* mark =
            b.Box(button, "Mark", {{button->size.x / 2 - side / 4, button->size.y / 2 - side / 4}, {side, side}});
        b.Fill(mark, "ui/circle", kMark, false);
        b.Picture(mark, "Check", {{0, 0}, {side * 0.625f, side * 0.625f}}, "icon/check");
        mark->SetActive(false);  // set each time the panel is shown
        return engine::RefTo(mark);
    };
    for (int t = 0; t < content::kThemeCount; ++t) {
        const std::string n = std::to_string(t);
        // Side by side, 400 units apart, round the middle.
        const float x = 400.0f * (static_cast<float>(t) - static_cast<float>(content::kThemeCount - 1) / 2);
        SceneObject* card =
            b.Button(window, "Theme" + n + "Btn", {{x, 162}, {300, 170}},
                     style::PictureButton(content::BackgroundSprite(t)), "ThemeScript.ThemeBtnListener(" + n + ")");
        b.Picture(card, "Back", {{-90, 0}, {70, 98}}, content::BackSprite(t));
        b.Label(card, "Caption", {{40, -60}, {200, 34}}, content::kThemes[t].name, Ink(22, true, kLight));
        script->themeMarks.push_back(markOn(card, 48));
    }
    // ThemeScript's two marks of old name the two themes' marks.
    static_assert(content::kThemeCount == 2, "the theme panel marks two themes as Img1 and Img2");
    script->Img1 = script->themeMarks[0];
    script->Img2 = script->themeMarks[1];
    b.Label(window, "FacesTitle", {{-340, -2}, {220, 36}}, "Card faces", Ink(24, true, kInk, engine::TextAlign::Left));
    b.Label(window, "BacksTitle", {{-340, -176}, {220, 36}}, "Card backs",
            Ink(24, true, kInk, engine::TextAlign::Left));
    // One row each from the right of the titles; a longer row packs its cards closer. Each card
    // has its name beneath it.
    const auto rowX = [](int i, int count) {
        const float step = count > 1 ? std::min(130.0f, 520.0f / static_cast<float>(count - 1)) : 0.0f;
        return -110 + step * static_cast<float>(i);
    };
    for (int i = 0; i < std::max(content::kFaceSetCount, content::kBackCount); ++i) {
        const std::string n = std::to_string(i);
        if (i < content::kFaceSetCount) {
            const float x = rowX(i, content::kFaceSetCount);
            SceneObject* face =
                b.Button(window, "Face" + n + "Btn", {{x, -2}, {80, 112}},
                         style::PictureButton(content::FaceSprite(i, 0)), "ThemeScript.FaceBtnListener(" + n + ")");
            script->faceMarks.push_back(markOn(face, 36));
            b.Label(window, "Face" + n + "Name", {{x, -74}, {130, 26}}, content::kFaceSets[i].name,
                    Ink(17, false, kSoftInk));
        }
        if (i < content::kBackCount) {
            const float x = rowX(i, content::kBackCount);
            SceneObject* back =
                b.Button(window, "Back" + n + "Btn", {{x, -176}, {80, 112}},
                         style::PictureButton(content::BackSprite(i)), "ThemeScript.BackBtnListener(" + n + ")");
            script->backMarks.push_back(markOn(back, 36));
            b.Label(window, "Back" + n + "Name", {{x, -248}, {130, 26}}, content::kBacks[i].name,
                    Ink(17, false, kSoftInk));
        }
    }
    // A back chosen here outlasts any theme; without one, each theme brings its own.
    b.Label(window, "CardsNote", {{0, -292}, {900, 30}},
            "Choices apply at once and to every later deal. A back chosen here stays, whatever the theme.",
            Ink(19, false, kSoftInk));
    CloseButton(b, window, "ThemeScript.ThemeBackListener");
    script->_cardImages = ctx.cardImages;
    popup->AddComponent<ThemeBackScript>();
    ctx.theme = script;
    ctx.themePopup = popup;
}

void BuildStats(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    SceneObject* window = nullptr;
    SceneObject* popup = ctx.statsPanel =
        Popup(b, ctx.overlayLayer, "StatsPanel", {760, kStatsHeight}, "Statistics", window);
    StatScript* script = ctx.stats = popup->AddComponent<StatScript>();
    script->TxtVals.resize(17);
    // One value: a pill with its text, entry `index` of the panel.
    const auto value = [&](int index, Vec2 centre, Vec2 size, float font) {
        SceneObject* v = b.Box(window, "Value" + std::to_string(index), {centre, size});
        b.Fill(v, "ui/pill", kCell, false);
        b.Write(v, "--", Ink(font, true));
        script->TxtVals[static_cast<size_t>(index)] = engine::RefTo(v);
    };

    // The course in play beside the bests: entries 0, 2, 4 and 1, 3, 5.
    b.Label(window, "CurrentTitle", {{60, 222}, {200, 30}}, "This course", Ink(20, true, kSoftInk));
    b.Label(window, "BestTitle", {{260, 222}, {200, 30}}, "Best", Ink(20, true, kSoftInk));
    const char* rows[3] = {"Score", "Time", "Moves"};
    for (int r = 0; r < 3; ++r) {
        const float y = 178 - 48.0f * r;
        b.Label(window, std::string("Label") + rows[r], {{-220, y}, {240, 40}}, rows[r],
                Ink(24, false, kInk, engine::TextAlign::Left));
        for (int col = 0; col < 2; ++col) value(2 * r + col, {col == 0 ? 60.0f : 260.0f, y}, {180, 40}, 24);
    }

    // Over every hole and course played: two columns of a caption and its value.
    b.Picture(window, "Divider", {{0, 40}, {680, 2}}, "", kSoftInk);
    struct Entry {
        int index;
        const char* caption;
    };
    const Entry left[] = {{7, "Holes played"}, {8, "Holes won"},    {9, "Hole win rate"},
                          {10, "Current run"}, {11, "Longest run"}, {6, "At or under par"}};
    const Entry right[] = {{12, "Best 9 holes"},
                           {13, "Best 18 holes"},
                           {16, "Best daily"},
                           {14, "Courses finished"},
                           {15, "Daily finished"}};
    const auto column = [&](const Entry* entries, size_t count, float x) {
        for (size_t i = 0; i < count; ++i) {
            const float y = -2 - 42.0f * static_cast<float>(i);
            const std::string n = std::to_string(entries[i].index);
            b.Label(window, "Label" + n, {{x - 60, y}, {220, 34}}, entries[i].caption,
                    Ink(20, false, kInk, engine::TextAlign::Left));
            value(entries[i].index, {x + 105, y}, {100, 32}, 20);
        }
    };
    column(left, sizeof left / sizeof left[0], -170);
    column(right, sizeof right / sizeof right[0], 170);
    b.Label(window, "Note", {{0, -270}, {680, 28}}, "Bests count finished courses only; replays count nowhere.",
            Ink(18, false, kSoftInk));
    CloseButton(b, window, "StatScript.ShowPanel(false)");
    popup->AddComponent<StatBackScript>();
}

void BuildFinish(WiringContext& ctx) {
    SceneObject* popup = ctx.finishPanel = StaticPopup(ctx, ctx.overlayLayer, "FinishScreen");
    FinishScreenScript* script = ctx.finishScreen = popup->AddComponent<FinishScreenScript>();
    script->scoreTxt = engine::RefTo(InWindow(popup, "ScoreTxt"));
    script->highScoreTxt = engine::RefTo(InWindow(popup, "HighScoreTxt"));
}

void BuildSecret(WiringContext& ctx) {
    engine::UiBuilder b(*ctx.scene);
    // At the left edge, clear of the columns, the header and the bottom bar. It lies on the base
    // layer, over the home screen and the game but beneath every popup, the ad test panel too.
    ctx.secretButton = IconButton(b, ctx.baseLayer, "SecretBtn", {-596, 120}, "ads", "AdTestPanel.Show",
                                  Color::Rgb255(120, 60, 160, 230), 72);
    ctx.secretButton->SetActive(false);

    engine::Scene& scene = *ctx.scene;
    engine::SceneObject* managers = ctx.managers ? ctx.managers : scene.root();
    ctx.notification = scene.CreateObject("Notification", managers)->AddComponent<NotificationScript>();
    auto* secret = scene.CreateObject("MobileSecret", managers)->AddComponent<MobileSecretHandler>();
    secret->secretCode = ctx.settings ? ctx.settings->unlockSequence : platform::AppSettings{}.unlockSequence;
    secret->secretButton = engine::RefTo(ctx.secretButton);
    ctx.secretHandler = secret;
}

void RegisterScreenOperations(WiringContext& ctx) {
    engine::Operations& ops = ctx.scene->operations();
    ops.Add("HomeBackScript", "BtnListener", ctx.homeBack, &HomeBackScript::BtnListener);
    ops.Add("HomeScript", "BtnListener", ctx.home, &HomeScript::BtnListener);
    ops.Add("HomeScript", "TermBtn", ctx.home, &HomeScript::TermBtn);
    ops.Add("HomeScript", "PPBtn", ctx.home, &HomeScript::PPBtn);
    ops.Add("HomeScript", "ContinueBtn", ctx.home, &HomeScript::ContinueBtn);
    ops.Add("HomeScript", "NewCourseListener", ctx.home, &HomeScript::NewCourseListener);
    ops.Add("HomeScript", "DailyCourseBtn", ctx.home, &HomeScript::DailyCourseBtn);
    ops.Add("GameSelectionScript", "GameSelBtnListener", ctx.gameSelection, &GameSelectionScript::GameSelBtnListener);
    ops.Add("GameSelectionScript", "Set9Holes", ctx.gameSelection, &GameSelectionScript::Set9Holes);
    ops.Add("GameSelectionScript", "Set18Holes", ctx.gameSelection, &GameSelectionScript::Set18Holes);
    ops.Add("GameSelectionScript", "ResetAllData", ctx.gameSelection, &GameSelectionScript::ResetAllData);
    ops.Add("HolesPageScript", "SetData", ctx.holesPage, &HolesPageScript::SetData);
    ops.Add("HolesPageScript", "ContinueBtnListener", ctx.holesPage, &HolesPageScript::ContinueBtnListener);
    ops.Add("HolesPageScript", "ContinueFn", ctx.holesPage, &HolesPageScript::ContinueFn);
    ops.Add("HolesPageScript", "SummaryBtnListener", ctx.holesPage, &HolesPageScript::SummaryBtnListener);
    ops.Add("HolesPageScript", "ReplayBtnListener", ctx.holesPage, &HolesPageScript::ReplayBtnListener);
    ops.Add("PanelEndScript", "HomeBtnListener", ctx.panelEnd, &PanelEndScript::HomeBtnListener);
    ops.Add("PanelEndScript", "PlayAgainBtnListener", ctx.panelEnd, &PanelEndScript::PlayAgainBtnListener);
    ops.Add("FinishScreenScript", "RestartGame", ctx.finishScreen, &FinishScreenScript::RestartGame);
    ops.Add("StatScript", "ShowPanel", ctx.stats, &StatScript::ShowPanel);
    ops.Add("ExitScript", "BtnListener", ctx.exitScript, &ExitScript::BtnListener);
    ops.Add("SettingsBtnListener", "SetVisibility", ctx.settingsButtons, &SettingsBtnListener::SetVisibility);
    ops.Add("SettingsBtnListener", "ToggleBtnFn", ctx.settingsButtons, &SettingsBtnListener::ToggleBtnFn);
    ops.Add("SettingsBtnListener", "ShowLB", ctx.settingsButtons, &SettingsBtnListener::ShowLB);
    ops.Add("ThemeScript", "SetVisibility", ctx.theme, &ThemeScript::SetVisibility);
    ops.Add("ThemeScript", "ThemeBtnListener", ctx.theme, &ThemeScript::ThemeBtnListener);
    ops.Add("ThemeScript", "ThemeBackListener", ctx.theme, &ThemeScript::ThemeBackListener);
    ops.Add("ThemeScript", "FaceBtnListener", ctx.theme, &ThemeScript::FaceBtnListener);
    ops.Add("ThemeScript", "BackBtnListener", ctx.theme, &ThemeScript::BackBtnListener);
    ops.Add("ThemeScript", "OpenOnTheme", ctx.theme, &ThemeScript::OpenOnTheme);
    ops.Add("ThemeScript", "OpenOnFace", ctx.theme, &ThemeScript::OpenOnFace);
    ops.Add("ThemeScript", "OpenOnBack", ctx.theme, &ThemeScript::OpenOnBack);
    ops.Add("NotificationScript", "SetNotif", ctx.notification, &NotificationScript::SetNotif);

    // The back action of each panel that has one.
    ops.Add("ExitBackScript", "MoveBack", ctx.quitPopup->GetComponent<ExitBackScript>(), &ExitBackScript::MoveBack);
    ops.Add("GameSelBackScript", "MoveBack", ctx.gameSelectionPopup->GetComponent<GameSelBackScript>(),
            &GameSelBackScript::MoveBack);
    ops.Add("HelpBackScript", "MoveBack", ctx.helpPopup->GetComponent<HelpBackScript>(), &HelpBackScript::MoveBack);
    ops.Add("SettingBackScript", "MoveBack", ctx.settingPopup->GetComponent<SettingBackScript>(),
            &SettingBackScript::MoveBack);
    ops.Add("ThemeBackScript", "MoveBack", ctx.themePopup->GetComponent<ThemeBackScript>(), &ThemeBackScript::MoveBack);
    ops.Add("StatBackScript", "MoveBack", ctx.statsPanel->GetComponent<StatBackScript>(), &StatBackScript::MoveBack);
}

}  // namespace

void BuildScreens(WiringContext& ctx) {
    // The home screen first: its back handler must run before those of the panels over it.
    BuildHome(ctx);
    BuildNewCoursePopup(ctx);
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
        ctx.scene->operations().Add("RestartBackScript", "MoveBack", rb, &RestartBackScript::MoveBack);
    }
    // The popup scaler's four popups for its aspect rule, which nothing calls (the canvas scaler
    // fits every panel on a landscape screen): it keeps them, so a caller would find them set.
    if (PopupsManagerScript* p = ctx.popupsManager) {
        p->settingPopup = ctx.settingPopup;
        p->helpPopup = ctx.helpPopup;
        p->winPopup = InWindow(ctx.endPopup, "WinImg");
        p->losePopup = InWindow(ctx.endPopup, "LostImg");
    }
    // The maker's pages stay along the top edge on a taller screen, and so does the hidden button,
    // clear of the table, which grows there.
    if (AlignmentManagerScript* a = ctx.alignment) {
        for (const char* name : {"TermsBtn", "PrivacyBtn", "MoreGamesBtn"})
            a->KeepOnTopEdge(ctx.homePopup->FindChild(name));
        a->KeepOnTopEdge(ctx.secretButton);
        // On an upright screen the home screen's content and the splash grow as the popups do.
        std::vector<SceneObject*> content;
        for (const auto& c : ctx.homePopup->children()) {
            const std::string& n = c->name();
            if (n != "Background" && n != "TermsBtn" && n != "PrivacyBtn" && n != "MoreGamesBtn")
                content.push_back(c.get());
        }
        a->GrowWithScreen(content);
        a->GrowWithScreen({ctx.splashPanel->FindChild("Logo"), ctx.splashPanel->FindChild("Tagline")});
    }
    if (PopupsManagerScript* p = ctx.popupsManager) {
        for (const char* name : {"TermsBtn", "PrivacyBtn", "MoreGamesBtn"})
            p->KeepClear(ctx.homePopup->FindChild(name));
        p->KeepCovering(ctx.statsPanel->FindChild("Window"), ctx.settingPopup->FindChild("Window"));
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
}

}  // namespace quillory
