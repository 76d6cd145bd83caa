#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "backends/headless/GameDump.h"
#include "cards/Card.h"
#include "game/DeckManager.h"
#include "platform/SqlitePreferences.h"
#include "progress/ProgressFixture.h"
#include "screens/SaveNoticeScript.h"
#include "store/TempDir.h"

namespace {

using quillory::SaveNoticeScript;

// Another program takes the store's write lock, says so on `ready`, holds it until the test writes
// to `release` (or closes it) and then commits a value of its own. The test decides how long the lock
// lasts in frames of play, so the check does not depend on how fast this machine runs the frames.
pid_t HoldWriteLock(const std::string& path, int ready, int release, int releaseWriteEnd) {
    const pid_t child = fork();
    if (child != 0) return child;
    close(releaseWriteEnd);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('OtherProgram', 7)", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        _exit(3);
    if (write(ready, "L", 1) != 1) _exit(4);
    char go = 0;
    if (read(release, &go, 1) < 0) _exit(6);
    _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 5);
}

}  // namespace

// Play goes on while another program holds the store's file for at least a hole and `seconds` of play
// on the virtual clock (QUILLORY_LOCK_SECONDS=5 for the full run; never less than the toast's time, so
// the second toast is a toast of its own): no frame waits on the store for more than two attempts' budget (a write and
// a retry), the player is told once, and once the lock goes every value is written and the player told again.
TEST(LockTest, AFileHeldByAnotherProgramNeitherStallsPlayNorLosesAWrite) {
    const int seconds = progresstest::EnvCount("QUILLORY_LOCK_SECONDS", 1);
    TempDir dir;
    headless::HeadlessApp::Options options;
    options.dataDir = dir.Path();
    headless::HeadlessApp app(options);
    auto& store = dynamic_cast<platform::SqlitePreferences&>(app.platform().prefs());
    progresstest::Player player(app);
    player.Launch();
    player.ChooseCourse(18);
    ASSERT_TRUE(player.PlayHole());  // the first hole, unlocked
    player.NextHole();

    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t locker = HoldWriteLock(store.Path(), ready[1], release[0], release[1]);
    ASSERT_NE(locker, -1);
    close(release[0]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);

    const SaveNoticeScript& notice = *app.ctx().saveNotice;
    long worstWaits = 0;
    double worstFrameMs = 0;
    int slowFrames = 0;
    int frames = 0;
    int toastsCantSave = 0;
    int toastsSaved = 0;
    bool toastWasUp = false;
    size_t mostHeld = 0;
    auto frame = [&](const std::function<void()>& act) {
        const long waitsBefore = store.BusyWaits();
        const auto start = std::chrono::steady_clock::now();
        act();
        app.platform().StepFrame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        worstFrameMs = std::max(worstFrameMs, took.count());
        slowFrames += took.count() > 10;
        ++frames;
        worstWaits = std::max(worstWaits, store.BusyWaits() - waitsBefore);
        mostHeld = std::max(mostHeld, store.HeldWrites());
        const engine::SceneObject* toast = notice.toast.get();
        const bool up = toast && toast->activeInHierarchy();
        if (up && !toastWasUp) {
            const std::string& text = notice.toastText->text;
            toastsCantSave += text == SaveNoticeScript::kCantSaveText;
            toastsSaved += text == SaveNoticeScript::kSavedAgainText;
        }
        toastWasUp = up;
    };

    // The greedy player's moves, one frame at a time, holes after holes, until the lock goes.
    quillory::GameScript& game = *app.ctx().game;
    quillory::DeckManager& deck = *app.ctx().deck;
    int holesUnderLock = 0;
    const int framesUnderLock = std::max<double>(seconds, SaveNoticeScript::kToastSeconds + 1) * 60;
    const int frameCap = framesUnderLock + 60 * 60 * 10;  // a hole never takes ten minutes of play
    while ((holesUnderLock == 0 || frames < framesUnderLock || toastWasUp) && frames < frameCap) {
        if (game.isGameCompleted || !game.CanPressBtns()) {
            if (app.ctx().holePopup->activeInHierarchy()) {
                frame([&] { player.NextHole(); });
                ++holesUnderLock;
            } else {
                frame([] {});
            }
            continue;
        }
        const quillory::Card* waste = deck.CardAt(deck.WasteTop());
        engine::SceneObject* tap = nullptr;
        for (const auto& column : deck.tableauDeckArray) {
            const quillory::Card* top = column.empty() ? nullptr : deck.CardAt(column.back());
            if (top && top->canMove && waste && quillory::GameScript::CanPlayOn(top->cardValue, waste->cardValue)) {
                tap = top->object();
                break;
            }
        }
        if (!tap && !deck.dealerDeckArray.empty()) tap = headless::CardObject(app, deck.dealerDeckArray.front());
        frame([&] {
            if (tap) app.scene().TapNow(tap);
        });
        for (int i = 0; i < 6; ++i) frame([] {});
    }
    ASSERT_EQ(write(release[1], "U", 1), 1);
    close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(locker, &status, 0), locker);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_GT(holesUnderLock, 0);
    EXPECT_GT(mostHeld, 0u);

    // The next retry writes everything held.
    for (int i = 0; i < 30; ++i) frame([] {});
    EXPECT_EQ(store.HeldWrites(), 0u);
    EXPECT_EQ(store.GetSaveState(), platform::Preferences::SaveState::Saved);
    EXPECT_LE(worstWaits, 2L * platform::Preferences::kFrameWaitMs);
    EXPECT_EQ(toastsCantSave, 1);
    EXPECT_EQ(toastsSaved, 1);
    std::printf(
        "[ lock ] %d s of play at least, %d holes under the lock, at most %zu values held, worst frame %.2f ms, "
        "%d of %d frames over 10 ms, at most %ld lock waits in a frame\n",
        seconds, holesUnderLock, mostHeld, worstFrameMs, slowFrames, frames, worstWaits);

    std::string integrity;
    const progresstest::Values file = progresstest::ReadStoreFile(store.Path(), integrity);
    EXPECT_EQ(integrity, "");
    EXPECT_EQ(file.at("OtherProgram"), 7);
    for (const char* key :
         {"TotalHoles", "CurrHoles", "CurrScore", "CurrMoves", "CurrTime", "currentSeedValue", "GameState"})
        ASSERT_TRUE(file.count(key)) << key;
    for (const auto& [key, value] : file) {
        if (key != "OtherProgram") {
            EXPECT_EQ(value, store.GetInt(key, value - 1)) << key;
        }
    }
    EXPECT_EQ(progresstest::Impossible(file), "");
    EXPECT_GT(file.at("CurrHoles"), 1);
}
