// The panel switcher's operations, each from nothing shown and from everything shown: the base
// screens replace each other, the five exclusive popups go first, the stacked panels are left alone.
#include <functional>

#include "ScreensFixture.h"

namespace screenstest {
namespace {

using Member = engine::SceneObject* quillory::WiringContext::*;

// The ten panels, in the switcher's order.
const Member kPanels[] = {
    &quillory::WiringContext::settingPopup, &quillory::WiringContext::helpPopup,
    &quillory::WiringContext::holePopup,    &quillory::WiringContext::quitPopup,
    &quillory::WiringContext::gamePopup,    &quillory::WiringContext::gameSelectionPopup,
    &quillory::WiringContext::homePopup,    &quillory::WiringContext::restartPopup,
    &quillory::WiringContext::themePopup,   &quillory::WiringContext::endPopup,
};
// Entry i here, kPanels[i] and bit i of the enum below must name the same panel. A panel inserted
// in one alone would shift the results of ShownSet and the names printed by Describe.
const char* const kNames[] = {"setting",       "help", "hole",    "quit",  "game",
                              "gameSelection", "home", "restart", "theme", "end"};
enum : unsigned {
    Setting = 1u << 0,
    Help = 1u << 1,
    Hole = 1u << 2,
    Quit = 1u << 3,
    Game = 1u << 4,
    Selection = 1u << 5,
    Home = 1u << 6,
    Restart = 1u << 7,
    Theme = 1u << 8,
    End = 1u << 9,
    // Ten bits set, 1023. Exclusive is 684 of that, so All & ~Exclusive leaves 339: Setting, Help,
    // Game, Home and Theme.
    All = (1u << 10) - 1,
    Exclusive = Hole | Quit | Selection | Restart | End,
};

class PanelSwitchTest : public ScreensTest {
protected:
    void SetAll(bool shown) {
        for (Member m : kPanels) (Ctx().*m)->SetActive(shown);
    }
    // Reads each panel's own active flag, not its parents', to match what SetAll writes. With only
    // Help and Game on, the result is 2 + 16 = 18.
    unsigned ShownSet() {
        unsigned out = 0;
        for (int i = 0; i < 10; ++i)
            if ((Ctx().*kPanels[i])->activeSelf()) out |= 1u << i;
        return out;
    }
    static std::string Describe(unsigned set) {
        std::string out;
        for (int i = 0; i < 10; ++i)
            if (set & (1u << i)) out += std::string(out.empty() ? "" : " ") + kNames[i];
        return out.empty() ? "(none)" : out;
    }
};

// Each operation runs from two opposite starts because each start hides one kind of mistake: from
// nothing, a panel that should have been closed goes unnoticed; from everything, a panel that
// should have been opened does.
TEST_F(PanelSwitchTest, EveryOperationFromNothingAndFromEverything) {
    using O = quillory::OverviewHandleScript;
    struct Case {
        const char* what;
        std::function<void(O&)> op;
        unsigned fromNothing;
        unsigned fromEverything;
    };
    // ShowGamePanel from everything drops Home as well as the exclusive five, leaving Setting,
    // Help, Theme and Game. ShowHolePanel keeps both Game and Home, since an exclusive popup does
    // not touch the base screens. The setting, help and theme operations close nothing else, hence
    // All.
    const Case cases[] = {
        {"HideAllPanels", [](O& o) { o.HideAllPanels(); }, 0, All & ~Exclusive},
        {"ShowHolePanel", [](O& o) { o.ShowHolePanel(); }, Hole, (All & ~Exclusive) | Hole},
        {"ShowEndPanel", [](O& o) { o.ShowEndPanel(); }, End, (All & ~Exclusive) | End},
        {"ShowQuitPanel", [](O& o) { o.ShowQuitPanel(); }, Quit, (All & ~Exclusive) | Quit},
        {"ShowRestartPanel", [](O& o) { o.ShowRestartPanel(); }, Restart, (All & ~Exclusive) | Restart},
        {"ShowGameSelectionPanel", [](O& o) { o.ShowGameSelectionPanel(); }, Selection, (All & ~Exclusive) | Selection},
        {"ShowGamePanel", [](O& o) { o.ShowGamePanel(); }, Game, Setting | Help | Theme | Game},
        {"ShowHomePanel", [](O& o) { o.ShowHomePanel(); }, Home, Setting | Help | Theme | Home},
        {"ShowSettingPanel", [](O& o) { o.ShowSettingPanel(); }, Setting, All},
        {"ShowHelpPanel", [](O& o) { o.ShowHelpPanel(); }, Help, All},
        {"ShowThemePanel(true)", [](O& o) { o.ShowThemePanel(true); }, Theme, All},
        {"ShowThemePanel(false)", [](O& o) { o.ShowThemePanel(false); }, 0, All & ~Theme},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool everything : {false, true}) {
            // A new app for each start keeps the outcome of one operation from leaking into the
            // next.
            NewApp();
            Launch();
            // Must follow Launch, so that the start state is exact whatever panels the launch left
            // shown.
            SetAll(everything);
            c.op(*Ctx().overview);
            const unsigned expected = everything ? c.fromEverything : c.fromNothing;
            // Compared as text so that a failure lists panel names instead of two bit masks.
            EXPECT_EQ(Describe(ShownSet()), Describe(expected)) << (everything ? "from everything" : "from nothing");
        }
    }
}

}  // namespace
}  // namespace screenstest
