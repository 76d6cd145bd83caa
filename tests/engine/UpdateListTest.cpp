// The frame walks only the active components, kept in lists as their objects come and go: the
// order stays the order of creation however often they leave and come back, and changes made
// during a walk reach the rest of that walk as they did when every component was walked.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/Scene.h"

using namespace engine;
using enginetest::Journal;
using enginetest::kFrame;
using enginetest::StepFrames;

namespace {

class Step : public Component {
public:
    Step(Journal* j, std::string tag) : journal(j), tag(std::move(tag)) {}
    Journal* journal;
    std::string tag;
    std::function<void()> onUpdate, onStart;
    void Start() override {
        journal->Add("Start " + tag);
        if (onStart) std::exchange(onStart, nullptr)();
    }
    void Update(float) override {
        journal->Add(tag);
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

// Four objects a, b, c, d with one component each, made in that order and started.
struct Table {
    Journal journal;  // before the scene, whose destruction still writes to it
    Scene scene;
    SceneObject* objects[4] = {};
    Step* steps[4] = {};
    Table() {
        const char* tags[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            objects[i] = scene.CreateObject(tags[i]);
            steps[i] = objects[i]->AddComponent<Step>(&journal, tags[i]);
        }
        scene.Load();
        scene.Step(kFrame);
        journal.lines.clear();
    }
    // The components updated (and started) in one frame.
    std::vector<std::string> Frame() {
        journal.lines.clear();
        scene.Step(kFrame);
        return journal.lines;
    }
};

struct UpdateList : ::testing::Test, Table {};

TEST_F(UpdateList, ComingBackKeepsTheCreationOrder) {
    objects[0]->SetActive(false);
    objects[2]->SetActive(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"b", "d"}));
    objects[2]->SetActive(true);
    objects[0]->SetActive(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c", "d"})) << "not in the order they came back";
    // Moving under another parent and back changes neither.
    objects[1]->SetParent(objects[3]);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(UpdateListWalk, AnUpdateReachesTheComponentsLaterInTheWalk) {
    struct Case {
        const char* what;
        std::function<void(Table&)> before;  // between frames
        std::function<void(Table&)> inB;     // in b's Update
        std::vector<std::string> frame;
    };
    const Case cases[] = {
        {"a later one deactivated is skipped",
         nullptr,
         [](Table& f) { f.objects[3]->SetActive(false); },
         {"a", "b", "c"}},
        {"a later one activated is updated",
         [](Table& f) { f.objects[2]->SetActive(false); },
         [](Table& f) { f.objects[2]->SetActive(true); },
         {"a", "b", "c", "d"}},
        {"an earlier one activated waits for the next frame",
         [](Table& f) { f.objects[0]->SetActive(false); },
         [](Table& f) { f.objects[0]->SetActive(true); },
         {"b", "c", "d"}},
        {"a later one destroyed is skipped", nullptr, [](Table& f) { f.scene.Destroy(f.objects[2]); }, {"a", "b", "d"}},
        {"a later one flipped off and on is updated",
         nullptr,
         [](Table& f) {
             f.objects[3]->SetActive(false);
             f.objects[3]->SetActive(true);
         },
         {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        Table f;
        if (c.before) c.before(f);
        f.steps[1]->onUpdate = [&] { c.inB(f); };
        EXPECT_EQ(f.Frame(), c.frame) << c.what;
    }
}

TEST_F(UpdateList, MadeByAStartStartsAndUpdatesThisFrameMadeByAnUpdateWaits) {
    SceneObject* late = scene.CreateObject("late");
    auto* starter = late->AddComponent<Step>(&journal, "starter");
    starter->onStart = [&] { scene.CreateObject("s")->AddComponent<Step>(&journal, "fromStart"); };
    steps[0]->onUpdate = [&] { scene.CreateObject("u")->AddComponent<Step>(&journal, "fromUpdate"); };
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Start starter", "Start fromStart", "a", "b", "c", "d", "starter",
                                                 "fromStart"}));
    EXPECT_EQ(Frame(),
              (std::vector<std::string>{"Start fromUpdate", "a", "b", "c", "d", "starter", "fromStart", "fromUpdate"}));
}

TEST_F(UpdateList, AComponentNeverActiveStartsOnItsFirstActivationInItsPlace) {
    SceneObject* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Step>(&journal, "hidden");
    auto* after = scene.CreateObject("after")->AddComponent<Step>(&journal, "after");
    (void)after;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Start after", "a", "b", "c", "d", "after"}));
    EXPECT_TRUE(std::isinf(scene.NextWakeTime())) << "an inactive component still to start needs no frame";
    hidden->SetActive(true);
    EXPECT_EQ(scene.NextWakeTime(), scene.time());
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Start hidden", "a", "b", "c", "d", "hidden", "after"}));
}

TEST_F(UpdateList, ADestroyedComponentLeavesItsObjectsOthersUpdating) {
    auto* second = objects[1]->AddComponent<Step>(&journal, "b2");
    scene.Step(kFrame);
    scene.DestroyComponent(steps[1]);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c", "d", "b2"}));
    scene.Destroy(objects[1]);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c", "d"}));
    (void)second;
}

}  // namespace

// A component whose class has no Update of its own is called once and then walked no more, even
// after its object leaves and comes back; those with one keep their frames and their order.
TEST_F(UpdateList, AComponentWithoutUpdateLeavesTheWalk) {
    struct Still : Component {
        int starts = 0;
        void Start() override { ++starts; }
    };
    auto* still = objects[1]->AddComponent<Still>();
    ASSERT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(still->starts, 1);
    EXPECT_EQ(scene.UpdatingCount(), 4u);
    objects[1]->SetActive(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c", "d"}));
    objects[1]->SetActive(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(scene.UpdatingCount(), 4u);
    EXPECT_EQ(still->starts, 1);
}
