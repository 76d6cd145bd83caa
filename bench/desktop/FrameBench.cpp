// The desktop game's own cost of a frame while cards are turned, as the desktop comparison
// turns them (bench/peers): the first hole of a 9-hole course, then 12 cards turned from the
// stock one every 24 frames (0.4 s), with the Par setting on (/1) and off (/0). Each frame is
// what the desktop loop does with a step: the step, the scene's digest, and the drawing of what
// changed, with the software renderer into an offscreen surface laid out as an X11 window's.
// The counters split a frame into its three parts; sending the pixels to the X server is not
// in it (bench/peers/compare.sh measures that side).
//   taskset -c 12-14 build/quillory_bench --benchmark_filter=DesktopFrame
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "backends/desktop/OffscreenFrame.h"
#include "backends/desktop/SceneRenderer.h"
#include "backends/desktop/ScreenshotSession.h"
#include "content/GameContent.h"
#include "game/DeckManager.h"
#include "game/StoredKeys.h"

namespace {

using Clock = std::chrono::steady_clock;

// The objects a frame's digest and drawing walk: those active in the hierarchy.
long ActiveObjects(const engine::SceneObject& o) {
    if (!o.activeSelf()) return 0;
    long n = 1;
    for (const auto& c : o.children()) n += ActiveObjects(*c);
    return n;
}

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

platform::AppSettings UnpacedAds() {
    platform::AppSettings s;
    s.interstitialIntervalSeconds = 0;
    s.interstitialAtSessionStart = true;
    return s;
}

void BM_DesktopFrameWhileTurningCards(benchmark::State& state) {
    // At 1280 x 720 a reference unit is a pixel: a card is 100 x 140 pixels.
    constexpr int kW = 1280, kH = 720, kCardW = 100, kCardH = 140;
    double step = 0, digest = 0, draw = 0, share = 0;
    long frames = 0, drawn = 0, active = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desktop::ScreenshotSession session(std::string(QUILLORY_SOURCE_DIR) + "/assets/fonts", UnpacedAds());
        session.SetScreenSize(kW, kH);
        session.prefs().SetInt("Par", static_cast<int>(state.range(0)));
        session.RunScript(
            "advance 2\ntap Canvas/Base/HomePanel/PlayBtn\nadvance 0.5\n"
            "tap Canvas/Popups/GameSelectionPanel/Window/Holes9Btn\nadvance 0.2\n"
            "tap Canvas/Services/HouseAds/HouseInterstitial/Close\nadvance 2.5\n");
        // Every face of the set in use ready, as the desktop game makes them ready before play.
        session.Render();
        desktop::TextureCache& textures = session.frame()->textures();
        const int faces = quillory::keys::CardFace.ReadChecked(session.prefs());
        for (int v = 0; v < content::kFacesPerSet; ++v)
            textures.Get(content::FaceSprite(faces, v), kCardW, kCardH, 1, desktop::Tint{});
        session.Render();
        uint64_t last = desktop::SceneRenderer::Signature(session.scene(), kW, kH);
        quillory::DeckManager& deck = *session.ctx().deck;
        state.ResumeTiming();
        for (int card = 0; card < 12 && !deck.dealerDeckArray.empty(); ++card) {
            session.scene().TapNow(session.CardObject(deck.dealerDeckArray.front()));
            for (int f = 0; f < 24; ++f) {
                Clock::time_point t = Clock::now();
                session.StepFrame();
                step += Since(t);
                t = Clock::now();
                const uint64_t sig = desktop::SceneRenderer::Signature(session.scene(), kW, kH);
                digest += Since(t);
                ++frames;
                active += ActiveObjects(*session.scene().root()) - 1;
                if (sig == last) continue;
                last = sig;
                t = Clock::now();
                desktop::OffscreenFrame& frame = *session.frame();
                frame.Render(session.scene(), session.scene().time(), false, false);
                draw += Since(t);
                share += frame.renderer().lastDrawnShare();
                ++drawn;
            }
        }
    }
    const double n = static_cast<double>(frames);
    state.counters["step_us"] = step * 1e6 / n;
    state.counters["digest_us"] = digest * 1e6 / n;
    state.counters["draw_us_per_drawn"] = drawn ? draw * 1e6 / static_cast<double>(drawn) : 0;
    state.counters["drawn_frames"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["active_objects"] = static_cast<double>(active) / n;
    state.counters["share_drawn"] = drawn ? share / static_cast<double>(drawn) : 0;
}
BENCHMARK(BM_DesktopFrameWhileTurningCards)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
