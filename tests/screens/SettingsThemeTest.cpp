// The settings toggles with their sound rule, and the theme choice.
#include "ScreensFixture.h"
#include "platform/wiring/PanelTables.h"
#include "screens/HomeScript.h"
#include "screens/SettingsBtnListener.h"
#include "screens/ThemeScript.h"

namespace screenstest {
namespace {

class SettingsThemeTest : public ScreensTest {
protected:
    // The on marks, in toggle order: sound, music, vibration, reminder.
    std::vector<bool> Marks() {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Find(Ctx().settingPopup, "Toggle" + std::to_string(i))->GetChild(0)->activeSelf());
        return out;
    }
    void OpenSettings() {
        Tap(Ctx().homePopup, "SettingsBtn");
        ASSERT_TRUE(Shown(Ctx().settingPopup));
    }
    void Toggle(int i) { Tap(Ctx().settingPopup, "Toggle" + std::to_string(i)); }
    bool MusicPlaying() {
        auto* m = P().audio().Player("BgMusicSource");
        return m && m->IsPlaying();
    }
    // The check marks of the face sets ("Face") or the backs ("Back"), in order.
    static std::vector<bool> Marks(engine::SceneObject* panel, const std::string& kind) {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(Find(panel, kind + std::to_string(i) + "Btn")->FindChild("Mark")->activeSelf());
        return out;
    }
    bool Mark(int theme) {
        return Find(Ctx().themePopup, "Theme" + std::to_string(theme) + "Btn")->FindChild("Mark")->activeSelf();
    }
};

TEST_F(SettingsThemeTest, FreshInstallMarks) {
    Launch();
    OpenSettings();
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, true, true}));
    EXPECT_FALSE(MusicPlaying());
}

TEST_F(SettingsThemeTest, TogglesStoreFlipAndClickAfterStoring) {
    Launch();
    OpenSettings();
    struct Step {
        int toggle;
        const char* key;
        int stored;
        int clicks;  // clicks heard from this press
    };
    // Sound off is silent, sound on clicks; the others click while sound is on.
    const Step steps[] = {
        {0, "Sound", 0, 0}, {2, "Vib", 0, 0},   {0, "Sound", 1, 1},
        {2, "Vib", 1, 1},   {3, "Notif", 0, 1}, {3, "Notif", 1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " -> " + std::to_string(s.stored));
        const size_t before = Clicks();
        Toggle(s.toggle);
        EXPECT_EQ(Prefs().GetInt(s.key, -1), s.stored);
        EXPECT_EQ(Clicks() - before, static_cast<size_t>(s.clicks));
        EXPECT_EQ(Marks()[static_cast<size_t>(s.toggle)], s.stored == 1);
    }

    // A stored value other than 0 or 1 turns on.
    Prefs().SetInt("Vib", 2);
    Ctx().settingsButtons->SetVisibility();
    EXPECT_FALSE(Marks()[2]);
    Toggle(2);
    EXPECT_EQ(Prefs().GetInt("Vib", -1), 1);
    EXPECT_TRUE(Marks()[2]);

    // An index outside the table stores nothing but clicks and refreshes the marks.
    Prefs().SetInt("Sound", 1);
    Prefs().SetInt("Music", 1);
    const size_t before = Clicks();
    Ctx().settingsButtons->ToggleBtnFn(7);
    Ctx().settingsButtons->ToggleBtnFn(-1);
    EXPECT_EQ(Clicks(), before + 2);
    EXPECT_TRUE(Marks()[1]);
    EXPECT_EQ(Prefs().GetInt("Music", -1), 1);
}

