#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "backends/headless/Dump.h"
#include "backends/headless/GameDump.h"
#include "cards/Card.h"
#include "cards/ImageHolder.h"
#include "game/SavedHole.h"
#include "platform/MemoryPreferences.h"
#include "platform/SqlitePreferences.h"
#include "progress/ProgressFixture.h"
#include "screens/SaveNoticeScript.h"
#include "store/TempDir.h"

namespace {

using Record = platform::Preferences::Record;
constexpr int kSettleFrames = 20;  // a move's 0.3 s flight and the 0.15 s late flip are over

bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

// The table as the dumps show it: the piles, every card (place, faces, flags) and the controller,
// without the solver's progress and the clock, which go on by themselves and are checked apart.
// The clock flag of a hole that has ended is left out too: the clock no longer counts either way.
// Drops `"name":value,` (a value with no comma in it) from a dump.
std::string WithoutField(std::string dump, const std::string& name) {
    const size_t at = dump.find("\"" + name + "\":");
    const size_t comma = at == std::string::npos ? at : dump.find(',', at);
    return comma == std::string::npos ? dump : dump.erase(at, comma + 1 - at);
}

std::string Table(headless::HeadlessApp& app) {
    std::string game = headless::Dump(app, "game");
    const size_t par = game.find(",\"par\":");  // the solver's fields come last
    if (par != std::string::npos) game = game.substr(0, par) + "}}";
    game = WithoutField(WithoutField(game, "totalTime"), "timeTxt");
    if (app.ctx().game->isGameCompleted) game = WithoutField(game, "isClockRunning");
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
    void Play(
        AfterMove afterMove, const std::function<void()>& launched = [] {}) {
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
    std::printf(
        "[ resume ] %d kills over %ld us of play: %d mid-hole, %d ended but unstored, %d dealt, %d before play\n",
        kills, static_cast<long>(playUs.count()), resumedMidHole, endedUnstored, dealtAfresh, beforePlay);
}

namespace {

int ErrorLines(headless::HeadlessApp& app) {
    int n = 0;
    for (const auto& e : app.platform().recorder().OfKind("log")) n += e.detail.rfind("error: ", 0) == 0;
    return n;
}

std::vector<int> DealtValues(headless::HeadlessApp& app) {
    std::vector<int> values;
    for (const auto& card : app.ctx().deck->cardsList) values.push_back(card ? card->imageSeq : -1);
    return values;
}

// The quit popup's Home, from the table.
void QuitToHome(headless::HeadlessApp& app) {
    app.ctx().game->BottomBtnFn(3);
    app.platform().Advance(0.05);
    engine::SceneObject* window = app.ctx().quitPopup ? app.ctx().quitPopup->FindChild("Window") : nullptr;
    engine::SceneObject* home = window ? window->FindChild("HomeBtn") : nullptr;
    ASSERT_NE(home, nullptr);
    app.scene().TapNow(home);
    ASSERT_TRUE(Shown(app.ctx().homePopup));
}

// A 9-hole course at its second hole, a few moves in, and then the home screen, as a quit leaves it.
void PlayIntoTheSecondHoleAndQuit(headless::HeadlessApp& app) {
    gametest::GreedyPlayer greedy(app);
    app.platform().Advance(1.6);
    greedy.StartCourse(9);
    ASSERT_TRUE(greedy.WaitForDeal());
    greedy.PlayHole();
    greedy.Continue(9);
    ASSERT_TRUE(greedy.WaitForDeal());
    for (int m = 0; m < 5; ++m) greedy.Move();
    app.platform().StepFrames(kSettleFrames);
    QuitToHome(app);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

// Quit to the home screen and a relaunch both bring back the same deal, piles, faces, counter,
// clock and undo record; the hint glow is not brought back.
TEST(ResumeTest, AfterAQuitOrARelaunchContinueBringsBackTheSameTable) {
    for (const bool relaunch : {false, true}) {
        SCOPED_TRACE(relaunch ? "relaunch" : "quit to home");
        headless::HeadlessApp app;
        PlayIntoTheSecondHoleAndQuit(app);
        // Back at the table, the last move a draw (so undo is lit) and a hint on show.
        app.ctx().home->ContinueBtn();
        gametest::GreedyPlayer greedy(app);
        ASSERT_TRUE(greedy.WaitForDeal());
        app.scene().TapNow(headless::CardObject(app, app.ctx().deck->dealerDeckArray.front()));
        app.platform().StepFrames(kSettleFrames);
        ASSERT_FALSE(app.ctx().game->undoData.empty());
        const std::string table = Table(app);
        const int32_t seed = app.platform().prefs().GetInt("currentSeedValue");
        app.ctx().game->ShowHint();
        app.platform().StepFrames(2);

        if (relaunch) {
            app.Relaunch();
        } else {
            QuitToHome(app);
        }
        ASSERT_EQ(ContinueAndSettle(app), "");
        EXPECT_EQ(Table(app), table);
        EXPECT_EQ(app.ctx().game->holesTxt->text, "2");
        // As in play, only the waste pile's top two cards cast a shadow.
        size_t shaded = 0;
        const std::vector<int>& waste = app.ctx().deck->usedDeckArray;
        for (const int i : waste) {
            const auto* card = headless::CardObject(app, i)->GetComponent<quillory::Card>();
            if (card->_imageHolder->shadow->object()->activeSelf()) ++shaded;
        }
        ASSERT_GE(waste.size(), 3u);
        EXPECT_EQ(shaded, 2u);
        EXPECT_EQ(app.platform().prefs().GetInt("currentSeedValue"), seed);  // no seed was taken
        EXPECT_EQ(ErrorLines(app), 0);

        // Play goes on from there: the undo takes the draw back, and the hole plays to its end.
        const quillory::DeckManager& deck = *app.ctx().deck;  // the relaunched app's
        const size_t stock = deck.dealerDeckArray.size();
        app.scene().TapNow(app.ctx().game->undoBtn);
        EXPECT_EQ(deck.dealerDeckArray.size(), stock + 1);
        greedy.PlayHole();
        EXPECT_EQ(app.platform().prefs().GetInt("CurrHoles"), 2);
        EXPECT_EQ(app.platform().prefs().GetRecord(Record::SavedHole), "");
    }
}

// A saved hole that does not fit its deal or its course is set aside with one notice over the home
// screen; Continue deals that hole afresh.
TEST(ResumeTest, AnUnusableSavedHoleIsSetAsideWithOneNoticeAndTheHoleIsDealtAfresh) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> spoil;
    };
    const auto reencoded = [](const std::function<void(quillory::SavedHole&)>& change) {
        return [change](const std::string& record) {
            std::string why;
            quillory::SavedHole hole = *quillory::DecodeSavedHole(record, why);
            change(hole);
            return quillory::EncodeSavedHole(hole);
        };
    };
    const Case cases[] = {
        {"edited", [](const std::string& r) { return Replace(r, "\nmoves ", "\nmoves 1"); }},
        {"truncated", [](const std::string& r) { return r.substr(0, r.size() / 2); }},
        {"older version",
         [](const std::string& r) {
             return quillory::SealSavedHole(
                 Replace(r.substr(0, r.rfind("check ")), "quillory saved hole 1\n", "quillory saved hole 0\n"));
         }},
        {"not the deal of its seed", reencoded([](quillory::SavedHole& h) { h.seed += 1; })},
        {"piles the rules cannot reach", reencoded([](quillory::SavedHole& h) {
             h.waste.push_back(h.columns[2].front());
             h.columns[2].erase(h.columns[2].begin());
         })},
        {"another hole of the course", reencoded([](quillory::SavedHole& h) { h.hole = 0; })},
        {"a move counter the store does not have", reencoded([](quillory::SavedHole& h) { h.moves += 1; })},
        {"not a record at all", [](const std::string&) { return std::string("\x01\x02garbage"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::HeadlessApp app;
        PlayIntoTheSecondHoleAndQuit(app);
        platform::Preferences& prefs = app.platform().prefs();
        const std::vector<int> played = DealtValues(app);
        const int32_t seed = prefs.GetInt("currentSeedValue");
        const std::string spoilt = c.spoil(prefs.GetRecord(Record::SavedHole));
        prefs.SetRecord(Record::SavedHole, spoilt);

        app.Relaunch();
        app.platform().Advance(1.6);
        const quillory::SaveNoticeScript& notice = *app.ctx().saveNotice;
        ASSERT_TRUE(Shown(notice.storeNotice.get()));
        EXPECT_EQ(notice.storeNoticeText->text, quillory::kSavedHoleSetAsideNotice);
        EXPECT_EQ(ErrorLines(app), 1);
        EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "");
        EXPECT_EQ(prefs.GetRecord(Record::SetAsideHole), spoilt);
        app.ctx().saveNotice->CloseStoreNotice();

        ASSERT_EQ(ContinueAndSettle(app), "");
        EXPECT_EQ(app.ctx().game->holesTxt->text, "2");
        EXPECT_EQ(prefs.GetInt("currentSeedValue"), seed + 1);
        EXPECT_NE(DealtValues(app), played);
        EXPECT_NE(prefs.GetRecord(Record::SavedHole), "");  // the fresh deal is saved in its turn
        EXPECT_EQ(ErrorLines(app), 1);
        app.ctx().overview->HideAllPanels();
        app.ctx().overview->ShowHomePanel();
        app.platform().StepFrames(5);
        EXPECT_FALSE(Shown(notice.storeNotice.get()));
    }
}

// A hole whose last move was made but whose result was not yet stored (that waits a second) ends
// on Continue and stores its result, whether the app was killed or the player went home in that
// second; a lost hole can no longer be dodged that way.
TEST(ResumeTest, AHoleEndedButNotStoredResumesAtItsEndAndStoresItsResult) {
    // The result the hole has when nothing interrupts it.
    int32_t score = 0;
    {
        headless::HeadlessApp app;
        gametest::GreedyPlayer greedy(app);
        app.platform().Advance(1.6);
        greedy.StartCourse(9);
        ASSERT_TRUE(greedy.WaitForDeal());
        greedy.PlayHole();
        ASSERT_EQ(app.platform().prefs().GetInt("CurrHoles"), 1);
        score = app.platform().prefs().GetInt("ScoreHole0");
    }
    for (const bool relaunch : {true, false}) {
        SCOPED_TRACE(relaunch ? "killed" : "home within the second");
        headless::HeadlessApp app;
        gametest::GreedyPlayer greedy(app);
        app.platform().Advance(1.6);
        greedy.StartCourse(9);
        ASSERT_TRUE(greedy.WaitForDeal());
        while (greedy.Move()) {
        }
        ASSERT_TRUE(app.ctx().game->isGameCompleted);
        ASSERT_EQ(app.platform().prefs().GetInt("CurrHoles"), 0);
        if (relaunch) {
            app.Relaunch();
        } else {
            QuitToHome(app);
            app.platform().Advance(2);
            ASSERT_EQ(app.platform().prefs().GetInt("CurrHoles"), 0);
        }
        ASSERT_EQ(ContinueAndSettle(app), "");
        EXPECT_TRUE(app.ctx().game->isGameCompleted);
        app.platform().Advance(1);
        EXPECT_EQ(app.platform().prefs().GetInt("CurrHoles"), 1);
        EXPECT_EQ(app.platform().prefs().GetInt("ScoreHole0"), score);
        EXPECT_EQ(app.platform().prefs().GetRecord(Record::SavedHole), "");
        app.platform().Advance(3.5);
        EXPECT_TRUE(Shown(app.ctx().holePopup));
    }
}

// A replay is practice and is never saved: quitting it, Continue goes on with the course's next hole.
TEST(ResumeTest, AReplayIsNotSavedAndContinueAfterItDealsTheNextHole) {
    headless::HeadlessApp app;
    gametest::GreedyPlayer greedy(app);
    app.platform().Advance(1.6);
    greedy.StartCourse(9);
    ASSERT_TRUE(greedy.WaitForDeal());
    greedy.PlayHole();
    app.ctx().overview->HideAllPanels();
    app.ctx().game->ReplayHole();
    ASSERT_TRUE(greedy.WaitForDeal());
    ASSERT_TRUE(app.ctx().game->IsReplayHole());
    for (int m = 0; m < 4; ++m) greedy.Move();
    EXPECT_EQ(app.platform().prefs().GetRecord(Record::SavedHole), "");
    QuitToHome(app);
    ASSERT_EQ(ContinueAndSettle(app), "");
    EXPECT_FALSE(app.ctx().game->IsReplayHole());
    EXPECT_EQ(app.ctx().game->holesTxt->text, "2");
    EXPECT_NE(app.platform().prefs().GetRecord(Record::SavedHole), "");
}
