/*
 * Keeps all tweens as records in one list, ordered by id. The creating calls capture the start
 * value and append through Add; Advance then moves each record once per frame. Complete and Kill
 * only mark records done, and erasing is left to the end of Advance. A tween has therefore ended
 * when its record is gone, is marked done or has lost its target, and this is the test a waiting
 * routine uses.
 */
#include "engine/Tween.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace engine {

namespace {
float Eased(Ease e, float t) {
    // At t = 0.5 OutQuad has already reached 0.75, while both halves of InOutQuad meet at 0.5.
    switch (e) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}
}  // namespace

WaitForJoin TweenId::operator co_await() const {
    // An empty id has no manager, so it gets no test function and Ended is never handed a null
    // manager from here.
    return WaitForJoin{Join{manager, value, manager ? &TweenManager::Ended : nullptr}};
}

bool TweenManager::Ended(const void* manager, uint64_t id) {
    return !static_cast<const TweenManager*>(manager)->IsRunning(TweenId{id, nullptr});
}

TweenId TweenManager::Add(Tween t) {
    t.id = TweenId{nextId_++, this};
    // Advance skips records whose stamp is not below its frame: one stamped 10 first moves in
    // frame 11.
    t.createdFrame = frame_;
    const TweenId id = t.id;
    tweens_.push_back(std::move(t));
    return id;
}

TweenId TweenManager::MoveTo(SceneObject* target, Vec3 end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    // The raw pointer in the key is only compared, never followed; the Ref beside it tells whether
    // the target still lives.
    return Add({{}, Kind::Move, {target, nullptr}, target->ref(), {}, target->localPosition, end, duration, 0, ease});
}

TweenId TweenManager::MoveX(SceneObject* target, float end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    Vec3 to = target->localPosition;
    // Only x is applied for this kind; the other axes of the end value go unused.
    to.x = end;
    return Add({{}, Kind::MoveX, {target, nullptr}, target->ref(), {}, target->localPosition, to, duration, 0, ease});
}

TweenId TweenManager::MoveY(SceneObject* target, float end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    Vec3 to = target->localPosition;
    to.y = end;
    return Add({{}, Kind::MoveY, {target, nullptr}, target->ref(), {}, target->localPosition, to, duration, 0, ease});
}

TweenId TweenManager::ScaleTo(SceneObject* target, Vec3 end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    return Add({{}, Kind::Scale, {target, nullptr}, target->ref(), {}, target->localScale, end, duration, 0, ease});
}

TweenId TweenManager::FadeTo(Image* target, float alpha, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    // Alpha travels in the x component of the start and end vectors, where Apply reads it.
    return Add({{},
                Kind::Fade,
                {nullptr, target},
                {},
                target->ref(),
                {target->color.a, 0, 0},
                {alpha, 0, 0},
                duration,
                0,
                ease});
}

bool TweenManager::TargetAlive(const Tween& t) { return t.kind == Kind::Fade ? bool(t.image) : bool(t.object); }

void TweenManager::Apply(Tween& t, float p) {
    switch (t.kind) {
        case Kind::Move: t.object->localPosition = Lerp(t.from, t.to, p); break;
        // One axis only: the other axes stay free for other tweens and code.
        case Kind::MoveX: t.object->localPosition.x = Lerp(t.from.x, t.to.x, p); break;
        case Kind::MoveY: t.object->localPosition.y = Lerp(t.from.y, t.to.y, p); break;
        case Kind::Scale: t.object->localScale = Lerp(t.from, t.to, p); break;
        case Kind::Fade: t.image->color.a = Lerp(t.from.x, t.to.x, p); break;
    }
}

void TweenManager::Complete(Target target) {
    for (auto& t : tweens_)
        if (!t.done && t.key == target) {
            t.done = true;
            // Progress 1 is passed directly, without easing. A dead target's record is just marked
            // done.
            if (TargetAlive(t)) Apply(t, 1);
        }
}

void TweenManager::Kill(Target target) {
    for (auto& t : tweens_)
        if (t.key == target) t.done = true;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t.done = true;
}

const TweenManager::Tween* TweenManager::Find(TweenId id) const {
    // The list stays in creation order, so in increasing id order.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id.value,
                               [](const Tween& t, uint64_t v) { return t.id.value < v; });
    return it != tweens_.end() && it->id.value == id.value ? &*it : nullptr;
}

bool TweenManager::IsRunning(TweenId id) const {
    const Tween* t = Find(id);
    // A held tween still counts as running, so a routine awaiting it keeps waiting.
    return t && !t->done && TargetAlive(*t);
}

int TweenManager::CountFor(Target target) const {
    int n = 0;
    for (const auto& t : tweens_)
        if (!t.done && t.key == target && TargetAlive(t)) ++n;
    return n;
}

size_t TweenManager::RunningCount() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (!t.done && TargetAlive(t)) ++n;
    return n;
}

bool TweenManager::Held(const Tween& t) const {
    if (!held_) return false;
    // A fade is held according to the object that carries its image.
    const SceneObject* target = t.kind == Kind::Fade ? (t.image ? t.image->object() : nullptr) : t.object.get();
    return target && held_(target);
}

size_t TweenManager::AdvancingCount() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (!t.done && TargetAlive(t) && !Held(t)) ++n;
    return n;
}

void TweenManager::Advance(double dt, uint64_t frame) {
    frame_ = frame;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.done || t.createdFrame >= frame) continue;  // made during this frame: starts next one
        if (!TargetAlive(t)) {                            // the target was destroyed: end silently
            t.done = true;
            continue;
        }
        // Elapsed time does not grow while held, so the tween later goes on from the same point.
        if (Held(t)) continue;
        t.elapsed += dt;
        // A zero or negative duration ends on the first advance.
        const double ratio = t.duration > 0 ? t.elapsed / t.duration : 1.0;
        // The tolerance absorbs rounding: eighteen steps of 1/60 s may sum to just under 0.3,
        // which would otherwise cost an extra frame.
        if (ratio >= 1.0 - 1e-9) {
            Apply(t, 1);
            t.done = true;
        } else {
            Apply(t, Eased(t.ease, static_cast<float>(ratio)));
        }
    }
    // The survivors keep their order, which the binary search in Find relies on.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.done; }), tweens_.end());
}

}  // namespace engine
