// Tweens on the virtual clock: the first-frame rule, complete and kill, and targets that die.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace engine;
using enginetest::kFrame;
using enginetest::StepFrames;

namespace {

// The members build on one another in the order they are declared: the scene makes the object, and
// the object makes the image. Changing that order would use a member before it is constructed.
struct TweenFixture : ::testing::Test {
    Scene scene;
    SceneObject* object = scene.CreateObject("o");
    Image* image = object->AddComponent<Image>();
    void SetUp() override { scene.Load(); }
};

// One case a kind of tween: how to start it, and the value it drives.
struct KindCase {
    const char* name;
    // Receives both possible targets, since a fade acts on the image and the other kinds on the
    // object; each case ignores the one it does not need.
    std::function<TweenId(TweenManager&, SceneObject*, Image*, double)> start;
    // Reads back a single number the tween changes, so one test body can check kinds that drive
    // different fields.
    std::function<float(SceneObject*, Image*)> value;
    float end;
};

// Adds the parameter to the shared fixture by a second base, which leaves TweenFixture itself
// usable by the plain tests below.
class TweenKinds : public TweenFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKinds, APointThreeSecondTweenEndsAfterExactly18Frames) {
    const KindCase& c = GetParam();
    const TweenId id = c.start(scene.tweens(), object, image, 0.3);
    ASSERT_TRUE(id);
    // At 18 frames for 0.3 seconds, frame 17 is the last on which the tween may still be running.
    StepFrames(scene, 17);
    EXPECT_TRUE(scene.tweens().IsRunning(id));
    EXPECT_NE(c.value(object, image), c.end) << "finished early";
    scene.Step(kFrame);
    EXPECT_FALSE(scene.tweens().IsRunning(id));
    // Compared exactly, not nearly: the last step has to leave the end value itself, without a
    // rounding error from the interpolation.
    EXPECT_EQ(c.value(object, image), c.end) << "lands exactly on the end value";
    // Further frames must not write past the end or move the value back.
    StepFrames(scene, 5);
    EXPECT_EQ(c.value(object, image), c.end);
}

