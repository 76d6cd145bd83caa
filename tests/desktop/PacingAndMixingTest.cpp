#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/desktop/ChannelMixer.h"
#include "backends/desktop/FramePacer.h"

namespace {

using desktop::ChannelMixer;
using desktop::FramePacer;

constexpr double kFrame = 1.0 / 60.0;

// Runs a stretch of animation: each frame begins `begin` after the last was shown, takes `cost`
// to step and draw, then waits for its slot as the game loop does. The times frames were shown.
std::vector<double> RunFrames(FramePacer& pacer, double start, const std::vector<double>& costs,
                              double begin = 0.0002) {
    std::vector<double> shown;
    double now = start;
    for (double cost : costs) {
        now += begin;
        const double planned = pacer.ShowTime(now);
        now += cost;
        now = std::max(now, planned) + 0.0003;  // the present itself
        pacer.Shown(planned, now);
        shown.push_back(now);
    }
    return shown;
}

TEST(FramePacerTest, FramesOfAnAnimationFollowTheCadenceWithoutDrift) {
    FramePacer pacer;
    // Drawing costs that vary from frame to frame, all within a frame.
    std::vector<double> costs;
    for (int i = 0; i < 600; ++i) costs.push_back(0.001 + 0.012 * ((i * 7) % 10) / 10.0);
    const std::vector<double> shown = RunFrames(pacer, 100.0, costs);
    for (size_t i = 2; i < shown.size(); ++i) EXPECT_NEAR(shown[i] - shown[i - 1], kFrame, 1e-6) << "frame " << i;
    // Ten seconds later the cadence is still on the grid of the first frames.
    EXPECT_NEAR(shown.back() - shown[1], kFrame * static_cast<double>(shown.size() - 2), 1e-6);
}

TEST(FramePacerTest, AfterAPauseTheFirstFrameIsShownAtOnce) {
    FramePacer pacer;
    RunFrames(pacer, 10.0, {0.002, 0.002});
    const double now = 12.0;  // idle for two seconds, then a tap
    EXPECT_EQ(pacer.ShowTime(now), now);
    // Right after a frame was shown the next waits for its slot.
    pacer.Shown(now, now);
    EXPECT_NEAR(pacer.ShowTime(now + 0.001), now + kFrame, 1e-9);
}

TEST(FramePacerTest, ALateFrameIsShownAtOnceAndNoTwoFramesShareASlot) {
    FramePacer pacer;
    // The third frame takes two frames' time (a picture to build).
    const std::vector<double> shown = RunFrames(pacer, 5.0, {0.002, 0.002, 0.030, 0.002, 0.002, 0.002});
    EXPECT_GT(shown[2] - shown[1], 0.030);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], kFrame - 1e-6) << "frame " << i;
    // The frames after it keep a cadence again, from the late frame.
    EXPECT_NEAR(shown[4] - shown[3], kFrame, 1e-6);
    EXPECT_NEAR(shown[5] - shown[4], kFrame, 1e-6);
}

TEST(FramePacerTest, SleepingUntilADeadlineWakesAtIt) {
    const double until = FramePacer::Now() + 0.005;
    FramePacer::SleepUntil(until);
    EXPECT_GE(FramePacer::Now(), until);
    FramePacer::SleepUntil(until - 1);  // already past: returns at once
}

std::vector<int16_t> Mixed(ChannelMixer& m, size_t n) {
    std::vector<int16_t> out(n, 7);
    m.Mix(out.data(), out.size());
    return out;
}

TEST(ChannelMixerTest, ChannelsAddUpAtTheirVolumesAndClipAtTheEdges) {
    const std::vector<int16_t> a{1000, -1000, 30000, -30000}, b{500, 500, 10000, -10000};
    ChannelMixer m(4);
    EXPECT_EQ(Mixed(m, 4), (std::vector<int16_t>{0, 0, 0, 0}));  // silence, whatever was there
    m.Play(0, &a, false);
    m.Play(1, &b, false);
    m.SetVolume(1, ChannelMixer::kFullVolume / 2);
    EXPECT_EQ(Mixed(m, 4), (std::vector<int16_t>{1250, -750, 32767, -32768}));
    // Both clips were played once: they have ended.
    EXPECT_FALSE(m.Playing(0));
    EXPECT_FALSE(m.Playing(1));
    EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{0, 0}));
}

TEST(ChannelMixerTest, ALoopStartsOverWithoutAGapAndStopsWhenHalted) {
    const std::vector<int16_t> loop{1, 2, 3};
    ChannelMixer m(2);
    m.Play(1, &loop, true);
    EXPECT_EQ(Mixed(m, 8), (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{3, 1}));
    EXPECT_TRUE(m.Playing(1));
    m.Halt(1);
    EXPECT_FALSE(m.Playing(1));
    EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{0, 0}));
    // Playing again starts from the beginning.
    m.Play(1, &loop, true);
    EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{1, 2}));
}

TEST(ChannelMixerTest, ChannelsOutOfRangeAndEmptyClipsAreIgnored) {
    const std::vector<int16_t> clip{5, 5}, none;
    ChannelMixer m(1);
    m.Play(-1, &clip, false);
    m.Play(3, &clip, true);
    m.SetVolume(9, 0);
    m.Halt(-4);
    EXPECT_FALSE(m.Playing(3));
    m.Play(0, &none, true);
    EXPECT_FALSE(m.Playing(0));
    m.Play(0, nullptr, true);
    EXPECT_FALSE(m.Playing(0));
    EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{0, 0}));
}

}  // namespace
