// The engine's frame on a scene the size of the game's: 200 objects, 60 running routines and
// 60 running tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A component with per-frame work and a routine that never ends, as a card or a panel has.
class Pulse : public engine::Component {
public:
    void Update(float dt) override { phase_ += dt; }
    engine::Routine Beat() {
        for (;;) {
            co_await engine::WaitSeconds(0.05);
            ++beats_;
            co_await engine::NextFrame();
        }
    }

private:
    float phase_ = 0;
    int beats_ = 0;
};

// A canvas, ten panels of eighteen pictures and nine labels: 200 objects in all.
std::unique_ptr<engine::Scene> MakeScene(int routines, int tweens) {
    auto scene = std::make_unique<engine::Scene>();
    engine::SceneObject* canvas = scene->CreateObject("Canvas");
    canvas->size = {1280, 720};
    std::vector<engine::SceneObject*> leaves;
    for (int p = 0; p < 10; ++p) {
        engine::SceneObject* panel = scene->CreateObject("Panel" + std::to_string(p), canvas);
        panel->size = {1280, 720};
        panel->AddComponent<engine::Image>();
        for (int i = 0; i < 18; ++i) {
            engine::SceneObject* o = scene->CreateObject("Item" + std::to_string(i), panel);
            o->size = {100, 140};
            o->localPosition = {static_cast<float>(i * 40 - 360), static_cast<float>(p * 30 - 150), 0};
            o->AddComponent<engine::Image>()->sprite = "card/base";
            leaves.push_back(o);
        }
    }
    for (int i = 0; i < 9; ++i) {
        engine::SceneObject* label = scene->CreateObject("Label" + std::to_string(i), canvas);
        label->size = {200, 40};
        label->AddComponent<engine::Text>()->text = "Hole " + std::to_string(i + 1);
    }
    scene->Load();
    for (int i = 0; i < routines; ++i) {
        auto* pulse = leaves[static_cast<size_t>(i) % leaves.size()]->AddComponent<Pulse>();
        pulse->StartRoutine("Beat", pulse->Beat());
    }
    for (int i = 0; i < tweens; ++i) {
        engine::SceneObject* o = leaves[leaves.size() - 1 - static_cast<size_t>(i) % leaves.size()];
        // Long enough never to finish while measured: every frame does the full work.
        if (i % 2 == 0)
            scene->tweens().MoveX(o, o->localPosition.x + 500, 1e7, engine::Ease::Linear);
        else
            scene->tweens().FadeTo(o->GetComponent<engine::Image>(), 0, 1e7);
    }
    scene->Step(kFrame);  // Start of every component, out of the measured frames
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    auto scene = MakeScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (scene->LiveObjectCount() != 200) state.SkipWithError("the scene does not hold 200 objects");
    for (auto _ : state) scene->Step(kFrame);
    state.counters["objects"] = static_cast<double>(scene->LiveObjectCount());
    state.counters["routines"] = static_cast<double>(scene->routines().RunningCount());
    state.counters["tweens"] = static_cast<double>(scene->tweens().RunningCount());
}
BENCHMARK(BM_EngineFrame)
    ->Args({60, 60})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Hit testing a tap at a point through the whole tree.
void BM_EngineHitTest(benchmark::State& state) {
    auto scene = MakeScene(0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(scene->HitTest({13, 17}));
}
BENCHMARK(BM_EngineHitTest)->Unit(benchmark::kMicrosecond);

// Starting and stopping a routine, as a hint or a card reveal does.
void BM_EngineRoutineStartStop(benchmark::State& state) {
    auto scene = MakeScene(0, 0);
    auto* pulse = scene->Find("Canvas/Panel0/Item0")->AddComponent<Pulse>();
    int n = 0;
    for (auto _ : state) {
        const engine::RoutineId id = pulse->StartRoutine("Beat", pulse->Beat());
        pulse->StopRoutine(id);
        if (++n % 1024 == 0) {  // stopped routines leave the list at the next frame
            state.PauseTiming();
            scene->Step(kFrame);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_EngineRoutineStartStop);

}  // namespace
