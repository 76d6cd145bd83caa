#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace platform {
struct Services;
}

namespace engine {

class SceneObject;
class Scene;

// Behaviour attached to a scene object. Hooks, in the order the scene calls them:
// Awake once when created; OnEnable each time its object becomes active in the hierarchy (the
// first time included); Start once before its first Update; Update every frame while active;
// OnDisable when its object leaves the active hierarchy; OnDestroy once. Deactivating the object
// stops the component's routines.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base does nothing: a component that does not override it leaves the frame's update
    // walk after this first call.
    virtual void Update(float dt);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Taps on this component's object (or on a child that does not take them itself).
    virtual bool ReceivesTaps() const { return false; }
    virtual void OnPointerClick() {}
    // A receiver the keyboard focus may rest on (buttons, toggles, the cards a tap plays).
    virtual bool TakesFocus() const { return false; }
    // The letter key ('a' to 'z') that taps this receiver as a tap would; 0 for none.
    virtual char ShortcutKey() const { return 0; }
    // Where the focus counts this receiver to lie when it orders and moves (world, canvas units);
    // false for its object's centre. The top card of a column counts at the column's head, so the
    // tops of uneven columns make one row.
    virtual bool FocusAnchor(Vec2& at) const {
        (void)at;
        return false;
    }
    // The class name as the game knows it, for dumps and error messages.
    virtual const char* TypeName() const { return "Component"; }

    // What a renderer draws of a component, told by a byte: a frame's walk over every object
    // finds its images and texts without run-time type checks.
    enum class Drawn : uint8_t { Nothing, Image, Text, ScrollView };
    Drawn drawn() const { return drawn_; }

    SceneObject* object() const { return object_; }
    Scene* scene() const;
    platform::Services& Services() const;
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    const std::shared_ptr<Liveness>& Life() const { return life_; }

    RoutineId StartRoutine(const std::string& name, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const std::string& name);
    void StopAllRoutines();
    int RunningRoutineCount() const;

protected:
    explicit Component(Drawn drawn) : drawn_(drawn) {}

private:
    friend class SceneObject;
    friend class Scene;
    Drawn drawn_ = Drawn::Nothing;
    SceneObject* object_ = nullptr;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    // The same as !life_->alive, kept here too: the frame's walks ask it of every component, and
    // the shared flag lives in a block of its own, one more cache miss each time.
    bool destroyed_ = false;
    uint64_t serial_ = 0;  // creation order in the scene
    bool awoken_ = false;
    bool started_ = false;
    bool inStartList_ = false;    // listed by the scene as waiting to start
    bool inUpdateList_ = false;   // listed by the scene as updating
    bool enabledCalled_ = false;  // OnEnable ran and no OnDisable since
    bool updates_ = true;         // false once the base Update ran: nothing to call each frame
};

}  // namespace engine
