// The scene tree: sibling order, re-parenting, paths and world transforms.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "TestNames.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Joins the child names from first to last, so a whole sibling order can be compared as one short
// string: children a, b, c and d read as "abcd".
std::string Order(const SceneObject* parent) {
    std::string s;
    for (int i = 0; i < parent->childCount(); ++i) s += parent->GetChild(i)->name();
    return s;
}

struct SiblingCase {
    const char* what;
    // Runs once on a parent whose children are a, b, c and d, so index 0 picks a and index 3 picks
    // d.
    std::function<void(SceneObject* parent)> op;
    const char* order;
};

class SiblingOrder : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingOrder, MovesOneChildAndKeepsTheRestInOrder) {
    Scene scene;
    SceneObject* parent = scene.CreateObject("p");
    for (const char* n : {"a", "b", "c", "d"}) scene.CreateObject(n, parent);
    GetParam().op(parent);
    EXPECT_EQ(Order(parent), GetParam().order) << GetParam().what;
    // Each child must also report the slot it is found in, so the parent's list and the children's
    // own indices have to agree after a move.
    for (int i = 0; i < parent->childCount(); ++i) EXPECT_EQ(parent->GetChild(i)->GetSiblingIndex(), i);
}

// The index given is the slot the child ends in, counted with the child already taken out: moving
// a to 2 leaves "bcd" and puts a after c, giving "bcad". An index of 99 ends last and -4 ends
// first.
INSTANTIATE_TEST_SUITE_P(
    SceneObject, SiblingOrder,
    ::testing::Values(
        SiblingCase{"b first", [](SceneObject* p) { p->GetChild(1)->SetAsFirstSibling(); }, "bacd"},
        SiblingCase{"b last", [](SceneObject* p) { p->GetChild(1)->SetAsLastSibling(); }, "acdb"},
        SiblingCase{"first already first", [](SceneObject* p) { p->GetChild(0)->SetAsFirstSibling(); }, "abcd"},
        SiblingCase{"last already last", [](SceneObject* p) { p->GetChild(3)->SetAsLastSibling(); }, "abcd"},
        SiblingCase{"d to 1", [](SceneObject* p) { p->GetChild(3)->SetSiblingIndex(1); }, "adbc"},
        SiblingCase{"a to 2", [](SceneObject* p) { p->GetChild(0)->SetSiblingIndex(2); }, "bcad"},
        SiblingCase{"index past the end clamps", [](SceneObject* p) { p->GetChild(0)->SetSiblingIndex(99); }, "bcda"},
        SiblingCase{"negative index clamps", [](SceneObject* p) { p->GetChild(2)->SetSiblingIndex(-4); }, "cabd"},
        SiblingCase{"re-parented child goes last",
                    [](SceneObject* p) {
                        // Held in a variable because the next call changes the indices: once b has
                        // left, GetChild(1) is c.
                        SceneObject* b = p->GetChild(1);
                        b->SetParent(p->GetChild(0));
                        // Coming back does not restore the old slot. The parent holds a, c, d by
                        // now, and b is appended to give "acdb".
                        b->SetParent(p);
                    },
                    "acdb"}),
    [](const ::testing::TestParamInfo<SiblingCase>& info) { return testnames::CamelCase(info.param.what); });

TEST(SceneTree, GetChildOutOfRangeIsNull) {
    Scene scene;
    SceneObject* p = scene.CreateObject("p");
    scene.CreateObject("a", p);
    // With one child only index 0 is valid, so 1 is the nearest miss above and -1 the nearest
    // below.
    for (int i : {-1, 1, 1000, INT32_MIN}) EXPECT_EQ(p->GetChild(i), nullptr) << i;
    EXPECT_EQ(p->GetChild(0)->name(), "a");
}

