#include "backends/desktop/DesktopApp.h"

#include <SDL.h>
#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <random>

#include "backends/desktop/AssetPaths.h"
#include "backends/desktop/BrowserPage.h"
#include "backends/desktop/PageProbe.h"
#include "backends/desktop/SurfacePrefault.h"
#include "backends/desktop/WindowBackdrop.h"
#include "content/GameContent.h"
#include "engine/Tween.h"
#include "game/ParScript.h"
#include "game/StoredKeys.h"
#include "solver/Solver.h"

namespace desktop {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// The longest step while frames follow one another: a stall does not jump an animation further.
constexpr double kLongestStep = 0.25;
// The longest catch-up after sleeping past what was due (a suspended machine does not run the
// game on waking).
constexpr double kLongestSleep = 5.0;
#if defined(__EMSCRIPTEN__)
// While nothing moves, a browser frame starts pictures to make ready for this long; the last one
// started may run past it by its own drawing time.
constexpr double kPrewarmPerFrame = 0.005;
// wasm draws a picture three to five times slower than native code, so a full-window picture
// (the felt, a panel, an ad) takes 25-150 ms there, and more at a phone's pixel density: a tap
// would wait that long. Such pictures are made ready only while the splash stands still; after
// it, only those of at most this many pixels (at most about 3 ms: a card at a phone's 3x
// pixels), so a frame stays within 8 ms, and the rest are drawn when first shown.
constexpr long kPrewarmMostPixelsAfterSplash = 64 * 1024;
// A browser frame's loop body is to stay within 8 ms, and a drawing takes up to about 4 ms there
// (a screen shown for the first time, with its texts): after this much work in a pass its
// drawing waits for the next browser frame.
constexpr double kDrawInNextFrameAfter = 0.004;
// The caches drop what no frame has used for 5 s (texts) or 10 s (pictures): while nothing moves,
// the game panel's are asked for again this often, so they are still there when a course starts.
constexpr double kGamePanelWarmUpEvery = 2.0;
#endif
// A card's size in reference units (the card template's).
constexpr float kCardWidth = 100, kCardHeight = 140;

// Whether the machine has a graphics device a hardware renderer could use. Without one, OpenGL
// would be a software rasteriser that costs far more memory and start-up time than SDL's own
// software renderer.
bool HasGraphicsDevice() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return true;  // always OpenGL ES or WebGL there
#endif
    for (const char* dev :
         {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidia0"})
        if (access(dev, R_OK | W_OK) == 0) return true;
    return false;
}
}  // namespace

DesktopApp::DesktopApp(Options options) : options_(std::move(options)) {
    start_ = FramePacer::Now();
    DesktopPlatform::Options po;
    po.dataDir = options_.dataDir;
    po.settings = options_.settings;
    po.verbose = options_.verbose;
    platform_ = std::make_unique<DesktopPlatform>(po);
    // An ad or the leaderboard over the game takes the back key first, as their own screens do
    // on a phone.
    input_.onBackPress = [this] { return platform_->ads().HandleBack() || platform_->gameServices().HandleBack(); };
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

double DesktopApp::Seconds() const { return FramePacer::Now() - start_; }

bool DesktopApp::CreateWindow() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // SDL_RENDER_DRIVER in the environment still decides when it is set.
    const bool software = !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !HasGraphicsDevice();
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Quillory", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        platform_->log().LogError(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (!software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        platform_->log().LogError(std::string("cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The software renderer keeps the window's pixels between frames and modulates colours
    // slowly: it redraws only what changed, from textures that carry their tint.
    softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // It draws into the window surface: that memory is made in one go, not by a fault for each
    // page in a frame. A first frame over a backdrop writes only its middle's pages: the rest are
    // made once it is shown (ShowFirstFrame).
    backdropFirst_ = softwareRenderer_ && CanShowOverBackdrop(window_);
    if (softwareRenderer_ && !backdropFirst_) PrefaultSurface();
    // The software renderer may say it has vsync, but its present never waits for the display.
    vsync_ = !softwareRenderer_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
#if defined(__EMSCRIPTEN__)
    // The browser shows each frame at its own next refresh.
    vsync_ = true;
#endif
    platform_->log().Log(std::string("renderer: ") + info.name +
                         (vsync_ ? " with vsync" : ", frames paced by the clock"));
    textures_ = std::make_unique<TextureCache>(renderer_, *library_, softwareRenderer_);
    // Art drawn by an earlier run of this build is read back instead of drawn again.
#if defined(__EMSCRIPTEN__)
    // The browser's cache is in the page's memory: panels and buttons, mostly runs of one colour,
    // are kept as runs (a full-window panel at a phone's 3x takes 0.1 MB instead of 12).
    constexpr ArtDiskCache::Packing kArtPacking = ArtDiskCache::Packing::kRuns;
#else
    constexpr ArtDiskCache::Packing kArtPacking = ArtDiskCache::Packing::kRaw;
#endif
    artCache_ = std::make_unique<ArtDiskCache>(
        options_.artCacheDir.empty() ? ArtDiskCache::DefaultRoot() : options_.artCacheDir,
        ArtDiskCache::CurrentVersion(), kArtPacking);
    textures_->SetDiskCache(artCache_.get());
    texts_ = std::make_unique<TextRenderer>(renderer_, fonts_, softwareRenderer_);
    sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_, *textures_, *texts_, softwareRenderer_);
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

double DesktopApp::TimeUntilDue(double lag) const {
    engine::Scene& scene = platform_->scene();
    double until = scene.NextWakeTime() - scene.time() - lag;
    for (const auto& r : platform_->notifications().PendingReminders())
        until = std::min(until, r.due - services::LocalNotifications::SteadyNow());
    return until;
}

void DesktopApp::QueuePrewarm() {
    // While the player is still on the splash or the home screen, every picture the game can
    // show is made ready at the size it will be shown at (read back from the art cache, or drawn
    // and kept there), so no later frame has a picture to build. The cards of the set and back
    // in use come first: the deal needs them all at once.
    prewarm_.clear();
    prewarmNext_ = 0;
#if defined(__EMSCRIPTEN__)
    // At a new size the game panel is made ready again, at once.
    gamePanelWarming_ = false;
    gamePanelWarmUpDue_ = 0;
#endif
    const CanvasMap map =
        CanvasMap::ForScene(platform_->scene(), static_cast<float>(pixelW_), static_cast<float>(pixelH_));
    const int w = std::max(1, static_cast<int>(std::lround(kCardWidth * map.scale)));
    const int h = std::max(1, static_cast<int>(std::lround(kCardHeight * map.scale)));
    auto card = [&](const std::string& id) { prewarm_.push_back({id, w, h, map.scale}); };
    if (platform::Preferences* prefs = platform_->services().prefs) {
        using namespace quillory;
        const int set = keys::CardFace.ReadChecked(*prefs);
        const int back = keys::CardBack.IsStored(*prefs) ? keys::CardBack.ReadChecked(*prefs)
                                                         : keys::ThemeSelected.ReadChecked(*prefs);
        for (int v = 0; v < content::kFacesPerSet; ++v) card(content::FaceSprite(set, v));
        card(content::BackSprite(back));
        card("card/shadow");
        card("card/base");
    }
    cardsToPrewarm_ = prewarm_.size();
    // The rest only goes to the art cache, not into textures: a picture is read back from there
    // in a moment when it is first shown, and memory holds only what is on show.
    for (SceneRenderer::Picture& p : SceneRenderer::Pictures(platform_->scene(), pixelW_, pixelH_)) {
        if (p.sprite.rfind("face/", 0) == 0 || p.sprite.rfind("back/", 0) == 0) continue;
#if defined(__EMSCRIPTEN__)
        // A full-window ad creative is shown seldom, and kept in the page's memory it would cost
        // what the screen's pixels do (12 MB at a phone's 3x): it is drawn when first shown.
        if (p.sprite.rfind("ad/", 0) == 0 && p.width >= pixelW_ && p.height >= pixelH_) continue;
#endif
        prewarm_.push_back(std::move(p));
    }
}

bool DesktopApp::PrewarmStep() {
#if defined(__EMSCRIPTEN__)
    if (prewarmNext_ >= prewarm_.size() || !textures_) return WarmUpSolverStep() || WarmUpGamePanelStep();
#else
    if (prewarmNext_ >= prewarm_.size() || !textures_) return false;
#endif
    const size_t i = prewarmNext_++;
    const SceneRenderer::Picture& p = prewarm_[i];
#if defined(__EMSCRIPTEN__)
    if (static_cast<long>(p.width) * p.height > kPrewarmMostPixelsAfterSplash && !SplashShown()) return true;
#endif
    if (i >= cardsToPrewarm_)
        textures_->PrepareOnDisk(p.sprite, p.width, p.height, p.pixelScale);
    else if (!textures_->Has(p.sprite, p.width, p.height))
        textures_->Get(p.sprite, p.width, p.height, p.pixelScale, Tint{});
    return true;
}

#if defined(__EMSCRIPTEN__)
bool DesktopApp::WarmUpSolverStep() {
    // The browser compiles a wasm function when it first runs, with its quick compiler, and only
    // compiles it well once it has run for a while: the first slices of a deal's searches took
    // 2-10 ms instead of 1-1.5. So once the pictures are ready, throwaway searches of shuffled
    // deals run the solver's code in idle frames, kSlice positions at a time, with the questions
    // and limits the game asks with. They touch nothing of the game's.
    constexpr uint64_t kSlice = 100;
    constexpr uint64_t kPositions[] = {3000, 1500};  // the par's question, then the mark's
    if (solverWarmUps_ >= std::size(kPositions)) return false;
    if (!solverWarmUp_) {
        // A shuffled deal of the 52 cards (a deal of them in order is solved in a few dozen
        // positions), a new one whenever a search is done before its count.
        std::vector<int> deck(52);
        for (int k = 0; k < 52; ++k) deck[static_cast<size_t>(k)] = k;
        std::mt19937 shuffle(static_cast<uint32_t>(1 + solverWarmUpDeals_++));
        std::shuffle(deck.begin(), deck.end(), shuffle);
        const solver::Position opening = solver::Position::FromDeal(deck);
        solverWarmUp_ = solverWarmUps_ == 0 ? std::make_unique<solver::Search>(opening, solver::Question::kBest,
                                                                               solver::Search::kDefaultBudget,
                                                                               quillory::ParScript::ParLimits())
                                            : std::make_unique<solver::Search>(opening, solver::Question::kWinnable);
    }
    const uint64_t before = solverWarmUp_->nodes();
    solverWarmUp_->Advance(kSlice);
    solverWarmUpNodes_ += solverWarmUp_->nodes() - before;
    if (solverWarmUp_->Done()) solverWarmUp_.reset();
    if (solverWarmUpNodes_ >= kPositions[solverWarmUps_]) {
        solverWarmUp_.reset();
        solverWarmUpNodes_ = 0;
        ++solverWarmUps_;
    }
    return true;
}

bool DesktopApp::WarmUpGamePanelStep() {
    // The tap that starts a course shows the game panel, and its first drawing made its texts
    // (FreeType's first use of a size takes 4-5 ms in wasm) and read back its pictures: 7-11 ms,
    // past the frame's budget. While nothing moves they are made ready instead, one object a
    // pass, since a text can take that long; the drawing then only finds them.
    const engine::SceneObject* panel = platform_->ctx().gamePopup;
    // A pass that makes something ready does not step the scene: it waits while anything is due.
    if (gamePanelWarmedInPass_ || TimeUntilDue(Seconds() - sceneClock_) <= 0) return false;
    if (!sceneRenderer_ || !panel || panel->activeInHierarchy()) {
        gamePanelWarming_ = false;
        return false;
    }
    if (!gamePanelWarming_) {
        if (Seconds() < gamePanelWarmUpDue_) return false;
        sceneRenderer_->StartWarmUp(platform_->scene(), *panel, pixelW_, pixelH_, Seconds(),
                                    kPrewarmMostPixelsAfterSplash);
        gamePanelWarming_ = true;
    }
    if (sceneRenderer_->WarmUpStep()) {
        gamePanelWarmedInPass_ = true;
        return true;
    }
    gamePanelWarming_ = false;
    gamePanelWarmUpDue_ = Seconds() + kGamePanelWarmUpEvery;
    return false;
}

bool DesktopApp::SplashShown() const {
    const engine::SceneObject* splash = platform_->scene().Find("Canvas/Splash/Splash");
    return splash && splash->activeInHierarchy();
}
#endif

void DesktopApp::Step(double dt) {
    const double t0 = Seconds();
    engine::Scene& scene = platform_->scene();
    input_.ApplyFrame(scene);
    scene.Step(dt);
    input_.AfterStep(scene);
    ++steps_;
    const double took = Seconds() - t0;
    stepSeconds_ += took;
    // The first steps start every component; a long one later would stall its frame.
    if (steps_ > 2) longestStep_ = std::max(longestStep_, took);
}

void DesktopApp::PrefaultSurface(const SDL_Rect* band) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const int top = band ? band->y : 0, rows = band ? band->h : surface->h;
    PrefaultPixels(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(top) * surface->pitch,
                   static_cast<size_t>(rows) * static_cast<size_t>(surface->pitch));
}

