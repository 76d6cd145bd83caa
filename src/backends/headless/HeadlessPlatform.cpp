/*
 * Gathers recording devices, SDK fakes and a preferences store behind one table of service
 * pointers, and drives a scene from a virtual clock. The constructor fills the table before it
 * builds the first scene, and a scene made later gets the same table. A frame moves the clock,
 * stamps the recorder, steps the scene and closes the touch frame, in that order.
 */
#include "backends/headless/HeadlessPlatform.h"

#include "platform/DataDir.h"
#include "platform/MemoryPreferences.h"
#include "platform/SqlitePreferences.h"
#include "script/VirtualTime.h"

namespace headless {

HeadlessPlatform::HeadlessPlatform(const std::string& dataDir, bool echoLog) : log_(recorder_, echoLog) {
    if (dataDir.empty()) {
        prefs_ = std::make_unique<platform::MemoryPreferences>();
    } else {
        // The folder has to exist before the store opens its file in it.
        platform::EnsureDir(dataDir);
        prefs_ = std::make_unique<platform::SqlitePreferences>(dataDir + "/quillory.db", log_);
    }
    services_.prefs = prefs_.get();
    services_.random = &random_;
    services_.audio = &audio_;
    services_.vibration = &vibration_;
    services_.app = &app_;
    services_.log = &log_;
    services_.ads = &ads_;
    services_.analytics = &analytics_;
    services_.gameServices = &gameServices_;
    services_.notifications = &notifications_;
    ResetScene();
}

// Destroys the scene while the services it points to are still alive, whatever the member order.
HeadlessPlatform::~HeadlessPlatform() { scene_.reset(); }

void HeadlessPlatform::ResetScene() {
    // Emptied first, because assigning straight from make_unique would build the new scene while
    // the old one still lived.
    scene_.reset();
    scene_ = std::make_unique<engine::Scene>();
    scene_->services = &services_;
    scene_->input().hasBackKey = true;  // the headless device behaves like a phone
    ads_.AttachScene(scene_.get());
    gameServices_.AttachScene(scene_.get());
}

void HeadlessPlatform::StepFrame() {
    // Moved before the step, so entries recorded in the first default frame are stamped 1/60
    // rather than 0.
    clock_ += frameLength;
    recorder_.SetTime(clock_);
    scene_->Step(frameLength);
    script::EndTouchFrame(scene_->input());
}

void HeadlessPlatform::StepFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
}

void HeadlessPlatform::Advance(double seconds) { StepFrames(script::FramesFor(seconds, frameLength)); }

void HeadlessPlatform::SetScreenSize(float width, float height) {
    scene_->input().screenWidth = width;
    scene_->input().screenHeight = height;
}

void HeadlessPlatform::GoToBackground() { script::SetInBackground(*scene_, background_, true); }

void HeadlessPlatform::ComeToForeground() { script::SetInBackground(*scene_, background_, false); }

}  // namespace headless
