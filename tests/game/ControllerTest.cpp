// The controller's flags, its bottom bar, the back key, its popups and the hole start.
#include "GameFixture.h"

namespace gametest {
namespace {

// Drives the game controller through its bottom bar, back key, popup buttons and hole starts, and
// checks its four state flags, the click sounds and the recorded events. A press is accepted only
// once the deal has opened input and while no popup flag is set; popups and the back key then act
// some frames later, so tests step exact frame counts. The last tests cover leaving a hole early,
// the single shared instance and a bad stored hole count.
class ControllerTest : public GameTest {
protected:
    struct Flags {
        bool completed, paused, canPress, popup;
        friend bool operator==(const Flags&, const Flags&) = default;
    };
    Flags Now() { return {G().isGameCompleted, G().isGamePaused, G().CanPressBtns(), G().isPopupActive}; }
    size_t Clicks() { return Count("sound", "play SoundSource click"); }
};

TEST_F(ControllerTest, FlagsByPhase) {
    EXPECT_EQ(Now(), (Flags{true, true, false, false}));  // constructed, no hole yet
    StartCourse();
    EXPECT_EQ(Now(), (Flags{false, false, false, false}));
    P().StepFrames(20);
    EXPECT_EQ(Now(), (Flags{false, false, false, false}));  // dealing
    FinishDeal();
    EXPECT_EQ(Now(), (Flags{false, false, true, false}));  // playing
    G().BottomBtnFn(3);
    EXPECT_EQ(Now(), (Flags{false, true, true, true}));  // quit popup up
    // The pause ends at once, but the popup flag falls only 0.2 s later, hence the 0.3 s before
    // the next check.
    G().ResumeTimer();
    P().Advance(0.3);
    EXPECT_EQ(Now(), (Flags{false, false, true, false}));
    // A 5 cannot be played on a 10, so once the stock is drawn out no move is left and the hole
    // ends.
    SetColumns(5);
    SetStockAndWaste(10);
    while (!D().dealerDeckArray.empty()) Draw();
    EXPECT_EQ(Now(), (Flags{true, false, true, false}));  // hole ended
    // The bar still works after the end of the hole.
    const size_t clicks = Clicks();
    G().BottomBtnFn(2);
    EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(ControllerTest, NothingOnTheBarOrTheBackKeyWhileDealing) {
    StartCourse();
    P().StepFrames(10);
    for (int i = 0; i < 4; ++i) G().BottomBtnFn(i);
    P().SetBackKey(true);
    // Twenty frames outlast the key's wait of 0.2 s, which is twelve frames, so its delayed action
    // has come due as well.
    P().StepFrames(20);
    P().SetBackKey(false);
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_FALSE(G().isPopupActive);
    EXPECT_FALSE(A().ctx().restartPopup->activeSelf());
    EXPECT_FALSE(G().glowImg);
}

TEST_F(ControllerTest, ASecondPressBeforeThePopupShowsIsIgnored) {
    Deal();
    G().BottomBtnFn(0);
    // The first press has already set the popup flag, though the popup itself appears a frame
    // later; the flag is what blocks these two presses.
    G().BottomBtnFn(0);
    G().BottomBtnFn(3);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_FALSE(A().ctx().restartPopup->activeSelf());
    P().StepFrame();
    EXPECT_TRUE(A().ctx().restartPopup->activeSelf());
    if (A().ctx().quitPopup) {
        P().StepFrames(5);
        EXPECT_FALSE(A().ctx().quitPopup->activeSelf());
    }
}

TEST_F(ControllerTest, HoldingTheBackKeyOpensTheQuitPopupOnce) {
    Deal();
    // A press held for a tenth of a second starts a routine every frame; only the first acts.
    P().SetBackKey(true);
    // Six frames start six waits of twelve frames each. The last ends at about frame 18 of the 26
    // stepped, so a second opening would show in the counts below.
    P().StepFrames(6);
    P().SetBackKey(false);
    P().StepFrames(20);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(G().isPopupActive);
    EXPECT_TRUE(G().isGamePaused);
    if (A().ctx().quitPopup) {
        EXPECT_TRUE(A().ctx().quitPopup->activeSelf());
    }
}

TEST_F(ControllerTest, TheBackKeyWaitsAFifthOfASecond) {
    Deal();
    P().SetBackKey(true);
    P().StepFrame();
    P().SetBackKey(false);
    // Eleven frames are one short of 0.2 s; the twelfth, stepped below, lets the key act.
    P().StepFrames(11);
    EXPECT_EQ(Clicks(), 0u);
    P().StepFrame();
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(ControllerTest, BottomBarTable) {
    struct Case {
        int index;
        bool pauses;
        const char* event;
    } cases[] = {{0, true, nullptr}, {1, true, nullptr},  {2, false, "hint_requested"},
                 {3, true, nullptr}, {4, false, nullptr}, {-1, false, nullptr}};
    for (const Case& c : cases) {
        NewApp();
        Deal();
        const size_t events = P().analytics().Names().size();
        G().BottomBtnFn(c.index);
        // Indexes 4 and -1 have no action, yet they click too.
        EXPECT_EQ(Clicks(), 1u) << c.index;
        EXPECT_EQ(G().isPopupActive, c.pauses) << c.index;
        EXPECT_EQ(G().isGamePaused, c.pauses) << c.index;
        EXPECT_EQ(P().analytics().Names().size(), events + (c.event ? 1 : 0)) << c.index;
        // No frame is stepped first: the settings show within the call, while the restart popup
        // needs one frame.
        if (c.index == 1 && A().ctx().settingPopup) {
            EXPECT_TRUE(A().ctx().settingPopup->activeSelf());
        }
    }
}

TEST_F(ControllerTest, RestartPopupButtons) {
    Deal();
    G().BottomBtnFn(0);
    P().StepFrame();
    // Any other index hides the popup and clears the flag, silently, without resuming.
    G().RestartBtnListener(5);
    EXPECT_FALSE(A().ctx().restartPopup->activeSelf());
    EXPECT_FALSE(G().isPopupActive);
    EXPECT_TRUE(G().isGamePaused);
    EXPECT_EQ(Clicks(), 1u);
    // Resume, the choice that loses nothing, is the primary button; the popup says the whole
    // course restarts.
    G().BottomBtnFn(0);
    P().StepFrame();
    const auto sprite = [&](const char* button) {
        return A()
            .scene()
            .Find(std::string("Canvas/Popups/RestartPopup/Window/") + button)
            ->GetComponent<engine::Image>()
            ->sprite;
    };
    EXPECT_EQ(sprite("ResumeBtn"), "ui/button_primary");
    EXPECT_EQ(sprite("RestartBtn"), "ui/button");
    EXPECT_EQ(A().scene().Find("Canvas/Popups/RestartPopup/Window/Title")->GetComponent<engine::Text>()->text,
              "Restart the whole course?");
    // Tapping the scene's button tests its wiring to the listener too, not just the listener.
    A().scene().TapNow(A().scene().Find("Canvas/Popups/RestartPopup/Window/ResumeBtn"));
    EXPECT_FALSE(A().ctx().restartPopup->activeSelf());
    EXPECT_FALSE(G().isGamePaused);
    // Two presses on the bar and the tap on Resume make three; the direct call with index 5 added
    // none.
    EXPECT_EQ(Clicks(), 3u);
}

TEST_F(ControllerTest, EveryHoleStartRequestsAnInterstitial) {
    Deal();
    EXPECT_EQ(A().ctx().adManager->ShowCount(), 1);
    EXPECT_EQ(Events("game_start"), 1u);
    for (int hole = 2; hole <= 4; ++hole) {
        G().RestartGame();
        EXPECT_EQ(A().ctx().adManager->ShowCount(), hole);
        EXPECT_EQ(Events("game_start"), static_cast<size_t>(hole));
    }
    size_t requests = 0;
    // With position 0, rfind matches only at the start, so a show request counts whatever follows
    // its name, while a load request must match in full.
    for (const auto& e : P().recorder().OfKind("sdk"))
        if (e.detail.rfind("ads.ShowInterstitial", 0) == 0 || e.detail == "ads.LoadInterstitial") ++requests;
    EXPECT_GE(requests, 4u);
}

TEST_F(ControllerTest, LeaderboardButton) {
    Deal();
    // Earlier sdk calls are dropped, so the sign-in counted below comes from the tap.
    P().recorder().Clear();
    A().scene().TapNow(A().scene().Find("Canvas/Base/Game/Header/LeaderboardBtn"));
    EXPECT_EQ(Clicks(), 1u);
    size_t signIns = 0;
    for (const auto& e : P().recorder().OfKind("sdk"))
        if (e.detail == "gs.Authenticate") ++signIns;
    EXPECT_EQ(signIns, 1u);  // not signed in: the glue starts a sign-in
}

TEST_F(ControllerTest, HidingThePanelStopsTheHole) {
    Deal();
    HolePanel();
    SetColumns(5);
    SetStockAndWaste(10);
    while (!D().dealerDeckArray.empty()) Draw();
    ASSERT_TRUE(G().isGameCompleted);
    A().ctx().overview->ShowHomePanel();  // the quit popup's home button
    // An ended hole stores its score within about a second, so a routine that outlived the panel
    // would have raised CurrHoles by now.
    P().Advance(5);
    EXPECT_FALSE(HolePanel()->activeSelf());
    EXPECT_EQ(A().scene().routines().CountOf(&G()), 0);
    EXPECT_EQ(Prefs().GetInt("CurrHoles"), 0);  // the hole was left before its score was stored
}

TEST_F(ControllerTest, ASecondControllerDestroysItself) {
    GameScript* first = &G();
    engine::SceneObject* copy = A().scene().CreateObject("SecondGame", A().ctx().baseLayer);
    copy->AddComponent<GameScript>();
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_EQ(GameScript::Instance, first);
    StartCourse();
    FinishDeal();
    EXPECT_EQ(D().cardsList.size(), 52u);
}

TEST_F(ControllerTest, InstanceLivesWithTheScene) {
    EXPECT_EQ(GameScript::Instance, &G());
    // The scene goes with the app, so G() must not be used after this.
    app.reset();
    EXPECT_EQ(GameScript::Instance, nullptr);
}

TEST_F(ControllerTest, NegativeStoredHoleCountStartsAtHoleOne) {
    Prefs().SetInt("TotalHoles", 9);
    Prefs().SetInt("CurrHoles", -5);
    A().ctx().overview->ShowGamePanel();
    FinishDeal();
    HolePanel();
    SetColumns(5);
    SetStockAndWaste(10);
    while (!D().dealerDeckArray.empty()) Draw();
    P().Advance(1.1);
    // The stored -5 is taken as 0, so the score goes under ScoreHole0. No column card was played,
    // and 7 columns of 5 cards make 35.
    EXPECT_EQ(Prefs().GetInt("ScoreHole0"), 35);
    EXPECT_EQ(Prefs().GetInt("CurrHoles"), 1);
}

}  // namespace
}  // namespace gametest
