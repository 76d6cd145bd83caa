#pragma once
#include <memory>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "platform/AppSettings.h"
#include "platform/wiring/WiringContext.h"

namespace headless {

// The whole app on the headless back end: the platform, and the scene the shared wiring builds.
class HeadlessApp {
public:
    struct Options {
        std::string dataDir;  // empty: in-memory store
        platform::AppSettings settings;
        bool echoLog = false;
    };
    HeadlessApp();
    explicit HeadlessApp(Options options);
    ~HeadlessApp();

    HeadlessPlatform& platform() { return *platform_; }
    engine::Scene& scene() { return platform_->scene(); }
    quillory::WiringContext& ctx() { return ctx_; }
    const platform::AppSettings& settings() const { return options_.settings; }

    // Quits and launches again on the same store, as a player reopening the app would.
    void Relaunch();

private:
    void Build();
    Options options_;
    std::unique_ptr<HeadlessPlatform> platform_;
    quillory::WiringContext ctx_;
};

}  // namespace headless
