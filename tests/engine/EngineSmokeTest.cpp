/*
 * Steps a scene at 60 frames a second and checks the engine's timing and cleanup from end to end.
 * One test pins the exact frames on which a tween and a timed wait finish; the other deactivates,
 * reactivates and destroys an object while a routine is running on it. Both hang their routines on
 * a Probe component and read its plain fields between calls to Step.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace engine;

namespace {
struct Probe : Component {
    int enables = 0, disables = 0, starts = 0, updates = 0;
    int resumedFrame = -1;
    bool* localDestroyed = nullptr;
    void OnEnable() override { ++enables; }
    void OnDisable() override { --disables; }
    void Start() override { ++starts; }
    void Update(float) override { ++updates; }
    Routine WaitHalf() {
        co_await WaitSeconds(0.5);
        resumedFrame = static_cast<int>(scene()->frame());
    }
    struct Sentinel {
        bool* flag;
        ~Sentinel() { *flag = true; }
    };
    Routine Forever(bool* flag) {
        // The loop never returns, so the flag can turn true only when the routine's frame is
        // destroyed.
        Sentinel s{flag};
        for (;;) co_await NextFrame();
    }
};
}  // namespace

TEST(EngineSmoke, TweenEndsOnFrame18AndWaitOnFrame30) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    scene.Load();
    scene.tweens().MoveTo(o, {100, 0, 0}, 0.3);
    p->StartRoutine("WaitHalf", p->WaitHalf());
    for (int i = 0; i < 17; ++i) scene.Step(1.0 / 60);
    EXPECT_LT(o->localPosition.x, 100);
    scene.Step(1.0 / 60);
    EXPECT_EQ(o->localPosition.x, 100);
    // 18 + 11 = 29 frames, one short of the 30 that 0.5 s takes.
    for (int i = 0; i < 11; ++i) scene.Step(1.0 / 60);
    EXPECT_EQ(p->resumedFrame, -1);
    scene.Step(1.0 / 60);
    EXPECT_EQ(p->resumedFrame, 30);
}

TEST(EngineSmoke, DeactivationStopsRoutinesAndDestroysLocals) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    scene.Load();
    EXPECT_EQ(p->enables, 1);
    bool destroyed = false;
    p->StartRoutine("Forever", p->Forever(&destroyed));
    scene.Step(1.0 / 60);
    o->SetActive(false);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(p->RunningRoutineCount(), 0);
    o->SetActive(true);
    EXPECT_EQ(p->enables, 2);
    Ref<Probe> ref = RefTo(p);
    scene.Destroy(o);
    // Checked before the next Step: the reference is empty as soon as Destroy returns.
    EXPECT_FALSE(ref);
    scene.Step(1.0 / 60);
}
