#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class Image;

enum class Ease { Linear, OutQuad, InOutQuad };

struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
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

    // Jump every running tween of the target to its end / stop them where they are.
    void Complete(const void* target);
    void Kill(const void* target);
    void KillAll();
    bool IsRunning(TweenId id) const;
    int CountFor(const void* target) const;
    size_t RunningCount() const;

    // Advances tweens made before `frame`; the scene calls it once per frame.
    void Advance(double dt, uint64_t frame);
    void SetFrame(uint64_t frame) { frame_ = frame; }

private:
    enum class Kind { Move, MoveX, MoveY, Scale, Fade };
    struct Tween {
        TweenId id;
        Kind kind;
        const void* key;
        Ref<SceneObject> object;
        Ref<Image> image;
        Vec3 from, to;
        double duration = 0, elapsed = 0;
        Ease ease = Ease::OutQuad;
        uint64_t createdFrame = 0;
        bool done = false;
    };
    TweenId Add(Tween t);
    static void Apply(Tween& t, float progress);
    static bool TargetAlive(const Tween& t);

    std::vector<Tween> tweens_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
};

}  // namespace engine
