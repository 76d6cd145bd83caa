#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// A timed routine: a C++20 coroutine owned by a component and resumed by the scene between
// frames. Write it as a member function returning Routine and start it with
// Component::StartRoutine; inside, `co_await WaitSeconds(t)` or `co_await NextFrame()`.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitForRoutine;

// Identifies one started routine; 0 is "none". Awaiting it (`co_await StartRoutine(...)`) waits
// until that routine returns or is stopped.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
    WaitForRoutine operator co_await() const;
};

// Resumes on the first frame at which `seconds` have passed since the wait began, and never in
// the frame in which it began. WaitSeconds(0) therefore resumes on the next frame.
struct WaitSeconds {
    // A constructor, not an aggregate: WaitSeconds(0.5) needs no parenthesised aggregate
    // initialisation, which Clang 14 does not have.
    constexpr explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Something a routine can wait for the end of (another routine, a tween): `ended(source, value)`
// tells whether it is over. The waiting routine resumes in the first routine pass that finds it
// over, which may be in the same frame it began waiting in; one already over does not suspend.
struct Join {
    const void* source = nullptr;
    uint64_t value = 0;
    bool (*ended)(const void* source, uint64_t value) = nullptr;
    bool Ended() const { return !source || !ended || ended(source, value); }
};

struct WaitForJoin {
    Join join;
    bool await_ready() const { return join.Ended(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the routine returns or is stopped, in whichever way. A routine never waits for
// itself: that would never end, so it goes on at once.
struct WaitForRoutine {
    RoutineId id;
    bool await_ready() const noexcept { return !id; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitForRoutine RoutineId::operator co_await() const { return WaitForRoutine{*this}; }

}  // namespace engine
