#include "engine/Tween.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace engine {

namespace {
float Eased(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}
}  // namespace

TweenId TweenManager::Add(Tween t) {
    t.id = TweenId{nextId_++};
    t.createdFrame = frame_;
    const TweenId id = t.id;
    tweens_.push_back(std::move(t));
    return id;
}

TweenId TweenManager::MoveTo(SceneObject* target, Vec3 end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    return Add({{}, Kind::Move, target, target->ref(), {}, target->localPosition, end, duration, 0, ease});
}

TweenId TweenManager::MoveX(SceneObject* target, float end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    Vec3 to = target->localPosition;
    to.x = end;
    return Add({{}, Kind::MoveX, target, target->ref(), {}, target->localPosition, to, duration, 0, ease});
}

TweenId TweenManager::MoveY(SceneObject* target, float end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    Vec3 to = target->localPosition;
    to.y = end;
    return Add({{}, Kind::MoveY, target, target->ref(), {}, target->localPosition, to, duration, 0, ease});
}

TweenId TweenManager::ScaleTo(SceneObject* target, Vec3 end, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    return Add({{}, Kind::Scale, target, target->ref(), {}, target->localScale, end, duration, 0, ease});
}

TweenId TweenManager::FadeTo(Image* target, float alpha, double duration, Ease ease) {
    if (!target || target->IsDestroyed()) return {};
    return Add({{}, Kind::Fade, target, {}, target->ref(), {target->color.a, 0, 0}, {alpha, 0, 0}, duration, 0, ease});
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

void TweenManager::Complete(const void* target) {
    for (auto& t : tweens_)
        if (!t.done && t.key == target) {
            t.done = true;
            if (TargetAlive(t)) Apply(t, 1);
        }
}

void TweenManager::Kill(const void* target) {
    for (auto& t : tweens_)
        if (t.key == target) t.done = true;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t.done = true;
}

bool TweenManager::IsRunning(TweenId id) const {
    for (const auto& t : tweens_)
        if (t.id.value == id.value) return !t.done && TargetAlive(t);
    return false;
}

int TweenManager::CountFor(const void* target) const {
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

void TweenManager::Advance(double dt, uint64_t frame) {
    frame_ = frame;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.done || t.createdFrame >= frame) continue;  // made during this frame: starts next one
        if (!TargetAlive(t)) {  // the target was destroyed: end silently
            t.done = true;
            continue;
        }
        t.elapsed += dt;
        const double ratio = t.duration > 0 ? t.elapsed / t.duration : 1.0;
        if (ratio >= 1.0 - 1e-9) {
            Apply(t, 1);
            t.done = true;
        } else {
            Apply(t, Eased(t.ease, static_cast<float>(ratio)));
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.done; }), tweens_.end());
}

}  // namespace engine
