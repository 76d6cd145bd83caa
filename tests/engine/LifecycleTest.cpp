// Component hooks, activation, destruction and templates, in the order the scene calls them.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

using namespace engine;
using enginetest::Journal;
using enginetest::kFrame;
using enginetest::Recorder;
using enginetest::StepFrames;
using Lines = std::vector<std::string>;

namespace {

// Drives a scene through loading, frame steps, activation, destruction and templates, and compares
// the hook lines its components write with the exact order expected. Recorder components write
// tagged lines such as "Awake a" into one shared journal, and the tests read them back in batches.
// A typical test builds its objects, loads the scene, throws away the setup lines, performs one
// action and compares what was written since. The exact comparison makes a missing, extra or
// reordered hook fail. Hooks that run inside the triggering call are checked before the next step,
// and per-frame hooks after it.
struct LifecycleFixture : ::testing::Test {
    Journal journal;  // outlives the scene, whose destruction still writes to it
    Scene scene;
    Recorder* Add(SceneObject* o, const std::string& tag) { return o->AddComponent<Recorder>(&journal, tag); }
    // Hands over the lines and leaves the journal empty, so each comparison covers only what
    // happened since the previous call. Tests that ignore the result use it to drop lines from
    // their setup.
    Lines Take() { return std::exchange(journal.lines, {}); }
};

TEST_F(LifecycleFixture, LoadAwakesEveryComponentBeforeEnablingTheActiveOnes) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    // b's own flag stays on, but its parent is off. It must therefore wake with the others yet get
    // no OnEnable, Start or Update.
    SceneObject* b = scene.CreateObject("b", hidden);
    Add(a, "a");
    Add(b, "b");
    Add(a, "a2");
    EXPECT_TRUE(journal.lines.empty()) << "nothing runs before the scene is loaded";
    scene.Load();
    // Awake follows the order in which components were added across the whole scene, so b comes
    // between the two components of a. Enabling is a second pass that begins only after the last
    // Awake, which lets an OnEnable rely on every component being awake.
    EXPECT_EQ(Take(), (Lines{"Awake a", "Awake b", "Awake a2", "OnEnable a", "OnEnable a2"}));
    scene.Step(kFrame);
    // Start also runs as a pass of its own: both components have started before the first of them
    // updates.
    EXPECT_EQ(Take(), (Lines{"Start a", "Start a2", "Update a", "Update a2"}));
}

TEST_F(LifecycleFixture, StartRunsOnceBeforeTheFirstUpdateAndWaitsForActivation) {
    SceneObject* o = scene.CreateObject("o");
    o->SetActive(false);
    Add(o, "o");
    scene.Load();
    Take();
    StepFrames(scene, 3);
    EXPECT_TRUE(journal.lines.empty()) << "an inactive component neither starts nor updates";
    o->SetActive(true);
    scene.Step(kFrame);
    // Switching off and on between two frames runs both hooks at once, but Start is not owed
    // again. The second step therefore adds only "Update o".
    o->SetActive(false);
    o->SetActive(true);
    scene.Step(kFrame);
    EXPECT_EQ(Take(), (Lines{"OnEnable o", "Start o", "Update o", "OnDisable o", "OnEnable o", "Update o"}));
}

TEST_F(LifecycleFixture, EveryActivationInTheHierarchyRunsOnEnableAgain) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    Add(parent, "parent");
    Add(child, "child");
    scene.Load();
    Take();

    parent->SetActive(false);
    // Deactivation reaches the parent before the child. Destruction goes the other way, children
    // first, so the two orders must not be merged.
    EXPECT_EQ(Take(), (Lines{"OnDisable parent", "OnDisable child"}));
    // The child is already inactive through its parent, so clearing its own flag writes no line.
    // The flag is remembered, though, and keeps the child off when the parent returns.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"OnEnable parent"})) << "the child stays off by its own flag";
    child->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"OnEnable child"}));
    child->SetActive(true);
    EXPECT_TRUE(Take().empty()) << "setting the same state again is no change";
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleFixture, MovingUnderAnInactiveParentDisables) {
    SceneObject* off = scene.CreateObject("off");
    off->SetActive(false);
    SceneObject* o = scene.CreateObject("o");
    Add(o, "o");
    scene.Load();
    Take();
    // Reparenting can change the effective state without touching the object's own flag. The hooks
    // follow the effective state, so OnDisable runs inside this call.
    o->SetParent(off);
    EXPECT_EQ(Take(), (Lines{"OnDisable o"}));
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(o->activeInHierarchy());
    // A null parent makes the object a root again. With its own flag still on and nothing inactive
    // above it, it is enabled at once.
    o->SetParent(nullptr);
    EXPECT_EQ(Take(), (Lines{"OnEnable o"}));
}

