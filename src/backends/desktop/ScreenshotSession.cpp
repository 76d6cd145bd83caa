/*
 * Builds the game's scene on services this object owns, then moves it only when told to. The
 * constructor wires everything and steps one frame; after that the script runner, through the host
 * overrides, or a direct caller changes the input and steps time. Render draws the scene as it
 * then stands. The parts are linked by plain pointers, so the order of building and tearing down
 * matters.
 */
#include "backends/desktop/ScreenshotSession.h"

#include <sstream>

#include "cards/Card.h"
#include "game/DeckManager.h"
#include "platform/DataDir.h"
#include "platform/MemoryPreferences.h"
#include "platform/SqlitePreferences.h"
#include "platform/wiring/SceneWiring.h"
#include "script/ScriptRunner.h"
#include "script/VirtualTime.h"

namespace desktop {

ScreenshotSession::ScreenshotSession(const std::string& fontDir, const platform::AppSettings& settings,
                                     const std::string& dataDir)
    : settings_(settings) {
    // A failure is not raised here: the rest is still built, and the caller learns of it from
    // ok().
    fonts_.Open(fontDir);
    library_ = std::make_unique<art::SpriteLibrary>(fonts_);
    if (dataDir.empty()) {
        prefs_ = std::make_unique<platform::MemoryPreferences>();
    } else {
        platform::EnsureDir(dataDir);
        prefs_ = std::make_unique<platform::SqlitePreferences>(dataDir + "/" + platform::kStoreFileName, log_);
    }
    ads_ = std::make_unique<services::LocalAdMediation>(settings_, log_);
    games_ = std::make_unique<services::LocalGameServices>(nullptr, settings_, app_, log_);
    services_.prefs = prefs_.get();
    services_.random = &random_;
    services_.audio = &audio_;
    services_.vibration = &vibration_;
    services_.app = &app_;
    services_.log = &log_;
    services_.ads = ads_.get();
    services_.analytics = &analytics_;
    services_.gameServices = games_.get();
    services_.notifications = &notifications_;

    scene_ = std::make_unique<engine::Scene>();
    scene_->services = &services_;
    scene_->input().hasBackKey = true;  // played as on a phone, as the headless runner does
    ctx_.scene = scene_.get();
    ctx_.services = &services_;
    ctx_.settings = &settings_;
    quillory::BuildScene(ctx_);
    // Comes after BuildScene, which is handed the context that servicesLayer is read from, and
    // before Load.
    ads_->AttachScene(scene_.get(), ctx_.servicesLayer);
    games_->AttachScene(scene_.get(), ctx_.servicesLayer);
    scene_->Load();
    SetScreenSize(1280, 720);
    // The first frame: every component starts, as on the desktop.
    StepFrame();
}

ScreenshotSession::~ScreenshotSession() {
    frame_.reset();
    // The scene goes before the services it uses.
    scene_.reset();
}

// The clock and the scene advance by the same 1/60 s, so 60 calls make one second. Touches are
// ended after the step, once the scene has had its frame with them.
void ScreenshotSession::StepFrame() {
    clock_ += frameLength();
    scene_->Step(frameLength());
    script::EndTouchFrame(scene_->input());
}

void ScreenshotSession::SetScreenSize(int width, int height) {
    SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

void ScreenshotSession::SetScreenSize(float width, float height) {
    scene_->input().screenWidth = width;
    scene_->input().screenHeight = height;
}

void ScreenshotSession::GoToBackground() { script::SetInBackground(*scene_, background_, true); }

void ScreenshotSession::ComeToForeground() { script::SetInBackground(*scene_, background_, false); }

engine::SceneObject* ScreenshotSession::CardObject(int index) {
    quillory::Card* card = ctx_.deck ? ctx_.deck->CardAt(index) : nullptr;
    return card ? card->object() : nullptr;
}

// Needs at least one word. False leaves the command to the runner; true claims it, here with a
// reason in `why` and no action set.
bool ScreenshotSession::ParseOwnCommand(const script::Words& words, const std::function<void(const std::string&)>&,
                                        script::Action&, std::string& why) {
    if (words[0] != "sdk" && words[0] != "dump") return false;
    why = "'" + words[0] + "' is a command of quillory-headless; a screenshot runs the game's own services";
    return true;
}

int ScreenshotSession::RunScript(std::istream& script, std::ostream& out, std::ostream& err) {
    script::ScriptRunner runner(*this, out);
    return runner.Run(script, err);
}

// What the script prints and its error text are dropped: only the status comes back.
int ScreenshotSession::RunScript(const std::string& commands) {
    std::istringstream in(commands);
    std::ostringstream out, err;
    return RunScript(in, out, err);
}

const OffscreenFrame& ScreenshotSession::Render() {
    const int w = static_cast<int>(scene_->input().screenWidth), h = static_cast<int>(scene_->input().screenHeight);
    // The size is cut to whole pixels, so 1280.5 gives 1280. A frame of the same size is drawn
    // into again; another size replaces it, which ends any reference returned earlier.
    if (!frame_ || frame_->width() != w || frame_->height() != h)
        frame_ = std::make_unique<OffscreenFrame>(w, h, *library_, fonts_);
    // Time does not move here: two calls with no step between them draw the same moment.
    frame_->Render(*scene_, scene_->time());
    return *frame_;
}

}  // namespace desktop
