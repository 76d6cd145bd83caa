// Routines on the virtual clock: when waits resume, what stops them, and that stopping destroys
// the coroutine frame.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>

#include "EngineTestSupport.h"
#include "TestNames.h"
#include "engine/Scene.h"

using namespace engine;
using enginetest::kFrame;
using enginetest::Sentinel;
using enginetest::StepFrames;

namespace {

// Runs coroutine routines on a scene whose clock moves only when it is stepped, and checks in
// which frame each wait resumes and what ends a routine early. The routines record frame numbers,
// count their resumes, or hold a local whose destructor counts, so the tests can tell a stopped
// routine from one that merely waits. A routine runs up to its first wait inside StartRoutine, and
// later steps resume it. The counters handed to routines must outlive the scene, because its
// destruction also destroys the frames still waiting.
class Runner : public Component {
public:
    // Frame numbers at which the routine passed each of its points.
    std::vector<uint64_t> marks;
    // Lets a test run code of its own in the middle of the frame's update phase.
    std::function<void()> onUpdate;
    void Update(float) override {
        if (onUpdate) onUpdate();
    }
    void Mark() { marks.push_back(scene()->frame()); }

    // Leaves two marks: the first when it is started, the second in the frame where the wait ends.
    Routine Wait(double seconds) {
        Mark();
        co_await WaitSeconds(seconds);
        Mark();
    }
    // Marks only after a wait, so the number of marks equals the number of waits that have ended.
    Routine WaitRepeatedly(double seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds(seconds);
            Mark();
        }
    }
    Routine EveryFrame(int* destroyed, int* resumes) {
        // Lives in the coroutine frame, and the loop below has no exit. Its destructor can
        // therefore run only when the frame itself is destroyed from outside.
        Sentinel local(destroyed);
        for (;;) {
            co_await NextFrame();
            ++*resumes;
        }
    }
    Routine StartsAnother() {
        co_await NextFrame();
        Mark();
        // The child marks once inside this call and once when its zero wait ends. With the
        // parent's own mark that makes three.
        StartRoutine("Child", Wait(0));
        co_await NextFrame();
    }
    Routine StopsItself(int* destroyed, int* afterStop) {
        Sentinel local(destroyed);
        co_await NextFrame();
        StopAllRoutines();
        ++*afterStop;  // runs: a routine only stops at its next wait
        co_await NextFrame();
        // Must not be reached: the stop requested above takes effect at the wait just before, and
        // the frame is destroyed there.
        ++*afterStop;
    }
    // Ends by the same rule as a routine that stops itself, but through deactivation: the code
    // after SetActive still runs, and the next wait is the end.
    Routine DeactivatesOwnObject(int* destroyed, int* afterStop) {
        Sentinel local(destroyed);
        co_await NextFrame();
        object()->SetActive(false);
        ++*afterStop;
        co_await NextFrame();
        ++*afterStop;
    }
    Routine Finishes(int* destroyed) {
        Sentinel local(destroyed);
        co_await NextFrame();
    }
};

struct RoutineFixture : ::testing::Test {
    // Before the scene: routines still running when a test ends write to these as the scene dies.
    int destroyed[4] = {};
    // Besides counting resumes, these slots serve two tests as counters of the code that runs
    // after a stop.
    int resumes[4] = {};
    Scene scene;
    SceneObject* object = scene.CreateObject("runner");
    Runner* runner = object->AddComponent<Runner>();
    // Loads without stepping, so the first step of each test is frame 1.
    void SetUp() override { scene.Load(); }
};

struct WaitCase {
    double seconds;
    double frameLength;
    // The frame, counted from 1, in which the wait must end. With 0.5 s and frames of 0.2 s the
    // clock reads 0.2, 0.4 and 0.6, so it is frame 3. With 0.51 s at 60 frames a second, 30.6
    // frames round up to 31.
    uint64_t resumesOn;
};

