// Random input over a long stretch of frames, across every screen: taps at points (mostly on what
// a player can see and reach, some anywhere), finger gestures, back-key presses, screen sizes,
// trips to the background, quits and relaunches. After every frame, while a hole is in play, every
// card lies in exactly one pile and the move counter shows the stored "CurrMoves".
// QUILLORY_RANDOM_FRAMES sets the length (200000 for the long run), QUILLORY_RANDOM_SEED the seed.
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <random>

#include "../game/TableCheck.h"
#include "ScreensFixture.h"

namespace screenstest {
namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

class RandomInputTest : public ScreensTest {
protected:
    int frame_ = 0;
    // Receivers a tap at their centre reaches: what the player can see and press.
    void Reachable(engine::SceneObject* o, std::vector<engine::SceneObject*>& out) {
        if (!o->activeInHierarchy()) return;
        for (const auto& c : o->components())
            if (!c->IsDestroyed() && c->ReceivesTaps()) {
                const engine::Vec3 at = o->WorldPosition();
                if (A().scene().HitTest({at.x, at.y}) == o) out.push_back(o);
                break;
            }
        for (const auto& child : o->children()) Reachable(child.get(), out);
    }

    // The card a player would tap next in a hole in play: a playable column top, else the stock.
    engine::SceneObject* PlayerMove() {
        if (G().isGameCompleted || !G().CanPressBtns() || D().cardsList.size() != 52) return nullptr;
        const quillory::Card* waste = D().CardAt(D().WasteTop());
        for (const auto& column : D().tableauDeckArray) {
            const quillory::Card* top = column.empty() ? nullptr : D().CardAt(column.back());
            if (top && top->canMove && waste && GameScript::CanPlayOn(top->cardValue, waste->cardValue))
                return headless::CardObject(A(), column.back());
        }
        return D().dealerDeckArray.empty() ? nullptr : headless::CardObject(A(), D().dealerDeckArray.front());
    }

    // The first problem after this frame, or "".
    std::string Problem() {
        const std::string table = gametest::TableProblem(G(), D());
        if (!table.empty()) return table;
        // A replay counts its own moves from nothing and stores none of them.
        if (!G().isGameCompleted && !G().IsReplayHole() && D().cardsList.size() == 52 && G().movesTxt) {
            const std::string stored = std::to_string(Prefs().GetInt("CurrMoves", 0));
            if (G().movesTxt->text != stored)
                return "the move counter shows " + G().movesTxt->text + ", the store holds " + stored;
        }
        return "";
    }