TEST_P(TweenKinds, ATweenMadeDuringAFrameStillRunsForItsWhole18Frames) {
    // Made in frame 3 (as game code would, inside Update): frames 4 to 21 advance it.
    StepFrames(scene, 2);
    // Filled in by the lambda during frame 3, and so still unset until that step has run.
    TweenId id;
    struct Maker : Component {
        std::function<void()> once;
        void Update(float) override {
            // Empties the member before calling what it held, so the tween is made on the first
            // Update only, although Update runs again in every later frame.
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto* m = scene.CreateObject("maker")->AddComponent<Maker>();
    m->once = [&] { id = GetParam().start(scene.tweens(), object, image, 0.3); };
    scene.Step(kFrame);  // frame 3
    ASSERT_TRUE(id);
    // These are frames 4 to 20. Had the tween also counted frame 3, in which it was made, it would
    // already have ended on frame 20.
    StepFrames(scene, 17);
    EXPECT_TRUE(scene.tweens().IsRunning(id)) << "frame " << scene.frame();
    scene.Step(kFrame);
    EXPECT_FALSE(scene.tweens().IsRunning(id));
    EXPECT_EQ(scene.frame(), 21u);
    EXPECT_EQ(GetParam().value(object, image), GetParam().end);
}

// Each case reads a field whose end differs from its start, which the check for finishing early
// depends on. A new kind needs the same: an end equal to the starting value would fail that check
// at frame 17.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenKinds,
    ::testing::Values(
        KindCase{"MoveTo",
                 [](TweenManager& t, SceneObject* o, Image*, double d) {
                     return t.MoveTo(o, {100, -40, 0}, d);
                 },
                 [](SceneObject* o, Image*) { return o->localPosition.x; }, 100},
        KindCase{"MoveX", [](TweenManager& t, SceneObject* o, Image*, double d) { return t.MoveX(o, -250, d); },
                 [](SceneObject* o, Image*) { return o->localPosition.x; }, -250},
        KindCase{"MoveY", [](TweenManager& t, SceneObject* o, Image*, double d) { return t.MoveY(o, 75, d); },
                 [](SceneObject* o, Image*) { return o->localPosition.y; }, 75},
        KindCase{"ScaleTo", [](TweenManager& t, SceneObject* o, Image*, double d) { return t.ScaleTo(o, 1.5f, d); },
                 [](SceneObject* o, Image*) { return o->localScale.y; }, 1.5f},
        KindCase{"FadeTo", [](TweenManager& t, SceneObject*, Image* i, double d) { return t.FadeTo(i, 0.25f, d); },
                 [](SceneObject*, Image* i) { return i->color.a; }, 0.25f},
        KindCase{"Linear",
                 [](TweenManager& t, SceneObject* o, Image*, double d) { return t.MoveX(o, 60, d, Ease::Linear); },
                 [](SceneObject* o, Image*) { return o->localPosition.x; }, 60},
        KindCase{"InOutQuad",
                 [](TweenManager& t, SceneObject* o, Image*, double d) { return t.MoveX(o, 60, d, Ease::InOutQuad); },
                 [](SceneObject* o, Image*) { return o->localPosition.x; }, 60}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, EasesShapeTheWayButNotTheEnds) {
    struct Case {
        Ease ease;
        float atHalf;  // progress after 9 of 18 frames
    };
    // Halfway in time, OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the way, while InOutQuad passes
    // through the middle just as Linear does.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::OutQuad, 0.75f}, Case{Ease::InOutQuad, 0.5f}}) {
        // Without this reset the second and third cases would start at 100, where the one before
        // ended, and have no distance to cover.
        object->localPosition = {};
        scene.tweens().MoveX(object, 100, 0.3, c.ease);
        StepFrames(scene, 9);
        EXPECT_NEAR(object->localPosition.x, 100 * c.atHalf, 1e-3) << static_cast<int>(c.ease);
        StepFrames(scene, 9);
        EXPECT_EQ(object->localPosition.x, 100);
    }
}

TEST_F(TweenFixture, OneAxisTweensLeaveTheOtherAxesFree) {
    object->localPosition = {10, 20, 30};
    scene.tweens().MoveX(object, 110, 0.3);
    // Twice as long as the tween on x, so after 18 frames x has arrived while y is still on its
    // way. The z value of 30 is driven by neither and must survive both.
    scene.tweens().MoveY(object, -80, 0.6);
    StepFrames(scene, 18);
    EXPECT_EQ(object->localPosition.x, 110);
    EXPECT_NE(object->localPosition.y, -80);
    StepFrames(scene, 18);
    EXPECT_EQ(object->localPosition, (Vec3{110, -80, 30}));
}

TEST_F(TweenFixture, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
    SceneObject* other = scene.CreateObject("other");
    scene.tweens().MoveX(object, 100, 0.3, Ease::Linear);
    scene.tweens().ScaleTo(object, 2.0f, 0.3, Ease::Linear);
    scene.tweens().MoveX(other, 100, 0.3, Ease::Linear);
    // A third of the way through, x is near 33 and the scale near 1.33, so a jump to the end can
    // be told from standing still.
    StepFrames(scene, 6);
    scene.tweens().Complete(object);
    EXPECT_EQ(object->localPosition.x, 100);
    EXPECT_EQ(object->localScale.x, 2);
    EXPECT_EQ(scene.tweens().CountFor(object), 0);
    EXPECT_EQ(scene.tweens().CountFor(other), 1) << "other targets keep running";

    // Taken after the object's tweens were completed and just before the kill, at about 33. The 20
    // frames that follow would have carried a live tween to 100.
    const float where = other->localPosition.x;
    scene.tweens().Kill(other);
    StepFrames(scene, 20);
    EXPECT_EQ(other->localPosition.x, where);
    EXPECT_EQ(scene.tweens().RunningCount(), 0u);
}

TEST_F(TweenFixture, FadesAreKeyedByTheImageNotTheObject) {
    scene.tweens().FadeTo(image, 0, 0.3);
    scene.tweens().MoveX(object, 50, 0.3);
    // The image is a component of this very object, yet its fade is looked up by the image's
    // pointer and is not reached from here.
    scene.tweens().Complete(object);
    // No frame has been stepped since the fade was made, so the alpha still has its starting
    // value.
    EXPECT_EQ(image->color.a, 1) << "completing the object's tweens leaves the image's fade";
    EXPECT_EQ(scene.tweens().CountFor(image), 1);
    scene.tweens().Complete(image);
    EXPECT_EQ(image->color.a, 0);
}

TEST_F(TweenFixture, ADestroyedTargetsTweensEndSilently) {
    SceneObject* doomed = scene.CreateObject("doomed");
    auto* doomedImage = doomed->AddComponent<Image>();
    scene.tweens().MoveX(doomed, 100, 0.3);
    // Gives the doomed object a tween under each kind of key, the object and its component, since
    // destroying the object must end both.
    scene.tweens().FadeTo(doomedImage, 0, 0.3);
    scene.tweens().MoveX(object, 100, 0.3);
    StepFrames(scene, 3);
    scene.Destroy(doomed);
    // Asked before another frame is stepped: the count must drop with the call to Destroy, not
    // when the memory is released.
    EXPECT_EQ(scene.tweens().CountFor(doomed), 0) << "reads as ended at once";
    EXPECT_EQ(scene.tweens().CountFor(doomedImage), 0);
    scene.tweens().Complete(doomed);  // nothing to write to, no harm done
    // The memory goes at the end of this frame; the tweens must not touch it afterwards.
    StepFrames(scene, 20);
    EXPECT_EQ(scene.tweens().RunningCount(), 0u);
    // The surviving object's tween runs its normal course, with 3 + 20 frames being more than the
    // 18 it needs.
    EXPECT_EQ(object->localPosition.x, 100);
}

TEST_F(TweenFixture, ADestroyedImageComponentEndsItsFade) {
    scene.tweens().FadeTo(image, 0, 0.3);
    StepFrames(scene, 2);
    // Only the component goes here; its object lives on, so the fade has to follow the life of the
    // image and not that of the object.
    scene.DestroyComponent(image);
    StepFrames(scene, 20);
    EXPECT_EQ(scene.tweens().RunningCount(), 0u);
}

TEST_F(TweenFixture, DeadOrMissingTargetsMakeNoTween) {
    EXPECT_FALSE(scene.tweens().MoveTo(nullptr, {1, 1, 1}, 0.3));
    EXPECT_FALSE(scene.tweens().FadeTo(nullptr, 0, 0.3));
    SceneObject* doomed = scene.CreateObject("doomed");
    scene.Destroy(doomed);
    // The pointer can still be passed because no frame has ended since Destroy. The manager
    // answers with an id that tests false and adds nothing to its running tweens.
    EXPECT_FALSE(scene.tweens().MoveX(doomed, 5, 0.3));
    EXPECT_EQ(scene.tweens().RunningCount(), 0u);
}

TEST_F(TweenFixture, AZeroLengthTweenEndsOnTheNextFrame) {
    const TweenId id = scene.tweens().MoveY(object, 9, 0);
    // Even with no duration the call itself writes nothing; the value first changes when the next
    // frame is stepped.
    EXPECT_EQ(object->localPosition.y, 0);
    scene.Step(kFrame);
    EXPECT_FALSE(scene.tweens().IsRunning(id));
    EXPECT_EQ(object->localPosition.y, 9);
}

}  // namespace
