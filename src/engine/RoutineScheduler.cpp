#include "engine/RoutineScheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frames advance by sums of float frame lengths; a wait that is due "exactly" now must not slip
// to the next frame because of rounding.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wakeAt = s->scheduler->Now() + (seconds > 0 ? seconds : 0);
    s->wakeFrame = s->scheduler->Frame() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wakeAt = s->scheduler->Now();
    s->wakeFrame = s->scheduler->Frame() + 1;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_unique<RoutineState>();
    state->handle = h;
    state->owner = owner;
    state->name = std::move(name);
    state->id = RoutineId{nextId_++};
    state->scheduler = this;
    h.promise().state = state.get();
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    Run(ref);
    return ref.id;
}

void RoutineScheduler::Run(RoutineState& state) {
    state.running = true;
    ++resumeDepth_;
    state.handle.resume();
    --resumeDepth_;
    state.running = false;
    if (state.stopped || state.handle.done()) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.stopped = true;
    if (state.running) return;  // destroyed by Run once it has suspended
    if (state.handle) {
        Routine::Handle h = state.handle;
        state.handle = {};
        h.destroy();  // runs the destructors of the routine's locals
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    // By index: destroying the frame runs its locals' destructors, which may start routines.
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->id == id) {
            if (!routines_[i]->stopped) Finish(*routines_[i]);
            return;
        }
}

void RoutineScheduler::StopNamed(const Component* owner, const std::string& name) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& r = *routines_[i];
        if (r.owner == owner && !r.stopped && r.name == name) Finish(r);
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& r = *routines_[i];
        if (r.owner == owner && !r.stopped) Finish(r);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < routines_.size(); ++i)
        if (!routines_[i]->stopped) Finish(*routines_[i]);
    if (resumeDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& r : routines_)
        if (r->id == id) return !r->stopped;
    return false;
}

int RoutineScheduler::CountOf(const Component* owner) const {
    int n = 0;
    for (const auto& r : routines_)
        if (r->owner == owner && !r->stopped) ++n;
    return n;
}

std::vector<std::string> RoutineScheduler::RunningNames() const {
    std::vector<std::string> names;
    for (const auto& r : routines_)
        if (!r->stopped) names.push_back(r->name);
    return names;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        if (!r->stopped) ++n;
    return n;
}

void RoutineScheduler::Resume(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
    // Routines started while this loop runs are appended past `count`: they first resume next frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines_[i];
        if (r.stopped || r.running) continue;
        if (frame < r.wakeFrame || now + kTimeEpsilon < r.wakeAt) continue;
        Run(r);
    }
    if (resumeDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineState>& r) { return r->stopped && !r->running; }),
                    routines_.end());
}

double RoutineScheduler::NextWakeTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& r : routines_)
        if (!r->stopped) next = std::min(next, r->wakeAt);
    return next;
}

}  // namespace engine
