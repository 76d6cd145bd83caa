#include "backends/desktop/FramePacer.h"

#include <chrono>
#include <cmath>
#include <thread>
#if defined(__linux__)
#include <cerrno>
#include <ctime>
#endif

namespace desktop {

namespace {
// A frame shown this close after its slot counts as on time (the sleep's own wake-up latency).
constexpr double kOnTime = 0.002;
}  // namespace

double FramePacer::ShowTime(double now) const {
    const double next = last_ + interval_;
    // A pause (nothing shown for a slot and more) or a late frame: shown as soon as drawn.
    if (now >= next) return now;
    return next;
}

void FramePacer::Shown(double planned, double shown) { last_ = shown - planned <= kOnTime ? planned : shown; }

double FramePacer::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FramePacer::SleepUntil(double when) {
#if defined(__linux__)
    // An absolute deadline on the steady clock itself: no rounding to milliseconds, no drift.
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(std::floor(when));
    ts.tv_nsec = static_cast<long>((when - std::floor(when)) * 1e9);
    if (ts.tv_nsec >= 1000000000L) ts.tv_sec += 1, ts.tv_nsec -= 1000000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
#else
    const auto at = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(when)));
    std::this_thread::sleep_until(at);
#endif
}

}  // namespace desktop
