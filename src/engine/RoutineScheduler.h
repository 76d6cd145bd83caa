#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace engine {

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    RoutineId id;
    RoutineScheduler* scheduler = nullptr;
    double wakeAt = 0;       // scene time at which it may resume
    uint64_t wakeFrame = 0;  // first frame index in which it may resume
    double waitFrom = 0;     // scene time and frame at which its current wait began
    uint64_t waitFromFrame = 0;
    Join join;             // while set, it resumes once this has ended instead
    bool stopped = false;  // finished or stopped; frame destroyed or about to be
    bool running = false;  // currently inside resume()
};

// Owns every running routine in start order and resumes them once per frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait, then keeps it.
    RoutineId Start(Component* owner, std::string name, Routine routine);
    void Stop(RoutineId id);
    void StopNamed(const Component* owner, const std::string& name);
    void StopAllOf(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;
    int CountOf(const Component* owner) const;
    std::vector<std::string> RunningNames() const;
    size_t RunningCount() const;

    // Called by the scene once per frame, after the clock has advanced.
    void Resume(double now, uint64_t frame);
    // Resumes, in start order, the routines whose awaited routine or tween has ended, until none
    // is left; Resume ends with it, and the scene calls it again after the tweens.
    void ResumeJoined();

    // Earliest scene time at which a routine is due; +inf when none waits.
    double NextWakeTime() const;

    // From now on the routines whose owner `held` names stand still (none resumes, not even one
    // whose awaited routine or tween has ended) until Release, which lengthens their waits by the
    // time and frames they stood still, so each goes on exactly where it was.
    void Hold(std::function<bool(const Component* owner)> held);
    void Release();
    bool IsHeld() const { return bool(held_); }

    // The Join test for a routine of this scheduler.
    static bool RoutineEnded(const void* scheduler, uint64_t id);

    double Now() const { return now_; }
    uint64_t Frame() const { return frame_; }
    void SetClock(double now, uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }

private:
    void Run(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();
    static bool Ready(const RoutineState& r, double now, uint64_t frame);
    bool Held(const RoutineState& r) const { return held_ && held_(r.owner); }

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextId_ = 1;
    double now_ = 0;
    uint64_t frame_ = 0;
    int resumeDepth_ = 0;
    std::function<bool(const Component*)> held_;
    double heldFrom_ = 0;
    uint64_t heldFromFrame_ = 0;
};

}  // namespace engine
