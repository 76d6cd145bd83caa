// Scene controls call registered operations by component and operation name.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Operations.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

using namespace engine;

namespace {

// Registers named operations with a scene, binds buttons and toggles to them by component and
// operation name, and checks what a tap then calls. Each registered callback appends a line to a
// shared list, which the tests compare with the expected calls. Setup registers one operation of
// each argument kind before loading the scene. A control must be bound before it is tapped, and a
// failed binding must leave an earlier one working.
struct OperationsFixture : ::testing::Test {
    Scene scene;
    // Refers to the registry inside the scene. Members are initialised in the order of their
    // declaration, so the scene has to stay above this line and above the object and button built
    // from it.
    Operations& ops = scene.operations();
    std::vector<std::string> calls;
    SceneObject* object = scene.CreateObject("button");
    Button* button = object->AddComponent<Button>();
    void SetUp() override {
        ops.Add("HomeScript", "PlayBtnListener", [this] { calls.push_back("play"); });
        ops.AddInt("GameScript", "BottomBtnFn", [this](int i) { calls.push_back("bottom " + std::to_string(i)); });
        ops.AddBool("SettingsBtnListener", "SoundToggle",
                    [this](bool on) { calls.push_back(std::string("sound ") + (on ? "on" : "off")); });
        scene.Load();
    }
};

struct BindCase {
    const char* component;
    const char* operation;
    // One int serves all three kinds: a plain operation ignores it, an int operation receives it
    // as it is, and a bool operation gets true for 1 and false for 0.
    int arg;
    const char* call;     // what a click does
    const char* binding;  // how the button names it
};

TEST_F(OperationsFixture, ABoundButtonCallsItsOperationWithItsArgument) {
    const BindCase cases[] = {
        {"HomeScript", "PlayBtnListener", 0, "play", "HomeScript.PlayBtnListener"},
        {"HomeScript", "PlayBtnListener", 7, "play", "HomeScript.PlayBtnListener"},  // argument ignored
        {"GameScript", "BottomBtnFn", 2, "bottom 2", "GameScript.BottomBtnFn(2)"},
        {"GameScript", "BottomBtnFn", -1, "bottom -1", "GameScript.BottomBtnFn(-1)"},
        {"SettingsBtnListener", "SoundToggle", 1, "sound on", "SettingsBtnListener.SoundToggle(true)"},
        {"SettingsBtnListener", "SoundToggle", 0, "sound off", "SettingsBtnListener.SoundToggle(false)"},
    };
    // The same button is bound again for each case. If an earlier binding stayed attached, one tap
    // would record two calls and the comparison below would fail.
    for (const BindCase& c : cases) {
        calls.clear();
        ASSERT_TRUE(ops.Bind(*button, c.component, c.operation, c.arg)) << c.binding;
        EXPECT_EQ(button->binding, c.binding);
        // Delivers the click at once, so no frame step is needed before the calls are read.
        scene.TapNow(object);
        EXPECT_EQ(calls, (std::vector<std::string>{c.call})) << c.binding;
    }
}

TEST_F(OperationsFixture, BindingAnUnknownOperationFailsAndLeavesTheButtonAsItWas) {
    ASSERT_TRUE(ops.Bind(*button, "GameScript", "BottomBtnFn", 3));
    // One attempt has the wrong operation and the next the wrong component. Both are refused
    // before the button is touched: its label and its argument of 3 survive.
    EXPECT_FALSE(ops.Bind(*button, "GameScript", "NoSuchFn", 1));
    EXPECT_FALSE(ops.Bind(*button, "NoSuchScript", "BottomBtnFn", 1));
    EXPECT_EQ(button->binding, "GameScript.BottomBtnFn(3)");
    scene.TapNow(object);
    EXPECT_EQ(calls, (std::vector<std::string>{"bottom 3"}));
}

TEST_F(OperationsFixture, FindGivesTheKindOfArgumentAndAllListsInNameOrder) {
    ASSERT_NE(ops.Find("GameScript", "BottomBtnFn"), nullptr);
    EXPECT_EQ(ops.Find("GameScript", "BottomBtnFn")->arg, ArgKind::Int);
    EXPECT_EQ(ops.Find("SettingsBtnListener", "SoundToggle")->arg, ArgKind::Bool);
    EXPECT_EQ(ops.Find("HomeScript", "PlayBtnListener")->arg, ArgKind::None);
    EXPECT_EQ(ops.Find("GameScript", "bottombtnfn"), nullptr) << "names are exact";
    // "A.BC" and "AB.C" must stay two operations.
    ops.Add("A", "BC", [this] { calls.push_back("A.BC"); });
    ops.Add("AB", "C", [this] { calls.push_back("AB.C"); });
    // Each operation is called through the same signature with an int, so a plain one gets a 0
    // that it ignores.
    ops.Find("A", "BC")->call(0);
    ops.Find("AB", "C")->call(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.BC", "AB.C"}));

    std::vector<std::string> names;
    for (const auto* e : ops.All()) names.push_back(e->component + "." + e->operation);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Three operations from setup and the two added above. If "A.BC" and "AB.C" shared a key,
    // there would be four.
    EXPECT_EQ(names.size(), 5u);
}

TEST_F(OperationsFixture, ABoundToggleReportsItsStateToTheOperation) {
    auto* toggle = scene.CreateObject("toggle")->AddComponent<Toggle>();
    ASSERT_TRUE(ops.BindToggle(*toggle, "SettingsBtnListener", "SoundToggle"));
    // A refused binding leaves the toggle's earlier one in place, which the next line and both
    // taps confirm.
    EXPECT_FALSE(ops.BindToggle(*toggle, "SettingsBtnListener", "Missing"));
    EXPECT_EQ(toggle->binding, "SettingsBtnListener.SoundToggle");
    scene.TapNow(toggle->object());
    scene.TapNow(toggle->object());
    // The operation hears the state after each tap: the new toggle starts off, so the first tap
    // reports on and the second off.
    EXPECT_EQ(calls, (std::vector<std::string>{"sound on", "sound off"}));
}

TEST_F(OperationsFixture, RegisteringAgainReplacesTheOperation) {
    // The same component and operation names replace the earlier callback. Calling with 4 gives
    // the single line "new 4" and no "bottom 4" beside it.
    ops.AddInt("GameScript", "BottomBtnFn", [this](int i) { calls.push_back("new " + std::to_string(i)); });
    ops.Find("GameScript", "BottomBtnFn")->call(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"new 4"}));
}

}  // namespace