TEST_F(SettingsThemeTest, MusicStartsAndStopsAtOnce) {
    Launch();
    OpenSettings();
    Toggle(1);
    EXPECT_EQ(Prefs().GetInt("Music", -1), 1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_TRUE(Marks()[1]);
    Toggle(1);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FALSE(Marks()[1]);
    // Reopening reads the store afresh.
    Prefs().SetInt("Sound", 0);
    Tap(Ctx().settingPopup, "CloseBtn");
    OpenSettings();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(SettingsThemeTest, LeaderboardAndStatisticsFromSettings) {
    Launch();
    OpenSettings();
    const size_t clicks = Clicks();
    Tap(Ctx().settingPopup, "LeaderboardBtn");
    EXPECT_EQ(P().recorder().Count("sdk", "gs.Authenticate"), 1u);  // signed out: a sign-in starts
    EXPECT_EQ(Clicks(), clicks);
    Tap(Ctx().settingPopup, "StatsBtn");
    EXPECT_TRUE(Shown(Ctx().statsPanel));
    Tap(Ctx().statsPanel, "CloseBtn");
    EXPECT_FALSE(Shown(Ctx().statsPanel));
    EXPECT_TRUE(Shown(Ctx().settingPopup));
}

TEST_F(SettingsThemeTest, ThemeChoice) {
    Launch();
    Tap(Ctx().homePopup, "ThemeBtnRed");
    ASSERT_TRUE(Shown(Ctx().themePopup));
    EXPECT_TRUE(Mark(0));
    EXPECT_FALSE(Mark(0) && Mark(1));

    size_t clicks = Clicks();
    Tap(Ctx().themePopup, "Theme0Btn");  // already chosen: nothing, no sound
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_FALSE(Prefs().HasKey("ThemeSelected"));
    Tap(Ctx().themePopup, "Theme1Btn");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Prefs().GetInt("ThemeSelected", 0), 1);
    EXPECT_FALSE(Mark(0));
    EXPECT_TRUE(Mark(1));
    // A theme with no art of its own is refused.
    Ctx().theme->ThemeBtnListener(2);
    Ctx().theme->ThemeBtnListener(-1);
    EXPECT_EQ(Prefs().GetInt("ThemeSelected", 0), 1);
    EXPECT_EQ(Clicks(), clicks + 1);

    // The close cross clicks; the back key does not.
    Tap(Ctx().themePopup, "CloseBtn");
    EXPECT_FALSE(Shown(Ctx().themePopup));
    EXPECT_EQ(Clicks(), clicks + 2);

    // Stored as 1 at the next launch: only theme 1's mark; the table takes its background.
    app->Relaunch();
    Launch();
    Ctx().overview->ShowThemePanel(true);
    EXPECT_FALSE(Mark(0));
    EXPECT_TRUE(Mark(1));
    Ctx().overview->ShowThemePanel(true);  // already shown: no change
    EXPECT_TRUE(Shown(Ctx().themePopup));
    Ctx().overview->ShowThemePanel(false);
    EXPECT_FALSE(Shown(Ctx().themePopup));
    StartCourseFromHome(9);
    EXPECT_EQ(G().object()->GetChild(0)->GetChild(0)->GetComponent<engine::Image>()->sprite, G().bg[1]);
}

TEST_F(SettingsThemeTest, FaceSetsAndBacksApplyToTheCardsOfTheCourse) {
    Launch();
    // Before any deal there is no card to take the choice, but it is stored for the first deal.
    Tap(Ctx().homePopup, "ThemeBtnRed");
    Tap(Ctx().themePopup, "Face1Btn");
    EXPECT_EQ(Prefs().GetInt("Card Face", -1), 1);
    EXPECT_EQ(Marks(Ctx().themePopup, "Face"), (std::vector<bool>{false, true, false, false}));
    Tap(Ctx().themePopup, "CloseBtn");

    StartCourseFromHome(9);
    EXPECT_EQ(Card(D().WasteTop()).front.rfind("face/1/", 0), 0u);
    G().BottomBtnFn(3);
    P().Advance(0.05);
    Tap(Ctx().quitPopup, "HomeBtn");
    Tap(Ctx().homePopup, "ThemeBtn");
    Tap(Ctx().themePopup, "Face2Btn");
    EXPECT_EQ(Prefs().GetInt("Card Face", -1), 2);
    Tap(Ctx().themePopup, "Back3Btn");
    EXPECT_EQ(Prefs().GetInt("Card Back", -1), 3);
    EXPECT_EQ(Card(D().dealerDeckArray.front()).back, "back/3");

    // The next deal keeps them.
    Tap(Ctx().themePopup, "CloseBtn");
    Tap(Ctx().homePopup, "ContinueBtn");
    WaitForDeal();
    EXPECT_EQ(Card(D().dealerDeckArray.front()).back, "back/3");
}

// The face set and back in use carry the check mark as the theme does: without a stored back the
// theme's own back is the one in use. Each face set and back is named beneath it.
TEST_F(SettingsThemeTest, ThePanelMarksAndNamesTheFaceSetAndBackInUse) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        int face, back;
    };
    const Case cases[] = {
        {"a fresh install", {}, 0, 0},
        {"the midnight theme, no back chosen", {{"ThemeSelected", 1}}, 0, 1},
        {"a back chosen over the theme's", {{"ThemeSelected", 1}, {"Card Back", 2}, {"Card Face", 3}}, 3, 2},
        {"stored values past the art", {{"Card Back", 9}, {"Card Face", -4}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        for (const auto& [key, value] : c.stored) Prefs().SetInt(key, value);
        Launch();
        Ctx().overview->ShowThemePanel(true);
        std::vector<bool> face(4, false), back(4, false);
        face[static_cast<size_t>(c.face)] = true;
        back[static_cast<size_t>(c.back)] = true;
        EXPECT_EQ(Marks(Ctx().themePopup, "Face"), face);
        EXPECT_EQ(Marks(Ctx().themePopup, "Back"), back);
    }
    const char* faces[] = {"Classic", "Four colours", "Large index", "Dark"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TextOf(Find(Ctx().themePopup, "Face" + std::to_string(i) + "Name")), faces[i]);
    // A tap moves the mark at once.
    Tap(Ctx().themePopup, "Back3Btn");
    EXPECT_EQ(Marks(Ctx().themePopup, "Back"), (std::vector<bool>{false, false, false, true}));
    Ctx().theme->FaceBtnListener(4);  // no such set: nothing changes
    Ctx().theme->BackBtnListener(-1);
    EXPECT_EQ(Prefs().GetInt("Card Back", -1), 3);
}

// Between holes from the game panel's settings: the theme panel opens over the settings, and a
// face set chosen there turns the cards on the table at once.
TEST_F(SettingsThemeTest, TheSettingsOfTheGameOpenTheThemePanel) {
    Launch();
    StartCourseFromHome(9);
    G().BottomBtnFn(1);
    P().Advance(0.05);
    ASSERT_TRUE(Shown(Ctx().settingPopup));
    Tap(Ctx().settingPopup, "ThemeBtn");
    ASSERT_TRUE(Shown(Ctx().themePopup));
    EXPECT_GT(Ctx().themePopup->GetSiblingIndex(), Ctx().settingPopup->GetSiblingIndex());
    EXPECT_FALSE(Shown(Find(Ctx().themePopup, "Spot")));
    Tap(Ctx().themePopup, "Face3Btn");
    EXPECT_EQ(Card(D().WasteTop()).front.rfind("face/3/", 0), 0u);
    Tap(Ctx().themePopup, "CloseBtn");
    EXPECT_FALSE(Shown(Ctx().themePopup));
    EXPECT_TRUE(Shown(Ctx().settingPopup));  // back where it was opened from
}

// A house ad opens the panel on what it promotes: that entry lies on the plate until the panel
// closes; an entry that does not exist opens the panel with none picked out.
TEST_F(SettingsThemeTest, OpenOnAnEntryPicksItOut) {
    using Entry = quillory::ThemeScript::Entry;
    struct Case {
        Entry kind;
        int index;
        const char* button;  // nullptr: none picked out
    };
    const Case cases[] = {{Entry::Theme, 1, "Theme1Btn"},
                          {Entry::Face, 2, "Face2Btn"},
                          {Entry::Back, 3, "Back3Btn"},
                          {Entry::Back, 4, nullptr},
                          {Entry::Face, -1, nullptr}};
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "none");
        Ctx().theme->OpenOn(c.kind, c.index);
        ASSERT_TRUE(Shown(Ctx().themePopup));
        engine::SceneObject* spot = Find(Ctx().themePopup, "Spot");
        EXPECT_EQ(Shown(spot), c.button != nullptr);
        if (c.button) {
            const engine::SceneObject* entry = Find(Ctx().themePopup, c.button);
            EXPECT_EQ(spot->localPosition, entry->localPosition);
            EXPECT_GT(spot->size.x, entry->size.x);
            EXPECT_GT(spot->size.y, entry->size.y);
            EXPECT_LT(spot->GetSiblingIndex(), entry->GetSiblingIndex());  // drawn beneath it
        }
        Tap(Ctx().themePopup, "CloseBtn");
        EXPECT_FALSE(spot->activeSelf());
    }
    // The scene operation the house ads bind to.
    const auto* op = A().scene().operations().Find("ThemeScript", "OpenOnFace");
    ASSERT_NE(op, nullptr);
    op->call(1);
    EXPECT_TRUE(Shown(Ctx().themePopup));
    EXPECT_EQ(Find(Ctx().themePopup, "Spot")->localPosition, Find(Ctx().themePopup, "Face1Btn")->localPosition);
}

