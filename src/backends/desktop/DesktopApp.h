#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtFonts.h"
#include "art/SpriteLibrary.h"
#include "backends/desktop/DesktopPlatform.h"
#include "backends/desktop/FramePacer.h"
#include "backends/desktop/InputTranslator.h"
#include "backends/desktop/SceneRenderer.h"
#include "solver/Solver.h"

struct SDL_Window;
struct SDL_Renderer;

namespace desktop {

// The desktop game: a resizable, high-DPI window titled "Quillory" with SDL's renderer and vsync,
// the scene drawn every frame something on it changes (only the changed rectangles sent to the
// display by the software renderer), frames shown on a 60 a second cadence while something moves,
// input turned into taps and touches, and a loop that sleeps on the event queue while nothing is due.
class DesktopApp {
public:
    struct Options {
        int width = 1280, height = 720;
        bool fullscreen = false;
        std::string dataDir, assets;
        platform::AppSettings settings;
        bool verbose = false;
        // Leave after this many seconds (0: run until closed); for measurements.
        double quitAfter = 0;
        // Where to write, on leaving, when each frame was shown (empty: nowhere).
        std::string frameLog;
        // Where drawn art is kept between runs (empty: the user's cache folder).
        std::string artCacheDir;
    };
    explicit DesktopApp(Options options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Starts the game and runs its loop until the window closes or the game quits; the process
    // exit status. In a browser the loop is the browser's and Run() does not return.
    int Run();

    // Frames drawn and steps run so far, for the measurements in the log.
    uint64_t framesDrawn() const { return framesDrawn_; }
    uint64_t steps() const { return steps_; }

private:
    bool CreateWindow();
    void UpdateScreenSize();
    void Step(double dt);
    // Draws the frame to be shown at `showAt` and shows it then (at once with vsync).
    void Draw(double showAt);
    // Sends the frame's pixels to the display: the damaged rectangles only, or all of them.
    void Present(bool whole);
    // Maps the window with its first frame, drawn and not yet shown.
    // The window surface's pages made in one go: those of the rows of `band`, or all of them.
    void PrefaultSurface(const SDL_Rect* band = nullptr);
    void ShowFirstFrame();
    void WriteFrameLog() const;
    double Seconds() const;
    // Seconds until the scene or a service next needs a frame (+inf: nothing is due), `lag`
    // seconds of wall-clock time after the scene's last step.
    double TimeUntilDue(double lag = 0) const;
    // One pass of the loop: the input that came, a step, a frame when something changed. On the
    // desktop it sleeps on the event queue while nothing is due; in a browser it returns at once
    // and the browser calls the next pass at its next frame. False: the game is leaving.
    bool LoopOnce();
    // Steps the scene to the time its frame will be shown at (by `longest` at most) and draws the
    // frame when something changed.
    void StepAndMaybeDraw(double longest);
    // The frame log and the closing figures in the log.
    void Finish();
#if defined(__EMSCRIPTEN__)
    static void WebFrame(void* app);
#endif
    void QueuePrewarm();
    // What the browser page reports outside SDL's events, once a pass: the back gesture becomes the
    // back key, and the first gesture opens the sound. True when the scene has a back press to see.
    bool PollPage();
    // Makes one waiting picture ready; false when none waits.
    bool PrewarmStep();
#if defined(__EMSCRIPTEN__)
    bool SplashShown() const;
    // Commits the store writes of the browser frame so far (WebFrame groups them).
    void CommitPassWrites();
    // Runs a slice of a throwaway search so that the solver's code is compiled before a deal;
    // false once that is done.
    bool WarmUpSolverStep();
    // Makes one object's worth of the hidden game panel's textures and texts; false when there is
    // none to make now.
    bool WarmUpGamePanelStep();
#endif

    Options options_;
    std::unique_ptr<DesktopPlatform> platform_;
    art::ArtFonts fonts_;
    std::unique_ptr<art::SpriteLibrary> library_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ArtDiskCache> artCache_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> texts_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    InputTranslator input_;
    std::vector<SceneRenderer::Picture> prewarm_;
    size_t prewarmNext_ = 0, cardsToPrewarm_ = 0;
    int pixelW_ = 0, pixelH_ = 0;
    float pixelsPerPoint_ = 1;
    uint64_t lastSignature_ = 0;
    bool signatureKnown_ = false;  // lastSignature_ is the digest after the last step
    bool needDraw_ = true;
    bool forceFull_ = true;  // the window lost its pixels (resize, expose): draw it all
    bool background_ = false;
    bool vsync_ = false;
    bool softwareRenderer_ = false;
    // The first frame goes out over a backdrop (X11 with the software renderer).
    bool backdropFirst_ = false;
    // Something moved in the last frame: the next one follows at once.
    bool stepNow_ = false;
    FramePacer pacer_;
    // The wall-clock time the scene's time stands for.
    double sceneClock_ = 0;
    struct ShownFrame {
        double at;      // seconds after start
        float share;    // of the window sent to the display
        float drawing;  // seconds spent drawing
    };
    std::vector<ShownFrame> shown_;
    double longestDraw_ = 0, longestPlainDraw_ = 0, longestStep_ = 0;
    uint64_t slowFrames_ = 0;
    double stepSeconds_ = 0, signatureSeconds_ = 0, renderSeconds_ = 0, presentSeconds_ = 0;
    uint64_t framesDrawn_ = 0, steps_ = 0;
    double start_ = 0;
#if defined(__EMSCRIPTEN__)
    double passStart_ = 0;  // when the browser frame's pass began
    std::unique_ptr<solver::Search> solverWarmUp_;
    size_t solverWarmUps_ = 0;        // the questions warmed up
    uint64_t solverWarmUpNodes_ = 0;  // positions searched for the current one
    int solverWarmUpDeals_ = 0;       // deals made for the warm-up
    bool drawDeferred_ = false;       // the last drawing was left to the next browser frame
    bool gamePanelWarming_ = false;   // a walk of the game panel is under way
    bool gamePanelWarmedInPass_ = false;
    double gamePanelWarmUpDue_ = 0;  // when the next walk starts
#endif
};

}  // namespace desktop
