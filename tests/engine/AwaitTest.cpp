// Routines awaiting tweens and other routines, frame by frame on the virtual clock: when the
// waiting routine resumes for each way what it awaits can end, and what stops it instead.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineTestSupport.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace engine;
using enginetest::kFrame;
using enginetest::Sentinel;
using enginetest::StepFrames;

namespace {

class Waiter : public Component {
public:
    struct Mark {
        uint64_t frame;
        float x;  // the moving object's x when the routine passed the mark
    };
    std::vector<Mark> marks;
    SceneObject* moving = nullptr;
    std::function<void()> onUpdate;
    void Update(float) override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void Note() { marks.push_back({scene()->frame(), moving ? moving->localPosition.x : 0}); }

    Routine AwaitTween(TweenId tween, int* destroyed = nullptr) {
        int ignored = 0;
        Sentinel local(destroyed ? destroyed : &ignored);
        Note();
        co_await tween;
        Note();
    }
    Routine AwaitMove(double seconds) {
        co_await scene()->tweens().MoveX(moving, 100, seconds, Ease::Linear);
        Note();
    }
    Routine Sleep(double seconds) {
        co_await WaitSeconds(seconds);
        Note();
    }
    Routine Forever(int* destroyed) {
        Sentinel local(destroyed);
        for (;;) co_await NextFrame();
    }
    Routine AwaitRoutine(RoutineId other) {
        co_await other;
        Note();
    }
    Routine StartAndAwait(double childSeconds) {
        co_await StartRoutine("Child", Sleep(childSeconds));
        Note();
    }
    Routine AwaitSelf(RoutineId* self) {
        co_await NextFrame();
        co_await *self;
        Note();
    }
};

struct AwaitFixture : ::testing::Test {
    int destroyed = 0;  // before the scene: frames still alive at the end are destroyed with it
    Scene scene;
    SceneObject* moving = scene.CreateObject("moving");
    Image* image = moving->AddComponent<Image>();
    SceneObject* holder = scene.CreateObject("holder");
    Waiter* waiter = holder->AddComponent<Waiter>();
    void SetUp() override {
        waiter->moving = moving;
        scene.Load();
    }
    std::vector<uint64_t> Frames() const {
        std::vector<uint64_t> f;
        for (const auto& m : waiter->marks) f.push_back(m.frame);
        return f;
    }
};

TEST_F(AwaitFixture, AnAwaitedTweenResumesTheRoutineInTheFrameItLandsAfterTheTweenStep) {
    // A 0.3 s move ends on its 18th frame; the routine sees the end value there, in the same
    // frame as a 0.3 s wait begun beside it resumes.
    waiter->StartRoutine("Move", waiter->AwaitMove(0.3));
    waiter->StartRoutine("Sleep", waiter->Sleep(0.3));
    StepFrames(scene, 17);
    EXPECT_TRUE(waiter->marks.empty());
    scene.Step(kFrame);
    ASSERT_EQ(Frames(), (std::vector<uint64_t>{18, 18}));
    EXPECT_NE(waiter->marks[0].x, 100) << "the wait resumes before the tween step";
    EXPECT_EQ(waiter->marks[1].x, 100) << "the awaiting routine after it, on the end value";
    EXPECT_EQ(waiter->RunningRoutineCount(), 0);
}

TEST_F(AwaitFixture, ATweenMadeInUpdateIsAwaitedForItsWholeLength) {
    StepFrames(scene, 3);
    waiter->onUpdate = [this] { waiter->StartRoutine("Move", waiter->AwaitMove(0.1)); };
    scene.Step(kFrame);  // frame 4: made here, advanced from frame 5, lands on frame 10
    StepFrames(scene, 5);
    EXPECT_TRUE(waiter->marks.empty());
    scene.Step(kFrame);
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{10}));
}

// Every way an awaited tween can end early, the frame it happens in, and where the object is
// left: the routine resumes in that same frame.
struct EarlyEnd {
    const char* how;
    std::function<void(Scene&, SceneObject* moving, Image* image)> end;
    bool inUpdate;  // before the frame's routine pass, or between frames
    float x;        // where the routine finds the object
};