// Where the device has nothing to vibrate the vibration row is hidden and the rows below it move
// up into its place; a device that has one shows every row where it was built.
TEST_F(SettingsThemeTest, TheVibrationRowIsHiddenWithoutAVibrator) {
    Launch();
    const auto y = [this](const std::string& name) { return Find(Ctx().settingPopup, name)->localPosition.y; };
    OpenSettings();
    const float row2 = y("Toggle2"), row3 = y("Toggle3");
    for (const char* part : {"Icon2", "Caption2", "Toggle2"}) EXPECT_TRUE(Shown(Find(Ctx().settingPopup, part)));
    Tap(Ctx().settingPopup, "CloseBtn");

    P().vibration().hasVibrator = false;
    OpenSettings();
    for (const char* part : {"Icon2", "Caption2", "Toggle2"})
        EXPECT_FALSE(Shown(Find(Ctx().settingPopup, part))) << part;
    for (const char* part : {"Icon3", "Caption3", "Toggle3"}) EXPECT_EQ(y(part), row2) << part;
    for (const char* part : {"Icon4", "Caption4", "Toggle4"}) EXPECT_EQ(y(part), row3) << part;
    Tap(Ctx().settingPopup, "Toggle3");  // the moved rows still work
    EXPECT_EQ(Prefs().GetInt("Notif", -1), 0);
    Tap(Ctx().settingPopup, "CloseBtn");

    P().vibration().hasVibrator = true;
    OpenSettings();
    EXPECT_TRUE(Shown(Find(Ctx().settingPopup, "Toggle2")));
    EXPECT_EQ(y("Toggle3"), row3);
}