void DesktopApp::Draw(double showAt) {
    if (background_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
    const double t0 = Seconds();
    if (backdropFirst_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN))
        sceneRenderer_->AllowBackdrop([this](const SDL_Rect& r) { PrefaultSurface(&r); });
    sceneRenderer_->Render(platform_->scene(), pixelW_, pixelH_, t0, nullptr, forceFull_);
    forceFull_ = false;
    // The renderer batches its work: flushing here puts the drawing in the frame's own time.
    SDL_RenderFlush(renderer_);
    const double t1 = Seconds();
    const double frame = t1 - t0;
    if (textures_->BuiltThisFrame() == 0) longestPlainDraw_ = std::max(longestPlainDraw_, frame);
    if (frame > 0.004) {
        ++slowFrames_;
        platform_->log().Log(
            "frame " + std::to_string(framesDrawn_) + " took " + std::to_string(static_cast<int>(frame * 1e6)) +
            " us: " + std::to_string(textures_->BuiltThisFrame()) + " pictures drawn, " +
            std::to_string(static_cast<int>(sceneRenderer_->lastDrawnShare() * 100)) + "% of the window");
    }
    longestDraw_ = std::max(longestDraw_, frame);
    // A frame that changed no pixel has nothing to show.
    if (softwareRenderer_ && sceneRenderer_->damage().empty()) return;
    // Without vsync the frame waits for its slot, so the time spent drawing is part of the
    // frame instead of being added to it.
    if (!vsync_ && showAt > Seconds()) FramePacer::SleepUntil(start_ + showAt);
    const double t2 = Seconds();
    // The first frame goes out as the window is mapped (pixels sent to it before are lost).
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)
        ShowFirstFrame();
    else
        Present(false);
    const double shownAt = Seconds();
    pacer_.Shown(showAt, shownAt);
    renderSeconds_ += frame;
    presentSeconds_ += shownAt - t2;
    ++framesDrawn_;
    if (!options_.frameLog.empty() && shown_.size() < 1000000)
        shown_.push_back({shownAt, sceneRenderer_->lastDrawnShare(), static_cast<float>(frame)});
}

