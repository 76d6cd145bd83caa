/*
 * Keeps the scene tree consistent. A node's parent owns it through a child list, and re-parenting
 * moves that ownership from one list to another. World position and scale are computed by walking
 * up the parents on each call, while activity is cached in the node. SetActive and SetParent
 * therefore both end in UpdateActiveInHierarchy, which updates the scene's lists, stops routines
 * and calls the enable and disable hooks down the subtree.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

// The liveness record is shared, so it can outlive the object; whoever still holds it then reads
// false.
SceneObject::~SceneObject() { life_->alive = false; }

SceneObject* SceneObject::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

int SceneObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int from = GetSiblingIndex();
    // The index is the place after the move: in A B C D, moving A to 2 gives B C A D. Values out
    // of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    // Taken out before the erase, which would otherwise delete this object.
    auto self = std::move(sib[static_cast<size_t>(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
}

void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void SceneObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    // The caller now holds the only owner; dropping it deletes the whole subtree. The cached
    // activity is left as it was.
    return self;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (!newParent) newParent = scene_->root();
    // A move under itself or a descendant would cut the subtree off from the root in a cycle of
    // owners.
    if (newParent == parent_ || newParent == this || newParent->IsDescendantOf(this) || IsDestroyed()) return;
    // Read before Detach, since both values depend on the old parent.
    const Vec3 worldPos = WorldPosition();
    const Vec3 worldScale = WorldScale();
    auto self = Detach();
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (worldPositionStays) {
        const Vec3 pp = newParent->WorldPosition();
        const Vec3 ps = newParent->WorldScale();
        // An axis with zero parent scale cannot be inverted, so its value stays undivided.
        // Otherwise world x 30 under a parent at 10 with scale 2 gives local x 10.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localPosition = {div(worldPos.x - pp.x, ps.x), div(worldPos.y - pp.y, ps.y), div(worldPos.z - pp.z, ps.z)};
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    UpdateActiveInHierarchy(newParent->activeInHierarchy_);
}

std::string SceneObject::Path() const {
    if (!parent_) return name_;
    std::string up = parent_->Path();
    return up.empty() ? name_ : up + "/" + name_;
}

Vec3 SceneObject::WorldPosition() const {
    if (!parent_) return localPosition;
    const Vec3 pp = parent_->WorldPosition();
    const Vec3 ps = parent_->WorldScale();
    return {pp.x + localPosition.x * ps.x, pp.y + localPosition.y * ps.y, pp.z + localPosition.z * ps.z};
}

Vec3 SceneObject::WorldScale() const {
    if (!parent_) return localScale;
    const Vec3 ps = parent_->WorldScale();
    return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !IsDestroyed();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // All components are tracked before the first hook runs, so hooks meet lists that match the
    // new state.
    for (const auto& c : components_) scene_->Track(c.get());
    // Hooks may change the tree; walk by index and re-check.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->life_->alive) continue;
        if (now) {
            if (c->awoken_ && !c->enabledCalled_) {
                // Set before the call, so a hook that re-enters this method does not get a second
                // OnEnable.
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            // Stopped even for a component that was never enabled, and before OnDisable runs.
            scene_->routines().StopAllOf(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
        if (activeInHierarchy_ != now) return;  // a hook flipped us back; that call finished the work
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    holdsDrawn_ = holdsDrawn_ || raw->drawn() != Component::Drawn::Nothing;
    components_.push_back(std::move(c));
    // Comes last because a loaded scene may awake the component at once, and its hooks need the
    // owner and list entry in place.
    scene_->Register(raw);
}

}  // namespace engine