class WaitTiming : public RoutineFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, ResumesOnTheFirstFrameTheTimeHasPassedAndNeverBefore) {
    const WaitCase c = GetParam();
    runner->StartRoutine("Wait", runner->Wait(c.seconds));
    ASSERT_EQ(runner->marks.size(), 1u) << "starting runs the routine up to its first wait";
    // Stops one frame short of the expected one to catch an early resume. When the expected frame
    // is 1, no step is taken here.
    StepFrames(scene, static_cast<int>(c.resumesOn) - 1, c.frameLength);
    EXPECT_EQ(runner->marks.size(), 1u) << "resumed early";
    scene.Step(c.frameLength);
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->marks[1], c.resumesOn);
    EXPECT_EQ(runner->RunningRoutineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(VirtualClock, WaitTiming,
                         ::testing::Values(WaitCase{0.5, kFrame, 30}, WaitCase{0.3, kFrame, 18},
                                           WaitCase{1.0, kFrame, 60}, WaitCase{2.0, kFrame, 120},
                                           WaitCase{0.25, kFrame, 15}, WaitCase{0.51, kFrame, 31},
                                           WaitCase{1.0 / 60, kFrame, 1},
                                           // A zero or negative wait still gives up the frame.
                                           WaitCase{0, kFrame, 1}, WaitCase{-1, kFrame, 1}, WaitCase{0.5, 1.0 / 30, 15},
                                           WaitCase{0.5, 0.2, 3}, WaitCase{0.1, 0.1, 1}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) {
                             // Test names must be unique within the suite. The 0.5 s wait occurs
                             // with three frame lengths, so the frame rate is part of the name. It
                             // is rounded because dividing 1 by a frame length need not give a
                             // whole number.
                             return testnames::Number(info.param.seconds) + "sAt" +
                                    testnames::Number(std::round(1 / info.param.frameLength)) + "fps";
                         });

TEST_F(RoutineFixture, ConsecutiveWaitsDoNotDrift) {
    // Ten waits of 0.1 s, each starting when the last resumed: frame 6, 12, ... 60.
    runner->StartRoutine("Tick", runner->WaitRepeatedly(0.1, 10));
    StepFrames(scene, 60);
    ASSERT_EQ(runner->marks.size(), 10u);
    // A wait that resumed one frame late would delay all those after it, giving 7, 14, 21 instead
    // of 6, 12, 18.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(runner->marks[i], 6 * (i + 1)) << "wait " << i;
}

TEST_F(RoutineFixture, HalfSecondWaitOnTheHeadlessClockOverLongRuns) {
    // Thousands of frames of float-summed time must not make a due wait slip by a frame.
    StepFrames(scene, 6000);
    runner->StartRoutine("Wait", runner->Wait(0.5));
    StepFrames(scene, 29);
    EXPECT_EQ(runner->marks.size(), 1u);
    scene.Step(kFrame);
    ASSERT_EQ(runner->marks.size(), 2u);
    // 6000 frames before the start plus 30 for half a second.
    EXPECT_EQ(runner->marks[1], 6030u);
}

TEST_F(RoutineFixture, RoutineStartedInUpdateRunsAtOnceThenResumesNextFrame) {
    StepFrames(scene, 4);
    runner->onUpdate = [this] {
        runner->onUpdate = nullptr;
        runner->StartRoutine("Wait", runner->Wait(0));
    };
    // The routine starts during this frame's update and marks 5. Even its zero wait has to last
    // until the next frame, so the second mark is 6.
    scene.Step(kFrame);  // frame 5
    ASSERT_EQ(runner->marks.size(), 1u);
    EXPECT_EQ(runner->marks[0], 5u) << "ran up to its first wait inside Update";
    scene.Step(kFrame);
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->marks[1], 6u);
}

TEST_F(RoutineFixture, RoutineStartedByARoutineResumesInTheNextFrameNotThisOne) {
    runner->StartRoutine("Parent", runner->StartsAnother());
    scene.Step(kFrame);  // parent resumes on frame 1 and starts the child
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->marks[0], 1u);
    EXPECT_EQ(runner->marks[1], 1u) << "the child ran to its first wait at once";
    scene.Step(kFrame);
    ASSERT_EQ(runner->marks.size(), 3u);
    // The child was added while the routines of frame 1 were being resumed. Its zero wait was
    // already due, yet it must not be picked up in that same pass.
    EXPECT_EQ(runner->marks[2], 2u);
}

