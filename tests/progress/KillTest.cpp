#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/MemoryPreferences.h"
#include "platform/SqlitePreferences.h"
#include "progress/ProgressFixture.h"
#include "store/TempDir.h"

using progresstest::Values;

namespace {

// Every state the scenario commits, in order: states[k] is the store after k commits.
std::vector<Values> ReferenceStates() {
    std::vector<Values> states{Values{}};
    headless::HeadlessApp app;
    auto& memory = dynamic_cast<platform::MemoryPreferences&>(app.platform().prefs());
    memory.onCommit = [&](const std::map<std::string, int32_t>& values) { states.push_back(values); };
    progresstest::Player(app).Scenario();
    memory.onCommit = nullptr;
    return states;
}

int g_killAt = 0;
int g_commits = 0;

// Runs the scenario on the store file in a child process that kills itself as its commit number
// `killAt` begins (before anything of it is written).
void RunScenarioKilledAtCommit(const std::string& dir, int killAt) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        g_killAt = killAt;
        g_commits = 0;
        headless::HeadlessApp::Options options;
        options.dataDir = dir;
        headless::HeadlessApp app(options);
        auto& store = dynamic_cast<platform::SqlitePreferences&>(app.platform().prefs());
        sqlite3_commit_hook(
            store.Handle(),
            [](void*) {
                if (++g_commits == g_killAt) raise(SIGKILL);
                return 0;
            },
            nullptr);
        progresstest::Player(app).Scenario();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

std::string PlayOnAfterRelaunch(const std::string& dir) {
    headless::HeadlessApp::Options options;
    options.dataDir = dir;
    headless::HeadlessApp app(options);
    return progresstest::Player(app).PlayOn();
}

}  // namespace

// The scenario is killed at each of its commits in turn (QUILLORY_KILL_STRIDE=1 for every one; CI
// takes every group of several keys and a stride of the rest). Each time the file passes the
// integrity check, holds exactly the state before that commit, and a relaunch plays on from it.
TEST(KillTest, KilledAtAnyCommitTheStoreHoldsTheStateBeforeItAndPlaysOn) {
    const std::vector<Values> states = ReferenceStates();
    const int commits = static_cast<int>(states.size()) - 1;
    ASSERT_GT(commits, 20);
    for (const Values& state : states) ASSERT_EQ(progresstest::Impossible(state), "");

    const int stride = progresstest::EnvCount("QUILLORY_KILL_STRIDE", 16);
    std::set<int> killAt;
    for (int k = 1; k <= commits; k += stride) killAt.insert(k);
    killAt.insert(commits);
    for (int k = 1; k <= commits; ++k) {
        if (states[static_cast<size_t>(k)].size() > states[static_cast<size_t>(k - 1)].size() + 1) killAt.insert(k);
        int changed = 0;
        for (const auto& [key, value] : states[static_cast<size_t>(k)]) {
            const auto before = states[static_cast<size_t>(k - 1)].find(key);
            if (before == states[static_cast<size_t>(k - 1)].end() || before->second != value) ++changed;
        }
        if (changed > 1) killAt.insert(k);  // a group: the event the kill must never cut apart
    }
    std::printf("[ scenario ] %d commits, killing at %zu of them\n", commits, killAt.size());

    for (const int k : killAt) {
        SCOPED_TRACE("killed at commit " + std::to_string(k) + " of " + std::to_string(commits));
        TempDir dir;
        RunScenarioKilledAtCommit(dir.Path(), k);
        std::string integrity;
        const Values stored = progresstest::ReadStoreFile(dir.Path() + "/quillory.db", integrity);
        ASSERT_EQ(integrity, "");
        ASSERT_EQ(stored, states[static_cast<size_t>(k - 1)]);
        ASSERT_EQ(PlayOnAfterRelaunch(dir.Path()), "");
    }
}

// Scripted play killed at random moments, again and again on the same store, as an unlucky player
// would (QUILLORY_RANDOM_KILLS=200 for the full run). After every kill the file passes the integrity
// check, holds a possible state, and the next launch plays on from it.
TEST(KillTest, KilledAtRandomMomentsTheStoreStaysWholeAndPlaysOn) {
    const int kills = progresstest::EnvCount("QUILLORY_RANDOM_KILLS", 12);
    TempDir dir;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayUs(0, 300000);
    int killedMidPlay = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            headless::HeadlessApp::Options options;
            options.dataDir = dir.Path();
            headless::HeadlessApp app(options);
            progresstest::Player player(app);
            for (;;) player.PlayOn();  // until killed
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedMidPlay;

        std::string integrity;
        const Values stored = progresstest::ReadStoreFile(dir.File("quillory.db"), integrity);
        ASSERT_EQ(integrity, "");
        ASSERT_EQ(progresstest::Impossible(stored), "");
        ASSERT_EQ(PlayOnAfterRelaunch(dir.Path()), "");
    }
    EXPECT_EQ(killedMidPlay, kills);
    std::string integrity;
    const Values last = progresstest::ReadStoreFile(dir.File("quillory.db"), integrity);
    const auto deals = last.find("currentSeedValue");
    std::printf("[ random ] %d kills, %d deals begun on the store in all\n", kills,
                deals == last.end() ? 0 : deals->second);
}
