// The interface builder: controls are bound by the operation their binding names, and a scene
// with a control that calls nothing cannot be built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/UiBuilder.h"

using namespace engine;

namespace {

// The builder is constructed from the scene and the root is created in it, so the scene has to
// stay declared first.
struct UiBuilderFixture : ::testing::Test {
    Scene scene;
    UiBuilder b{scene};
    // Each operation appends a line here, so a test can see which one ran, with what argument and
    // how often.
    std::vector<std::string> calls;
    SceneObject* root = scene.CreateObject("Root");
    // Registers one operation for each kind of argument: none, a number, and true or false. The
    // two names given are the two halves of a binding, as in "Game.Bottom(2)".
    void SetUp() override {
        Operations& ops = scene.operations();
        ops.Add("Home", "Play", [this] { calls.push_back("play"); });
        ops.AddInt("Game", "Bottom", [this](int i) { calls.push_back("bottom " + std::to_string(i)); });
        ops.AddBool("Stats", "Show", [this](bool on) { calls.push_back(on ? "show" : "hide"); });
    }
    // Accepts a wrong binding without complaint, as bindings are only resolved when Bind runs.
    // Tests can therefore place faulty buttons first and catch the error later.
    SceneObject* ButtonWith(const std::string& name, const std::string& binding) {
        return b.Button(root, name, {{0, 0}, {80, 80}}, {}, binding);
    }
};

TEST_F(UiBuilderFixture, EachBindingCallsItsOperationWithItsArgument) {
    struct Case {
        const char* binding;
        const char* call;
    };
    const Case cases[] = {
        {"Home.Play", "play"},        {"Game.Bottom(0)", "bottom 0"}, {"Game.Bottom(-3)", "bottom -3"},
        {"Stats.Show(true)", "show"}, {"Stats.Show(false)", "hide"},
    };
    std::vector<SceneObject*> buttons;
    for (const Case& c : cases) buttons.push_back(ButtonWith(c.binding, c.binding));
    ASSERT_NO_THROW(b.Bind(root));
    scene.Load();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Emptied before each tap, so the comparison also fails if a button calls more than its
        // one operation.
        calls.clear();
        scene.TapNow(buttons[i]);
        EXPECT_EQ(calls, (std::vector<std::string>{cases[i].call})) << cases[i].binding;
        // Binding leaves the text on the button as it was written.
        EXPECT_EQ(buttons[i]->GetComponent<Button>()->binding, cases[i].binding);
    }
}

TEST_F(UiBuilderFixture, ABindingThatFindsNoOperationStopsTheBuildNamingEveryFault) {
    const char* faults[] = {
        "Home.Missing",      // no such operation
        "Nobody.Play",       // no such component
        "",                  // calls nothing
        "HomePlay",          // not Component.Operation
        "Home.Play(1)",      // takes no argument
        "Game.Bottom",       // needs one
        "Game.Bottom(two)",  // not a number
        "Game.Bottom(2",     // unclosed
        "Stats.Show(1)",     // true or false only
    };
    // One correct button among the faulty ones shows that the error names only those that are
    // wrong.
    ButtonWith("Good", "Home.Play");
    for (int i = 0; i < static_cast<int>(std::size(faults)); ++i) ButtonWith("Bad" + std::to_string(i), faults[i]);
    try {
        b.Bind(root);
        // Reached only when Bind does not throw.
        FAIL() << "a scene with broken buttons was built";
    } catch (const SceneBuildError& e) {
        const std::string what = e.what();
        // A single exception must list all the faulty buttons, Bad0 to Bad8, so Bind cannot stop
        // at the first. The colon ends the path, which would keep Bad1 from matching a Bad10 if
        // the list grew.
        for (int i = 0; i < static_cast<int>(std::size(faults)); ++i)
            EXPECT_NE(what.find("Root/Bad" + std::to_string(i) + ":"), std::string::npos) << faults[i] << "\n" << what;
        EXPECT_EQ(what.find("Root/Good"), std::string::npos) << what;
    }
}

TEST_F(UiBuilderFixture, AToggleReportsItsStateToAnOperationTakingTrueOrFalse) {
    // The binding carries no argument in brackets, unlike a button's: the toggle supplies its own
    // state at each tap.
    Toggle* toggle = b.Toggle(root, "Switch", {{0, 0}, {72, 72}}, "ui/toggle_off", "On", "ui/toggle_on", "Stats.Show");
    ASSERT_NO_THROW(b.Bind(root));
    scene.Load();
    SceneObject* on = toggle->object()->FindChild("On");
    ASSERT_NE(on, nullptr);
    EXPECT_FALSE(on->activeSelf());
    scene.TapNow(toggle->object());
    // The toggle starts off, so the first tap reports true and logs "show", and the second reports
    // false and logs "hide".
    scene.TapNow(toggle->object());
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide"}));

    // An operation taking a number cannot take a toggle's state.
    b.Toggle(root, "Wrong", {{0, 0}, {72, 72}}, "ui/toggle_off", "On", "ui/toggle_on", "Game.Bottom");
    // Bind walks the same root a second time, now with a toggle whose operation expects a number.
    EXPECT_THROW(b.Bind(root), SceneBuildError);
}

TEST_F(UiBuilderFixture, APopupIsAHiddenDimmerOverItsWindow) {
    PopupStyle style;
    style.dim = Color::Rgb255(0, 0, 0, 150);
    style.dimmerSize = {2560, 1440};
    style.windowSprite = "ui/panel";
    style.windowSlice = 24;
    // Popup takes this by reference and sets it to the inner window, while its return value is the
    // dimmer around it.
    SceneObject* window = nullptr;
    SceneObject* popup = b.Popup(root, "Ask", {600, 340}, "Sure?", style, window);
    EXPECT_FALSE(popup->activeSelf());
    // The popup object has the dimmer's size; the 600 by 340 passed in is meant for the window
    // inside.
    EXPECT_EQ(popup->size, (Vec2{2560, 1440}));
    ASSERT_NE(popup->GetComponent<Image>(), nullptr);
    EXPECT_TRUE(popup->GetComponent<Image>()->raycastTarget);  // takes the taps meant for what lies below
    ASSERT_EQ(window, popup->FindChild("Window"));
    EXPECT_EQ(window->GetComponent<Image>()->sprite, "ui/panel");
    SceneObject* title = window->FindChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, "Sure?");
    // Measured from the window's centre: the top edge is at 340 / 2 = 170, and the title sits
    // titleDrop below it.
    EXPECT_EQ(title->localPosition.y, 340 / 2 - style.titleDrop);
}

}  // namespace