TEST_F(RoutineFixture, StoppingByNameStopsEveryRoutineOfThatNameOfThatComponentOnly) {
    auto* other = scene.CreateObject("other")->AddComponent<Runner>();
    runner->StartRoutine("Blink", runner->EveryFrame(&destroyed[0], &resumes[0]));
    runner->StartRoutine("Blink", runner->EveryFrame(&destroyed[1], &resumes[1]));
    runner->StartRoutine("Move", runner->EveryFrame(&destroyed[2], &resumes[2]));
    other->StartRoutine("Blink", other->EveryFrame(&destroyed[3], &resumes[3]));
    // Lets each of the four routines resume once, so the counts below start from 1.
    scene.Step(kFrame);

    runner->StopRoutines("Blink");
    // Checked before any further step: stopping destroys the frames inside the call and does not
    // leave them for the end of the frame.
    EXPECT_EQ(destroyed[0], 1);
    EXPECT_EQ(destroyed[1], 1);
    EXPECT_EQ(destroyed[2], 0);
    EXPECT_EQ(destroyed[3], 0);
    StepFrames(scene, 3);
    EXPECT_EQ(resumes[0], 1);
    EXPECT_EQ(resumes[1], 1);
    // One resume before the stop and three after it. The stopped routines stay at 1.
    EXPECT_EQ(resumes[2], 4);
    EXPECT_EQ(resumes[3], 4);
    EXPECT_EQ(runner->RunningRoutineCount(), 1);
    // Names are listed in starting order across components. The "Blink" left here belongs to the
    // other component.
    EXPECT_EQ(scene.routines().RunningNames(), (std::vector<std::string>{"Move", "Blink"}));
}

// Every way a routine can end early: each destroys its frame (the local's destructor runs at
// once) and the routine never resumes again.
struct StopCase {
    // Gives the test its name and also picks out the case of the destroyed scene, which the test
    // body compares by text. Changing that string means changing both places.
    const char* how;
    // Receives everything that some way of stopping needs, and each case uses only its part.
    std::function<void(Scene&, SceneObject* parent, SceneObject* object, Runner*, RoutineId)> stop;
};

class StopWays : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopWays, DestroyTheFrameAndNeverResume) {
    // Declared outside the inner block so that they outlive the scene and can be read after its
    // destruction.
    int destroyed = 0, resumes = 0;
    {
        Scene scene;
        SceneObject* parent = scene.CreateObject("parent");
        SceneObject* object = scene.CreateObject("child", parent);
        auto* r = object->AddComponent<Runner>();
        scene.Load();
        const RoutineId id = r->StartRoutine("Loop", r->EveryFrame(&destroyed, &resumes));
        ASSERT_TRUE(id);
        StepFrames(scene, 2);
        ASSERT_EQ(resumes, 2);
        GetParam().stop(scene, parent, object, r, id);
        // In the case of the destroyed scene the stop function does nothing, and the end of the
        // block does the work. The routine is therefore still running here, and only the final
        // check applies to it.
        if (std::string(GetParam().how) != "scene destroyed") {
            EXPECT_EQ(destroyed, 1) << GetParam().how;
            // Three more frames give a stopped routine the chance to resume wrongly. They also
            // free objects destroyed above, so the object pointers are not used again.
            StepFrames(scene, 3);
            EXPECT_EQ(resumes, 2) << GetParam().how;
            EXPECT_EQ(scene.routines().RunningCount(), 0u);
        }
    }
    // For the other cases this shows that the scene's end does not destroy the frame a second
    // time.
    EXPECT_EQ(destroyed, 1) << "destroyed exactly once";
}

