// The back key on every panel: read as a held state, once a frame, only on a device that has one.
#include "ScreensFixture.h"
#include "screens/HomeBackScript.h"

namespace screenstest {
namespace {

class BackKeyTest : public ScreensTest {
protected:
    bool Flag() { return Ctx().homeBack->isPopupActive; }
    bool ExitShown() { return Shown(Ctx().exitPopup); }

    // One frame with the key down, then released.
    void Press() {
        P().SetBackKey(true);
        P().StepFrame();
        P().SetBackKey(false);
    }

    void StartPlaying() {
        Launch();
        StartCourseFromHome(9);
    }
};

TEST_F(BackKeyTest, ExitPopupWhileTheKeyIsHeldOnHome) {
    Launch();
    P().SetBackKey(true);
    // Frame 1: Opening (flag set, popup not yet shown) for 0.1 s.
    P().StepFrame();
    EXPECT_TRUE(Flag());
    EXPECT_FALSE(ExitShown());
    int frame = 1;
    std::vector<int> shownAt, hiddenAt, clearedAt;
    bool wasShown = false, wasFlag = true;
    for (; frame < 60; ++frame) {
        P().StepFrame();
        if (ExitShown() != wasShown) (ExitShown() ? shownAt : hiddenAt).push_back(frame + 1);
        if (Flag() != wasFlag && !Flag()) clearedAt.push_back(frame + 1);
        wasShown = ExitShown();
        wasFlag = Flag();
    }
    // Shown 0.1 s (6 frames) after the first key frame, hidden on the next frame the key is still
    // down, the flag clears 0.1 s later, and the next frame opens again.
    ASSERT_GE(shownAt.size(), 3u);
    EXPECT_EQ(shownAt[0], 7);
    EXPECT_EQ(hiddenAt[0], 8);
    EXPECT_EQ(clearedAt[0], 14);
    EXPECT_EQ(shownAt[1], 21);
    EXPECT_EQ(hiddenAt[1], 22);
    EXPECT_EQ(Ctx().homeBack->isPopupActive, Flag());
    EXPECT_EQ(P().recorder().OfKind("quit").size(), 0u);
}

TEST_F(BackKeyTest, ExitPopupStatesAndButtons) {
    Launch();
    // Closed -> Opening; a second press while Opening does nothing.
    Press();
    P().StepFrames(2);
    Press();
    EXPECT_TRUE(Flag());
    EXPECT_FALSE(ExitShown());
    P().Advance(0.1);
    EXPECT_TRUE(ExitShown());  // Open, once

    // Open -> Closing by the stay button; the key does nothing while Closing.
    const size_t clicks = Clicks();
    Tap(Ctx().exitPopup, "StayBtn");
    EXPECT_FALSE(ExitShown());
    EXPECT_TRUE(Flag());
    P().StepFrames(2);
    Press();
    EXPECT_FALSE(ExitShown());
    P().Advance(0.1);
    EXPECT_FALSE(Flag());  // Closed
    P().Advance(0.5);
    EXPECT_FALSE(ExitShown());

    // Open -> Closing by the key.
    Press();
    P().Advance(0.15);
    ASSERT_TRUE(ExitShown());
    Press();
    EXPECT_FALSE(ExitShown());
    EXPECT_TRUE(Flag());
    P().Advance(0.15);
    EXPECT_FALSE(Flag());

    // An index outside the table changes nothing; neither button clicks.
    Press();
    P().Advance(0.15);
    ASSERT_TRUE(ExitShown());
    Ctx().homeBack->BtnListener(2);
    Ctx().homeBack->BtnListener(-1);
    EXPECT_TRUE(ExitShown());
    EXPECT_TRUE(Flag());
    EXPECT_TRUE(P().recorder().OfKind("quit").empty());
    Tap(Ctx().exitPopup, "LeaveBtn");
    EXPECT_EQ(P().recorder().OfKind("quit").size(), 1u);
    EXPECT_EQ(Clicks(), clicks);
}

TEST_F(BackKeyTest, PanelsOverHomeTakeTheKeyThemselves) {
    struct Case {
        const char* what;
        const char* button;  // on the home screen
        engine::SceneObject* quillory::WiringContext::*panel;
    };
    const Case cases[] = {
        {"settings", "SettingsBtn", &quillory::WiringContext::settingPopup},
        {"help", "HelpBtn", &quillory::WiringContext::helpPopup},
        {"theme", "ThemeBtnRed", &quillory::WiringContext::themePopup},
        {"course selection", "PlayBtn", &quillory::WiringContext::gameSelectionPopup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        Launch();
        Tap(Ctx().homePopup, c.button);
        engine::SceneObject* panel = Ctx().*c.panel;
        ASSERT_TRUE(Shown(panel));
        const size_t clicks = Clicks();
        Press();
        // The panel closed itself, silently; on that frame the home handler stayed still.
        EXPECT_FALSE(Shown(panel));
        EXPECT_FALSE(Flag());
        EXPECT_EQ(Clicks(), clicks);
        P().Advance(0.5);
        EXPECT_FALSE(ExitShown());
        EXPECT_TRUE(Shown(Ctx().homePopup));
    }
}

TEST_F(BackKeyTest, StatisticsTakeTheKeyFromWhatLiesBeneath) {
    // Without its own handler the key fell through: the home screen asked to leave, the hidden
    // settings closed and resumed play, then the quit popup opened under the statistics.
    struct Case {
        const char* what;
        bool inGame;
        bool viaSettings;
    };
    const Case cases[] = {
        {"home", false, false}, {"settings over home", false, true}, {"settings over the game", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        Launch();
        if (c.inGame) {
            StartCourseFromHome(9);
            G().BottomBtnFn(1);
        } else if (c.viaSettings) {
            Tap(Ctx().homePopup, "SettingsBtn");
        }
        if (c.viaSettings)
            Tap(Ctx().settingPopup, "StatsBtn");
        else
            Tap(Ctx().homePopup, "StatsBtn");
        ASSERT_TRUE(Shown(Ctx().statsPanel));
        const size_t clicks = Clicks();
        Press();
        EXPECT_FALSE(Shown(Ctx().statsPanel));
        EXPECT_EQ(Clicks(), clicks);
        P().Advance(0.5);
        EXPECT_EQ(Shown(Ctx().settingPopup), c.viaSettings);
        EXPECT_FALSE(ExitShown());
        EXPECT_FALSE(Flag());
        if (c.inGame) {
            EXPECT_TRUE(G().isGamePaused);
            EXPECT_FALSE(Shown(Ctx().quitPopup));
        }
        if (!c.viaSettings) continue;
        // The next press is the settings panel's again.
        Press();
        EXPECT_FALSE(Shown(Ctx().settingPopup));
        if (c.inGame) {
            EXPECT_FALSE(G().isGamePaused);
        }
    }
}

TEST_F(BackKeyTest, SettingsAndHelpOverTheGame) {
    StartPlaying();
    // Settings from the bottom bar pauses; the key closes it and resumes the clock.
    G().BottomBtnFn(1);
    ASSERT_TRUE(Shown(Ctx().settingPopup));
    EXPECT_TRUE(G().isGamePaused);
    EXPECT_TRUE(G().isPopupActive);
    Press();
    EXPECT_FALSE(Shown(Ctx().settingPopup));
    EXPECT_FALSE(G().isGamePaused);
    EXPECT_TRUE(G().isPopupActive);  // for 0.2 s more
    P().Advance(0.25);
    EXPECT_FALSE(G().isPopupActive);
    EXPECT_FALSE(Shown(Ctx().quitPopup));

    // The settings close button does the same.
    G().BottomBtnFn(1);
    Tap(Ctx().settingPopup, "CloseBtn");
    EXPECT_FALSE(Shown(Ctx().settingPopup));
    EXPECT_FALSE(G().isGamePaused);
    P().Advance(0.25);

    // Help over the game clears the game popup flag.
    G().isPopupActive = true;
    Ctx().overview->ShowHelpPanel();
    Press();
    EXPECT_FALSE(Shown(Ctx().helpPopup));
    EXPECT_FALSE(G().isPopupActive);
}

TEST_F(BackKeyTest, SettingsAndHelpOverHomeTouchNoGameFlag) {
    Launch();
    StartCourseFromHome(9);
    G().BottomBtnFn(3);
    P().Advance(0.05);
    Tap(Ctx().quitPopup, "HomeBtn");
    ASSERT_TRUE(Shown(Ctx().homePopup));
    G().isPopupActive = true;
    G().isGamePaused = true;
    Tap(Ctx().homePopup, "HelpBtn");
    Press();
    EXPECT_FALSE(Shown(Ctx().helpPopup));
    EXPECT_TRUE(G().isPopupActive);
    Tap(Ctx().homePopup, "SettingsBtn");
    Press();
    EXPECT_FALSE(Shown(Ctx().settingPopup));
    EXPECT_TRUE(G().isGamePaused);
    EXPECT_FALSE(G().IsClockRunning());
}

TEST_F(BackKeyTest, QuitAndRestartPopupsGoBackToPlay) {
    StartPlaying();
    G().BottomBtnFn(3);
    P().Advance(0.05);
    ASSERT_TRUE(Shown(Ctx().quitPopup));
    size_t clicks = Clicks();
    Press();
    EXPECT_FALSE(Shown(Ctx().quitPopup));
    EXPECT_FALSE(G().isPopupActive);
    EXPECT_FALSE(G().isGamePaused);
    EXPECT_EQ(Clicks(), clicks + 1);

    P().Advance(0.3);
    G().BottomBtnFn(0);
    P().Advance(0.05);
    ASSERT_TRUE(Shown(Ctx().restartPopup));
    clicks = Clicks();
    Press();
    EXPECT_FALSE(Shown(Ctx().restartPopup));
    EXPECT_FALSE(G().isPopupActive);
    EXPECT_FALSE(G().isGamePaused);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(G().holesTxt->text, "1");
}

TEST_F(BackKeyTest, HeldDuringPlayTogglesTheQuitPopup) {
    StartPlaying();
    P().SetBackKey(true);
    int opened = 0, closed = 0;
    bool was = false;
    for (int i = 0; i < 120; ++i) {
        P().StepFrame();
        const bool now = Shown(Ctx().quitPopup);
        if (now && !was) ++opened;
        if (!now && was) ++closed;
        was = now;
    }
    P().SetBackKey(false);
    // Each opening is closed again on the next frame by the popup's own handler.
    EXPECT_GE(opened, 2);
    EXPECT_GE(closed, opened - 1);
    EXPECT_FALSE(Shown(Ctx().homePopup));
}

TEST_F(BackKeyTest, FinishScreenGoesOnWithPlay) {
    StartPlaying();
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "SummaryBtn");
    ASSERT_TRUE(Shown(Ctx().finishPanel));
    Press();
    EXPECT_FALSE(Shown(Ctx().finishPanel));
    WaitForDeal();
    EXPECT_EQ(G().holesTxt->text, "2");
}

TEST_F(BackKeyTest, ScorecardAndEndPanelKeepTheGamesBackKeyShut) {
    StartPlaying();
    PlayHoleGreedily();
    // The game's key check would open the quit popup and so hide the scorecard for good.
    P().SetBackKey(true);
    P().Advance(0.5);
    P().SetBackKey(false);
    EXPECT_TRUE(Shown(Ctx().holePopup));
    EXPECT_FALSE(Shown(Ctx().quitPopup));
    Tap(Ctx().holePopup, "ContinueBtn");
    WaitForDeal();
    Press();
    P().Advance(0.25);
    EXPECT_TRUE(Shown(Ctx().quitPopup));  // in play the key works again
    Tap(Ctx().quitPopup, "ResumeBtn");
    P().Advance(0.25);

    Prefs().SetInt("CurrHoles", 9);
    G().RestartGame();
    ASSERT_TRUE(Shown(Ctx().endPopup));
    P().SetBackKey(true);
    P().Advance(0.5);
    P().SetBackKey(false);
    EXPECT_TRUE(Shown(Ctx().endPopup));
    EXPECT_FALSE(Shown(Ctx().quitPopup));
    Tap(Ctx().endPopup, "HomeBtn");
    EXPECT_TRUE(Shown(Ctx().homePopup));
    EXPECT_FALSE(G().isPopupActive);
}

TEST_F(BackKeyTest, NoBackKeyNoHandling) {
    A().scene().input().hasBackKey = false;
    Launch();
    P().SetBackKey(true);
    P().Advance(0.5);
    EXPECT_FALSE(Flag());
    EXPECT_FALSE(ExitShown());
    Tap(Ctx().homePopup, "PlayBtn");
    P().Advance(0.2);
    EXPECT_TRUE(Shown(Ctx().gameSelectionPopup));
    Ctx().overview->ShowSettingPanel();
    Ctx().overview->ShowHelpPanel();
    Ctx().overview->ShowThemePanel(true);
    P().Advance(0.2);
    EXPECT_TRUE(Shown(Ctx().settingPopup));
    EXPECT_TRUE(Shown(Ctx().helpPopup));
    EXPECT_TRUE(Shown(Ctx().themePopup));
    P().SetBackKey(false);
    Ctx().overview->HideAllPanels();
    Tap(Ctx().homePopup, "PlayBtn");
    Tap(Ctx().gameSelectionPopup, "Holes9Btn");
    WaitForDeal();
    G().BottomBtnFn(3);
    P().Advance(0.05);
    ASSERT_TRUE(Shown(Ctx().quitPopup));
    P().SetBackKey(true);
    P().Advance(0.5);
    EXPECT_TRUE(Shown(Ctx().quitPopup));
}

TEST_F(BackKeyTest, LeavingHomeWhileTheExitPopupOpensDoesNotLockTheKey) {
    Launch();
    StartCourseFromHome(9);
    G().BottomBtnFn(3);
    P().Advance(0.05);
    Tap(Ctx().quitPopup, "HomeBtn");
    ASSERT_TRUE(Shown(Ctx().homePopup));
    // Opening, then the home screen is left before the popup shows.
    Press();
    ASSERT_TRUE(Flag());
    Tap(Ctx().homePopup, "ContinueBtn");
    ASSERT_FALSE(Shown(Ctx().homePopup));
    P().Advance(0.2);
    EXPECT_FALSE(ExitShown());
    EXPECT_FALSE(Flag());
}

}  // namespace
}  // namespace screenstest