TEST_F(LifecycleFixture, ComponentsAddedAfterLoadAwakeAtOnceAndStartNextFrame) {
    scene.Load();
    scene.Step(kFrame);
    SceneObject* o = scene.CreateObject("late");
    // In a loaded scene, adding a component runs Awake and OnEnable before the call returns.
    // Anything those hooks need must be in place by then, while Start waits for the next step.
    Add(o, "late");
    EXPECT_EQ(Take(), (Lines{"Awake late", "OnEnable late"}));
    scene.Step(kFrame);
    EXPECT_EQ(Take(), (Lines{"Start late", "Update late"}));
}

TEST_F(LifecycleFixture, DestroyDisablesThenDestroysChildrenFirstAndOnlyOnce) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    Add(parent, "parent");
    Add(child, "child");
    scene.Load();
    scene.Step(kFrame);
    Take();
    scene.Destroy(parent);
    EXPECT_EQ(Take(), (Lines{"OnDisable child", "OnDestroy child", "OnDisable parent", "OnDestroy parent"}));
    // Both pointers are still valid here because no frame has ended since the first Destroy.
    // Repeating the call on the parent, or on a child that went with it, must write nothing. After
    // the step below the pointers may no longer be used.
    scene.Destroy(parent);
    scene.Destroy(child);
    scene.Step(kFrame);
    EXPECT_TRUE(Take().empty()) << "no second OnDestroy and no Update after destruction";
}

TEST_F(LifecycleFixture, AnInactiveObjectIsDestroyedWithoutOnDisable) {
    SceneObject* o = scene.CreateObject("o");
    Add(o, "o");
    scene.Load();
    o->SetActive(false);
    // Drops the OnDisable that the deactivation has just written, so the line below shows that
    // Destroy does not add another.
    Take();
    scene.Destroy(o);
    EXPECT_EQ(Take(), (Lines{"OnDestroy o"}));
}

TEST_F(LifecycleFixture, ADestroyedObjectsHandlesReadEmptyAtOnceAndItIsFreedAtTheEndOfTheFrame) {
    struct Tracked : Component {
        bool* freed = nullptr;
        // Makes the moment of freeing visible. The pointer is not checked for null, so it has to
        // be set before the component dies.
        ~Tracked() override { *freed = true; }
    };
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* o = scene.CreateObject("o", parent);
    SceneObject* child = scene.CreateObject("child", o);
    // This flag lives shorter than the fixture's scene. The step at the end has to free the
    // component before the test returns, because the destructor writes here.
    bool freed = false;
    auto* tracked = o->AddComponent<Tracked>();
    tracked->freed = &freed;
    Recorder* childRec = Add(child, "child");
    scene.Load();

    Ref<SceneObject> objectRef = o->ref();
    Ref<SceneObject> childRef = child->ref();
    Ref<Tracked> componentRef = RefTo(tracked);
    // Converts a handle to a derived component into one to its base. Both must empty together when
    // the component is destroyed.
    Ref<Component> baseRef = componentRef;
    Ref<Recorder> childComponentRef = RefTo(childRec);
    // Shows that all five handles are set first, so finding them empty later can only be the work
    // of Destroy.
    ASSERT_TRUE(objectRef && childRef && componentRef && baseRef && childComponentRef);

    scene.Destroy(o);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_FALSE(childComponentRef);
    EXPECT_EQ(objectRef.get(), nullptr);
    EXPECT_EQ(parent->childCount(), 0) << "detached at once";
    EXPECT_EQ(scene.Find("parent/o"), nullptr);
    EXPECT_FALSE(freed) << "the memory stays until the frame ends";
    // Only the parent is left: o and its child leave the count as soon as they are destroyed,
    // although their memory is still held.
    EXPECT_EQ(scene.LiveObjectCount(), 1u);
    scene.Step(kFrame);
    EXPECT_TRUE(freed);
}