// A page that cannot be opened (no browser) says so in one line on the home screen for 4 s.
TEST_F(SettingsThemeTest, APageThatCannotBeOpenedSaysSoOnScreen) {
    Launch();
    engine::SceneObject* note = Find(Ctx().homePopup, "UrlNote");
    ASSERT_NE(note, nullptr);
    Tap(Ctx().homePopup, "TermsBtn");
    EXPECT_EQ(P().recorder().OfKind("url").size(), 1u);
    EXPECT_FALSE(Shown(note));  // handed to the browser: nothing to say

    P().app().urlsOpen = false;
    Tap(Ctx().homePopup, "PrivacyBtn");
    ASSERT_TRUE(Shown(note));
    EXPECT_EQ(TextOf(note), quillory::HomeScript::kUrlNoteText);
    EXPECT_EQ(std::string(quillory::HomeScript::kUrlNoteText).find('\n'), std::string::npos);
    P().Advance(3.9);
    EXPECT_TRUE(Shown(note));
    P().Advance(0.2);
    EXPECT_FALSE(Shown(note));
}

// With a mouse the texts say "click" where a touch screen's say "tap", word for word only.
TEST(PointerWords, ClickForTapWithAMouseOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Tap the bottom card", "Click the bottom card"},
        {"no card fits, tap the stock.", "no card fits, click the stock."},
        {"vibration on card taps", "vibration on card clicks"},
        {"tapping, tape, stop, Tap", "tapping, tape, stop, Click"},
        {"", ""},
    };
    for (const auto& [touch, mouse] : cases) {
        EXPECT_EQ(quillory::PointerWords(touch, false), mouse);
        EXPECT_EQ(quillory::PointerWords(touch, true), touch);
    }
    // The help panel's rules as a desktop player reads them.
    const std::string rules = quillory::PointerWords(
        quillory::StaticPanel("HelpPanel").items.empty() ? "" : [] {
            for (const auto& item : quillory::StaticPanel("HelpPanel").items)
                if (item.name == "Rules") return item.content;
            return std::string();
        }(),
        false);
    EXPECT_NE(rules.find("Click the bottom card"), std::string::npos) << rules;
    EXPECT_EQ(rules.find("tap"), std::string::npos) << rules;
    EXPECT_EQ(rules.find("Tap"), std::string::npos) << rules;
}

}  // namespace
}  // namespace screenstest