// Covers the three explicit stops, deactivation of the object or its parent, destruction of the
// object, its parent or the component, and the end of the scene.
INSTANTIATE_TEST_SUITE_P(
    Routine, StopWays,
    ::testing::Values(
        StopCase{"StopRoutine(id)",
                 [](Scene&, SceneObject*, SceneObject*, Runner* r, RoutineId id) { r->StopRoutine(id); }},
        StopCase{"StopRoutines(name)",
                 [](Scene&, SceneObject*, SceneObject*, Runner* r, RoutineId) { r->StopRoutines("Loop"); }},
        StopCase{"StopAllRoutines",
                 [](Scene&, SceneObject*, SceneObject*, Runner* r, RoutineId) { r->StopAllRoutines(); }},
        StopCase{"object deactivated",
                 [](Scene&, SceneObject*, SceneObject* o, Runner*, RoutineId) { o->SetActive(false); }},
        StopCase{"parent deactivated",
                 [](Scene&, SceneObject* p, SceneObject*, Runner*, RoutineId) { p->SetActive(false); }},
        StopCase{"object destroyed", [](Scene& s, SceneObject*, SceneObject* o, Runner*, RoutineId) { s.Destroy(o); }},
        StopCase{"parent destroyed", [](Scene& s, SceneObject* p, SceneObject*, Runner*, RoutineId) { s.Destroy(p); }},
        StopCase{"component destroyed",
                 [](Scene& s, SceneObject*, SceneObject*, Runner* r, RoutineId) { s.DestroyComponent(r); }},
        StopCase{"scene destroyed", [](Scene&, SceneObject*, SceneObject*, Runner*, RoutineId) {}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return testnames::CamelCase(info.param.how); });

TEST_F(RoutineFixture, FinishedRoutineFreesItsLocalsAndLeavesTheList) {
    runner->StartRoutine("Once", runner->Finishes(&destroyed[0]));
    EXPECT_EQ(runner->RunningRoutineCount(), 1);
    scene.Step(kFrame);
    EXPECT_EQ(destroyed[0], 1);
    EXPECT_EQ(runner->RunningRoutineCount(), 0);
    EXPECT_TRUE(scene.routines().RunningNames().empty());
}

TEST_F(RoutineFixture, ARoutineStoppingItselfRunsOnToItsNextWaitOnly) {
    // Borrows a fixture slot declared before the scene, so the routine's pointer stays valid for
    // as long as the scene lives.
    int& afterStop = resumes[0];
    runner->StartRoutine("Self", runner->StopsItself(&destroyed[0], &afterStop));
    scene.Step(kFrame);
    EXPECT_EQ(afterStop, 1);
    // The frame is gone within the same step, as soon as the routine reaches its next wait.
    EXPECT_EQ(destroyed[0], 1);
    StepFrames(scene, 2);
    EXPECT_EQ(afterStop, 1);
}

TEST_F(RoutineFixture, ARoutineDeactivatingItsOwnObjectEndsAtItsNextWait) {
    int& afterStop = resumes[0];
    runner->StartRoutine("Close", runner->DeactivatesOwnObject(&destroyed[0], &afterStop));
    scene.Step(kFrame);
    EXPECT_EQ(afterStop, 1);
    EXPECT_EQ(destroyed[0], 1);
    object->SetActive(true);
    StepFrames(scene, 2);
    EXPECT_EQ(afterStop, 1) << "reactivation does not bring a stopped routine back";
}

TEST_F(RoutineFixture, AnInactiveObjectCannotStartARoutine) {
    object->SetActive(false);
    // The coroutine is created to be passed in, but its body has not begun. A refused start
    // therefore leaves no mark and returns an empty id.
    const RoutineId id = runner->StartRoutine("Wait", runner->Wait(0.1));
    EXPECT_FALSE(id);
    EXPECT_TRUE(runner->marks.empty()) << "the body never ran";
    object->SetActive(true);
    // Ten frames cover more than the 0.1 s wait, so a start that was only postponed would show up
    // as marks.
    StepFrames(scene, 10);
    EXPECT_TRUE(runner->marks.empty());
}

TEST_F(RoutineFixture, StoppingOneIdLeavesTheOthersOfTheSameName) {
    const RoutineId first = runner->StartRoutine("Loop", runner->EveryFrame(&destroyed[0], &resumes[0]));
    const RoutineId second = runner->StartRoutine("Loop", runner->EveryFrame(&destroyed[1], &resumes[1]));
    EXPECT_FALSE(first == second);
    // Stopped before any step: the first routine had only run to its first wait, so its resume
    // count stays 0.
    runner->StopRoutine(first);
    EXPECT_FALSE(scene.routines().IsRunning(first));
    EXPECT_TRUE(scene.routines().IsRunning(second));
    scene.Step(kFrame);
    EXPECT_EQ(resumes[0], 0);
    EXPECT_EQ(resumes[1], 1);
}

TEST_F(RoutineFixture, NextWakeTimeIsTheEarliestWait) {
    EXPECT_EQ(scene.NextWakeTime(), scene.time()) << "a component still to start needs a frame now";
    scene.Step(kFrame);
    EXPECT_TRUE(std::isinf(scene.NextWakeTime())) << "nothing due";
    runner->StartRoutine("Late", runner->Wait(2.0));
    runner->StartRoutine("Soon", runner->Wait(0.5));
    // The step above moved the clock to one frame length and both waits began there. The shorter
    // one decides, although it was started second.
    EXPECT_NEAR(scene.NextWakeTime(), kFrame + 0.5, 1e-9);
    // Half a second passes and the shorter wait ends, so the longer one becomes the next due.
    StepFrames(scene, 30);
    EXPECT_NEAR(scene.NextWakeTime(), kFrame + 2.0, 1e-9);
    // Together with the 30 frames before, this makes 120, the full two seconds. With both routines
    // finished nothing is due, and the wake time is infinite again.
    StepFrames(scene, 90);
    EXPECT_TRUE(std::isinf(scene.NextWakeTime()));
}

}  // namespace

