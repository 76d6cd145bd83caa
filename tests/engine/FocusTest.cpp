// The keyboard focus: which receivers the keys reach, in what order, how a popup traps them, and
// that a key taps exactly what a tap would.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

// A screen of two rows of three buttons (the middle one of the lower row the largest), a button
// off the screen, and a hidden popup with two buttons that B opens and Yes closes.
struct FocusFixture : ::testing::Test {
    Scene scene;
    SceneObject* canvas = nullptr;
    std::map<std::string, SceneObject*> at;
    std::vector<std::string> clicks;
    SceneObject* popup = nullptr;
    SceneObject* marker = nullptr;

    SceneObject* Make(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
        SceneObject* o = scene.CreateObject(name, parent, centre, size);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick = [this, name] { clicks.push_back(name); };
        at[name] = o;
        return o;
    }
    void SetUp() override {
        canvas = scene.CreateObject("Canvas", nullptr, {0, 0}, {1280, 720});
        canvas->AddComponent<Canvas>();
        Make("A", canvas, {-300, 200}, {160, 80});
        Make("B", canvas, {0, 210}, {160, 80});  // a little off the row, still in it
        Make("C", canvas, {300, 200}, {160, 80});
        Make("D", canvas, {-300, -200}, {160, 80});
        Make("E", canvas, {0, -200}, {240, 100});
        Make("F", canvas, {300, -200}, {160, 80});
        Make("Away", canvas, {2000, 0}, {160, 80});
        popup = scene.CreateObject("Popup", canvas, {0, 0}, {2560, 1440});
        popup->AddComponent<Image>();  // the dimmer takes every tap below
        SceneObject* window = scene.CreateObject("Window", popup, {0, 0}, {600, 300});
        window->AddComponent<Image>();
        Make("Yes", window, {-100, 0}, {160, 80});
        Make("No", window, {100, 0}, {160, 80});
        popup->SetActive(false);
        at["B"]->GetComponent<Button>()->onClick = [this] {
            clicks.push_back("B");
            popup->SetActive(true);
        };
        at["Yes"]->GetComponent<Button>()->onClick = [this] {
            clicks.push_back("Yes");
            popup->SetActive(false);
        };
        marker = scene.CreateObject("Marker", canvas);
        marker->AddComponent<Image>()->raycastTarget = false;
        scene.focus().SetMarker(marker, 8);
        scene.Load();
        scene.Step(enginetest::kFrame);
    }
    void Send(engine::Key k, char letter = 0) {
        scene.QueueKey({k, letter});
        scene.Step(enginetest::kFrame);
    }
    std::string Focused() const {
        const SceneObject* o = scene.focus().Shown();
        return o ? o->name() : "";
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const SceneObject* o : scene.focus().Order()) names.push_back(o->name());
        return names;
    }
    // Shows the focus and walks it with Tab to `name`.
    void FocusOn(const std::string& name) {
        if (!scene.focus().IsShown()) Send(Key::Next);
        for (int i = 0; i < 10 && Focused() != name; ++i) Send(Key::Next);
        ASSERT_EQ(Focused(), name);
    }
};

TEST_F(FocusFixture, TabGoesInReadingOrderFromTheLargestControlAndWraps) {
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));  // not the one off the screen
    Send(Key::Next);                                                               // the first key only shows the focus
    EXPECT_EQ(Focused(), "E");
    const std::vector<std::pair<engine::Key, std::string>> walk = {
        {Key::Next, "F"}, {Key::Next, "A"}, {Key::Previous, "F"}, {Key::Previous, "E"}, {Key::Previous, "D"}};
    for (const auto& [key, expected] : walk) {
        Send(key);
        EXPECT_EQ(Focused(), expected);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusFixture, ArrowsGoToTheNearestControlThatWay) {
    struct Case {
        const char* from;
        engine::Key key;
        const char* to;
    };
    const Case cases[] = {
        {"A", Key::Right, "B"}, {"B", Key::Right, "C"}, {"C", Key::Left, "B"}, {"B", Key::Down, "E"},
        {"D", Key::Up, "A"},    {"E", Key::Up, "B"},    {"F", Key::Left, "E"}, {"F", Key::Right, "F"},  // nothing there
        {"A", Key::Up, "A"},
    };
    for (const Case& c : cases) {
        FocusOn(c.from);
        Send(c.key);
        EXPECT_EQ(Focused(), c.to) << c.from;
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusFixture, PressTapsTheFocusedControlOnceAndAHiddenFocusOnlyShows) {
    Send(Key::Press);  // shows the focus on E, taps nothing
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focused(), "E");
    Send(Key::Press);
    EXPECT_EQ(clicks, (std::vector<std::string>{"E"}));
    // A control that takes no taps now leaves the order; the focus goes to the nearest one.
    at["E"]->GetComponent<Button>()->interactable = false;
    scene.Step(enginetest::kFrame);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C", "D", "F"}));
    EXPECT_TRUE(Focused() == "D" || Focused() == "F") << Focused();
    const std::string moved = Focused();
    Send(Key::Press);
    EXPECT_EQ(clicks, (std::vector<std::string>{"E", moved}));
}

TEST_F(FocusFixture, AnOpenPopupTrapsTheFocusAndClosingItGivesItBack) {
    FocusOn("B");
    Send(Key::Press);  // B opens the popup
    ASSERT_TRUE(popup->activeInHierarchy());
    EXPECT_EQ(Order(), (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(Focused(), "Yes");
    const std::vector<std::pair<engine::Key, std::string>> walk = {
        {Key::Next, "No"}, {Key::Next, "Yes"}, {Key::Previous, "No"}, {Key::Up, "No"}, {Key::Left, "Yes"}};
    for (const auto& [key, expected] : walk) {
        Send(key);
        EXPECT_EQ(Focused(), expected);
    }
    Send(Key::Press);  // Yes closes it
    EXPECT_FALSE(popup->activeInHierarchy());
    EXPECT_EQ(Focused(), "B");
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "Yes"}));
}

TEST_F(FocusFixture, APointerHidesTheFocusAndItsMarker) {
    EXPECT_FALSE(marker->activeSelf());  // nothing shown before a key
    FocusOn("A");
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->localPosition, (Vec3{-300, 200, 0}));
    EXPECT_EQ(marker->size, (Vec2{176, 96}));  // the control and the margin on each side
    scene.focus().Hide();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(scene.focus().Shown(), nullptr);
    scene.Step(enginetest::kFrame);
    EXPECT_FALSE(marker->activeSelf());
    Send(Key::Press);  // shows it again where it was, taps nothing
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusFixture, TheFocusFollowsWhenItsControlGoes) {
    FocusOn("C");
    at["C"]->SetActive(false);
    scene.Step(enginetest::kFrame);
    EXPECT_EQ(Focused(), "B");  // the nearest
    scene.Destroy(at["B"]);
    scene.Step(enginetest::kFrame);
    EXPECT_EQ(Focused(), "A");
    Send(Key::Press);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(FocusFixture, ALetterTapsItsControlInTheTopLayerOnly) {
    at["D"]->GetComponent<Button>()->shortcut = 'h';
    Send(Key::Letter, 'x');  // answered by nothing
    Send(Key::Letter, 'h');
    EXPECT_EQ(clicks, (std::vector<std::string>{"D"}));
    EXPECT_FALSE(scene.focus().IsShown());  // a letter leaves the focus as it was
    popup->SetActive(true);
    Send(Key::Letter, 'h');
    EXPECT_EQ(clicks, (std::vector<std::string>{"D"}));
}

}  // namespace
