/*
 * Connects a component to its object's scene, through which it finds services and routines.
 * Routines are registered under the component itself, so the stop and count calls by name or owner
 * reach no other component's.
 */
#include "engine/Component.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

// Holders of the shared life flag can still read it after the component has gone.
Component::~Component() {
    life_->alive = false;
    destroyed_ = true;
}

void Component::Update(float /*dt*/) { updates_ = false; }

Scene* Component::scene() const { return object_ ? object_->scene() : nullptr; }

// Needs an object in a scene: unlike the routine stops, this has no null check.
platform::Services& Component::Services() const { return *scene()->services; }

bool Component::IsActiveAndEnabled() const { return !destroyed_ && object_ && object_->activeInHierarchy(); }

RoutineId Component::StartRoutine(const std::string& name, Routine routine) {
    // A routine cannot start on an inactive object: it would never be resumed.
    if (!IsActiveAndEnabled()) return {};
    return scene()->routines().Start(this, name, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (scene()) scene()->routines().Stop(id);
}

void Component::StopRoutines(const std::string& name) {
    if (scene()) scene()->routines().StopNamed(this, name);
}

void Component::StopAllRoutines() {
    if (scene()) scene()->routines().StopAllOf(this);
}

int Component::RunningRoutineCount() const { return scene() ? scene()->routines().CountOf(this) : 0; }

}  // namespace engine
