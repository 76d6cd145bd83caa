// The home screen: its buttons, the theme-button highlight, and leaving and resuming a course.
#include <functional>

#include "ScreensFixture.h"
#include "cards/PopupsManagerScript.h"
#include "screens/ExitScript.h"
#include "screens/HomeScript.h"

namespace screenstest {
namespace {

class HomeTest : public ScreensTest {
protected:
    bool ContinueShown() { return Shown(Find(Ctx().homePopup, "ContinueBtn")); }
    std::vector<std::string> Urls() {
        std::vector<std::string> out;
        for (const auto& e : P().recorder().OfKind("url")) out.push_back(e.detail);
        return out;
    }
};

TEST_F(HomeTest, ThemeButtonIsHighlightedOnlyOnTheFirstShowing) {
    Launch();
    EXPECT_TRUE(Shown(Find(Ctx().homePopup, "ThemeBtnRed")));
    EXPECT_FALSE(Shown(Find(Ctx().homePopup, "ThemeBtn")));
    EXPECT_EQ(Prefs().GetInt("RedThemeShowed", 7), 0);
    Ctx().overview->ShowGamePanel();
    Ctx().overview->ShowHomePanel();
    EXPECT_FALSE(Shown(Find(Ctx().homePopup, "ThemeBtnRed")));
    EXPECT_TRUE(Shown(Find(Ctx().homePopup, "ThemeBtn")));
    // Both open the theme panel, over the home screen.
    Tap(Ctx().homePopup, "ThemeBtn");
    EXPECT_TRUE(Shown(Ctx().themePopup));
    EXPECT_TRUE(Shown(Ctx().homePopup));

    // A value other than 0 or 1 leaves both buttons as the scene has them: the plain one.
    app->Relaunch();
    Prefs().SetInt("RedThemeShowed", 2);
    Launch();
    EXPECT_TRUE(Shown(Find(Ctx().homePopup, "ThemeBtn")));
    EXPECT_FALSE(Shown(Find(Ctx().homePopup, "ThemeBtnRed")));
    EXPECT_EQ(Prefs().GetInt("RedThemeShowed", 0), 2);
}

TEST_F(HomeTest, ButtonsAndAddresses) {
    platform::AppSettings s;
    s.termsUrl = "https://example.org/t";
    s.privacyUrl = "https://example.org/p";
    s.developerPageUrl = "https://example.org/dev";
    NewApp({"", s, false});
    Launch();
    size_t clicks = Clicks();
    for (int i : {0, 3, 4, 9, -1}) Ctx().home->BtnListener(i);
    EXPECT_EQ(Clicks(), clicks + 5);
    EXPECT_TRUE(Urls().empty());
    EXPECT_FALSE(Shown(Ctx().gameSelectionPopup));
    EXPECT_FALSE(Shown(Ctx().themePopup));

    clicks = Clicks();
    Tap(Ctx().homePopup, "TermsBtn");
    Tap(Ctx().homePopup, "PrivacyBtn");
    EXPECT_EQ(Clicks(), clicks);  // the two legal pages make no click
    Tap(Ctx().homePopup, "MoreGamesBtn");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Urls(),
              (std::vector<std::string>{"https://example.org/t", "https://example.org/p", "https://example.org/dev"}));