void DesktopApp::Present(bool whole) {
    if (softwareRenderer_) {
        // The software renderer draws straight into the window's surface: only the rectangles
        // the frame drew go to the display.
        const SDL_Rect all{0, 0, pixelW_, pixelH_};
        const std::vector<SDL_Rect>& damage = sceneRenderer_->damage();
        const SDL_Rect* rects = whole ? &all : damage.data();
        const int n = whole ? 1 : static_cast<int>(damage.size());
        if (n == 0 || SDL_UpdateWindowSurfaceRects(window_, rects, n) == 0) return;
    }
    SDL_RenderPresent(renderer_);
}

void DesktopApp::ShowFirstFrame() {
    // The software renderer's frame is in the window surface: where it is one colour but for a
    // part, the server paints that colour as it maps the window and only the part is sent.
    SDL_Surface* surface = softwareRenderer_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (const SceneRenderer::Backdrop* b = sceneRenderer_->backdrop(); b && surface) {
        const bool shown = ShowOverBackdrop(window_, SDL_MapRGB(surface->format, b->r, b->g, b->b), b->content);
        // The surface's other pages, before a later frame writes them one fault at a time.
        PrefaultSurface();
        if (shown) return;
        // Only the middle was drawn: the whole frame is, to be sent the plain way.
        sceneRenderer_->Render(platform_->scene(), pixelW_, pixelH_, Seconds(), nullptr, true);
        SDL_RenderFlush(renderer_);
    } else if (surface && ShowOverBackdrop(window_, *surface)) {
        return;
    }
    SDL_ShowWindow(window_);
    Present(true);
}