class EarlyEnds : public AwaitFixture, public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(EarlyEnds, ResumeTheRoutineInTheFrameTheTweenEnds) {
    const EarlyEnd& c = GetParam();
    const TweenId move = scene.tweens().MoveX(moving, 60, 1.0, Ease::Linear);  // 1 unit a frame
    waiter->StartRoutine("Await", waiter->AwaitTween(move));
    StepFrames(scene, 5);
    if (c.inUpdate) {
        waiter->onUpdate = [&] { c.end(scene, moving, image); };
    } else {
        c.end(scene, moving, image);
        EXPECT_EQ(scene.NextWakeTime(), scene.time()) << "the routine needs the next frame";
    }
    scene.Step(kFrame);  // frame 6
    ASSERT_EQ(Frames(), (std::vector<uint64_t>{0, 6})) << c.how;
    EXPECT_NEAR(waiter->marks[1].x, c.x, 1e-4) << c.how;
    StepFrames(scene, 3);
    EXPECT_EQ(waiter->marks.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Await, EarlyEnds,
    ::testing::Values(EarlyEnd{"killed", [](Scene& s, SceneObject* m, Image*) { s.tweens().Kill(m); }, true, 5},
                      EarlyEnd{"killed between frames", [](Scene& s, SceneObject* m, Image*) { s.tweens().Kill(m); },
                               false, 5},
                      EarlyEnd{"completed", [](Scene& s, SceneObject* m, Image*) { s.tweens().Complete(m); }, true, 60},
                      EarlyEnd{"all killed", [](Scene& s, SceneObject*, Image*) { s.tweens().KillAll(); }, true, 5},
                      // The routine reads the position through its own pointer before the memory goes.
                      EarlyEnd{"target destroyed", [](Scene& s, SceneObject* m, Image*) { s.Destroy(m); }, true, 5}),
    [](const ::testing::TestParamInfo<EarlyEnd>& info) {
        std::string n;
        for (const char* c = info.param.how; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
        return n;
    });

TEST_F(AwaitFixture, TargetsAreTypedAnImagesFadeIsNotTheObjectsMove) {
    const TweenId fade = scene.tweens().FadeTo(image, 0, 0.5);
    waiter->StartRoutine("Await", waiter->AwaitTween(fade));
    scene.Step(kFrame);
    scene.tweens().Kill(moving);  // the object's tweens only: the fade runs on
    StepFrames(scene, 5);
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{0}));
    scene.tweens().Kill(image);
    scene.Step(kFrame);
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{0, 7}));
}

TEST_F(AwaitFixture, DeactivatingTheOwnerStopsTheAwaitingRoutineButNotTheTween) {
    const TweenId move = scene.tweens().MoveX(moving, 60, 0.5);
    waiter->StartRoutine("Await", waiter->AwaitTween(move, &destroyed));
    StepFrames(scene, 10);
    holder->SetActive(false);
    EXPECT_EQ(destroyed, 1) << "the frame is destroyed at once";
    EXPECT_EQ(waiter->RunningRoutineCount(), 0);
    StepFrames(scene, 20);
    EXPECT_EQ(moving->localPosition.x, 60) << "the tween ran to its end";
    holder->SetActive(true);
    StepFrames(scene, 2);
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{0})) << "never resumed";
}

TEST_F(AwaitFixture, NothingToAwaitGoesOnAtOnce) {
    scene.Step(kFrame);
    waiter->StartRoutine("Empty", waiter->AwaitTween(TweenId{}));
    SceneObject* gone = scene.CreateObject("gone");
    scene.Destroy(gone);
    waiter->StartRoutine("Dead", waiter->AwaitTween(scene.tweens().MoveX(gone, 5, 1)));
    waiter->StartRoutine("None", waiter->AwaitRoutine(RoutineId{}));
    waiter->StartRoutine("Finished", waiter->AwaitRoutine(RoutineId{12345}));
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(waiter->RunningRoutineCount(), 0);
}