    Tap(Ctx().homePopup, "LeaderboardBtn");
    EXPECT_FALSE(P().recorder().OfKind("sdk").empty());
}

TEST_F(HomeTest, QuitPopupHomeKeepsTheCourseAndContinueResumesIt) {
    Launch();
    StartCourseFromHome(9);
    PlayHoleGreedily();
    Tap(Ctx().holePopup, "ContinueBtn");
    WaitForDeal();
    P().Advance(3);  // the clock runs
    const int score = Prefs().GetInt("CurrScore", 0);
    const int hole0 = Prefs().GetInt("ScoreHole0", 0);
    const int seconds = Prefs().GetInt("CurrTime", 0);
    EXPECT_GE(seconds, 3);

    G().BottomBtnFn(3);
    P().Advance(0.05);
    ASSERT_TRUE(Shown(Ctx().quitPopup));
    const size_t clicks = Clicks();
    Tap(Ctx().quitPopup, "HomeBtn");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(Shown(Ctx().homePopup));
    EXPECT_FALSE(Shown(Ctx().gamePopup));
    EXPECT_FALSE(Shown(Ctx().quitPopup));
    EXPECT_FALSE(G().isPopupActive);
    P().Advance(2);
    EXPECT_EQ(Prefs().GetInt("CurrHoles", 0), 1);
    EXPECT_EQ(Prefs().GetInt("CurrScore", 99), score);
    EXPECT_EQ(Prefs().GetInt("ScoreHole0", 99), hole0);
    EXPECT_EQ(Prefs().GetInt("CurrTime", 0), seconds);
    ASSERT_TRUE(ContinueShown());

    // Continue goes on with the stored course at its next hole, without a new course.
    Tap(Ctx().homePopup, "ContinueBtn");
    EXPECT_TRUE(Shown(Ctx().gamePopup));
    EXPECT_FALSE(Shown(Ctx().homePopup));
    WaitForDeal();
    EXPECT_EQ(G().holesTxt->text, "2");
    EXPECT_EQ(G().scoreTxt->text, std::to_string(score));
    EXPECT_EQ(Prefs().GetInt("ScoreHole0", 99), hole0);
    EXPECT_EQ(Prefs().GetInt("TotalHoles", 0), 9);
}

TEST_F(HomeTest, ContinueShownOnlyWhileACourseIsInProgress) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
        bool shown;
    };
    const Case cases[] = {
        {"fresh install", {}, false},
        {"course chosen, first hole not begun", {{"TotalHoles", 9}, {"CurrHoles", 0}, {"IsNewGame", 1}}, false},
        {"first hole begun", {{"TotalHoles", 9}, {"CurrHoles", 0}, {"IsNewGame", 0}}, true},
        {"eight of nine played", {{"TotalHoles", 9}, {"CurrHoles", 8}, {"IsNewGame", 0}}, true},
        {"course over", {{"TotalHoles", 9}, {"CurrHoles", 9}, {"IsNewGame", 0}}, false},
        {"18-hole course at hole 10", {{"TotalHoles", 18}, {"CurrHoles", 9}, {"IsNewGame", 0}}, true},
        {"no course length stored", {{"CurrHoles", 3}, {"IsNewGame", 0}}, true},
        {"more holes played than the course has", {{"TotalHoles", 9}, {"CurrHoles", 12}, {"IsNewGame", 0}}, false},
        // Counts no course gives read as none played, as the game panel then plays hole 1.
        {"a negative hole count", {{"TotalHoles", 9}, {"CurrHoles", -2}, {"IsNewGame", 0}}, true},
        {"a hole count past the longest course", {{"TotalHoles", 9}, {"CurrHoles", 19}, {"IsNewGame", 0}}, true},
        {"a course length of neither 9 nor 18", {{"TotalHoles", 12}, {"CurrHoles", 10}, {"IsNewGame", 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        for (auto [k, v] : c.keys) Prefs().SetInt(k, v);
        Launch();
        EXPECT_EQ(ContinueShown(), c.shown);
        EXPECT_EQ(Ctx().home->IsCourseInProgress(), c.shown);
    }
}

// Play while a course is in progress asks before the course can be lost; each answer, and the
// back key, and no question at all when there is no course to lose.
TEST_F(HomeTest, PlayAsksBeforeANewCourseEndsTheOneInProgress) {
    enum class Answer { None, ContinueCourse, NewCourse, BackKey };
    struct Case {
        const char* what;
        bool inProgress;
        Answer answer;
    };
    const Case cases[] = {
        {"no course in progress", false, Answer::None},
        {"continue course", true, Answer::ContinueCourse},
        {"new course", true, Answer::NewCourse},
        {"back key", true, Answer::BackKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewApp();
        if (c.inProgress) {
            // Three holes of nine played.
            for (auto [k, v] : std::vector<std::pair<const char*, int>>{
                     {"TotalHoles", 9}, {"CurrHoles", 3}, {"IsNewGame", 0}, {"CurrScore", -4}, {"ScoreHole2", -2}})
                Prefs().SetInt(k, v);
        }
        Launch();
        engine::SceneObject* question = Ctx().newCoursePopup;
        const size_t clicks = Clicks();
        Tap(Ctx().homePopup, "PlayBtn");
        EXPECT_EQ(Clicks(), clicks + 1);
        if (!c.inProgress) {
            EXPECT_FALSE(Shown(question));
            EXPECT_TRUE(Shown(Ctx().gameSelectionPopup));
            continue;
        }
        ASSERT_TRUE(Shown(question));
        EXPECT_FALSE(Shown(Ctx().gameSelectionPopup));
        EXPECT_EQ(TextOf(Find(question, "Title")), "Start a new course?");
        EXPECT_EQ(TextOf(Find(question, "Message")), "The course in progress will end.");
        EXPECT_EQ(TextOf(Find(Find(question, "ContinueBtn"), "Label")), "Continue course");
        EXPECT_EQ(Find(question, "ContinueBtn")->GetComponent<engine::Image>()->sprite, "ui/button_primary");
        EXPECT_EQ(Find(question, "NewCourseBtn")->GetComponent<engine::Image>()->sprite, "ui/button");

        if (c.answer == Answer::ContinueCourse) {
            Tap(question, "ContinueBtn");
            EXPECT_EQ(Clicks(), clicks + 2);
            EXPECT_FALSE(Shown(question));
            EXPECT_TRUE(Shown(Ctx().gamePopup));
            WaitForDeal();
            EXPECT_EQ(G().holesTxt->text, "4");
            EXPECT_EQ(G().scoreTxt->text, "-4");
        } else if (c.answer == Answer::NewCourse) {
            Tap(question, "NewCourseBtn");
            EXPECT_EQ(Clicks(), clicks + 2);
            EXPECT_FALSE(Shown(question));
            ASSERT_TRUE(Shown(Ctx().gameSelectionPopup));
            // Nothing is lost until a length is chosen: closing the selection keeps the course.
            EXPECT_EQ(Prefs().GetInt("CurrHoles", 0), 3);
            Tap(Ctx().gameSelectionPopup, "CloseBtn");
            EXPECT_TRUE(ContinueShown());
            Tap(Ctx().homePopup, "PlayBtn");
            Tap(question, "NewCourseBtn");
            Tap(Ctx().gameSelectionPopup, "Holes9Btn");
            WaitForDeal();
            EXPECT_EQ(G().holesTxt->text, "1");
            EXPECT_EQ(Prefs().GetInt("ScoreHole2", 0), -1000);
        } else {
            // Held for three frames: the first closes the question, the others open nothing.
            P().SetBackKey(true);
            P().StepFrames(3);
            P().SetBackKey(false);
            EXPECT_FALSE(Shown(question));
            P().Advance(0.5);
            EXPECT_FALSE(Shown(Ctx().exitPopup));
            EXPECT_TRUE(Shown(Ctx().homePopup));
            EXPECT_EQ(Clicks(), clicks + 1);
            EXPECT_EQ(Prefs().GetInt("CurrHoles", 0), 3);
        }
        EXPECT_FALSE(Shown(Ctx().exitPopup));
    }
}

TEST_F(HomeTest, QuitPopupIndexes) {
    Launch();
    StartCourseFromHome(9);
    G().BottomBtnFn(3);
    P().Advance(0.05);
    ASSERT_TRUE(Shown(Ctx().quitPopup));
    ASSERT_TRUE(G().isGamePaused);
    const size_t clicks = Clicks();
    // Any other index: the popups hide and the game popup flag clears, silently, the clock stays stopped.
    Ctx().exitScript->BtnListener(7);
    EXPECT_FALSE(Shown(Ctx().quitPopup));
    EXPECT_FALSE(G().isPopupActive);
    EXPECT_TRUE(G().isGamePaused);
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_TRUE(Shown(Ctx().gamePopup));

    G().BottomBtnFn(3);
    P().Advance(0.05);
    Tap(Ctx().quitPopup, "ResumeBtn");
    EXPECT_FALSE(Shown(Ctx().quitPopup));
    EXPECT_FALSE(G().isGamePaused);
    EXPECT_TRUE(Shown(Ctx().gamePopup));
}

TEST_F(HomeTest, EveryButtonOfEveryPanelCallsARegisteredOperation) {
    // Walks the whole scene: a button or toggle without its operation would do nothing at all.
    // (The local services' screens are walked by the desktop screenshot tests, which build them.)
    std::vector<std::string> unbound;
    int controls = 0;
    std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
        if (auto* b = o->GetComponent<engine::Button>()) {
            ++controls;
            if (!b->onClick) unbound.push_back(o->Path() + " " + b->binding);
        }
        if (auto* t = o->GetComponent<engine::Toggle>()) {
            ++controls;
            if (!t->onValueChanged) unbound.push_back(o->Path() + " " + t->binding);
        }
        for (int i = 0; i < o->childCount(); ++i) walk(o->GetChild(i));
    };
    walk(A().scene().root());
    EXPECT_TRUE(unbound.empty()) << unbound.front();
    // Every panel's buttons were seen: the screens', the game's and the ad test panel's.
    for (const char* path : {"Canvas/Base/HomePanel/PlayBtn", "Canvas/Base/Game/BottomBar/HintBtn",
                             "Canvas/Popups/RestartPopup/Window/RestartBtn", "Canvas/Overlay/AdTestPanel/Close",
                             "Canvas/Overlay/AdTestPanel/TestModeToggle"})
        EXPECT_NE(A().scene().Find(path), nullptr) << path;
    EXPECT_GE(controls, 60);
    for (const auto& e : P().recorder().OfKind("log"))
        EXPECT_EQ(e.detail.find("screens:"), std::string::npos) << e.detail;
}

TEST_F(HomeTest, EveryPopupHasTheOneShape) {
    // A dimmer as large as every other, taking the taps meant for what lies below, over a window.
    for (engine::SceneObject* popup : {Ctx().gameSelectionPopup, Ctx().holePopup, Ctx().endPopup, Ctx().quitPopup,
                                       Ctx().restartPopup, Ctx().settingPopup, Ctx().helpPopup, Ctx().themePopup,
                                       Ctx().statsPanel, Ctx().finishPanel, Ctx().exitPopup, Ctx().newCoursePopup}) {
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->size, Ctx().quitPopup->size) << popup->Path();
        const auto* dim = popup->GetComponent<engine::Image>();
        ASSERT_NE(dim, nullptr) << popup->Path();
        EXPECT_TRUE(dim->raycastTarget) << popup->Path();
        EXPECT_EQ(dim->color, Ctx().quitPopup->GetComponent<engine::Image>()->color) << popup->Path();
        engine::SceneObject* window = popup->FindChild("Window");
        ASSERT_NE(window, nullptr) << popup->Path();
        EXPECT_EQ(window->GetComponent<engine::Image>()->sprite, "ui/panel") << popup->Path();
    }
    EXPECT_EQ(Ctx().quitPopup->size, (engine::Vec2{4096, 4096}));
}

TEST_F(HomeTest, ThePopupScalerHoldsItsFourPopups) {
    // Nothing calls it, but a call scales the settings, the help and the end panel's two verdicts.
    quillory::PopupsManagerScript& p = *Ctx().popupsManager;
    EXPECT_EQ(p.settingPopup, Ctx().settingPopup);
    EXPECT_EQ(p.helpPopup, Ctx().helpPopup);
    EXPECT_EQ(p.winPopup, Find(Ctx().endPopup, "WinImg"));
    EXPECT_EQ(p.losePopup, Find(Ctx().endPopup, "LostImg"));
    p.SetSize(2.02);
    for (engine::SceneObject* o : {p.settingPopup, p.helpPopup, p.winPopup, p.losePopup}) {
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(o->localScale.x, 0.9f) << o->Path();
    }
}

}  // namespace
}  // namespace screenstest