TEST(SceneTree, FindFollowsPathsOfNames) {
    Scene scene;
    SceneObject* canvas = scene.CreateObject("Canvas");
    SceneObject* game = scene.CreateObject("Game", canvas);
    // BottomBar has to exist before Hint, and the nested call makes it first because its result is
    // Hint's parent.
    SceneObject* hint = scene.CreateObject("Hint", scene.CreateObject("BottomBar", game));
    EXPECT_EQ(scene.Find("Canvas/Game/BottomBar/Hint"), hint);
    EXPECT_EQ(hint->Path(), "Canvas/Game/BottomBar/Hint");
    EXPECT_EQ(scene.Find("Canvas/Game"), game);
    // Each name must be a direct child of the one before it; Hint lies two levels further down, so
    // it is not found here.
    EXPECT_EQ(scene.Find("Canvas/Hint"), nullptr);
    EXPECT_EQ(scene.Find("Canvas/Game/BottomBar/Hint/More"), nullptr);
    EXPECT_EQ(scene.Find(""), nullptr);
    EXPECT_EQ(scene.Find("Nothing"), nullptr);
    // Switches off an ancestor in the middle of the path, not Hint itself.
    game->SetActive(false);
    EXPECT_EQ(scene.Find("Canvas/Game/BottomBar/Hint"), hint) << "inactive objects are still found";
}

TEST(SceneTree, SetParentKeepsLocalOrWorldValues) {
    Scene scene;
    SceneObject* from = scene.CreateObject("from");
    from->localPosition = {100, 50, 0};
    SceneObject* to = scene.CreateObject("to");
    to->localPosition = {-20, 10, 0};
    to->localScale = {2, 2, 1};
    SceneObject* o = scene.CreateObject("o", from);
    o->localPosition = {10, 10, 0};

    // The twin starts with the same parent and local position as o, so the two ways of
    // re-parenting can be compared from one world position, (110, 60, 0).
    SceneObject* twin = scene.CreateObject("twin", from);
    twin->localPosition = {10, 10, 0};

    o->SetParent(to);
    EXPECT_EQ(o->localPosition, (Vec3{10, 10, 0}));
    // The new parent's scale and position now apply to the unchanged local values: 10 * 2 - 20 = 0
    // and 10 * 2 + 10 = 30.
    EXPECT_EQ(o->WorldPosition(), (Vec3{0, 30, 0}));

    twin->SetParent(to, true);
    EXPECT_EQ(twin->WorldPosition(), (Vec3{110, 60, 0}));
    // Keeping the world position means undoing the new parent's transform: (110 + 20) / 2 = 65 and
    // (60 - 10) / 2 = 25.
    EXPECT_EQ(twin->localPosition, (Vec3{65, 25, 0}));
    EXPECT_EQ(twin->localScale, (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(twin->WorldScale(), (Vec3{1, 1, 1}));
}

TEST(SceneTree, SetParentRefusesCycles) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a);
    SceneObject* c = scene.CreateObject("c", b);
    // c is a's grandchild, so this would close a loop; the call must leave the tree as it was. The
    // next line tries the shortest loop, an object under itself.
    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), scene.root());
    // The path starts below the scene's root, whose name does not appear in it.
    EXPECT_EQ(c->Path(), "a/b/c");
    EXPECT_TRUE(c->IsDescendantOf(a));
    EXPECT_FALSE(a->IsDescendantOf(c));
}

TEST(SceneTree, WorldTransformComposesParentsScaleAndPosition) {
    Scene scene;
    SceneObject* p = scene.CreateObject("p");
    p->localPosition = {100, 0, 0};
    p->localScale = {0.5f, 2, 1};
    SceneObject* c = scene.CreateObject("c", p);
    c->localPosition = {40, 40, 0};
    c->localScale = {2, 2, 1};
    // The parent's scale stretches the child's offset before its position is added: 100 + 40 * 0.5
    // = 120 and 0 + 40 * 2 = 80. The child's own scale has no part in where it stands.
    EXPECT_EQ(c->WorldPosition(), (Vec3{120, 80, 0}));
    EXPECT_EQ(c->WorldScale(), (Vec3{1, 4, 1}));
}

}  // namespace
