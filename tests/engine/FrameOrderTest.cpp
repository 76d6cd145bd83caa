// One frame runs its steps in a fixed order: posted messages, taps, Start, Update, routines,
// tweens, then the freeing of what was destroyed.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace engine;
using enginetest::Journal;
using enginetest::kFrame;
using enginetest::StepFrames;

namespace {

// Writes its hooks to a journal shared by several objects, so one list shows their order across
// the scene. The journal has to be set before the first Step, since Start and Update write through
// it.
class Stage : public Component {
public:
    Journal* journal = nullptr;
    std::string tag;
    bool* freed = nullptr;
    ~Stage() override {
        // Set by the destructor, so it marks when the memory goes, not when Destroy was called.
        if (freed) *freed = true;
    }
    void Start() override { journal->Add("Start " + tag); }
    void Update(float dt) override {
        journal->Add("Update " + tag);
        lastDt = dt;
    }
    bool ReceivesTaps() const override { return true; }
    void OnPointerClick() override { journal->Add("Tap " + tag); }
    Routine Watch(SceneObject* moving, const bool* victimFreed) {
        for (;;) {
            // StartRoutine runs the body up to its first wait, so waiting first keeps the journal
            // empty until the routine pass of the next frame.
            co_await NextFrame();
            journal->Add("Routine " + tag + " x=" + std::to_string(static_cast<int>(moving->localPosition.x)) +
                         (*victimFreed ? " freed" : " kept"));
        }
    }
    float lastDt = 0;
};

TEST(FrameOrder, StepsRunInTheirFixedOrder) {
    Journal journal;  // outlives the scene, whose destruction still writes to it
    Scene scene;
    bool victimFreed = false;
    // Created in this order, but placed in the tree the other way round: Update follows creation.
    SceneObject* holder = scene.CreateObject("holder");
    SceneObject* second = scene.CreateObject("second", holder);
    SceneObject* first = scene.CreateObject("first");
    // The tree now reads first, holder, second; an Update that walked the tree would log b before
    // a.
    first->SetAsFirstSibling();
    auto* a = second->AddComponent<Stage>();
    a->journal = &journal;
    a->tag = "a";
    auto* b = first->AddComponent<Stage>();
    b->journal = &journal;
    b->tag = "b";
    SceneObject* victim = scene.CreateObject("victim");
    auto* v = victim->AddComponent<Stage>();
    v->journal = &journal;
    v->tag = "victim";
    v->freed = &victimFreed;
    SceneObject* moving = scene.CreateObject("moving");
    scene.Load();

    a->StartRoutine("Watch", a->Watch(moving, &victimFreed));
    // The whole move fits in one frame, so x=0 in the routine and 60 after the Step place the
    // routine pass before the tweens.
    scene.tweens().MoveX(moving, 60, 1.0 / 60, Ease::Linear);  // reaches 60 in the tween step
    scene.Post([&] {
        journal.Add("Post");
        // Messages run first, so the victim is destroyed before its Start and Update and logs
        // neither, yet the routine later in the frame still finds it kept.
        scene.Destroy(victim);
    });
    scene.QueueTap(first);
    scene.Step(kFrame);

    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Post", "Tap b", "Start a", "Start b", "Update a", "Update b",
                                                       "Routine a x=0 kept"}))
        << "the routine runs before the tween step and before the frame frees the victim";
    EXPECT_EQ(moving->localPosition.x, 60);
    EXPECT_TRUE(victimFreed) << "freed at the end of the frame";
    EXPECT_FLOAT_EQ(a->lastDt, static_cast<float>(kFrame));
    EXPECT_DOUBLE_EQ(scene.time(), kFrame);
    EXPECT_EQ(scene.frame(), 1u);
}

TEST(FrameOrder, MessagesPostedDuringAFrameWaitForTheNext) {
    Scene scene;
    std::vector<int> seen;
    scene.Load();
    scene.Post([&] {
        seen.push_back(1);
        // Posted while the messages are being run. If it joined the same pass, seen would be {1,
        // 2} after one Step, and a message that posts itself again would never let the frame end.
        scene.Post([&] { seen.push_back(2); });
    });
    scene.Step(kFrame);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(scene.NextWakeTime(), scene.time()) << "a waiting message needs a frame now";
    scene.Step(kFrame);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
