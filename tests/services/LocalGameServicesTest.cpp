/*
 * Exercises a local leaderboard service at two levels. The first fixture puts several players on
 * one in-memory SQLite database and checks reports and queries directly, with a hand-set clock
 * deciding which scores count as today's or this week's. The second runs the headless app with the
 * service plugged in behind the game's own scripts, and checks the screen through its text rows
 * and scene objects. Lower scores rank first throughout. Sign-ins and reports sent through the
 * scripts are followed by a stepped frame before their effects are checked.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "backends/headless/HeadlessDevices.h"
#include "leaderboard/GPGSScript.h"
#include "leaderboard/PlayServicesScript.h"
#include "platform/SqlitePreferences.h"
#include "services/LocalGameServices.h"
#include "services/TempDir.h"

using services::LocalGameServices;

namespace {

class GameServices : public ::testing::Test {
protected:
    // The players made by this fixture share this one handle, which is what puts them on the same
    // table.
    GameServices() {
        sqlite3_open(":memory:", &db);
        app.SetClock({2026, 12, 23, 12, 0, 0});
    }
    ~GameServices() override {
        // The services hold the raw handle, so they must go before it is closed. Left to the
        // vector's own destructor, they would outlive the connection, because members are
        // destroyed after this body.
        players.clear();
        sqlite3_close(db);
    }
    // A player profile on the shared leaderboard table, signed in.
    LocalGameServices& Player(const std::string& name, bool signIn = true) {
        platform::AppSettings s;
        s.playerName = name;
        // Holding each service by pointer keeps its address fixed, so references returned earlier
        // stay valid when the vector grows.
        players.push_back(std::make_unique<LocalGameServices>(db, s, app, log));
        if (signIn) players.back()->Authenticate(nullptr);  // no scene: answered at once
        return *players.back();
    }
    void At(int day, int hour = 12) { app.SetClock({2026, 12, day, hour, 0, 0}); }
    // Flattens entries to rank:name:value, so that one comparison checks order, rank and score
    // together; Bob in second place with -3 becomes 2:Bob:-3.
    std::vector<std::string> Names(const std::vector<platform::ScoreEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(std::to_string(e.rank) + ":" + e.userName + ":" + std::to_string(e.value));
        return out;
    }
    // The defaults of -1 ask for no range, so the query returns the board from its top.
    services::LeaderboardStore::Result Query(LocalGameServices& p, platform::TimeScope t,
                                             platform::UserScope u = platform::UserScope::Global, int from = -1,
                                             int n = -1) {
        return p.RunQuery("Board", t, u, from, n);
    }

    sqlite3* db = nullptr;
    double clock = 0;
    headless::Recorder rec;
    headless::HeadlessApplication app{rec, clock};
    headless::HeadlessLog log{rec};
    std::vector<std::unique_ptr<LocalGameServices>> players;
};

TEST_F(GameServices, SignInUsesTheSettingsNameOrTheUserNameAndCanBeRefused) {
    LocalGameServices& named = Player("  Ann  ");
    EXPECT_TRUE(named.IsAuthenticated());
    ASSERT_TRUE(named.LocalUser().has_value());
    // The blanks around the settings name are trimmed.
    EXPECT_EQ(named.LocalUser()->userName, "Ann");

    LocalGameServices& unnamed = Player("");
    const std::string os = LocalGameServices::OsUserName();
    // An empty settings name falls back to the system's user name, cut to 32 bytes, and then to
    // Player.
    EXPECT_EQ(unnamed.PlayerName(), os.empty() ? "Player" : os.substr(0, 32));

    platform::AppSettings refuse;
    refuse.signInSucceeds = false;
    LocalGameServices no(db, refuse, app, log);
    // Both start at the opposite of what is expected, so a callback that never runs cannot pass.
    bool answered = false, result = true;
    no.Authenticate([&](bool ok) {
        answered = true;
        result = ok;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(result);
    EXPECT_FALSE(no.IsAuthenticated());
    EXPECT_FALSE(no.LocalUser().has_value());
}

TEST_F(GameServices, BestFirstLowerIsBetterOneEntryPerPlayer) {
    LocalGameServices& ann = Player("Ann");
    LocalGameServices& bob = Player("Bob");
    LocalGameServices& cy = Player("Cy");
    ann.ReportScore(4, "Board", nullptr);
    bob.ReportScore(-3, "Board", nullptr);
    ann.ReportScore(-5, "Board", nullptr);  // Ann's best counts, not her latest
    ann.ReportScore(2, "Board", nullptr);
    cy.ReportScore(-3, "Board", nullptr);   // ties go to the earlier report
    cy.ReportScore(-99, "Other", nullptr);  // another leaderboard
    const auto r = Query(bob, platform::TimeScope::AllTime);
    ASSERT_TRUE(r.ok);
    // Bob and Cy tie at -3 but still get separate ranks, 2 and 3. Cy's -99 would lead here if
    // boards were mixed up.
    EXPECT_EQ(Names(r.entries), (std::vector<std::string>{"1:Ann:-5", "2:Bob:-3", "3:Cy:-3"}));
    ASSERT_TRUE(r.local.has_value());
    // The local entry belongs to the player whose service runs the query, here Bob.
    EXPECT_EQ(r.local->rank, 2);
    EXPECT_EQ(r.local->userName, "Bob");
}

TEST_F(GameServices, QueriesHonourTimeScopeUserScopeAndRange) {
    LocalGameServices& ann = Player("Ann");
    LocalGameServices& bob = Player("Bob");
    LocalGameServices& cy = Player("Cy");
    At(1);
    ann.ReportScore(-20, "Board", nullptr);  // three weeks ago
    At(17, 11);
    bob.ReportScore(-10, "Board", nullptr);  // within the week
    At(23, 9);
    cy.ReportScore(-1, "Board", nullptr);  // today
    // Worse than Ann's -20, so it counts only where the time scope leaves out day 1. That is why
    // she is first for all time but last for the week.
    ann.ReportScore(0, "Board", nullptr);
    // Seen from 18:00 on the 23rd, Bob's report of the 17th at 11:00 is six days and seven hours
    // old: inside the week, outside today.
    At(23, 18);

    struct Case {
        const char* name;
        platform::TimeScope time;
        platform::UserScope user;
        int from, count;
        std::vector<std::string> expected;
        int localRank;  // 0: none
    };
    using T = platform::TimeScope;
    using U = platform::UserScope;
    // from is a rank counted from 1 and count a number of rows, so 2 and 2 give ranks 2 and 3. The
    // range trims the entries but not the local rank, which stays 1 even when the range is past
    // the end.
    const Case cases[] = {
        {"all time", T::AllTime, U::Global, -1, -1, {"1:Ann:-20", "2:Bob:-10", "3:Cy:-1"}, 1},
        {"this week", T::Week, U::Global, -1, -1, {"1:Bob:-10", "2:Cy:-1", "3:Ann:0"}, 3},
        {"today", T::Today, U::Global, -1, -1, {"1:Cy:-1", "2:Ann:0"}, 2},
        {"friends only", T::AllTime, U::FriendsOnly, -1, -1, {"1:Ann:-20"}, 1},
        {"range 2..3", T::AllTime, U::Global, 2, 2, {"2:Bob:-10", "3:Cy:-1"}, 1},
        {"range past the end", T::AllTime, U::Global, 5, 3, {}, 1},
        {"count below 1 means no range", T::AllTime, U::Global, 2, 0, {"1:Ann:-20", "2:Bob:-10", "3:Cy:-1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Query(ann, c.time, c.user, c.from, c.count);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(Names(r.entries), c.expected);
        // An assertion rather than an expectation, so a missing or surplus local entry ends the
        // test here.
        ASSERT_EQ(r.local.has_value(), c.localRank != 0);
        if (r.local) {
            EXPECT_EQ(r.local->rank, c.localRank);  // the own entry, wherever it ranks
        }
    }
}

TEST_F(GameServices, DefaultLoadsReturnTheTopTwentyFive) {
    // Player i reports score i, so P0 is best and the ranks follow the numbers.
    for (int i = 0; i < 30; ++i) Player("P" + std::to_string(i)).ReportScore(i, "Board", nullptr);
    LocalGameServices& me = *players.back();  // P29, ranked last
    std::optional<std::vector<platform::ScoreEntry>> got;
    // With no scene attached the answer arrives before LoadScores returns, so got can be checked
    // straight away.
    me.LoadScores("Board", [&](const std::optional<std::vector<platform::ScoreEntry>>& e) { got = e; });
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), static_cast<size_t>(services::LeaderboardStore::kDefaultCount));
    EXPECT_EQ(got->front().userName, "P0");
    const auto r = Query(me, platform::TimeScope::AllTime);
    ASSERT_TRUE(r.local.has_value());
    // The own rank and the total look past the loaded rows: rank 30 of 30, although the default
    // load stops at 25.
    EXPECT_EQ(r.local->rank, 30);
    EXPECT_EQ(r.total, 30);
}

TEST_F(GameServices, ReportsNeedASignedInPlayerAndNamesAreStoredAsGiven) {
    LocalGameServices& out = Player("Nobody", false);
    // Stays empty until the callback runs, so comparing it with false also fails when no answer
    // comes.
    std::optional<bool> ok;
    out.ReportScore(-4, "Board", [&](bool r) { ok = r; });
    EXPECT_EQ(ok, false);
    // Quotes, a semicolon and comment marks would change an SQL statement if pasted into it, so
    // the name must travel as a bound value or be escaped. It has 30 bytes, so the cut at 32
    // leaves it whole.
    const std::string odd = "O'Brien\"); DROP TABLE prefs;--";
    LocalGameServices& p = Player(odd);
    p.ReportScore(-4, "Board'--", [&](bool r) { ok = r; });
    EXPECT_EQ(ok, true);
    const auto r = p.RunQuery("Board'--", platform::TimeScope::AllTime, platform::UserScope::Global, -1, -1);
    EXPECT_EQ(Names(r.entries), std::vector<std::string>{"1:" + odd.substr(0, 32) + ":-4"});
    // The board id is matched as plain data too: what was reported to Board'-- must not turn up on
    // Board.
    EXPECT_TRUE(Query(p, platform::TimeScope::AllTime).entries.empty());
}

TEST_F(GameServices, LeaderboardsLiveInThePreferencesFileInTheirOwnTable) {
    TempDir dir;
    const std::string path = dir / "quillory.db";
    {
        platform::SqlitePreferences prefs(path, log);
        prefs.SetInt("HighScore", -7);
        platform::AppSettings s;
        s.playerName = "Ann";
        // Declared after prefs and so destroyed first, while the handle it borrowed still exists.
        // Both are gone at the end of the block, before the file is opened again.
        LocalGameServices gs(prefs.Handle(), s, app, log);
        gs.Authenticate(nullptr);
        gs.ReportScore(-7, "Board", nullptr);
    }
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &check), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Reads the table over a plain connection, so the table and column names are part of what is
    // tested; renaming them means changing this query.
    ASSERT_EQ(sqlite3_prepare_v2(check, "SELECT player_name, score FROM leaderboard_scores", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text belongs to the statement and must be read before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "Ann");
    EXPECT_EQ(sqlite3_column_int64(st, 1), -7);
    sqlite3_finalize(st);
    sqlite3_close(check);
    platform::SqlitePreferences reopened(path, log);
    EXPECT_EQ(reopened.GetInt("HighScore", 0), -7);
    platform::AppSettings s;
    s.playerName = "Ann";
    LocalGameServices again(reopened.Handle(), s, app, log);
    again.Authenticate(nullptr);
    EXPECT_EQ(Names(again.RunQuery("Board", platform::TimeScope::AllTime, platform::UserScope::Global, -1, -1).entries),
              std::vector<std::string>{"1:Ann:-7"});
}

TEST_F(GameServices, TheSameScoreReportedAgainTheSameDayAddsNoRow) {
    LocalGameServices& ann = Player("Ann");
    for (int i = 0; i < 3; ++i) ann.ReportScore(-2, "Board", nullptr);
    // Without a row for the new day, Ann would be missing from today's list on the 24th. Three
    // equal reports on the 23rd make one row and this day adds another, hence the count of 2.
    At(24);
    ann.ReportScore(-2, "Board", nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM leaderboard_scores", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    EXPECT_EQ(Names(Query(ann, platform::TimeScope::Today).entries), std::vector<std::string>{"1:Ann:-2"});
}

// The leaderboard screen and the sign-in flow, through the game's own glue on the headless app.
class LeaderboardScreen : public ::testing::Test {
protected:
    LeaderboardScreen() : log(rec), app() {
        settings.playerName = "Ann";
        // Taken from the app, so that scores put straight into the store land on the board the
        // game's scripts use.
        settings.courseLeaderboardId = app.settings().courseLeaderboardId;
        // This service gets no database handle; scores reported to it must still be readable later
        // in the same test.
        gs = std::make_unique<LocalGameServices>(nullptr, settings, app.platform().app(), log);
        app.platform().services().gameServices = gs.get();
        gs->AttachScene(&app.scene(), app.ctx().servicesLayer);
        app.platform().Advance(2);  // past the splash
    }
    // gs is the last member and is destroyed first, while the app still holds a raw pointer to it.
    // Resetting the scene here happens while both are alive.
    ~LeaderboardScreen() override { app.platform().ResetScene(); }
    headless::Recorder rec;
    headless::HeadlessLog log;
    platform::AppSettings settings;
    headless::HeadlessApp app;
    std::unique_ptr<LocalGameServices> gs;
};

TEST_F(LeaderboardScreen, ButtonSignsInFirstThenShowsRanksBestFirstWithTheOwnEntry) {
    // Another player on the same machine already has a better course.
    gs->Store().Report(settings.courseLeaderboardId, "local:Bob", "Bob", -9, app.platform().app().Now());

    quillory::GPGSScript& gpgs = *app.ctx().gpgs;
    // Signed out, the first request only signs in and shows the toast; opening the board takes a
    // second request.
    gpgs.ShowLeaderboard();
    app.platform().StepFrame();
    EXPECT_TRUE(gs->IsAuthenticated());
    EXPECT_TRUE(gs->IsToastShowing());
    EXPECT_FALSE(gs->IsLeaderboardShowing());
    // Three seconds outlast the toast, which stays up for 2.5.
    app.platform().Advance(3);
    EXPECT_FALSE(gs->IsToastShowing());

    // A finished course with a new best: the game stores it and calls the glue.
    app.platform().prefs().SetInt("HighScore", -4);
    gpgs.SendScoreToLeaderBoard();
    app.platform().StepFrame();
    gpgs.ShowLeaderboard();
    ASSERT_TRUE(gs->IsLeaderboardShowing());
    // Rows read rank|name|score, and the last line repeats the player's own entry with its rank.
    EXPECT_EQ(gs->LeaderboardRows(), (std::vector<std::string>{"1|Bob|-9", "2|Ann|-4", "You: #2  Ann  -4"}));

    // The time-scope tabs: nothing was reported a week ago.
    gs->SetScreenScope(platform::TimeScope::Today);
    // Both scores are from the current day, so two entries and the own line remain.
    EXPECT_EQ(gs->LeaderboardRows().size(), 3u);
    app.platform().app().SetClock({2027, 1, 10, 12, 0, 0});
    gs->SetScreenScope(platform::TimeScope::Week);
    EXPECT_EQ(gs->LeaderboardRows(), std::vector<std::string>{"You (Ann) have no score here yet"});

    engine::SceneObject* close = gs->LeaderboardScreen()->FindChild("Panel")->FindChild("Close");
    app.scene().TapNow(close);
    EXPECT_FALSE(gs->IsLeaderboardShowing());

    // The back key closes it too, and is the game's again once it is gone.
    gpgs.ShowLeaderboard();
    ASSERT_TRUE(gs->IsLeaderboardShowing());
    // The return value says whether the key was used up: true while the board was open, false once
    // nothing is left to close.
    EXPECT_TRUE(gs->HandleBack());
    EXPECT_FALSE(gs->IsLeaderboardShowing());
    EXPECT_FALSE(gs->HandleBack());
}

// The daily tab lists the daily leaderboard's scores of today only, apart from the course board.
TEST_F(LeaderboardScreen, TheDailyTabRanksTodaysDailyCoursesOnly) {
    const std::string daily = settings.dailyLeaderboardId;
    // The service uses its own settings and the scripts use the app's. If the ids differed, direct
    // reports and scripted ones would land on different boards.
    ASSERT_EQ(daily, app.settings().dailyLeaderboardId);
    app.platform().app().SetClock({2026, 12, 22, 20, 0, 0});
    gs->Store().Report(daily, "local:Bob", "Bob", -12, app.platform().app().Now());  // yesterday's deals
    app.platform().app().SetClock({2026, 12, 23, 9, 0, 0});
    gs->Store().Report(daily, "local:Cy", "Cy", 3, app.platform().app().Now());
    gs->Store().Report(settings.courseLeaderboardId, "local:Bob", "Bob", -9, app.platform().app().Now());

    quillory::GPGSScript& gpgs = *app.ctx().gpgs;
    gpgs.ShowLeaderboard();  // signs in first
    app.platform().StepFrame();
    gpgs.SendDailyScoreToLeaderBoard(-1);
    app.platform().StepFrame();
    gpgs.ShowLeaderboard();
    ASSERT_TRUE(gs->IsLeaderboardShowing());
    // The course board opens first and does not include Ann's daily -1, so she has no score there.
    EXPECT_EQ(gs->LeaderboardRows(), (std::vector<std::string>{"1|Bob|-9", "You (Ann) have no score here yet"}));
    app.scene().TapNow(gs->LeaderboardScreen()->FindChild("Panel")->FindChild("Daily"));
    // Bob's -12 would lead but dates from the 22nd, so Ann's -1 ranks above Cy's 3.
    EXPECT_EQ(gs->LeaderboardRows(), (std::vector<std::string>{"1|Ann|-1", "2|Cy|3", "You: #1  Ann  -1"}));
    app.scene().TapNow(gs->LeaderboardScreen()->FindChild("Panel")->FindChild("All time"));
    EXPECT_EQ(gs->LeaderboardRows().front(), "1|Bob|-9");
}

// A back end that sleeps until Scene::NextWakeTime takes the toast down on time, not at the
// next tap.
TEST_F(LeaderboardScreen, TheSignInToastGoesInTheStepThatWakesForIt) {
    app.ctx().gpgs->ShowLeaderboard();  // signs in first
    app.platform().StepFrame();
    ASSERT_TRUE(gs->IsToastShowing());
    engine::Scene& scene = app.scene();
    const double shownAt = scene.time();
    // Ten wakes at most, so a toast that never goes ends in a failed check and not in an endless
    // loop.
    for (int wakes = 0; gs->IsToastShowing() && wakes < 10; ++wakes) {
        const double wake = scene.NextWakeTime();
        // An infinite wake time means that nothing is scheduled, and a sleeping back end would
        // then leave the toast up.
        ASSERT_TRUE(std::isfinite(wake)) << "nothing wakes the scene while the toast is up";
        // Steps exactly to the announced time; the clamp keeps the step from being negative when
        // that time has already passed.
        scene.Step(std::max(0.0, wake - scene.time()));
    }
    EXPECT_FALSE(gs->IsToastShowing());
    EXPECT_NEAR(scene.time(), shownAt + 2.5, 1e-6);
}

struct Rect {
    float l, r, b, t;
};
// Turns centre, size and scale into edges in world space. fabs is needed because a mirrored object
// has a negative scale, which would swap the edges: centre 10, width 4 and scale -0.5 give 9 to
// 11.
Rect WorldRect(const engine::SceneObject* o) {
    const engine::Vec3 p = o->WorldPosition(), k = o->WorldScale();
    const float w = o->size.x * std::fabs(k.x) / 2, h = o->size.y * std::fabs(k.y) / 2;
    return {p.x - w, p.x + w, p.y - h, p.y + h};
}
// Strict comparisons, so rectangles that only share an edge do not overlap: 0 to 2 and 2 to 4 are
// apart.
bool Overlap(const Rect& a, const Rect& b) { return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t; }
// Collects buttons depth first. An inactive object ends its whole branch, since its children are
// not shown either.
void ActiveButtons(const engine::SceneObject* o, std::vector<const engine::SceneObject*>& out) {
    if (!o->activeInHierarchy()) return;
    if (o->GetComponent<engine::Button>()) out.push_back(o);
    for (const auto& c : o->children()) ActiveButtons(c.get(), out);
}

TEST_F(LeaderboardScreen, TheSignInToastLeavesTheHomeScreensButtonsUncovered) {
    app.ctx().gpgs->ShowLeaderboard();
    app.platform().StepFrame();
    ASSERT_TRUE(gs->IsToastShowing());
    // The toast is looked up as a sibling of the board's screen, under their common parent.
    const engine::SceneObject* toast = gs->LeaderboardScreen()->parent()->FindChild("SignInToast");
    ASSERT_NE(toast, nullptr);
    std::vector<const engine::SceneObject*> buttons;
    ActiveButtons(app.ctx().baseLayer, buttons);
    // With no buttons the loop below would pass without checking anything.
    ASSERT_FALSE(buttons.empty());
    for (const auto* b : buttons) EXPECT_FALSE(Overlap(WorldRect(toast), WorldRect(b))) << b->name();
}

TEST_F(LeaderboardScreen, FirstSignInQueuesTheOwnScoreRequestAndItCompletes) {
    app.ctx().gpgs->ShowLeaderboard();
    app.platform().StepFrame();
    EXPECT_EQ(app.platform().prefs().GetInt("IsFirstTimeGPGS", 0), 1);
    // The request is still open after the frame that signs in and completes in the next one, so
    // the two steps cannot be merged.
    EXPECT_TRUE(quillory::PlayServicesScript::IsLoadingScore());
    app.platform().StepFrame();
    EXPECT_FALSE(quillory::PlayServicesScript::IsLoadingScore());
    EXPECT_EQ(quillory::PlayServicesScript::QueueLength(), 0u);
}

}  // namespace