void DesktopApp::WriteFrameLog() const {
    if (options_.frameLog.empty()) return;
    FILE* f = std::fopen(options_.frameLog.c_str(), "w");
    if (!f) {
        platform_->log().LogError("cannot write the frame log " + options_.frameLog);
        return;
    }
    std::fprintf(f, "# shown at (ms after start), share of the window sent, drawing (ms)\n");
    for (const ShownFrame& s : shown_)
        std::fprintf(f, "%.3f %.4f %.3f\n", s.at * 1000, static_cast<double>(s.share), s.drawing * 1000.0);
    std::fclose(f);
}

int DesktopApp::Run() {
    if (options_.assets.empty() || !fonts_.Open(AssetPaths::FontDir(options_.assets))) {
        platform_->log().LogError("cannot find the game's fonts" +
                                  (fonts_.error().empty() ? std::string() : ": " + fonts_.error()));
        return 1;
    }
    library_ = std::make_unique<art::SpriteLibrary>(fonts_);
    if (!CreateWindow()) return 1;
    const double windowAt = Seconds();
    platform_->BuildScene();
    const double sceneAt = Seconds();
    // The browser test reads the table through the page (a no-op on the desktop).
    ExposePageProbe([this](const std::string& path) {
        const CanvasMap map =
            CanvasMap::ForScene(platform_->scene(), static_cast<float>(pixelW_), static_cast<float>(pixelH_));
        return PageProbe(platform_->ctx(), map, path);
    });
    UpdateScreenSize();
    // The first frame: one step so every component has started, then drawn and shown with the
    // window (Draw maps it).
    Step(kFrame);
    Draw(Seconds());
#if defined(__EMSCRIPTEN__)
    // The page's measurements read when the first frame went to the canvas.
    EM_ASM({ performance.mark("quillory-first-frame"); });
#endif
    sceneClock_ = Seconds();
    auto ms = [](double t) { return std::to_string(static_cast<int>(t * 1000)); };
    platform_->log().Log("window " + ms(windowAt) + " ms, scene " + ms(sceneAt) + " ms, first frame shown " +
                         ms(Seconds()) + " ms after start");
    lastSignature_ = SceneRenderer::Signature(platform_->scene(), pixelW_, pixelH_);
    signatureKnown_ = true;
    // Sound opens now that the window is up: its start-up is not in the first frame's way. A browser
    // lets it start only after the player's first gesture: until then the game is silent.
    if (browser::HadUserGesture()) platform_->audio().Open();
    QueuePrewarm();

#if defined(__EMSCRIPTEN__)
    // The browser owns the loop: it calls one pass a frame (requestAnimationFrame) and paces the
    // frames itself. Run() does not return: the page goes on running the game from here.
    emscripten_set_main_loop_arg(&DesktopApp::WebFrame, this, 0, 1);
    return 0;
#else
    while (LoopOnce()) {
    }
    Finish();
    return 0;
#endif
}

