/*
 * Stands in for sound, log, analytics and notification services by keeping state in memory and
 * adding a line to the shared recorder for each notable call. Sound has no real output: Play
 * computes an end time from the virtual clock, and IsPlaying compares the clock with it. Analytics
 * and notifications also keep their full data, since the recorder gets only a short text.
 */
#include "backends/headless/HeadlessDevices.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <limits>

#include "platform/LogText.h"

namespace headless {

double HeadlessAudioPlayer::ClipLength(const std::string& clip) {
    // Lengths of the game's own clips, so "is it still playing" answers as on a device.
    if (clip == "click") return 0.12;
    if (clip == "card") return 0.25;
    if (clip == "deal") return 1.5;
    if (clip == "music") return 32.0;
    // A clip not named above counts as one second long.
    return 1.0;
}

void HeadlessAudioPlayer::Play() {
    playing_ = true;
    // Starting "card" at clock 10 gives an end of 10.25, while a loop never reaches its end and
    // needs Stop.
    endsAt_ = loop_ ? std::numeric_limits<double>::infinity() : clock_ + ClipLength(clip_);
    rec_.Add("sound", "play " + name_ + " " + clip_);
}

void HeadlessAudioPlayer::Stop() {
    // Must come before the flag is cleared, as IsPlaying reads it. A clip that has already run out
    // leaves no stop line.
    if (IsPlaying()) rec_.Add("sound", "stop " + name_ + " " + clip_);
    playing_ = false;
}

bool HeadlessAudioPlayer::IsPlaying() const { return playing_ && clock_ < endsAt_; }

platform::AudioPlayer* HeadlessAudioDevice::CreatePlayer(const std::string& name) {
    auto& slot = players_[name];
    // Asking for a known name again returns the same player with its state.
    if (!slot) slot = std::make_unique<HeadlessAudioPlayer>(name, rec_, clock_);
    return slot.get();
}

HeadlessAudioPlayer* HeadlessAudioDevice::Player(const std::string& name) const {
    auto it = players_.find(name);
    return it == players_.end() ? nullptr : it->second.get();
}

// Every event is one line, whatever its text holds.
void HeadlessLog::Log(const std::string& m) {
    const std::string line = platform::LogLine(m);
    rec_.Add("log", line);
    if (echo_) std::cerr << line << "\n";
}

void HeadlessLog::LogError(const std::string& m) {
    const std::string line = "error: " + platform::LogLine(m);
    rec_.Add("log", line);
    if (echo_) std::cerr << line << "\n";
}

void HeadlessAnalytics::LogEvent(const std::string& name) {
    Keep({name, {}});
    rec_.Add("analytics", name);
}

void HeadlessAnalytics::LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
    Keep({name, parameters});
    rec_.Add("analytics", name);
}

void HeadlessAnalytics::Keep(Event e) {
    events_.push_back(std::move(e));
    SetCapacity(capacity_);
}

void HeadlessAnalytics::SetCapacity(size_t capacity) {
    // At least one event is kept, so a capacity of 0 acts as 1.
    capacity_ = capacity > 0 ? capacity : 1;
    while (events_.size() > capacity_) {
        events_.pop_front();
        ++dropped_;
    }
}

std::vector<std::string> HeadlessAnalytics::Names() const {
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

void HeadlessNotifications::CancelAll() {
    ++cancelAllCount;
    // Entries are marked, not erased, so the history stays readable.
    for (auto& n : scheduled_) n.cancelled = true;
    rec_.Add("notification", "cancel_all");
}

void HeadlessNotifications::SendWithAppIcon(int64_t delaySeconds, const std::string& title, const std::string& text,
                                            engine::Color color, const std::string& smallIcon) {
    scheduled_.push_back({rec_.Time(), delaySeconds, title, text, smallIcon, color, false});
    rec_.Add("notification", "schedule " + std::to_string(delaySeconds));
}

}  // namespace headless