TEST_F(AwaitFixture, ARoutineAwaitingARoutineResumesInTheFrameItReturns) {
    // The child is started (and so listed) after its parent, yet the parent goes on in the same
    // frame the child returns, as a 0.2 s wait begun beside it does.
    waiter->StartRoutine("Parent", waiter->StartAndAwait(0.2));
    waiter->StartRoutine("Beside", waiter->Sleep(0.2));
    StepFrames(scene, 11);
    EXPECT_TRUE(waiter->marks.empty());
    scene.Step(kFrame);
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{12, 12, 12})) << "child, beside, parent";
    EXPECT_EQ(waiter->RunningRoutineCount(), 0);
    EXPECT_TRUE(std::isinf(scene.NextWakeTime()));
}

TEST_F(AwaitFixture, AwaitingAWaitingRoutineSleepsUntilItsWakeTime) {
    scene.Step(kFrame);
    waiter->StartRoutine("Parent", waiter->StartAndAwait(2.0));
    EXPECT_NEAR(scene.NextWakeTime(), kFrame + 2.0, 1e-9) << "the parent adds no wake-up of its own";
}

// Every way the awaited routine can be stopped: the awaiting one, on another object, resumes in
// the frame it happened in.
struct StopCase {
    const char* how;
    std::function<void(Scene&, SceneObject* other, Waiter* otherWaiter, RoutineId)> stop;
};

class AwaitedRoutineStopped : public AwaitFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AwaitedRoutineStopped, ResumesTheAwaitingRoutineThatFrame) {
    SceneObject* other = scene.CreateObject("other");
    auto* otherWaiter = other->AddComponent<Waiter>();
    const RoutineId loop = otherWaiter->StartRoutine("Loop", otherWaiter->Forever(&destroyed));
    waiter->StartRoutine("Await", waiter->AwaitRoutine(loop));
    StepFrames(scene, 4);
    EXPECT_TRUE(waiter->marks.empty());
    waiter->onUpdate = [&] { GetParam().stop(scene, other, otherWaiter, loop); };
    scene.Step(kFrame);
    EXPECT_EQ(destroyed, 1) << GetParam().how;
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{5})) << GetParam().how;
    StepFrames(scene, 2);
    EXPECT_EQ(waiter->marks.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Await, AwaitedRoutineStopped,
    ::testing::Values(
        StopCase{"StopRoutine", [](Scene&, SceneObject*, Waiter* w, RoutineId id) { w->StopRoutine(id); }},
        StopCase{"StopAllRoutines", [](Scene&, SceneObject*, Waiter* w, RoutineId) { w->StopAllRoutines(); }},
        StopCase{"deactivated", [](Scene&, SceneObject* o, Waiter*, RoutineId) { o->SetActive(false); }},
        StopCase{"destroyed", [](Scene& s, SceneObject* o, Waiter*, RoutineId) { s.Destroy(o); }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.how); });

TEST_F(AwaitFixture, ARoutineAwaitingItselfGoesOn) {
    RoutineId self;
    self = waiter->StartRoutine("Self", waiter->AwaitSelf(&self));
    scene.Step(kFrame);
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{1}));
}

TEST_F(AwaitFixture, AChainOfAwaitsListedBeforeWhatTheyAwaitEndsInOneFrame) {
    // Each link awaits the routine listed after it, the last one a loop: stopping the loop ends
    // the whole chain in the same frame, though each link is passed over before its awaited one
    // ends.
    struct Link : Component {
        Routine Await(const RoutineId* next, int* passed) {
            co_await NextFrame();
            co_await *next;
            ++*passed;
        }
    };
    auto* link = scene.CreateObject("link")->AddComponent<Link>();
    RoutineId ids[6];
    int passed = 0;
    for (int i = 0; i < 5; ++i) ids[i] = link->StartRoutine("Link", link->Await(&ids[i + 1], &passed));
    ids[5] = waiter->StartRoutine("Loop", waiter->Forever(&destroyed));
    StepFrames(scene, 3);
    EXPECT_EQ(passed, 0);
    waiter->onUpdate = [&] { waiter->StopRoutine(ids[5]); };
    scene.Step(kFrame);
    EXPECT_EQ(passed, 5);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

}  // namespace