#if defined(__EMSCRIPTEN__)
void DesktopApp::WebFrame(void* app) {
    auto* self = static_cast<DesktopApp*>(app);
    self->passStart_ = self->Seconds();
    self->gamePanelWarmedInPass_ = false;
    bool running = false;
    {
        // A browser frame's writes go to the store as one transaction: a tap that starts a course
        // writes in several places, and each commit syncs the journal and the file into
        // localStorage (a few ms in wasm). They are committed before the frame is drawn
        // (CommitPassWrites) and at the end of the pass, so nothing is shown before it is stored,
        // and no reload can come between a write and its commit: a write that returned is still
        // there after a reload.
        std::optional<platform::WriteGroup> pass;
        if (platform::Preferences* prefs = self->platform_->services().prefs) pass.emplace(*prefs);
        running = self->LoopOnce();
    }
    if (running) return;
    // The game quit (the home screen's exit popup): a page cannot close itself, so the loop stops
    // and the page is told.
    emscripten_cancel_main_loop();
    self->Finish();
    EM_ASM({
        if (Module["onGameQuit"]) Module["onGameQuit"]();
    });
}
#endif

void DesktopApp::StepAndMaybeDraw(double longest) {
    // The scene steps to the time its frame will be shown at: on the cadence each step is one
    // frame long exactly. With vsync the present waits for the display instead, and the step
    // is the time that passed.
    const double now = Seconds();
    const double showAt = vsync_ ? now : pacer_.ShowTime(now);
    Step(std::clamp(showAt - sceneClock_, 0.0, longest));
    sceneClock_ = showAt;
    // While a tween moves something, nearly every frame changes. The software renderer finds
    // what changed by itself (a frame that changed nothing draws and sends nothing), so the
    // digest's walk over the whole tree is left out; it decides the frames in between.
    bool changed = true;
    if (softwareRenderer_ && platform_->scene().tweens().AdvancingCount() > 0) {
        signatureKnown_ = false;
    } else {
        const double t0 = Seconds();
        const uint64_t sig = SceneRenderer::Signature(platform_->scene(), pixelW_, pixelH_);
        signatureSeconds_ += Seconds() - t0;
        changed = !signatureKnown_ || sig != lastSignature_;
        lastSignature_ = sig;
        signatureKnown_ = true;
    }
    if (changed || needDraw_) {
#if defined(__EMSCRIPTEN__)
        CommitPassWrites();
        // A pass that has already worked for long (the tap that starts a course: its writes, the
        // new screen's set-up) leaves the drawing to the next browser frame, so neither frame runs
        // far past the budget; the frame after never waits again, so the drawing is at most one
        // browser frame late and the scene's time is the same.
        if (!drawDeferred_ && Seconds() - passStart_ > kDrawInNextFrameAfter) {
            drawDeferred_ = needDraw_ = stepNow_ = true;
            return;
        }
        drawDeferred_ = false;
#endif
        Draw(showAt);
        needDraw_ = false;
    }
    // Something moved: it may go on moving, so the next frame follows at once.
    stepNow_ = changed;
}

