#include "backends/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "backends/desktop/AssetPaths.h"

namespace desktop {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// The longest step while frames follow one another: a stall does not jump an animation further.
constexpr double kLongestStep = 0.25;
// The longest catch-up after sleeping (a suspended machine does not run the game on waking).
constexpr double kLongestSleep = 5.0;
// While nothing is due the loop still looks in on the local services' own timers (an ad that
// finishes loading) this often; a step costs a few microseconds and draws nothing.
constexpr double kServicePoll = 0.5;
}  // namespace

DesktopApp::DesktopApp(Options options) : options_(std::move(options)) {
    startTicks_ = SDL_GetPerformanceCounter();
    DesktopPlatform::Options po;
    po.dataDir = options_.dataDir;
    po.settings = options_.settings;
    po.verbose = options_.verbose;
    platform_ = std::make_unique<DesktopPlatform>(po);
}

DesktopApp::~DesktopApp() {
    // Textures and the scene's services go before the renderer and the window.
    sceneRenderer_.reset();
    texts_.reset();
    textures_.reset();
    platform_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

double DesktopApp::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool DesktopApp::CreateWindow() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Quillory", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    if (!window_) {
        platform_->log().LogError(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        platform_->log().LogError(std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    platform_->log().Log(std::string("renderer: ") + info.name);
    textures_ = std::make_unique<TextureCache>(renderer_, *library_);
    texts_ = std::make_unique<TextRenderer>(renderer_, fonts_);
    sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_, *textures_, *texts_);
    return true;
}

void DesktopApp::UpdateScreenSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    pixelW_ = std::max(1, pw), pixelH_ = std::max(1, ph);
    pixelsPerPoint_ = w > 0 ? static_cast<float>(pw) / w : 1.0f;
    platform_->scene().input().screenWidth = static_cast<float>(pixelW_);
    platform_->scene().input().screenHeight = static_cast<float>(pixelH_);
}

double DesktopApp::TimeUntilDue() const {
    engine::Scene& scene = platform_->scene();
    double until = scene.NextWakeTime() - scene.time();
    for (const auto& r : platform_->notifications().PendingReminders())
        until = std::min(until, r.due - services::LocalNotifications::SteadyNow());
    return until;
}

void DesktopApp::Step(double dt) {
    engine::Scene& scene = platform_->scene();
    input_.ApplyFrame(scene);
    scene.Step(dt);
    input_.AfterStep(scene);
    ++steps_;
}

void DesktopApp::Draw() {
    if (background_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
    sceneRenderer_->Render(platform_->scene(), pixelW_, pixelH_, Seconds());
    SDL_RenderPresent(renderer_);
    ++framesDrawn_;
}

int DesktopApp::Run() {
    if (options_.assets.empty() || !fonts_.Open(AssetPaths::FontDir(options_.assets))) {
        platform_->log().LogError("cannot find the game's fonts" + (fonts_.error().empty() ? std::string() : ": " + fonts_.error()));
        return 1;
    }
    library_ = std::make_unique<art::SpriteLibrary>(fonts_);
    if (!CreateWindow()) return 1;

    platform_->BuildScene();
    UpdateScreenSize();
    // The first frame: one step so every component has started, then shown at once.
    Step(kFrame);
    Draw();
    SDL_ShowWindow(window_);
    Draw();
    platform_->log().Log("first frame shown " + std::to_string(static_cast<int>(Seconds() * 1000)) + " ms after start");
    lastSignature_ = SceneRenderer::Signature(platform_->scene(), pixelW_, pixelH_);
    // Sound opens now that the window is up: its start-up is not in the first frame's way.
    platform_->audio().Open();

    double lastStep = Seconds();
    bool running = true;
    bool stepNow = false;
    auto stepAndMaybeDraw = [&](double dt) {
        Step(dt);
        lastStep = Seconds();
        const uint64_t sig = SceneRenderer::Signature(platform_->scene(), pixelW_, pixelH_);
        const bool changed = sig != lastSignature_;
        lastSignature_ = sig;
        if (changed || needDraw_) {
            Draw();
            needDraw_ = false;
        }
        // Something moved: it may go on moving, so the next frame follows at once.
        stepNow = changed;
    };
    while (running) {
        if (options_.quitAfter > 0 && Seconds() >= options_.quitAfter) break;
        engine::Scene& scene = platform_->scene();
        const double due = TimeUntilDue();
        const bool busy = stepNow || needDraw_ || input_.HasPending() || due <= 0;
        SDL_Event e;
        bool have = false;
        if (busy) {
            have = SDL_PollEvent(&e) != 0;
        } else {
            // Nothing moves: sleep until input arrives or something falls due.
            const double wait = std::min(due, kServicePoll);
            const int ms = std::max(1, static_cast<int>(std::ceil(wait * 1000)));
            have = SDL_WaitEventTimeout(&e, ms) != 0;
            // The scene catches up with the time it slept through before new input counts, so
            // its routines keep real time and a tap starts its animations from a fresh frame.
            stepAndMaybeDraw(std::min(Seconds() - lastStep, kLongestSleep));
            platform_->notifications().Poll();
            if (!have) continue;
        }
        while (have) {
            const CanvasMap map = CanvasMap::ForScene(scene, static_cast<float>(pixelW_), static_cast<float>(pixelH_));
            switch (input_.Handle(e, scene, map, pixelsPerPoint_)) {
                case InputTranslator::Effect::Quit: running = false; break;
                case InputTranslator::Effect::Resize:
                    UpdateScreenSize();
                    needDraw_ = true;
                    break;
                case InputTranslator::Effect::ToggleFullscreen: {
                    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    UpdateScreenSize();
                    needDraw_ = true;
                    break;
                }
                case InputTranslator::Effect::Background:
                    if (!background_) {
                        background_ = true;
                        scene.SetApplicationPaused(true);
                        stepNow = true;
                    }
                    break;
                case InputTranslator::Effect::Foreground:
                    if (background_) {
                        background_ = false;
                        scene.SetApplicationPaused(false);
                        needDraw_ = true;
                    }
                    break;
                case InputTranslator::Effect::Redraw: stepNow = true; break;
                case InputTranslator::Effect::None: break;
            }
            have = SDL_PollEvent(&e) != 0;
        }
        platform_->notifications().Poll();
        if (platform_->app().QuitRequested()) running = false;
        if (!running) break;
        stepAndMaybeDraw(std::clamp(Seconds() - lastStep, 0.0, kLongestStep));
        if (platform_->app().QuitRequested()) running = false;
    }
    platform_->log().Log("frames drawn " + std::to_string(framesDrawn_) + ", steps " + std::to_string(steps_));
    return 0;
}

}  // namespace desktop
