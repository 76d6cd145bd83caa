// Taps at a point reach the topmost receiver under it; pictures above block, inactive objects
// and pictures that are not raycast targets let the tap through.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

using namespace engine;
using enginetest::kFrame;

namespace {

struct HitFixture : ::testing::Test {
    Scene scene;
    std::vector<std::string> clicks;

    SceneObject* Box(const std::string& name, SceneObject* parent, Vec3 at, Vec2 size) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->localPosition = at;
        o->size = size;
        return o;
    }
    Button* MakeButton(SceneObject* o) {
        auto* b = o->AddComponent<Button>();
        b->onClick = [this, o] { clicks.push_back(o->name()); };
        return b;
    }

    // Two overlapping buttons, a picture over part of the right one, a button with a picture
    // child, an inactive button over the left one, and a scaled group.
    SceneObject *left, *right, *cover, *labelled, *label, *hidden, *group, *small;
    void SetUp() override {
        SceneObject* canvas = Box("Canvas", nullptr, {0, 0, 0}, {1280, 720});
        left = Box("left", canvas, {-100, 0, 0}, {200, 100});
        MakeButton(left);
        right = Box("right", canvas, {0, 0, 0}, {200, 100});
        MakeButton(right);
        cover = Box("cover", canvas, {80, 0, 0}, {40, 40});
        cover->AddComponent<Image>();
        labelled = Box("labelled", canvas, {0, 200, 0}, {200, 80});
        MakeButton(labelled);
        label = Box("label", labelled, {50, 0, 0}, {60, 60});
        label->AddComponent<Image>();
        hidden = Box("hidden", canvas, {-150, 0, 0}, {100, 100});
        MakeButton(hidden);
        hidden->SetActive(false);
        group = Box("group", canvas, {400, -200, 0}, {0, 0});
        group->localScale = {2, 2, 1};
        small = Box("small", group, {20, 0, 0}, {20, 20});
        MakeButton(small);
        scene.Load();
    }
    std::string Hit(Vec2 p) const {
        const SceneObject* o = scene.HitTest(p);
        return o ? o->name() : "";
    }
};

struct HitCase {
    Vec2 point;
    const char* expected;  // "" = nothing receives it
};

TEST_F(HitFixture, TheTopmostReceiverUnderThePointGetsIt) {
    const HitCase cases[] = {
        {{-150, 0}, "left"},      // only the left button (the hidden one above it is inactive)
        {{-50, 0}, "right"},      // overlap: the later sibling is drawn on top
        {{50, 0}, "right"},       //
        {{80, 0}, ""},            // the cover picture blocks the button below it
        {{99, 49}, "right"},      // edges are inside
        {{101, 0}, ""},           // just outside
        {{50, 200}, "labelled"},  // a picture child without a receiver passes it to its parent
        {{-90, 200}, "labelled"},
        {{440, -200}, "small"},  // scaled group: centre at 400 + 20 * 2, half size 20
        {{459, -200}, "small"},
        {{462, -200}, ""},
        {{600, 300}, ""},  // the canvas itself takes no taps
    };
    for (const HitCase& c : cases) EXPECT_EQ(Hit(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(HitFixture, SiblingOrderAndActivationChangeTheWinner) {
    hidden->SetActive(true);
    EXPECT_EQ(Hit({-150, 0}), "hidden");
    left->SetAsLastSibling();
    EXPECT_EQ(Hit({-50, 0}), "left");
    EXPECT_EQ(Hit({-150, 0}), "left");
    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Hit({80, 0}), "right") << "a picture that is no raycast target lets taps through";
    cover->SetActive(false);
    right->SetActive(false);
    EXPECT_EQ(Hit({50, 0}), "");
}

TEST_F(HitFixture, AnInteractableOffButtonStillBlocksButDoesNothing) {
    right->GetComponent<Button>()->interactable = false;
    scene.QueueTapAt({-50, 0});
    scene.Step(kFrame);
    EXPECT_TRUE(clicks.empty()) << "the tap does not fall through to the left button";
}

TEST_F(HitFixture, QueuedTapsArriveInTheInputStepOfTheNextFrame) {
    struct UpdateSpy : Component {
        std::vector<std::string>* clicks;
        void Update(float) override { clicks->push_back("update"); }
    };
    scene.CreateObject("spy")->AddComponent<UpdateSpy>()->clicks = &clicks;
    scene.QueueTapAt({-150, 0});
    scene.QueueTap(labelled);
    scene.QueueTapAt({80, 0});  // blocked: nothing
    EXPECT_TRUE(clicks.empty());
    scene.Step(kFrame);
    EXPECT_EQ(clicks, (std::vector<std::string>{"labelled", "left", "update"}))
        << "object taps, then point taps, all before Update";
}

TEST_F(HitFixture, TapsOnObjectsGoToTheNearestReceiverUpTheTree) {
    scene.TapNow(label);
    EXPECT_EQ(clicks, (std::vector<std::string>{"labelled"}));
    SceneObject* gone = labelled;
    scene.QueueTap(gone);
    scene.Destroy(gone);
    scene.Step(kFrame);
    EXPECT_EQ(clicks.size(), 1u) << "a tap queued on an object destroyed since goes nowhere";
    scene.TapNow(hidden);
    EXPECT_EQ(clicks.size(), 1u) << "an inactive receiver takes no tap";
}

TEST_F(HitFixture, ATapFlipsAToggleAndReportsTheNewState) {
    SceneObject* box = Box("toggle", scene.Find("Canvas"), {0, -300, 0}, {100, 64});
    SceneObject* check = Box("check", box, {}, {40, 40});
    auto* toggle = box->AddComponent<Toggle>();
    toggle->graphic = check->ref();
    std::vector<bool> reported;
    toggle->onValueChanged = [&](bool on) { reported.push_back(on); };
    toggle->SetIsOn(false, false);
    EXPECT_FALSE(check->activeSelf());
    scene.QueueTapAt({0, -300});
    scene.Step(kFrame);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->activeSelf());
    scene.TapNow(box);
    toggle->SetIsOn(false);  // no change: no report
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

}  // namespace