#if defined(__EMSCRIPTEN__)
void DesktopApp::CommitPassWrites() {
    platform::Preferences* prefs = platform_->services().prefs;
    if (!prefs) return;
    // Closing the pass's group commits what it holds; the pass's later writes open it again.
    prefs->EndGroup();
    prefs->BeginGroup();
}
#endif

bool DesktopApp::PollPage() {
    if (!platform_->audio().IsOpen() && browser::HadUserGesture()) platform_->audio().Open();
    const int backs = browser::TakeBackPresses();
    for (int i = 0; i < backs; ++i) input_.PressBack();
    return backs > 0;
}

bool DesktopApp::LoopOnce() {
    if (PollPage()) stepNow_ = true;
    if (options_.quitAfter > 0 && Seconds() >= options_.quitAfter) return false;
    engine::Scene& scene = platform_->scene();
    const double due = TimeUntilDue();
    const bool busy = stepNow_ || needDraw_ || input_.HasPending() || due <= 0;
    SDL_Event e;
    bool have = false;
    if (busy) {
        have = SDL_PollEvent(&e) != 0;
    } else if (PrewarmStep()) {
#if defined(__EMSCRIPTEN__)
        // A pass is one browser frame: a few more pictures fit in it.
        const double until = Seconds() + kPrewarmPerFrame;
        while (Seconds() < until && PrewarmStep()) {
        }
#endif
        have = SDL_PollEvent(&e) != 0;
        if (!have) return true;
    } else {
#if defined(__EMSCRIPTEN__)
        // Nothing may block in a browser: the pass ends here, and the browser calls the next one
        // at its next frame, until input comes or the time the scene has not stepped through
        // reaches what was due.
        have = SDL_PollEvent(&e) != 0;
        if (!have && TimeUntilDue(Seconds() - sceneClock_) > 0) return true;
        const double wait = due;
#else
        // Nothing moves: sleep until input arrives or something falls due. Everything that
        // can fall due is in `due` (the scene's routines, the local services' timers among
        // them, and the reminders): nothing else wakes the loop.
        double wait = due;
        if (options_.quitAfter > 0) wait = std::min(wait, options_.quitAfter - Seconds());
        if (std::isfinite(wait)) {
            constexpr double kLongestWaitMs = std::numeric_limits<int>::max();
            const int ms = static_cast<int>(std::clamp(std::ceil(wait * 1000), 1.0, kLongestWaitMs));
            have = SDL_WaitEventTimeout(&e, ms) != 0;
        } else {
            have = SDL_WaitEvent(&e) != 0;
        }
#endif
        // The scene catches up with the time it slept through before new input counts, so
        // its routines keep real time and a tap starts its animations from a fresh frame. A
        // wait longer than kLongestSleep is made up in full, up to what was due.
        const double catchUp = std::isfinite(wait) ? std::max(kLongestSleep, wait + kLongestStep) : kLongestSleep;
        StepAndMaybeDraw(catchUp);
        platform_->notifications().Poll();
        if (!have) return true;
    }
    bool running = true;
    while (have) {
        const CanvasMap map = CanvasMap::ForScene(scene, static_cast<float>(pixelW_), static_cast<float>(pixelH_));
        switch (input_.Handle(e, scene, map, pixelsPerPoint_)) {
            case InputTranslator::Effect::Quit: running = false; break;
            case InputTranslator::Effect::Resize:
                UpdateScreenSize();
                needDraw_ = forceFull_ = true;
                QueuePrewarm();
                break;
            case InputTranslator::Effect::ToggleFullscreen: {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                UpdateScreenSize();
                needDraw_ = forceFull_ = true;
                break;
            }
            case InputTranslator::Effect::Background:
                if (!background_) {
                    background_ = true;
                    platform_->log().Log("in the background");
                    scene.SetApplicationPaused(true);
                    stepNow_ = true;
                }
                break;
            case InputTranslator::Effect::Foreground:
                if (background_) {
                    background_ = false;
                    platform_->log().Log("back in the foreground");
                    scene.SetApplicationPaused(false);
                    needDraw_ = forceFull_ = true;
                }
                break;
            case InputTranslator::Effect::Redraw: stepNow_ = true; break;
            case InputTranslator::Effect::Expose: needDraw_ = forceFull_ = true; break;
            case InputTranslator::Effect::None: break;
        }
        have = SDL_PollEvent(&e) != 0;
    }
    platform_->notifications().Poll();
    if (platform_->app().QuitRequested()) running = false;
    if (!running) return false;
    StepAndMaybeDraw(kLongestStep);
    return !platform_->app().QuitRequested();
}

