#include "backends/desktop/DesktopPlatform.h"

#include <random>

#include "platform/DataDir.h"
#include "platform/SqlitePreferences.h"
#include "platform/wiring/SceneWiring.h"

namespace desktop {

#if defined(__EMSCRIPTEN__)
namespace {
// Everything of ours in the browser's storage is under this prefix.
constexpr const char* kBrowserPrefix = "quillory/";
constexpr const char* kBrowserVfs = "quillory-browser";
// localStorage holds a few megabytes for the whole site: the two analytics files stay well under.
constexpr uint64_t kBrowserAnalyticsBytes = 256 * 1024;
}  // namespace
#endif

DesktopPlatform::DesktopPlatform(Options options) : options_(std::move(options)), log_(options_.verbose) {
#if defined(__EMSCRIPTEN__)
    dataDir_ = "";
    browserFiles_ = std::make_unique<platform::KeyValueFiles>(browserStorage_, kBrowserPrefix);
    // This page is the storage's one writer until the game is opened in another tab.
    std::random_device entropy;
    browserFiles_->Claim(std::to_string(entropy()) + "-" + std::to_string(entropy()));
    browserVfs_ = std::make_unique<platform::KeyValueVfs>(*browserFiles_, kBrowserVfs);
    auto sqlite = std::make_unique<platform::SqlitePreferences>(
        platform::kStoreFileName, log_, platform::SqlitePreferences::Location{kBrowserVfs, "this browser's storage"});
    analytics_ = std::make_unique<services::LocalAnalytics>(*browserFiles_, app_, log_, kBrowserAnalyticsBytes);
#else
    dataDir_ = options_.dataDir.empty() ? platform::DefaultDataDir() : options_.dataDir;
    platform::EnsureDir(dataDir_);
    auto sqlite = std::make_unique<platform::SqlitePreferences>(dataDir_ + "/" + platform::kStoreFileName, log_);
    analytics_ = std::make_unique<services::LocalAnalytics>(dataDir_, app_, log_);
#endif
    sqlite3* db = sqlite->Handle();
    prefs_ = std::move(sqlite);
    ads_ = std::make_unique<services::LocalAdMediation>(options_.settings, log_);
    gameServices_ = std::make_unique<services::LocalGameServices>(db, options_.settings, app_, log_);
    notifications_ = std::make_unique<services::LocalNotifications>(log_);
    services_.prefs = prefs_.get();
    services_.random = &random_;
    services_.audio = &audio_;
    services_.vibration = &vibration_;
    services_.app = &app_;
    services_.log = &log_;
    services_.ads = ads_.get();
    services_.analytics = analytics_.get();
    services_.gameServices = gameServices_.get();
    services_.notifications = notifications_.get();
}

DesktopPlatform::~DesktopPlatform() { scene_.reset(); }

void DesktopPlatform::BuildScene() {
    scene_.reset();
    scene_ = std::make_unique<engine::Scene>();
    scene_->services = &services_;
    // Escape is the back key: the game treats the desktop as a device that has one.
    scene_->input().hasBackKey = true;
    ctx_ = quillory::WiringContext{};
    ctx_.scene = scene_.get();
    ctx_.services = &services_;
    ctx_.settings = &options_.settings;
    quillory::BuildScene(ctx_);
    ads_->AttachScene(scene_.get(), ctx_.servicesLayer);
    gameServices_->AttachScene(scene_.get(), ctx_.servicesLayer);
    scene_->Load();
}

}  // namespace desktop