namespace {

// A local whose destructor starts a routine: stopping the only routine makes the scheduler's list
// grow while it is being searched.
class Relauncher : public Component {
public:
    // Counts how many times Follow has begun, whether a test or the destructor below started it.
    int started = 0;
    struct StartsOnDestroy {
        Relauncher* owner;
        ~StartsOnDestroy() {
            // Skips the launch when the frame is being destroyed because its component is no
            // longer active and enabled.
            if (owner->IsActiveAndEnabled()) owner->StartRoutine("Follow", owner->Follow());
        }
    };
    Routine Lead() {
        // Stored in the coroutine frame, so its destructor runs during the stop itself. The
        // endless loop means it does not run through a normal finish.
        StartsOnDestroy guard{this};
        for (;;) co_await NextFrame();
    }
    Routine Follow() {
        ++started;
        co_await NextFrame();
    }
};

TEST(RoutineStop, AFrameWhoseLocalsStartARoutineIsStoppedSafely) {
    Scene scene;
    auto* r = scene.CreateObject("o")->AddComponent<Relauncher>();
    scene.Load();
    const RoutineId lead = r->StartRoutine("Lead", r->Lead());
    r->StartRoutine("Other", r->Follow());  // two in a list of room for two
    // Destroying the lead's frame runs the guard's destructor, which calls StartRoutine before
    // this stop has returned. The scheduler must not rely on positions or references in its list
    // that were taken before the frame was destroyed.
    r->StopRoutine(lead);
    // One start is "Other" and one is the routine launched by the destructor.
    EXPECT_EQ(r->started, 2);
    EXPECT_FALSE(scene.routines().IsRunning(lead));
    // The lead has left the list, "Other" has kept its place, and the new routine stands at the
    // end.
    EXPECT_EQ(scene.routines().RunningNames(), (std::vector<std::string>{"Other", "Follow"}));
    // Both remaining routines wait for a single frame, so one step finishes them and empties the
    // list.
    scene.Step(kFrame);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

}  // namespace
