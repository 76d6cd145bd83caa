// The static panels as data: each table lists a popup's window children, in the order they are
// built and drawn. docs/screens.md's button tables are generated from what these build
// (quillory-headless --screens-doc).
#include "platform/wiring/PanelTables.h"

#include <cctype>
#include <map>

#include "content/GameContent.h"

#include "platform/wiring/WiringStyle.h"

namespace quillory {

namespace {

using engine::Rect;
using engine::TextAlign;
using engine::TextStyle;
using Kind = PanelItem::Kind;

// Sizes are width then height, and an item's position is the middle of its box. At centres -130
// and 130 two of these span -240 to -20 and 20 to 240, which leaves a gap of 40.
constexpr engine::Vec2 kCaptionButton{220, 80};
// At centres -140 and 140 a pair leaves a gap of 20 and reaches out to 270 on either side, so the
// narrower centres of 130 would make two of these touch.
constexpr engine::Vec2 kWideCaptionButton{260, 80};  // a two-word caption

// The base of the other factories. It sets just these four fields, so the rest keep the defaults
// of PanelItem. What content means depends on the kind: the text of a label, the sprite of a
// picture, the caption of a button.
PanelItem Item(Kind kind, const std::string& name, Rect rect, const std::string& content) {
    PanelItem i;
    i.kind = kind;
    i.name = name;
    i.rect = rect;
    i.content = content;
    return i;
}

// An empty parent puts the label on the popup's window. Otherwise parent must be the name of an
// item listed earlier in the same table, and rect is then relative to that item.
PanelItem Label(const std::string& name, Rect rect, const std::string& text, TextStyle style,
                const std::string& parent = "") {
    PanelItem i = Item(Kind::Label, name, rect, text);
    i.text = style;
    i.parent = parent;
    return i;
}

// A hidden picture is still built, then switched off by BuildPanel, so code that shows it later
// finds it in place.
PanelItem Picture(const std::string& name, Rect rect, const std::string& sprite, engine::Color color = {},
                  bool hidden = false) {
    PanelItem i = Item(Kind::Picture, name, rect, sprite);
    i.color = color;
    i.hidden = hidden;
    return i;
}

// The binding is handed to the engine's button as the operation to run. The effect is descriptive
// text that has no part in building the button: ButtonEffect returns it. Keep the two in step by
// hand when a listener changes.
PanelItem Button(const std::string& name, Rect rect, const std::string& caption, bool primary,
                 const std::string& binding, const std::string& effect) {
    PanelItem i = Item(primary ? Kind::PrimaryButton : Kind::Button, name, rect, caption);
    i.binding = binding;
    i.effect = effect;
    return i;
}

// Goes through Button to carry the binding and effect, then changes the kind. The empty rect and
// caption don't matter, because BuildPanel gives style::CloseButton just the parent and the
// binding. The fixed name is what ButtonEffect looks up.
PanelItem Close(const std::string& binding, const std::string& effect) {
    PanelItem i = Button("CloseBtn", {}, "", false, binding, effect);
    i.kind = Kind::Close;
    return i;
}

// Sets the parent for factories that have no parent argument, such as Picture. It works on its own
// copy of the item, so the result has to be used.
PanelItem On(PanelItem item, const std::string& parent) {
    item.parent = parent;
    return item;
}

TextStyle Soft(float fontSize) { return style::Ink(fontSize, false, style::kSoftInk); }
TextStyle Paragraph() { return {24, false, style::kSoftInk, TextAlign::Left, true}; }
TextStyle Heading() { return style::Ink(28, true, style::kInk, TextAlign::Left); }

// "Tap" and "tap" stand here as separate words so that PointerWords can turn them into "Click" and
// "click" for a screen without touch. A longer text may need more lines than its box in HelpPanel
// was sized for.
const char* const kRulesText =
    "Clear all seven columns onto the waste pile. Tap the bottom card of a column to play it when its rank "
    "is one above or one below the top card of the waste pile: a 7 goes on a 6 or an 8, aces and kings are "
    "neighbours, and a joker goes on any card and takes any card. When no column card fits, tap the stock "
    "to turn its next card onto the waste pile. Undo takes back the last card drawn; the hint button shows "
    "a card you can play.";
// By these rules a hole won with 5 cards left in the stock counts -5, and one lost with 5 cards
// left in the columns counts +5. Together they make 0, which still wins a course.
const char* const kScoringText =
    "Scoring is golf: lower is better. You win the hole when every column is empty, and score minus one "
    "for each card still in the stock. You lose it when the stock is empty and no column card can be "
    "played, and score plus one for each card left in the columns. A course has 9 or 18 holes and is won "
    "when its hole scores add up to 0 or less.";

// PointerWords leaves this text as it is: "Tab" begins like "Tap" but fails on its third letter.
const char* const kKeysText =
    "Keys: the arrows and Tab move the gold ring, Enter or Space plays the card or presses the button it "
    "is on, N draws, H shows a hint, U undoes, Escape goes back.";

// Each entry gives the object name, the title, the window size and the items. An item that others
// name as their parent has to come before them, because BuildPanel resolves parents while it goes
// down the list. Object names must differ, since StaticPanel stops at the first match.
std::vector<PanelTable> MakeTables() {
    std::vector<PanelTable> t;
    // The number in the binding tells the shared listener which button was pressed: 0 stays and 1
    // leaves. The numbering belongs to each listener and isn't the same across panels.
    t.push_back({"ExitPopup",
                 "Leave Quillory?",
                 {600, 340},
                 {Label("Message", {{0, 40}, {540, 50}}, "Your progress is saved.", Soft(24)),
                  Button("StayBtn", {{-130, -90}, kCaptionButton}, "Stay", true, "HomeBackScript.BtnListener(0)",
                         "hides the popup; the home popup flag clears 0.1 s later"),
                  Button("LeaveBtn", {{130, -90}, kCaptionButton}, "Leave", false, "HomeBackScript.BtnListener(1)",
                         "quits the app")}});
    t.push_back({"NewCoursePopup",
                 "Start a new course?",
                 {640, 340},
                 {Label("Message", {{0, 40}, {580, 50}}, "The course in progress will end.", Soft(24)),
                  Button("ContinueBtn", {{-140, -90}, kWideCaptionButton}, "Continue course", true,
                         "HomeScript.NewCourseListener(0)",
                         "click, game panel: the course in progress goes on at its next hole"),
                  Button("NewCourseBtn", {{140, -90}, kWideCaptionButton}, "New course", false,
                         "HomeScript.NewCourseListener(1)",
                         "click, course selection, where choosing a length ends the course in progress")}});
    // The hints are children of their buttons, so their positions count from the button's middle.
    // A button 120 high ends 60 below its middle, and a hint 30 high centred at -80 begins at -65,
    // just 5 beneath it. Both hints can share one name because no item uses it as a parent.
    t.push_back(
        {"GameSelectionPanel",
         "New course",
         {680, 420},
         {Label("Message", {{0, 90}, {600, 44}}, "How many holes do you want to play?", Soft(26)),
          Button("Holes9Btn", {{-150, -40}, {260, 120}}, "9 holes", true, "GameSelectionScript.GameSelBtnListener(1)",
                 "new 9-hole course, game panel"),
          Label("Hint", {{0, -80}, {260, 30}}, "about 15 minutes", Soft(20), "Holes9Btn"),
          Button("Holes18Btn", {{150, -40}, {260, 120}}, "18 holes", true, "GameSelectionScript.GameSelBtnListener(2)",
                 "new 18-hole course, game panel"),
          Label("Hint", {{0, -80}, {260, 30}}, "about 30 minutes", Soft(20), "Holes18Btn"),
          Close("GameSelectionScript.GameSelBtnListener(0)", "hides the exclusive popups; the home screen stays")}});
    {
        // The two buttons are made ahead of the table so that one can be adjusted first. In the
        // table below, each result caption is a child of its hidden picture, so switching on
        // WinImg or LostImg brings the matching words with it and no separate call is needed.
        PanelItem again =
            Button("PlayAgainBtn", {{-140, -218}, kWideCaptionButton}, "Play again", true,
                   "PanelEndScript.PlayAgainBtnListener", "click, a new course of the same length, dealt at once");
        PanelItem home = Button("HomeBtn", {{140, -218}, kWideCaptionButton}, "Home", false,
                                "PanelEndScript.HomeBtnListener", "click, home screen");
        // Moves the caption right to make room for the house icon, which is 36 wide and centred 80
        // left of the button's middle, so it covers -98 to -62. The icon is listed after this
        // button because it is attached to it.
        home.captionShift = 18;
        // The turning rays celebrate a course at or under even only: they lie behind the trophy,
        // never behind the rain cloud. The score lines are filled in each time the panel shows.
        t.push_back(
            {"EndPanel",
             "Course complete",
             {640, 560},
             {// White rays would vanish on the light window.
              Picture("TurnImg", {{0, 88}, {220, 220}}, "end/turn", engine::Color::Rgb255(70, 160, 105, 150), true),
              Picture("WinImg", {{0, 88}, {180, 180}}, "end/win", {}, true),
              Label("Caption", {{0, -118}, {560, 40}}, "Even or better. Well played!", style::Ink(26, true), "WinImg"),
              Picture("LostImg", {{0, 88}, {180, 180}}, "end/lost", {}, true),
              Label("Caption", {{0, -118}, {560, 40}}, "Over even this time. Try again!", style::Ink(26, true),
                    "LostImg"),
              Label("ScoreTxt", {{0, -72}, {560, 36}}, "", style::Ink(24, false, style::kInk)),
              Label("BestTxt", {{0, -110}, {560, 36}}, "", Soft(22)), again, home,
              On(Picture("Icon", {{-80, 0}, {36, 36}}, "icon/home", style::kInk), "HomeBtn")}});
    }
    // Here the listener's values are 1 to resume and 2 to go home, unlike the 0 and 1 of
    // ExitPopup. The message is split into two labels 36 units apart.
    t.push_back({"QuitPopup",
                 "Leave this course?",
                 {600, 360},
                 {Label("Message", {{0, 50}, {540, 40}}, "Your progress is kept.", Soft(24)),
                  Label("Message2", {{0, 14}, {540, 40}}, "Continue course on the home screen picks it up.", Soft(24)),
                  Button("ResumeBtn", {{-130, -100}, kCaptionButton}, "Resume", true, "ExitScript.BtnListener(1)",
                         "click, back to play (clock resumes)"),
                  Button("HomeBtn", {{130, -100}, kCaptionButton}, "Home", false, "ExitScript.BtnListener(2)",
                         "click, home screen; the stored course is kept")}});
    // Its title sits lower and smaller than the other popups', over a message. Resume, the choice
    // that loses nothing, is the primary button.
    t.push_back(
        {"RestartPopup",
         "",
         {640, 360},
         {Label("Title", {{0, 120}, {580, 60}}, "Restart the whole course?", style::Ink(36, true)),
          Label("Message", {{0, 50}, {580, 40}}, "The course starts again at hole 1.", Soft(24)),
          Label("Message2", {{0, 14}, {580, 40}}, "Every hole played so far will be lost.", Soft(24)),
          Button("ResumeBtn", {{-140, -100}, kWideCaptionButton}, "Resume", true, "GameScript.RestartBtnListener(1)",
                 "click, hides the popup, back to play (clock resumes)"),
          Button(
              "RestartBtn", {{140, -100}, kWideCaptionButton}, "Restart course", false,
              "GameScript.RestartBtnListener(2)",
              "click, the course starts afresh: its counters and hole scores are cleared and hole 1 is dealt again")}});
    // Wrapped text is centred in its box: each box holds its paragraph (six and five lines of 28
    // units) with a little room, so both headings sit as far above their text.
    t.push_back({"HelpPanel",
                 "How to play",
                 {1080, 580},
                 {Label("RulesTitle", {{0, 178}, {960, 36}}, "The game", Heading()),
                  Label("Rules", {{0, 64}, {960, 180}}, kRulesText, Paragraph()),
                  Label("ScoringTitle", {{0, -52}, {960, 36}}, "Scoring", Heading()),
                  Label("Scoring", {{0, -140}, {960, 128}}, kScoringText, Paragraph()),
                  Label("Keys", {{0, -244}, {960, 56}}, kKeysText, Paragraph()),
                  Close("HelpBackScript.MoveBack", "hides the panel; during play clears the game popup flag")}});
    // The texts are filled each time the screen is shown.
    t.push_back({"FinishScreen",
                 "Summary",
                 {620, 480},
                 {Label("ScoreTxt", {{0, 70}, {540, 48}}, "", style::Ink(32, true)),
                  Label("HighScoreTxt", {{0, 0}, {540, 48}}, "", style::Ink(32, true)),
                  Button("ContinueBtn", {{0, -170}, kCaptionButton}, "Continue", true, "FinishScreenScript.RestartGame",
                         "hides the screen, next hole or the end of the course")}});
    return t;
}

// The buttons of the panels built in code, by panel object and button name.
std::map<std::string, std::string> MakeCodePanelEffects() {
    // A key is the panel object, a slash and the button's name, spelled exactly as the scene
    // objects are. SecretBtn has no slash because it is its own panel. A misspelled key raises no
    // error: ButtonEffect just returns an empty string.
    std::map<std::string, std::string> effects = {
        {"HomePanel/PlayBtn", "click, course selection; while a course is in progress the new-course question first"},
        {"HomePanel/ContinueBtn",
         "click, game panel: the stored course goes on at its next hole. Shown only while a course is in progress"},
        {"HomePanel/DailyBtn",
         "click, today's daily course of 9 holes (goes on with it while in progress); while another course is in "
         "progress the new-course question first"},
        {"HomePanel/SettingsBtn", "settings panel"},
        {"HomePanel/ThemeBtn", "click, theme panel over the home screen"},
        {"HomePanel/ThemeBtnRed",
         "the same, highlighted with a badge in the same place, at the first showing of the home screen only "
         "(\"RedThemeShowed\")"},
        {"HomePanel/HelpBtn", "help panel"},
        {"HomePanel/StatsBtn", "click, statistics panel"},
        {"HomePanel/LeaderboardBtn", "leaderboard screen, or a sign-in when signed out"},
        {"HomePanel/TermsBtn", "opens the terms page (no click)"},
        {"HomePanel/PrivacyBtn", "opens the privacy page (no click)"},
        {"HomePanel/MoreGamesBtn", "click, opens the developer page"},
        {"HolePanel/SummaryBtn",
         "click, hides the scorecard and shows the finish screen, which goes on the same way when closed"},
        {"HolePanel/ReplayBtn",
         "click, hides the scorecard, deals the hole just played again for practice (counted nowhere)"},
        {"HolePanel/ContinueBtn", "click, hides the scorecard, next hole or the end of the course"},
        {"SettingPanel/Toggle0", "\"Sound\", sound effects"},
        {"SettingPanel/Toggle1", "\"Music\", background music (started or stopped at once)"},
        {"SettingPanel/Toggle2", "\"Vib\", vibration on card taps"},
        {"SettingPanel/Toggle3", "\"Notif\", daily reminder"},
        {"SettingPanel/Toggle4",
         "\"Par\" (default 1), the hole's par and the winnable mark in the game panel's header"},
        {"SettingPanel/Toggle5",
         "\"ShowAds\" (default 1), \"Show ads\": off removes the banner at once (`RemoveADS`) and stops the "
         "interstitials"},
        {"SettingPanel/LeaderboardBtn", "leaderboard or sign-in, no click"},
        {"SettingPanel/StatsBtn", "statistics over the settings (over the game too, when opened from play)"},
        {"SettingPanel/CloseBtn", "hides the panel; during play resumes the clock"},
        {"SettingPanel/ThemeBtn", "theme panel over the settings, no entry picked out"},
        {"ThemePanel/CloseBtn", "click, hides the panel"},
        {"StatsPanel/CloseBtn", "hides the panel"},
        {"SecretBtn", "shows the ad test panel"},
        {"Game/LeaderboardBtn", "leaderboard screen, or a sign-in when signed out"},
        {"Game/RestartBtn", "the restart popup"},
        {"Game/SettingsBtn", "the settings panel"},
        {"Game/UndoBtn", "takes back the last card drawn"},
        {"Game/HintBtn", "marks a card that can be played"},
        {"Game/QuitBtn", "the quit popup"},
    };
    // The three loops take their counts from the content tables, so an added theme, face set or
    // back gets its entry without an edit here. Button names count from 0 but the mark fields
    // count from 1: theme 0 is "Theme0Btn" and its mark is "Img1".
    for (int t = 0; t < content::kThemeCount; ++t)
        effects["ThemePanel/Theme" + std::to_string(t) + "Btn"] =
            "theme " + std::to_string(t) + ", " + content::kThemes[t].name + " (\"" + content::BackgroundSprite(t) +
            "\" with \"" + content::BackSprite(t) + "\"); its `Mark` is `ThemeScript.Img" + std::to_string(t + 1) + "`";
    // The explicit std::string is needed because C++ can't join two plain character pointers with
    // a plus sign.
    for (int f = 0; f < content::kFaceSetCount; ++f)
        effects["ThemePanel/Face" + std::to_string(f) + "Btn"] =
            std::string("click, face set ") + content::kFaceSets[f].name +
            " (\"Card Face\"), stored at once and shown by the cards on the table; its `Mark` moves to it";
    for (int k = 0; k < content::kBackCount; ++k)
        effects["ThemePanel/Back" + std::to_string(k) + "Btn"] =
            std::string("click, card back ") + content::kBacks[k].name +
            " (\"Card Back\"), stored at once and shown by the cards on the table; its `Mark` moves to it";
    return effects;
}

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// Building on demand also avoids relying on the order in which globals of different source files
// are set up.
const std::map<std::string, std::string>& CodePanelEffects() {
    static const std::map<std::string, std::string> effects = MakeCodePanelEffects();
    return effects;
}

// Keyed by the name of the panel's root object, for panels from the tables and panels built in
// code alike. Renaming an object means renaming its key here too, or PanelDescription finds
// nothing.
const std::map<std::string, std::string>& PanelDescriptions() {
    static const std::map<std::string, std::string> descriptions = {
        {"Game", "game panel (`gamePopup`): the controller sits on it, so showing it starts the next hole"},
        {"HomePanel", "home screen (`homePopup`), shown by the splash"},
        {"SecretBtn",
         "hidden test button, over both base screens and beneath every popup (shown by "
         "`MobileSecretHandler`)"},
        {"RestartPopup", "restart popup (`restartPopup`), built by the game wiring"},
        {"NewCoursePopup",
         "the new-course question: Play or the daily course on the home screen asks it while another course is in "
         "progress (closed by the back key through `HomeBackScript`)"},
        {"GameSelectionPanel", "course selection (`gameSelectionPopup`)"},
        {"HolePanel", "hole scorecard (`holePopup`)"},
        {"EndPanel", "end-of-course panel (`endPopup`)"},
        {"QuitPopup", "quit popup (`quitPopup`)"},
        {"SettingPanel", "settings (`settingPopup`)"},
        {"HelpPanel", "help (`helpPopup`)"},
        {"ThemePanel", "theme (`themePopup`)"},
        {"AdTestPanel", "ad test panel, built by the ads wiring"},
        {"StatsPanel", "statistics"},
        {"FinishScreen", "finish screen"},
        {"ExitPopup", "exit popup of the home screen (opened by `HomeBackScript`)"},
        {"StoreNoticePopup",
         "the store's notice (a damaged file set aside, a folder or disk that takes no "
         "writes), shown once over the first home screen by `SaveNoticeScript`"},
        {"SaveNotices", "the save toast (writes held back, and saved again); shown by `SaveNoticeScript`"},
        {"Splash", "splash screen"},
    };
    return descriptions;
}

}  // namespace

// With a touch screen the text comes back unchanged. Otherwise "Tap a card" becomes "Click a card"
// and "taps" becomes "clicks", while "tape" and "tapped" stay as they are. Each replacement adds
// two characters, so the extra 16 hold eight of them before the string may have to grow.
std::string PointerWords(const std::string& text, bool touchScreen) {
    if (touchScreen) return text;
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        // "tap" or "Tap" as a word of its own ("taps" too), never inside another word.
        const bool wordStart = i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1]));
        // At the last character i + 1 equals the length, which compare still accepts: it then
        // compares an empty piece and finds no match. The casts to unsigned char matter because
        // isalpha is undefined for negative values, which bytes outside ASCII can have.
        if (wordStart && text.compare(i + 1, 2, "ap") == 0 && (text[i] == 't' || text[i] == 'T')) {
            const size_t after = i + 3;
            // The word ends at the end of the text, at a non-letter, or at an "s" that is itself
            // followed by one of these. So "taps." passes, but "tapster" fails because a "t"
            // follows the "s".
            const bool wordEnd = after >= text.size() || !std::isalpha(static_cast<unsigned char>(text[after])) ||
                                 (text[after] == 's' && (after + 1 >= text.size() ||
                                                         !std::isalpha(static_cast<unsigned char>(text[after + 1]))));
            if (wordEnd) {
                out += text[i] == 'T' ? "Click" : "click";
                // Skips just the three letters of "tap". A plural "s" is left for the next round,
                // which copies it like any other character and so gives "clicks".
                i = after;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// An unknown name gives an empty string, so a caller can tell that there is no description without
// a separate check.
std::string PanelDescription(const std::string& object) {
    const auto& d = PanelDescriptions();
    auto it = d.find(object);
    return it == d.end() ? std::string() : it->second;
}

// The tables are made once, at the first call, and stay constant afterwards. StaticPanel hands out
// references into this vector, which would dangle if it were ever rebuilt or resized.
const std::vector<PanelTable>& StaticPanels() {
    static const std::vector<PanelTable> tables = MakeTables();
    return tables;
}

// A name that isn't found gives an empty table, never a null or a temporary, so callers can loop
// over its items without a check. The empty table is static because a reference to it is returned.
const PanelTable& StaticPanel(const std::string& object) {
    static const PanelTable none;
    for (const PanelTable& t : StaticPanels())
        if (t.object == object) return t;
    return none;
}

// Popup returns the popup's root and fills in window, the object that the items go on. The root is
// what the caller gets, since showing or hiding it affects the whole panel.
engine::SceneObject* BuildPanel(engine::UiBuilder& b, engine::SceneObject* layer, const PanelTable& table) {
    engine::SceneObject* window = nullptr;
    engine::SceneObject* popup = b.Popup(layer, table.object, table.window, table.title, style::kPopup, window);
    // Maps each item's name to its object as the loop goes on, so that later items can be attached
    // to earlier ones.
    std::map<std::string, engine::SceneObject*> built;
    for (const PanelItem& i : table.items) {
        auto parent = built.find(i.parent);
        // A parent that is misspelled or listed too late falls back to the window without an
        // error, and the item then appears at an offset meant for another object. The lookup
        // result is read only after the test against the end of the map.
        engine::SceneObject* on = i.parent.empty() || parent == built.end() ? window : parent->second;
        engine::SceneObject* o = nullptr;
        // The builder's Label and Picture return components, so their object is fetched, while the
        // button calls return the object itself. Any new kind needs a case here, or o stays null
        // and a hidden item would crash just below.
        switch (i.kind) {
            case Kind::Label: o = b.Label(on, i.name, i.rect, i.content, i.text)->object(); break;
            case Kind::Picture: o = b.Picture(on, i.name, i.rect, i.content, i.color)->object(); break;
            case Kind::Button:
            case Kind::PrimaryButton:
                o = b.TextButton(on, i.name, i.rect, i.content, style::CaptionButton(i.kind == Kind::PrimaryButton),
                                 i.binding);
                // Replaces the caption's horizontal position instead of adding to it, and leaves
                // the vertical one alone. A shift of 0 means the builder's own placement is kept.
                // This relies on the button having a child called "Label".
                if (i.captionShift != 0) o->FindChild("Label")->localPosition.x = i.captionShift;
                break;
            case Kind::Close: o = style::CloseButton(b, on, i.binding); break;
        }
        // Switching an item off doesn't stop later items from being attached to it. The captions
        // of EndPanel go on pictures that are already inactive.
        if (i.hidden) o->SetActive(false);
        // When a name repeats, the later object takes its place in the map, so a following item
        // with that parent would go on the most recent one.
        built[i.name] = o;
    }
    return popup;
}

// Looks in the static tables first, then among the panels built in code. A panel without a table
// gives an empty item list, so the search simply moves on to the map.
std::string ButtonEffect(const std::string& panel, const std::string& button) {
    // Names repeat between panels, such as HomeBtn in both EndPanel and QuitPopup, so the search
    // stays within one panel. Testing the binding passes over labels and pictures, which have
    // none.
    for (const PanelItem& i : StaticPanel(panel).items)
        if (i.name == button && !i.binding.empty()) return i.effect;
    const auto& effects = CodePanelEffects();
    // For "HomePanel" and "PlayBtn" the key is "HomePanel/PlayBtn". When both names are
    // "SecretBtn" the key is that name alone, matching how the map lists a button that stands by
    // itself.
    auto it = effects.find(panel == button ? panel : panel + "/" + button);
    return it == effects.end() ? std::string() : it->second;
}

}  // namespace quillory
