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
    s->waitFrom = s->scheduler->Now();
    s->waitFromFrame = s->scheduler->Frame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wakeAt = s->scheduler->Now();
    s->wakeFrame = s->scheduler->Frame() + 1;
    s->waitFrom = s->scheduler->Now();
    s->waitFromFrame = s->scheduler->Frame();
}

void WaitForJoin::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->join = join;
    s->wakeAt = std::numeric_limits<double>::infinity();  // no time of its own
}

bool WaitForRoutine::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    if (id == s->id || !s->scheduler->IsRunning(id)) return false;  // go on at once
    WaitForJoin{Join{s->scheduler, id.value, &RoutineScheduler::RoutineEnded}}.await_suspend(h);
    return true;
}

bool RoutineScheduler::RoutineEnded(const void* scheduler, uint64_t id) {
    return !static_cast<const RoutineScheduler*>(scheduler)->IsRunning(RoutineId{id});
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
    state.join = {};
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
        if (!r.stopped && !r.running && !Held(r) && Ready(r, now, frame)) Run(r);
    }
    ResumeJoined();
}

bool RoutineScheduler::Ready(const RoutineState& r, double now, uint64_t frame) {
    if (r.join.source) return r.join.Ended();
    return frame >= r.wakeFrame && now + kTimeEpsilon >= r.wakeAt;
}

void RoutineScheduler::ResumeJoined() {
    // A routine resumed here may end what another waits for, earlier in the list: sweep again
    // until a sweep resumes nothing. Each sweep resumes only routines whose join has ended for
    // good, so it stops.
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (size_t i = 0; i < routines_.size(); ++i) {
            RoutineState& r = *routines_[i];
            if (r.stopped || r.running || !r.join.source || Held(r) || !r.join.Ended()) continue;
            Run(r);
            resumed = true;
        }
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
    for (const auto& r : routines_) {
        if (r->stopped || Held(*r)) continue;
        // A routine waiting for a routine or a tween has no time of its own; one whose wait is
        // over (a tween killed between frames) needs the next frame.
        if (r->join.source)
            next = std::min(next, r->join.Ended() ? now_ : std::numeric_limits<double>::infinity());
        else
            next = std::min(next, r->wakeAt);
    }
    return next;
}

void RoutineScheduler::Hold(std::function<bool(const Component*)> held) {
    if (held_) Release();
    held_ = std::move(held);
    heldFrom_ = now_;
    heldFromFrame_ = frame_;
}

void RoutineScheduler::Release() {
    if (!held_) return;
    for (const auto& r : routines_) {
        if (r->stopped || !held_(r->owner) || r->join.source) continue;
        // What was left of the wait when the hold began (or when a wait begun during it began).
        const double from = std::max(heldFrom_, r->waitFrom);
        const uint64_t fromFrame = std::max(heldFromFrame_, r->waitFromFrame);
        r->wakeAt += now_ - from;
        r->wakeFrame += frame_ - fromFrame;
    }
    held_ = nullptr;
}

}  // namespace engine