TEST_F(LifecycleFixture, AnObjectCanDestroyItselfInItsOwnUpdate) {
    struct SelfDestruct : Component {
        int* after = nullptr;
        void Update(float) override {
            scene()->Destroy(object());
            // Two increments are expected: one for getting past the Destroy call, and one for the
            // object already reporting itself destroyed.
            ++*after;  // still safe: the object is freed at the end of the frame
            if (object()->IsDestroyed()) ++*after;
        }
    };
    SceneObject* o = scene.CreateObject("o");
    int after = 0;
    o->AddComponent<SelfDestruct>()->after = &after;
    // Added after the self-destroying component, so its turn to update comes later in the same
    // frame. By then it has started but is destroyed, and its Update must be skipped.
    Add(o, "sibling");
    scene.Load();
    Take();
    scene.Step(kFrame);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(Take(), (Lines{"Start sibling", "OnDisable sibling", "OnDestroy sibling"}))
        << "a component destroyed earlier in the frame gets no Update";
    // One more frame after the object has been freed, to show that the scene no longer touches it.
    scene.Step(kFrame);
}

TEST_F(LifecycleFixture, DestroyingOneComponentLeavesItsObject) {
    SceneObject* o = scene.CreateObject("o");
    Recorder* first = Add(o, "first");
    Add(o, "second");
    scene.Load();
    scene.Step(kFrame);
    Take();
    Ref<Recorder> ref = RefTo(first);
    scene.DestroyComponent(first);
    EXPECT_EQ(Take(), (Lines{"OnDisable first", "OnDestroy first"}));
    EXPECT_FALSE(ref);
    // The first Recorder is destroyed but not yet freed, so the lookup has to pass over it and
    // return the second.
    EXPECT_EQ(o->GetComponent<Recorder>()->IsDestroyed(), false);
    scene.Step(kFrame);
    EXPECT_EQ(Take(), (Lines{"Update second"}));
    EXPECT_EQ(o->components().size(), 1u) << "freed at the end of the frame";
}

TEST_F(LifecycleFixture, ApplicationPauseReachesActiveComponentsOnly) {
    SceneObject* on = scene.CreateObject("on");
    SceneObject* off = scene.CreateObject("off");
    Add(on, "on");
    Add(off, "off");
    // Turned off before loading, so this component is awake but was not enabled when the pause
    // arrives.
    off->SetActive(false);
    scene.Load();
    Take();
    scene.SetApplicationPaused(true);
    scene.SetApplicationPaused(false);
    EXPECT_EQ(Take(), (Lines{"Pause on", "Resume on"}));
}

TEST_F(LifecycleFixture, TheSceneGivesEveryComponentItsLastHooksWhenItDies) {
    {
        // A scene of its own, so that it dies inside the test while the fixture's journal can
        // still be read.
        Scene local;
        SceneObject* o = local.CreateObject("o");
        o->AddComponent<Recorder>(&journal, "o");
        local.Load();
        Take();
    }
    EXPECT_EQ(Take(), (Lines{"OnDisable o", "OnDestroy o"}));
}

// A template whose parent component looks for its child's component in Awake: the copy must
// be whole before anything in it wakes up.
class CardLike : public Component {
public:
    Journal* journal = nullptr;
    void Awake() override {
        // GetChild is asked only when a child exists. A copy woken too early would report "no
        // face" and fail the comparison instead of reading a missing child.
        Image* face = object()->childCount() > 0 ? object()->GetChild(0)->GetComponent<Image>() : nullptr;
        journal->Add(face ? "Awake sees face " + face->sprite : "Awake sees no face");
    }
    void OnEnable() override { journal->Add("OnEnable"); }
};

