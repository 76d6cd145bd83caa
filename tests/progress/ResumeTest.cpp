#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "backends/headless/Dump.h"
#include "backends/headless/GameDump.h"
#include "game/SavedHole.h"
#include "platform/MemoryPreferences.h"
#include "platform/SqlitePreferences.h"
#include "progress/ProgressFixture.h"
#include "screens/ExitScript.h"
#include "screens/SaveNoticeScript.h"
#include "store/TempDir.h"

namespace {

using Record = platform::Preferences::Record;
constexpr int kSettleFrames = 20;  // a move's 0.3 s flight and the 0.15 s late flip are over

bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

// The table as the dumps show it: the piles, every card (place, faces, flags) and the controller,
// without the solver's progress and the clock, which go on by themselves and are checked apart.
// The clock flag of a hole that has ended is left out too: the clock no longer counts either way.
std::string Table(headless::HeadlessApp& app) {
    std::string game = headless::Dump(app, "game");
    game = std::regex_replace(game, std::regex(R"(,"par":.*\})"), "}");
    game = std::regex_replace(game, std::regex(R"("totalTime":\d+,|"timeTxt":"[^"]*",)"), "");
    if (app.ctx().game->isGameCompleted) game = std::regex_replace(game, std::regex(R"("isClockRunning":\w+,)"), "");
    return headless::Dump(app, "deck") + "\n" + headless::Dump(app, "cards") + "\n" + game;
}

headless::HeadlessApp::Options OnFile(const std::string& dir) {
    headless::HeadlessApp::Options options;
    options.dataDir = dir;
    return options;
}

// Scripted play: the greedy player's moves, with an undo of the last draw every seventh move, the
// table left to settle after each. `afterMove` sees the app after every move has settled.
class Script {
public:
    explicit Script(headless::HeadlessApp& app) : app_(app), greedy_(app) {}

    bool Move() {
        quillory::GameScript& g = *app_.ctx().game;
        bool moved = false;
        if (++moves_ % 7 == 0 && !g.undoData.empty() && !g.isGameCompleted) {
            app_.scene().TapNow(g.undoBtn);
            moved = true;
        } else {
            moved = greedy_.Move();
        }
        if (moved) app_.platform().StepFrames(kSettleFrames);
        return moved;
    }

    // Three holes of a 9-hole course, from the home screen, and the fourth dealt.
    // `launched` runs once the home screen shows.
    template <typename AfterMove>
    void Play(AfterMove afterMove, const std::function<void()>& launched = [] {}) {
        // Without the par's search the frames cost about the same, so random kills spread over the play.
        app_.platform().prefs().SetInt("Par", 0);
        app_.platform().Advance(1.6);
        launched();
        app_.ctx().home->BtnListener(1);
        app_.ctx().gameSelection->Set9Holes();
        for (int hole = 0; hole < 4; ++hole) {
            if (!greedy_.WaitForDeal()) return;
            app_.platform().StepFrames(kSettleFrames);
            afterMove();
            if (hole == 3) return;
            while (Move()) afterMove();
            app_.platform().StepFrames(241);  // the result is stored 1 s after the last move; the scorecard
            app_.ctx().overview->HideAllPanels();
            app_.ctx().game->RestartGame();
        }
    }

private:
    headless::HeadlessApp& app_;
    gametest::GreedyPlayer greedy_;
    int moves_ = 0;
};

// After a launch: Continue, and the table once the hole is laid out and settled.
std::string ContinueAndSettle(headless::HeadlessApp& app) {
    app.platform().Advance(1.6);
    if (!app.ctx().home->IsCourseInProgress()) return "no course in progress";
    app.ctx().home->ContinueBtn();
    gametest::GreedyPlayer greedy(app);
    if (!greedy.WaitForDeal()) return "no table after Continue";
    app.platform().StepFrames(kSettleFrames);
    return "";
}

}  // namespace

// The crash test. Scripted play on a real store file is killed (SIGKILL) at random moments, each
// time from a fresh install; the relaunch's Continue shows exactly the table the play had after its
// last completed move, which the file's saved hole names. CI kills 12 times; QUILLORY_RESUME_KILLS=100
// for the full run.
TEST(ResumeTest, KilledAtRandomMomentsContinueShowsTheTableOfTheLastCompletedMove) {
    // The reference: the same play in memory, the settled table after each move under the record it
    // saved, and every record it ever committed.
    std::map<std::string, std::string> tables;
    std::set<std::string> committed;
    {
        headless::HeadlessApp app;
        auto& memory = dynamic_cast<platform::MemoryPreferences&>(app.platform().prefs());
        memory.onCommit = [&](const std::map<std::string, int32_t>&) {
            committed.insert(memory.GetRecord(Record::SavedHole));
        };
        Script(app).Play([&] { tables[memory.GetRecord(Record::SavedHole)] = Table(app); });
        memory.onCommit = nullptr;
    }
    ASSERT_GT(tables.size(), 60u);

    // How long the play takes on a file here, from the home screen on, so that the kills fall all over it.
    std::chrono::steady_clock::time_point start;
    {
        TempDir dir;
        headless::HeadlessApp app(OnFile(dir.Path()));
        Script(app).Play([] {}, [&] { start = std::chrono::steady_clock::now(); });
    }
    const auto playUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    const int kills = progresstest::EnvCount("QUILLORY_RESUME_KILLS", 12);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> delayUs(0, playUs.count());
    int resumedMidHole = 0, endedUnstored = 0, dealtAfresh = 0, beforePlay = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        TempDir dir;
        int launched[2];
        ASSERT_EQ(pipe(launched), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            headless::HeadlessApp app(OnFile(dir.Path()));
            Script(app).Play([] {}, [&] { (void)!write(launched[1], "", 1); });
            for (;;) pause();  // the play is over; wait for the kill
        }
        close(launched[1]);
        char byte = 0;
        ASSERT_EQ(read(launched[0], &byte, 1), 1);
        close(launched[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string integrity;
        progresstest::ReadStoreFile(dir.File("quillory.db"), integrity);
        ASSERT_EQ(integrity, "");
        headless::HeadlessApp app(OnFile(dir.Path()));
        const std::string killedWith = app.platform().prefs().GetRecord(Record::SavedHole);
        // What the file holds is a moment the play committed: after a move, never inside one.
        ASSERT_TRUE(killedWith.empty() || committed.count(killedWith)) << killedWith;
        const int32_t storedClock = app.platform().prefs().GetInt("CurrTime", 0);
        const std::string continued = ContinueAndSettle(app);
        if (continued == "no course in progress") {
            ++beforePlay;
            continue;
        }
        ASSERT_EQ(continued, "");
        EXPECT_FALSE(Shown(app.ctx().saveNotice->storeNotice.get()));
        const std::string now = app.platform().prefs().GetRecord(Record::SavedHole);
        std::string why;
        const auto before = quillory::DecodeSavedHole(killedWith, why);
        if (before && !before->waste.empty()) {
            // The hole goes on from its record, which stays as it was until the next move.
            ASSERT_EQ(now, killedWith);
            if (app.ctx().game->isGameCompleted)
                ++endedUnstored;
            else
                ++resumedMidHole;
            EXPECT_EQ(app.ctx().game->totalTime, std::max(before->clock, storedClock));
        } else {
            // Killed during a deal, or between a hole's stored result and the next deal: the deal of
            // that seed, laid out and opened as the play would have.
            ++dealtAfresh;

        }
        ASSERT_EQ(tables.count(now), 1u) << now;
        EXPECT_EQ(Table(app), tables[now]);
    }
    std::printf("[ resume ] %d kills over %ld us of play: %d mid-hole, %d ended but unstored, %d dealt, %d before play\n",
                kills, static_cast<long>(playUs.count()), resumedMidHole, endedUnstored, dealtAfresh, beforePlay);
}