    // The shown panels, for the figures.
    void CountScreens(std::map<std::string, int>& seen) {
        const std::pair<const char*, engine::SceneObject*> panels[] = {
            {"home", Ctx().homePopup},        {"course selection", Ctx().gameSelectionPopup},
            {"game", Ctx().gamePopup},        {"scorecard", Ctx().holePopup},
            {"end", Ctx().endPopup},          {"quit", Ctx().quitPopup},
            {"restart", Ctx().restartPopup},  {"settings", Ctx().settingPopup},
            {"help", Ctx().helpPopup},        {"theme", Ctx().themePopup},
            {"statistics", Ctx().statsPanel}, {"finish", Ctx().finishPanel},
            {"exit", Ctx().exitPopup},        {"ad test", Ctx().adTestPanel},
        };
        for (const auto& [name, panel] : panels)
            if (Shown(panel)) ++seen[name];
        if (!G().isGameCompleted && D().cardsList.size() == 52) ++seen["hole in play"];
    }
};

TEST_F(RandomInputTest, EveryCardStaysInOnePileAndTheMoveCounterMatchesTheStore) {
    const int frames = EnvInt("QUILLORY_RANDOM_FRAMES", 10000);
    std::mt19937 rng(static_cast<unsigned>(EnvInt("QUILLORY_RANDOM_SEED", 1)));
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const std::pair<float, float> sizes[] = {{1280, 720},  {2340, 1080}, {1024, 768}, {720, 1280},
                                             {2560, 1080}, {800, 600},   {1920, 1200}};
    std::map<std::string, int> seen;
    int taps = 0, gestures = 0, backs = 0, resizes = 0, pauses = 0, relaunches = 0;
    int backgroundFrames = 0, backKeyFrames = 0;
    std::vector<engine::SceneObject*> reachable;
    std::deque<std::string> recent;  // the last actions, for a failure's message
    auto did = [&](const std::string& what) {
        recent.push_back(std::to_string(frame_) + ": " + what);
        if (recent.size() > 40) recent.pop_front();
    };
    for (frame_ = 0; frame_ < frames; ++frame_) {
        const int frame = frame_;
        engine::InputState& input = A().scene().input();
        if (backgroundFrames > 0 && --backgroundFrames == 0) P().ComeToForeground();
        if (backKeyFrames > 0 && --backKeyFrames == 0) P().SetBackKey(false);
        const int roll = static_cast<int>(rng() % 1000);
        engine::SceneObject* move = roll < 150 && chance(93) ? PlayerMove() : nullptr;
        if (move && A().scene().HitTest({move->WorldPosition().x, move->WorldPosition().y}) == move) {
            // A player's choice: the card that plays, else the stock. Holes get finished this way.
            A().scene().QueueTapAt({move->WorldPosition().x, move->WorldPosition().y});
            did("tap " + move->Path());
            ++taps;
        } else if (roll < 150) {
            reachable.clear();
            Reachable(A().scene().root(), reachable);
            if (!reachable.empty()) {
                engine::SceneObject* target = reachable[rng() % reachable.size()];
                const engine::Vec3 at = target->WorldPosition();
                A().scene().QueueTapAt({at.x + uniform(-4, 4), at.y + uniform(-4, 4)});
                did("tap " + target->Path());
                ++taps;
            }
        } else if (roll < 180) {
            const engine::Vec2 at{uniform(-1300, 1300), uniform(-700, 700)};
            A().scene().QueueTapAt(at);
            engine::SceneObject* hit = A().scene().HitTest(at);
            did("tap anywhere: " + (hit ? hit->Path() : std::string("nothing")));
            ++taps;
        } else if (roll < 210) {
            const engine::Vec2 at{uniform(0, input.screenWidth), uniform(0, input.screenHeight)};
            if (input.touches.empty()) {
                input.touches.push_back({0, engine::TouchPhase::Began, at});
                did("touch begin");
                ++gestures;
            } else {
                input.touches[0].phase = chance(70)
                                             ? engine::TouchPhase::Moved
                                             : (chance(90) ? engine::TouchPhase::Ended : engine::TouchPhase::Canceled);
                input.touches[0].position = at;
                did("touch " + std::to_string(static_cast<int>(input.touches[0].phase)));
            }
        } else if (roll < 216 && backKeyFrames == 0) {
            P().SetBackKey(true);
            backKeyFrames = 1 + static_cast<int>(rng() % 3);
            did("back key for " + std::to_string(backKeyFrames) + " frames");
            ++backs;
        } else if (roll < 218) {
            const auto& [w, h] = sizes[rng() % (sizeof sizes / sizeof sizes[0])];
            P().SetScreenSize(w, h);
            did("screen " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
            ++resizes;
        } else if (roll < 219 && backgroundFrames == 0) {
            P().GoToBackground();
            backgroundFrames = 1 + static_cast<int>(rng() % 120);
            did("background for " + std::to_string(backgroundFrames) + " frames");
            ++pauses;
        }
        P().StepFrame();
        CountScreens(seen);
        const std::string problem = Problem();
        if (!problem.empty()) {
            std::string last;
            for (const auto& r : recent) last += "\n  " + r;
            FAIL() << "frame " << frame << " of seed " << EnvInt("QUILLORY_RANDOM_SEED", 1) << ": " << problem
                   << "\nthe last actions:" << last;
        }
        if (P().app().quitRequested) {
            // The player left: the app is opened again on the same store.
            P().app().quitRequested = false;
            if (backgroundFrames > 0) P().ComeToForeground();
            backgroundFrames = backKeyFrames = 0;
            A().Relaunch();
            did("relaunch");
            ++relaunches;
        }
    }
    std::cout << frames << " frames: " << taps << " taps, " << gestures << " gestures, " << backs << " back presses, "
              << resizes << " screen sizes, " << pauses << " trips to the background, " << relaunches << " relaunches, "
              << Prefs().GetInt("currentSeedValue", 0) << " deals\n";
    for (const auto& [name, n] : seen) std::cout << "  frames with " << name << ": " << n << "\n";
    // Even the short run reaches play, the scorecard and the panels around it.
    for (const char* name : {"home", "course selection", "game", "hole in play", "settings", "quit"})
        EXPECT_GT(seen[name], 0) << name;
}

}  // namespace
}  // namespace screenstest
