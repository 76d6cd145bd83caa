/*
 * Starts the app by creating the platform from the stored options, then building and loading the
 * scene through a fresh wiring context. A relaunch clears the scene and repeats only the second
 * part, so the platform object stays the same.
 */
#include "backends/headless/HeadlessApp.h"

#include "backends/headless/GameDump.h"
#include "platform/Allocator.h"
#include "platform/wiring/SceneWiring.h"

namespace headless {

HeadlessApp::HeadlessApp() : HeadlessApp(Options{}) {}

HeadlessApp::HeadlessApp(Options options)
    : options_(std::move(options)), platform_(std::make_unique<HeadlessPlatform>(options_.dataDir, options_.echoLog)) {
    // The desktop game's allocator settings, so a long headless session holds what the game does.
    platform::SetAllocatorThresholds();
    Build();
}

HeadlessApp::~HeadlessApp() { platform_->ResetScene(); }

void HeadlessApp::Build() {
    // Resetting first drops pointers left from the previous scene.
    ctx_ = quillory::WiringContext{};
    ctx_.scene = &platform_->scene();
    ctx_.services = &platform_->services();
    ctx_.settings = &options_.settings;
    quillory::BuildScene(ctx_);
    ctx_.scene->Load();
}

engine::SceneObject* HeadlessApp::CardObject(int index) { return headless::CardObject(*this, index); }

void HeadlessApp::Relaunch() {
    platform_->ResetScene();
    Build();
}

}  // namespace headless
