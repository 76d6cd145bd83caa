#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace headless {

// One thing the game did to the outside world, stamped with the virtual time.
struct Recorded {
    double time = 0;
    std::string kind;    // "sound", "vibrate", "url", "quit", "notification", "sdk", "analytics", "log"
    std::string detail;  // e.g. "play SoundSource click", "ShowInterstitial "
};

// Everything the headless back end would have made heard, felt, opened or sent, in order. It
// keeps the newest `capacity` entries, so a day of play stays bounded; what falls out of the
// ring is counted by kind.
class Recorder {
public:
    static constexpr size_t kDefaultCapacity = 8192;

    void Add(const std::string& kind, const std::string& detail) {
        entries_.push_back({now_, kind, detail});
        Trim();
    }
    const std::deque<Recorded>& All() const { return entries_; }
    std::vector<Recorded> OfKind(const std::string& kind) const {
        std::vector<Recorded> out;
        for (const auto& e : entries_)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    size_t Count(const std::string& kind, const std::string& detail) const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (e.kind == kind && e.detail == detail) ++n;
        return n;
    }
    // Entries of this kind that fell out of the ring.
    size_t Dropped(const std::string& kind) const {
        auto it = dropped_.find(kind);
        return it == dropped_.end() ? 0 : it->second;
    }
    size_t capacity() const { return capacity_; }
    void SetCapacity(size_t capacity) {
        capacity_ = capacity > 0 ? capacity : 1;
        Trim();
    }
    void Clear() {
        entries_.clear();
        dropped_.clear();
    }
    void SetTime(double t) { now_ = t; }
    double Time() const { return now_; }

private:
    void Trim() {
        while (entries_.size() > capacity_) {
            ++dropped_[entries_.front().kind];
            entries_.pop_front();
        }
    }
    std::deque<Recorded> entries_;
    std::map<std::string, size_t> dropped_;
    size_t capacity_ = kDefaultCapacity;
    double now_ = 0;
};

}  // namespace headless
