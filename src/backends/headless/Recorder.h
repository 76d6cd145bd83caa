#pragma once
#include <string>
#include <vector>

namespace headless {

// One thing the game did to the outside world, stamped with the virtual time.
struct Recorded {
    double time = 0;
    std::string kind;    // "sound", "vibrate", "url", "quit", "notification", "sdk", "analytics", "log"
    std::string detail;  // e.g. "play SoundSource click", "ShowInterstitial "
};

// Everything the headless back end would have made heard, felt, opened or sent, in order.
class Recorder {
public:
    void Add(const std::string& kind, const std::string& detail) { entries_.push_back({now_, kind, detail}); }
    const std::vector<Recorded>& All() const { return entries_; }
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
    void Clear() { entries_.clear(); }
    void SetTime(double t) { now_ = t; }
    double Time() const { return now_; }

private:
    std::vector<Recorded> entries_;
    double now_ = 0;
};

}  // namespace headless
