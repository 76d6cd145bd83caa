#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Focus.h"
#include "engine/Input.h"
#include "engine/Operations.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"

namespace platform {
struct Services;
}

namespace engine {

class TweenManager;

// Owns the tree of scene objects and runs the frame. One frame, always in this order:
//   1. messages posted from outside (SDK callbacks), in posting order
//   2. input: the frame's input state, then queued taps, each to the topmost receiver, then
//      queued keys, each moving the focus or tapping what it names
//   3. Start of components that have not started yet and are active, in creation order
//   4. Update(dt) of every active component, in creation order (one whose class has no Update of
//      its own is called once and then left out)
//   5. routines, in start order
//   6. tweens, in creation order; then the routines waiting for a tween or routine that has
//      ended, in start order
//   7. the keyboard focus settles on what the frame left (while it is shown); deferred
//      destruction: objects destroyed during the frame are freed
// While an overlay pauses the app (PauseForOverlay), steps 2 to 6 reach only the overlay's subtree.
class Scene {
public:
    using TemplateBuilder = std::function<SceneObject*(Scene&)>;

    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    SceneObject* root() { return root_.get(); }
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // The same, with its rectangle: centred at `centre` in the parent's space, `size` units large.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size);
    // Deactivates and detaches the object at once (its handles read empty); frees it at the end
    // of the frame.
    void Destroy(SceneObject* object);
    void DestroyComponent(Component* component);
    // Finds an object by its path of names from the root ("Canvas/Game/BottomBar/Hint").
    SceneObject* Find(const std::string& path) const;

    // Templates: a builder makes a fresh copy each time it is instantiated by name.
    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const;
    // The copy is made under `parent` (or the root) with local values as built; its components
    // are awoken and enabled after the whole copy is built. nullptr for an unknown name.
    SceneObject* Instantiate(const std::string& name, SceneObject* parent = nullptr);

    // Awakes every component built so far, then enables those that are active. Components added
    // after this are awoken as soon as they are added (or, inside Instantiate, once it is built).
    void Load();
    bool IsLoaded() const { return loaded_; }

    void Step(double dt);
    void Post(std::function<void()> message);
    void QueueTap(SceneObject* object);
    // A tap at a point in reference units (canvas space, origin at the centre, y up).
    void QueueTapAt(Vec2 point);
    // The object whose receiver a tap at this point reaches, or nullptr.
    SceneObject* HitTest(Vec2 point) const;
    // Delivers a tap at once, outside the frame order; for tests and the script runner.
    void TapNow(SceneObject* object);
    // A key for the next frame's input step (see Focus).
    void QueueKey(KeyPress key);
    // Whether a tap at a point could stop at this object: a tap receiver, or a picture or text
    // that takes taps.
    static bool IsRaycastTarget(const SceneObject& o);

    // Going to the background and back: every component hears OnApplicationPause. While an
    // overlay pauses the app, coming back is not yet a resume (that waits for the overlay).
    void SetApplicationPaused(bool paused);
    bool InBackground() const { return background_; }

    // A full-screen overlay of the platform's own (an ad) pauses the app under it, as a phone
    // pauses an app under another activity. Every component hears OnApplicationPause(true)
    // (unless the app is already in the background); until ResumeFromOverlay only the overlay's
    // subtree lives: its components start and update, its routines resume, its tweens advance
    // and taps reach only it. The rest stands still: its waits are lengthened by the time it was
    // held, so it goes on exactly where it was. An overlay that is destroyed resumes the app.
    void PauseForOverlay(SceneObject* overlay);
    void ResumeFromOverlay();
    bool IsPausedForOverlay() const { return pausedForOverlay_; }
    // Whether the object lives this frame: always, unless an overlay pauses what lies outside it.
    bool IsLive(const SceneObject* object) const;

    InputState& input() { return input_; }
    const InputState& input() const { return input_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    Operations& operations() { return operations_; }
    Focus& focus() { return focus_; }
    const Focus& focus() const { return focus_; }
    double time() const { return time_; }
    uint64_t frame() const { return frame_; }
    float lastDeltaTime() const { return lastDt_; }
    // Scene time at which something next needs a frame: now while tweens run or messages wait,
    // the earliest routine wake-up otherwise, +inf when nothing is due.
    double NextWakeTime() const;
    size_t LiveObjectCount() const;
    // Components the frame's update walk calls: started, active, and with an Update of their own.
    size_t UpdatingCount() const { return updating_.size(); }

    platform::Services* services = nullptr;

private:
    friend class SceneObject;
    friend class Component;
    void Register(Component* c);
    // Puts the component in or out of the start and update lists to match its state; called
    // whenever it is awoken, started, destroyed, or its object's activity changes.
    void Track(Component* c);
    // Runs `hook` for each component of a list made before `limit`, in creation order; what a
    // hook adds to or takes from the list is seen by the rest of the walk.
    template <class Hook>
    void Walk(const std::vector<Component*>& list, uint64_t limit, Hook hook);
    void AwakeAndEnable(Component* c);
    void FlushPendingAwake();
    void Deliver(SceneObject* hit);
    void DestroyTree(SceneObject* object);
    void FreeGraveyard();

    std::unique_ptr<SceneObject> root_;
    std::vector<Component*> components_;  // creation order; dead ones removed at frame end
    // Creation order too: the awoken, active components still to start, and the started, active
    // ones, so a frame walks only these.
    std::vector<Component*> toStart_;
    std::vector<Component*> updating_;
    uint64_t nextSerial_ = 1;
    std::vector<Component*> pendingAwake_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::map<std::string, TemplateBuilder> templates_;
    std::vector<std::function<void()>> posted_;
    std::vector<Ref<SceneObject>> tapObjects_;
    std::vector<Vec2> tapPoints_;
    std::vector<KeyPress> keys_;
    RoutineScheduler routines_;
    // Behind a pointer so that only the files that make tweens include Tween.h.
    std::unique_ptr<TweenManager> tweens_;
    Operations operations_;
    InputState input_;
    Focus focus_{*this};
    double time_ = 0;
    uint64_t frame_ = 0;
    float lastDt_ = 0;
    bool loaded_ = false;
    int batchDepth_ = 0;
    bool hasDeadComponents_ = false;
    bool background_ = false;
    bool pausedForOverlay_ = false;
    Ref<SceneObject> overlay_;
    void DeliverApplicationPause(bool paused);
};

}  // namespace engine
