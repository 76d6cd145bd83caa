#pragma once

namespace desktop {

// When each frame of an animation is shown, without vsync to wait on: on a fixed cadence from
// the first frame of a run, so the time spent stepping and drawing falls inside the frame instead
// of being added to it. A frame shown on time keeps the cadence exactly (no drift); a late one is
// shown at once and the cadence starts again from it, so no two frames crowd one slot.
class FramePacer {
public:
    explicit FramePacer(double interval = 1.0 / 60.0) : interval_(interval) {}

    // When a frame begun at `now` is to be shown: the slot after the last frame shown while a
    // run of frames goes on, else (after a pause, or when already late) at once.
    double ShowTime(double now) const;
    // The frame planned for `planned` reached the display at `shown`.
    void Shown(double planned, double shown);
    double interval() const { return interval_; }

    // Sleeps until `when` on the clock Now() reads.
    static void SleepUntil(double when);
    // Seconds on a steady clock.
    static double Now();

private:
    double interval_;
    double last_ = -1e9;  // the slot of the last frame shown
};

}  // namespace desktop
