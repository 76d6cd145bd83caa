#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtFonts.h"
#include "art/SpriteLibrary.h"
#include "backends/desktop/DesktopPlatform.h"
#include "backends/desktop/InputTranslator.h"
#include "backends/desktop/SceneRenderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace desktop {

// The desktop game: a resizable, high-DPI window titled "Quillory" with SDL's renderer and vsync,
// the scene drawn every frame something on it changes, input turned into taps and touches, and
// a loop that sleeps on the event queue while nothing is due.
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
    };
    explicit DesktopApp(Options options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the window closes or the game quits; the process exit status.
    int Run();

    // Frames drawn and steps run so far, for the measurements in the log.
    uint64_t framesDrawn() const { return framesDrawn_; }
    uint64_t steps() const { return steps_; }

private:
    bool CreateWindow();
    void UpdateScreenSize();
    void Step(double dt);
    void Draw();
    double Seconds() const;
    // Seconds until the scene or a service next needs a frame (+inf: nothing is due).
    double TimeUntilDue() const;
    void QueuePrewarm();
    // Draws one waiting card texture; false when none waits.
    bool PrewarmStep();

    Options options_;
    std::unique_ptr<DesktopPlatform> platform_;
    art::ArtFonts fonts_;
    std::unique_ptr<art::SpriteLibrary> library_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> texts_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    InputTranslator input_;
    std::vector<std::string> prewarm_;
    int pixelW_ = 0, pixelH_ = 0;
    float pixelsPerPoint_ = 1;
    uint64_t lastSignature_ = 0;
    bool needDraw_ = true;
    bool forceFull_ = true;  // the window lost its pixels (resize, expose): draw it all
    bool background_ = false;
    bool vsync_ = false;
    double lastPresent_ = -1;
    double longestDraw_ = 0, longestPlainDraw_ = 0;
    uint64_t slowFrames_ = 0;
    double stepSeconds_ = 0, signatureSeconds_ = 0, renderSeconds_ = 0, presentSeconds_ = 0;
    uint64_t framesDrawn_ = 0, steps_ = 0;
    uint64_t startTicks_ = 0;
};

}  // namespace desktop
