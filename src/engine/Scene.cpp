/*
 * Drives a tree of objects and their components through creation, waking, per-frame work and
 * teardown. New components go through Register, which wakes them at once or queues them for
 * FlushPendingAwake; Track then keeps the start and update lists in line with their flags, and
 * Step walks those lists between input, routines and tweens. Destroying runs the hooks and marks
 * things dead, but the memory stays until FreeGraveyard at the end of Step, so raw pointers taken
 * during a frame remain readable. Hooks can create or destroy objects in mid-loop, which is why
 * the loops around them recheck flags and reread lists.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <limits>

#include "engine/Tween.h"
#include "engine/Ui.h"

namespace engine {

Scene::Scene() : root_(std::make_unique<SceneObject>(this, "")), tweens_(std::make_unique<TweenManager>()) {
    // The root has no parent to take its active state from, and CreateObject passes the parent's
    // state down to new children.
    root_->activeInHierarchy_ = true;
}

Scene::~Scene() {
    // Stopping a routine runs the destructors of its locals, so this comes first, while the
    // objects and components they may refer to still exist.
    routines_.StopAll();
    tweens_->KillAll();
    // Give every component its OnDisable/OnDestroy, so process-wide instances clear themselves.
    while (root_->childCount() > 0) Destroy(root_->GetChild(root_->childCount() - 1));
    // The hooks run above may have started routines with another owner or none, which DestroyTree
    // does not stop.
    routines_.StopAll();
    graveyard_.clear();
    root_.reset();
}

SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent) {
    if (!parent) parent = root_.get();
    auto obj = std::make_unique<SceneObject>(this, name);
    SceneObject* raw = obj.get();
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    raw->UpdateActiveInHierarchy(parent->activeInHierarchy_);
    return raw;
}

SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
    SceneObject* o = CreateObject(name, parent);
    o->localPosition = {centre.x, centre.y, 0};
    o->size = size;
    return o;
}

// The serial follows creation order and is the sort key of toStart_ and updating_. Before Load a
// component is just collected; inside a batch it is queued, so no Awake runs on a half-built
// template.
void Scene::Register(Component* c) {
    c->serial_ = nextSerial_++;
    components_.push_back(c);
    if (!loaded_) return;
    if (batchDepth_ > 0)
        pendingAwake_.push_back(c);
    else
        AwakeAndEnable(c);
}

// Works out from the flags which lists the component belongs in and touches a list only when that
// has changed, so repeated calls cost little. It has to follow each change to those flags.
// Insertion keeps the serial order: with 2, 5 and 9 listed, 7 goes in before 9.
void Scene::Track(Component* c) {
    const bool live = !c->destroyed_ && c->object_ && c->object_->activeInHierarchy();
    const bool toStart = live && c->awoken_ && !c->started_;
    const bool updating = live && c->started_ && c->updates_;
    auto sync = [c](std::vector<Component*>& list, bool& listed, bool wanted) {
        if (listed == wanted) return;
        listed = wanted;
        auto at = std::lower_bound(list.begin(), list.end(), c->serial_,
                                   [](const Component* x, uint64_t s) { return x->serial_ < s; });
        if (wanted)
            list.insert(at, c);
        else if (at != list.end() && *at == c)
            list.erase(at);
    };
    sync(toStart_, c->inStartList_, toStart);
    sync(updating_, c->inUpdateList_, updating);
}

// Searches again for the next higher serial after each hook, so no component is visited twice.
// With 3, 5 and 8 listed, if the hook for 5 adds 4 and 6, then 6 is visited in this walk and 4 is
// not. Serials have to start above 0, because the search begins strictly after 0.
template <class Hook>
void Scene::Walk(const std::vector<Component*>& list, uint64_t limit, Hook hook) {
    // By creation serial, not by index: a hook may add to or take from the list anywhere.
    uint64_t last = 0;
    for (;;) {
        auto next = std::upper_bound(list.begin(), list.end(), last,
                                     [](uint64_t s, const Component* x) { return s < x->serial_; });
        if (next == list.end() || (*next)->serial_ >= limit) return;
        Component* c = *next;
        last = c->serial_;
        hook(c);
    }
}

void Scene::AwakeAndEnable(Component* c) {
    if (c->destroyed_ || c->awoken_) return;
    // Set before the hook, so a nested call for the same component returns at once.
    c->awoken_ = true;
    Track(c);
    c->Awake();
    // Awake may have destroyed or deactivated the component, or led to its being enabled already.
    // On an inactive object Awake still runs, but OnEnable does not.
    if (!c->destroyed_ && c->object_->activeInHierarchy() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// Works in rounds of two passes: the whole batch gets Awake before the first OnEnable, so an
// OnEnable can count on its batch being awake. The outer loop goes on until a round adds nothing.
void Scene::FlushPendingAwake() {
    while (!pendingAwake_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingAwake_);
        ++batchDepth_;  // components made by these hooks join the next round
        for (Component* c : batch)
            if (!c->destroyed_ && !c->awoken_) {
                c->awoken_ = true;
                Track(c);
                c->Awake();
            }
        for (Component* c : batch)
            if (!c->destroyed_ && c->awoken_ && !c->enabledCalled_ && c->object_->activeInHierarchy()) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        --batchDepth_;
    }
}

void Scene::Load() {
    if (loaded_) return;
    // Set before the hooks run, so that components they create are queued by Register instead of
    // merely being collected and left asleep.
    loaded_ = true;
    pendingAwake_ = components_;
    FlushPendingAwake();
}

void Scene::DestroyTree(SceneObject* object) {
    // Children first, so a parent's OnDestroy sees its subtree already gone.
    // A child's hooks may destroy (and so detach) its siblings: re-read the list each time.
    for (int i = object->childCount() - 1; i >= 0; --i)
        if (SceneObject* child = object->GetChild(std::min(i, object->childCount() - 1))) DestroyTree(child);
    // The former state is kept to decide on OnDisable. Clearing the flag and tracking first takes
    // all the components off the start and update lists before any hook runs.
    const bool wasActive = object->activeInHierarchy_;
    object->activeInHierarchy_ = false;
    for (const auto& c : object->components_) Track(c.get());
    // By index, since a hook may add a component to this object; it is then torn down by the same
    // loop.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->destroyed_) continue;
        routines_.StopAllOf(c);
        if (wasActive && c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        routines_.StopAllOf(c);  // in case OnDisable/OnDestroy started one
        // Cleared after the hooks, so handles to the component still resolve inside its own
        // OnDisable and OnDestroy.
        c->life_->alive = false;
        c->destroyed_ = true;
        Track(c);
        hasDeadComponents_ = true;
    }
    object->life_->alive = false;
}

// Null, the root and objects already destroyed are ignored. Only the top object is detached; its
// descendants stay attached and go to the graveyard with it.
void Scene::Destroy(SceneObject* object) {
    if (!object || object == root_.get() || object->IsDestroyed()) return;
    DestroyTree(object);
    if (auto self = object->Detach()) graveyard_.push_back(std::move(self));
}

// Follows the same order as DestroyTree, but the object stays active, so enabledCalled_ alone
// decides whether OnDisable is due.
void Scene::DestroyComponent(Component* c) {
    if (!c || c->destroyed_) return;
    SceneObject* obj = c->object_;
    routines_.StopAllOf(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    routines_.StopAllOf(c);
    c->life_->alive = false;
    c->destroyed_ = true;
    Track(c);
    hasDeadComponents_ = true;
    // The memory stays with the object until the frame ends; the handle already reads empty.
    (void)obj;
}

// Empty parts are skipped, so "/a//b/" finds the same object as "a/b". An empty path or "/" stays
// at the root, which is reported as null.
SceneObject* Scene::Find(const std::string& path) const {
    SceneObject* cur = root_.get();
    size_t start = 0;
    while (cur && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur == root_.get() ? nullptr : cur;
}

void Scene::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    templates_[name] = std::move(builder);
}

bool Scene::HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }

SceneObject* Scene::Instantiate(const std::string& name, SceneObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) return nullptr;
    // Holds back Awake until the builder is done and the result sits under its parent, so the
    // hooks see the final tree. In nested calls the outermost one flushes.
    ++batchDepth_;
    SceneObject* made = it->second(*this);
    if (made && parent && made->parent() != parent) made->SetParent(parent, false);
    --batchDepth_;
    if (batchDepth_ == 0) FlushPendingAwake();
    return made;
}

void Scene::Post(std::function<void()> message) { posted_.push_back(std::move(message)); }

void Scene::QueueTap(SceneObject* object) {
    // Kept as a weak handle: if the object is destroyed before the tap is handled, the tap is
    // dropped.
    if (object) tapObjects_.push_back(object->ref());
}

void Scene::QueueTapAt(Vec2 point) { tapPoints_.push_back(point); }

void Scene::QueueKey(KeyPress key) { keys_.push_back(key); }

bool Scene::IsRaycastTarget(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        if (c->ReceivesTaps()) return true;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
        if (auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->raycastTarget) return true;
    }
    return false;
}

namespace {
bool HasReceiver(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed() && c->ReceivesTaps()) return true;
    return false;
}

// The box is aligned with the axes, centred on the position, and includes its edges. Taking the
// absolute value lets mirrored objects work: at x 10 with width 4 and scale -2, the half width is
// 4 and the box spans 6 to 14.
bool Contains(const SceneObject& o, Vec2 p) {
    const Vec3 pos = o.WorldPosition();
    const Vec3 sc = o.WorldScale();
    const float hw = std::abs(o.size.x * sc.x) / 2, hh = std::abs(o.size.y * sc.y) / 2;
    return p.x >= pos.x - hw && p.x <= pos.x + hw && p.y >= pos.y - hh && p.y <= pos.y + hh;
}

// Depth first in drawing order; the last hit is the topmost.
void FindTopmost(const SceneObject& o, Vec2 p, const SceneObject*& best) {
    if (!o.activeInHierarchy()) return;
    // An object without size cannot be hit itself, but its children are still searched.
    if (o.size.x != 0 && o.size.y != 0 && Scene::IsRaycastTarget(o) && Contains(o, p)) best = &o;
    for (const auto& c : o.children()) FindTopmost(*c, p, best);
}
}  // namespace

// The topmost raycast target takes the point, then the nearest receiver among it and its ancestors
// gets the tap. A target with no receiver above it therefore blocks whatever lies behind it, and
// the result is null.
SceneObject* Scene::HitTest(Vec2 point) const {
    const SceneObject* top = nullptr;
    for (const auto& c : root_->children()) FindTopmost(*c, point, top);
    for (const SceneObject* o = top; o && o != root_.get(); o = o->parent())
        if (HasReceiver(*o)) return const_cast<SceneObject*>(o);
    return nullptr;
}

// Accepts null, as a hit test may find nothing. While an overlay is up, objects outside it are
// refused. The checks repeat for each component because a click may destroy or deactivate the
// object.
void Scene::Deliver(SceneObject* hit) {
    if (!hit || hit->IsDestroyed() || !hit->activeInHierarchy() || !IsLive(hit)) return;
    for (size_t i = 0; i < hit->components_.size(); ++i) {
        Component* c = hit->components_[i].get();
        if (!c->destroyed_ && c->ReceivesTaps() && hit->activeInHierarchy()) c->OnPointerClick();
    }
}

void Scene::TapNow(SceneObject* object) {
    for (SceneObject* o = object; o && o != root_.get(); o = o->parent())
        if (HasReceiver(*o)) {
            Deliver(o);
            return;
        }
}

void Scene::SetApplicationPaused(bool paused) {
    background_ = paused;
    // Back from the background with an overlay still up: the app stays paused under it. Going
    // to the background under one is told again: it is the last chance to save before a stop.
    if (!paused && pausedForOverlay_) return;
    DeliverApplicationPause(paused);
}

void Scene::PauseForOverlay(SceneObject* overlay) {
    if (!overlay || overlay->IsDestroyed()) return;
    const bool wasPaused = pausedForOverlay_;
    overlay_ = overlay->ref();
    pausedForOverlay_ = true;
    auto heldObject = [this](const SceneObject* o) { return !IsLive(o); };
    // Routines without an owner are not held. The test is evaluated afresh at each query, so
    // objects created under the overlay later also count as live.
    routines_.Hold([heldObject](const Component* owner) { return owner && heldObject(owner->object()); });
    tweens_->Hold(heldObject);
    // With an earlier overlay or in the background, the components have already been told of the
    // pause.
    if (!wasPaused && !background_) DeliverApplicationPause(true);
}

void Scene::ResumeFromOverlay() {
    if (!pausedForOverlay_) return;
    routines_.Release();  // while IsLive still tells which routines were held
    tweens_->Release();
    pausedForOverlay_ = false;
    overlay_ = {};
    if (!background_) DeliverApplicationPause(false);
}

// If the overlay has been destroyed, its handle reads null and nothing matches, so no object is
// live until Step ends the pause.
bool Scene::IsLive(const SceneObject* object) const {
    if (!pausedForOverlay_) return true;
    const SceneObject* overlay = overlay_.get();
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == overlay) return true;
    return false;
}

void Scene::DeliverApplicationPause(bool paused) {
    // Components created by a hook are not told. The list may grow here but does not shrink, as
    // dead entries are removed in FreeGraveyard.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c->destroyed_ && c->awoken_ && c->object_->activeInHierarchy()) c->OnApplicationPause(paused);
    }
}

void Scene::Step(double dt) {
    if (!loaded_) Load();
    ++frame_;
    time_ += dt;
    lastDt_ = static_cast<float>(dt);
    routines_.SetClock(time_, frame_);
    tweens_->SetFrame(frame_);
    // Has to follow SetClock, because releasing lengthens waits up to the current time. A routine
    // due at 6 and held from 5 is due at 11 when released at 10.
    if (pausedForOverlay_ && !overlay_.get()) ResumeFromOverlay();

    std::vector<std::function<void()>> messages;
    // The queues are swapped out before use, so whatever a handler adds to them waits for the next
    // frame.
    messages.swap(posted_);
    for (auto& m : messages) m();

    std::vector<Ref<SceneObject>> taps;
    taps.swap(tapObjects_);
    for (auto& t : taps)
        if (SceneObject* o = t.get()) TapNow(o);
    std::vector<Vec2> points;
    points.swap(tapPoints_);
    for (Vec2 p : points) Deliver(HitTest(p));
    std::vector<KeyPress> keys;
    keys.swap(keys_);
    for (KeyPress k : keys) Deliver(focus_.Handle(k));

    // Components made by a Start start in this same walk; those made by an Update wait for the
    // next frame.
    Walk(toStart_, std::numeric_limits<uint64_t>::max(), [this](Component* c) {
        if (!c->destroyed_ && c->awoken_ && !c->started_ && c->object_->activeInHierarchy() && IsLive(c->object_)) {
            c->started_ = true;
            Track(c);
            c->Start();
        }
    });
    // The limit is read after the start walk, so components started just now are updated in this
    // frame too.
    Walk(updating_, nextSerial_, [this](Component* c) {
        if (!c->destroyed_ && c->started_ && c->object_->activeInHierarchy() && IsLive(c->object_)) {
            c->Update(lastDt_);
            if (!c->updates_) Track(c);
        }
    });

    routines_.Resume(time_, frame_);
    tweens_->Advance(dt, frame_);
    routines_.ResumeJoined();  // those waiting for a tween that ended in the tween step
    focus_.Refresh();
    FreeGraveyard();
}

// The raw lists are purged first, because their test reads destroyed_ from memory that the later
// steps free. The start and update lists need no purge, as Track has already taken the dead out.
// The flag spares a walk of the tree when no component died.
void Scene::FreeGraveyard() {
    if (hasDeadComponents_) {
        components_.erase(
            std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
            components_.end());
        pendingAwake_.erase(
            std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), [](Component* c) { return c->destroyed_; }),
            pendingAwake_.end());
        // Components removed on their own (object kept) are freed here too.
        std::vector<SceneObject*> stack{root_.get()};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            auto& cs = o->components_;
            cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
            for (auto& ch : o->children_) stack.push_back(ch.get());
        }
        hasDeadComponents_ = false;
    }
    graveyard_.clear();
}

// Returns the current time when the next step already has work, otherwise the earliest routine
// wake time, or infinity. Components that merely need Update are not considered, nor are unstarted
// ones held under an overlay.
double Scene::NextWakeTime() const {
    if (!posted_.empty() || !tapObjects_.empty() || !tapPoints_.empty() || !keys_.empty() ||
        tweens_->AdvancingCount() > 0)
        return time_;
    for (Component* c : toStart_)
        if (!c->destroyed_ && c->awoken_ && !c->started_ && c->object_->activeInHierarchy() && IsLive(c->object_))
            return time_;
    return routines_.NextWakeTime();
}

size_t Scene::LiveObjectCount() const {
    size_t n = 0;
    std::vector<const SceneObject*> stack{root_.get()};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++n;
        for (const auto& ch : o->children()) stack.push_back(ch.get());
    }
    return n - 1;  // not the root
}

}  // namespace engine