TEST_F(LifecycleFixture, InstantiateAwakesTheCopyOnlyAfterItIsBuilt) {
    SceneObject* layer = scene.CreateObject("layer");
    // The builder runs once for each Instantiate call and returns the root of what it built. It
    // creates that root without a parent, and Instantiate places it under the requested one.
    scene.RegisterTemplate("card", [this](Scene& s) {
        SceneObject* card = s.CreateObject("card");
        card->localPosition = {5, 6, 0};
        // The journal is set after AddComponent returns, although the scene is already loaded when
        // the template is instantiated. This works because hooks are held back until the builder
        // has finished. If Awake ran inside AddComponent, it would use a null journal.
        card->AddComponent<CardLike>()->journal = &journal;
        SceneObject* face = s.CreateObject("face", card);
        face->AddComponent<Image>()->sprite = "face/0/12";
        return card;
    });
    scene.Load();
    EXPECT_TRUE(scene.HasTemplate("card"));
    EXPECT_FALSE(scene.HasTemplate("joker"));
    // An unknown template name yields null and creates nothing under the layer, as the child count
    // of 2 at the end confirms.
    EXPECT_EQ(scene.Instantiate("joker", layer), nullptr);

    SceneObject* a = scene.Instantiate("card", layer);
    SceneObject* b = scene.Instantiate("card", layer);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "each instantiation is a fresh copy";
    // The first copy is awake and enabled before the second is built, so the lines come in pairs
    // rather than as two Awakes followed by two OnEnables.
    EXPECT_EQ(Take(), (Lines{"Awake sees face face/0/12", "OnEnable", "Awake sees face face/0/12", "OnEnable"}));
    EXPECT_EQ(a->parent(), layer);
    EXPECT_EQ(a->localPosition, (Vec3{5, 6, 0})) << "local values as built";
    EXPECT_EQ(layer->childCount(), 2);
}

TEST_F(LifecycleFixture, InstantiatingUnderAnInactiveParentAwakesWithoutEnabling) {
    SceneObject* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    scene.RegisterTemplate("line", [this](Scene& s) {
        SceneObject* o = s.CreateObject("line");
        o->AddComponent<Recorder>(&journal, "line");
        return o;
    });
    scene.Load();
    scene.Instantiate("line", hidden);
    // The copy is judged by where it ends up, under an inactive parent, and not by the active root
    // that the builder returned. OnEnable stays due until the parent is switched on.
    EXPECT_EQ(Take(), (Lines{"Awake line"}));
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"OnEnable line"}));
}

TEST_F(LifecycleFixture, InstantiateBeforeLoadWaitsForLoad) {
    scene.RegisterTemplate("line", [this](Scene& s) {
        SceneObject* o = s.CreateObject("line");
        o->AddComponent<Recorder>(&journal, "line");
        return o;
    });
    // Before loading, the copy is built but its hooks wait like those of any other object. Without
    // a parent argument it becomes a root.
    scene.Instantiate("line");
    EXPECT_TRUE(journal.lines.empty());
    scene.Load();
    EXPECT_EQ(Take(), (Lines{"Awake line", "OnEnable line"}));
}

}  // namespace

namespace {

// Destroys its siblings when it is destroyed, as a card taking its floating texts along would.
class TakesSiblingsAlong : public Component {
public:
    void OnDestroy() override {
        SceneObject* parent = object()->parent();
        // Counts down because Destroy detaches a child at once and shortens the list. Going up
        // would skip the child that moves into the freed place. The hook relies on its object
        // still being attached to the parent when it runs.
        for (int i = parent->childCount() - 1; i >= 0; --i)
            if (parent->GetChild(i) != object()) scene()->Destroy(parent->GetChild(i));
    }
};

TEST(LifecycleDestroy, ChildrenDestroyingEachOtherWhileTheirParentGoes) {
    Journal journal;  // outlives the scene, whose destruction still writes to it
    Scene scene;
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* a = scene.CreateObject("a", parent);
    SceneObject* b = scene.CreateObject("b", parent);
    SceneObject* c = scene.CreateObject("c", parent);
    a->AddComponent<Recorder>(&journal, "a");
    b->AddComponent<Recorder>(&journal, "b");
    c->AddComponent<TakesSiblingsAlong>();
    scene.Load();
    // The third child's hook destroys siblings that may be finished already or still waiting for
    // their turn. Either way each must get exactly one OnDestroy, and the walk over the children
    // must survive the list changing under it.
    scene.Destroy(parent);
    EXPECT_EQ(journal.Count("OnDestroy a"), 1);
    EXPECT_EQ(journal.Count("OnDestroy b"), 1);
    EXPECT_EQ(scene.LiveObjectCount(), 0u);
    // Ends the frame, so everything destroyed above is freed while the scene is still running.
    scene.Step(kFrame);
}

}  // namespace
