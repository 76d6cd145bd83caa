#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Image;
class TweenManager;

enum class Ease { Linear, OutQuad, InOutQuad };

// Identifies one tween; empty when none was made. Awaiting it from a routine
// (`co_await tweens.MoveTo(...)`) waits until it ends, is completed or killed, or its target is
// destroyed; the routine resumes right after the tween step of the frame in which that happened.
struct TweenId {
    uint64_t value = 0;
    const TweenManager* manager = nullptr;
    explicit operator bool() const { return value != 0; }
    WaitForJoin operator co_await() const;
};

// Animates an object's local position, one axis of it, its scale, or an image's alpha to an end
// value. The start value is taken when the tween is made; a tween made during a frame first
// advances in the next one, so a 0.3 s tween at 60 frames a second ends on its 18th frame.
class TweenManager {
public:
    TweenId MoveTo(SceneObject* target, Vec3 end, double duration, Ease ease = Ease::OutQuad);
    TweenId MoveX(SceneObject* target, float end, double duration, Ease ease = Ease::OutQuad);
    TweenId MoveY(SceneObject* target, float end, double duration, Ease ease = Ease::OutQuad);
    TweenId ScaleTo(SceneObject* target, Vec3 end, double duration, Ease ease = Ease::OutQuad);
    TweenId ScaleTo(SceneObject* target, float end, double duration, Ease ease = Ease::OutQuad) {
        return ScaleTo(target, Vec3{end, end, end}, duration, ease);
    }
    TweenId FadeTo(Image* target, float alpha, double duration, Ease ease = Ease::OutQuad);

    // Jump every running tween of the target to its end / stop them where they are. An object's
    // tweens are its moves and scales; an image's are its fades.
    void Complete(const SceneObject* target) { Complete(Target{target, nullptr}); }
    void Complete(const Image* target) { Complete(Target{nullptr, target}); }
    void Kill(const SceneObject* target) { Kill(Target{target, nullptr}); }
    void Kill(const Image* target) { Kill(Target{nullptr, target}); }
    void KillAll();
    bool IsRunning(TweenId id) const;
    int CountFor(const SceneObject* target) const { return CountFor(Target{target, nullptr}); }
    int CountFor(const Image* target) const { return CountFor(Target{nullptr, target}); }
    size_t RunningCount() const;

    // The Join test for a tween of this manager.
    static bool Ended(const void* manager, uint64_t id);

    // Advances tweens made before `frame`; the scene calls it once per frame.
    void Advance(double dt, uint64_t frame);
    // From now on the tweens of the objects `held` names stand still where they are (they stay
    // running) until Release.
    void Hold(std::function<bool(const SceneObject*)> held) { held_ = std::move(held); }
    void Release() { held_ = nullptr; }
    // Running tweens that the next Advance moves: all of them unless some are held.
    size_t AdvancingCount() const;
    void SetFrame(uint64_t frame) { frame_ = frame; }

private:
    enum class Kind { Move, MoveX, MoveY, Scale, Fade };
    // Exactly one is set.
    struct Target {
        const SceneObject* object;
        const Image* image;
        friend bool operator==(const Target&, const Target&) = default;
    };
    struct Tween {
        TweenId id;
        Kind kind;
        Target key;
        Ref<SceneObject> object;
        Ref<Image> image;
        Vec3 from, to;
        double duration = 0, elapsed = 0;
        Ease ease = Ease::OutQuad;
        uint64_t createdFrame = 0;
        bool done = false;
    };
    TweenId Add(Tween t);
    void Complete(Target target);
    void Kill(Target target);
    int CountFor(Target target) const;
    const Tween* Find(TweenId id) const;
    static void Apply(Tween& t, float progress);
    static bool TargetAlive(const Tween& t);
    bool Held(const Tween& t) const;

    std::vector<Tween> tweens_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
    std::function<bool(const SceneObject*)> held_;
};

}  // namespace engine
