#pragma once
#include <memory>
#include <string>

#include "backends/desktop/BrowserStorage.h"
#include "backends/desktop/DesktopApplication.h"
#include "backends/desktop/DesktopLog.h"
#include "backends/desktop/DesktopVibration.h"
#include "backends/desktop/SdlAudioDevice.h"
#include "engine/Scene.h"
#include "platform/AppSettings.h"
#include "platform/KeyValueFiles.h"
#include "platform/KeyValueVfs.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/wiring/WiringContext.h"
#include "services/LocalAdMediation.h"
#include "services/LocalAnalytics.h"
#include "services/LocalGameServices.h"
#include "services/LocalNotifications.h"

namespace desktop {

// Everything the desktop game reaches the outside through, and the scene the shared wiring
// builds on it: the SQLite store in the data folder, SDL_mixer sound, the local house ads,
// analytics file, game services and notifications. The browser game keeps the store (and the
// leaderboard in it) and the analytics files in the browser's localStorage instead.
class DesktopPlatform {
public:
    struct Options {
        std::string dataDir;  // empty: the user's data folder
        platform::AppSettings settings;
        bool verbose = false;
    };
    explicit DesktopPlatform(Options options);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Builds the scene afresh with the shared wiring and loads it.
    void BuildScene();
    engine::Scene& scene() { return *scene_; }
    quillory::WiringContext& ctx() { return ctx_; }
    platform::Services& services() { return services_; }
    DesktopLog& log() { return log_; }
    DesktopApplication& app() { return app_; }
    SdlAudioDevice& audio() { return audio_; }
    services::LocalAdMediation& ads() { return *ads_; }
    services::LocalGameServices& gameServices() { return *gameServices_; }
    services::LocalNotifications& notifications() { return *notifications_; }
    const std::string& dataDir() const { return dataDir_; }

private:
    Options options_;
    std::string dataDir_;
    DesktopLog log_;
    DesktopApplication app_{log_};
    DesktopVibration vibration_{log_};
    SdlAudioDevice audio_{log_};
    platform::Random random_;
    // The browser's storage, and the files in it; they outlive the store's connection.
    BrowserStorage browserStorage_;
    std::unique_ptr<platform::KeyValueFiles> browserFiles_;
    std::unique_ptr<platform::KeyValueVfs> browserVfs_;
    std::unique_ptr<platform::Preferences> prefs_;
    std::unique_ptr<services::LocalAdMediation> ads_;
    std::unique_ptr<services::LocalAnalytics> analytics_;
    std::unique_ptr<services::LocalGameServices> gameServices_;
    std::unique_ptr<services::LocalNotifications> notifications_;
    platform::Services services_;
    std::unique_ptr<engine::Scene> scene_;
    quillory::WiringContext ctx_;
};

}  // namespace desktop
