#pragma once
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace enginetest {

inline constexpr double kFrame = 1.0 / 60.0;

inline void StepFrames(engine::Scene& scene, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.Step(dt);
}

// Ordered record of what the components of a test did.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    int Count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines)
            if (l == s) ++n;
        return n;
    }
};

// Counts its own destruction: a routine's local that shows whether the frame was destroyed.
struct Sentinel {
    int* destroyed;
    explicit Sentinel(int* d) : destroyed(d) {}
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    ~Sentinel() { ++*destroyed; }
};

// A component that writes each hook it receives into a journal, tagged with its name.
class Recorder : public engine::Component {
public:
    Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    const char* TypeName() const override { return "Recorder"; }
    void Note(const std::string& hook) {
        if (journal_) journal_->Add(hook + " " + tag_);
    }

private:
    Journal* journal_;
    std::string tag_;
};

}  // namespace enginetest