void DesktopApp::Finish() {
    WriteFrameLog();
    auto us = [](double t, uint64_t n) {
        return std::to_string(n ? static_cast<int>(t * 1e6 / static_cast<double>(n)) : 0);
    };
#if defined(__GLIBC__)
    const struct mallinfo2 mi = mallinfo2();
    platform_->log().Log("heap in use " + std::to_string(mi.uordblks / 1024) + " KiB, free in heap " +
                         std::to_string(mi.fordblks / 1024) + " KiB, mapped " + std::to_string(mi.hblkhd / 1024) +
                         " KiB");
#endif
    platform_->log().Log("textures " + std::to_string(textures_->Count()) + " (" +
                         std::to_string(textures_->Bytes() / 1024) + " KiB), texts " + std::to_string(texts_->Count()) +
                         " (" + std::to_string(texts_->Bytes() / 1024) + " KiB)");
    platform_->log().Log(
        "frames drawn " + std::to_string(framesDrawn_) + " (drawing " + us(renderSeconds_, framesDrawn_) +
        " us, presenting " + us(presentSeconds_, framesDrawn_) + " us each; longest drawing " + us(longestDraw_, 1) +
        " us, longest with no picture to draw " + us(longestPlainDraw_, 1) + " us, " + std::to_string(slowFrames_) +
        " over 4 ms), steps " + std::to_string(steps_) + " (" + us(stepSeconds_, steps_) + " us, digest " +
        us(signatureSeconds_, steps_) + " us each; longest after the start " + us(longestStep_, 1) + " us)");
}

}  // namespace desktop
