/*
 * Checks how score loads, score reports and sign-in behave, using a headless app whose fake game
 * services leave a text record of their calls. A test sets the fake's answer mode, calls the
 * static wrapper or the game's glue object, steps frames so that answers arrive, then compares the
 * records, callback results and queue state. Loads share one queue with at most one in flight, so
 * the answer mode has to be set before the call it should affect. An answer of Never keeps a load
 * or sign-in pending until the test completes it by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "leaderboard/GPGSScript.h"
#include "leaderboard/PlayServicesScript.h"

using quillory::GPGSScript;
using quillory::LoadScoreRequest;
using quillory::PlayServicesScript;
using Answer = headless::FakeGameServices::Answer;

namespace {

// SendScoreToLeaderBoard and the sign-in glue are given no id, yet their expected records contain
// this one, so it has to equal the id the game itself reports to.
constexpr const char* kBoard = "CgkQuillory0Course";

class Leaderboard : public ::testing::Test {
protected:
    // A test body starts one frame into the run. Tests that relaunch the app step one frame again
    // before they go on.
    Leaderboard() { app.platform().StepFrame(); }
    headless::FakeGameServices& gs() { return app.platform().gameServices(); }
    headless::Recorder& rec() { return app.platform().recorder(); }
    platform::Preferences& prefs() { return app.platform().prefs(); }
    GPGSScript& gpgs() { return *app.ctx().gpgs; }
    size_t Sdk(const std::string& what) { return rec().Count("sdk", what); }
    size_t SdkStarting(const std::string& prefix) {
        size_t n = 0;
        // rfind with position 0 can match only at the very start, so the prefix "gs.Query" counts
        // "gs.Query.LoadScores A ..." but not a text that holds it further in.
        for (const auto& r : rec().OfKind("sdk"))
            if (r.detail.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    void SignIn() {
        PlayServicesScript::Init();
        app.platform().StepFrame();
        // A failing ASSERT returns from this helper only, and the test body runs on, so later
        // failures in the same test may stem from here.
        ASSERT_TRUE(PlayServicesScript::IsInitialized());
    }
    // The record expected when the player's own entry is asked for. Its range is 0,0, the same as
    // for a queued request that names no usable range.
    std::string LocalQuery() { return "gs.Query.LoadScores " + std::string(kBoard) + " time=2 user=1 range=0,0"; }
    headless::HeadlessApp app;
};

TEST_F(Leaderboard, ScoreRequestsRunOneAtATimeInCallOrder) {
    prefs().SetInt("IsFirstTimeGPGS", 1);  // a later sign-in queues nothing of its own
    SignIn();
    // Holding the answers keeps A in flight long enough to look at the queue. The mode stays on
    // for B, which is why a second held load can be completed further down.
    gs().loadAnswer = Answer::Never;
    std::vector<std::string> calls;
    // Flattens a callback to one string, "A:-7" for an entry and "B:none" for an empty optional,
    // so that order and content are compared together.
    auto record = [&](const std::string& name, const std::optional<platform::ScoreEntry>& e) {
        calls.push_back(name + ":" + (e ? std::to_string(e->value) : "none"));
    };
    PlayServicesScript::LoadLocalUserScore("A", record);
    PlayServicesScript::LoadLocalUserScore("B", record);
    EXPECT_TRUE(PlayServicesScript::IsLoadingScore());
    // The length counts waiting requests only: A has left the queue for the SDK, so two calls give
    // 1.
    EXPECT_EQ(PlayServicesScript::QueueLength(), 1u);
    EXPECT_EQ(SdkStarting("gs.Query.LoadScores"), 1u);  // B waits for A

    // Only board A has an entry, and it belongs to the user id "local". Its value -7 is what the
    // callback must hand over.
    gs().scores = {{"A", "local", "Player", -7, 1, "-7", ""}};
    ASSERT_TRUE(gs().CompleteHeldLoad(true));
    app.platform().StepFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"A:-7"});
    EXPECT_EQ(SdkStarting("gs.Query.LoadScores B"), 1u);  // started right after A called back
    EXPECT_EQ(PlayServicesScript::QueueLength(), 0u);

    ASSERT_TRUE(gs().CompleteHeldLoad(false));  // an unsuccessful load still calls back
    app.platform().StepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"A:-7", "B:none"}));
    EXPECT_FALSE(PlayServicesScript::IsLoadingScore());
}

// Guards against re-entry: the in-flight state is cleared after the callback returns, not before
// it, so a request made inside it takes the ordinary queued path.
TEST_F(Leaderboard, ARequestQueuedFromACallbackWaitsUntilTheCallbackReturns) {
    SignIn();
    app.platform().StepFrames(2);  // the first sign-in's own request has run
    ASSERT_FALSE(PlayServicesScript::IsLoadingScore());
    std::vector<std::string> seen;
    PlayServicesScript::LoadLocalUserScore("outer", [&](const std::string&,
                                                        const std::optional<platform::ScoreEntry>&) {
        seen.push_back("outer");
        PlayServicesScript::LoadLocalUserScore(
            "inner", [&](const std::string&, const std::optional<platform::ScoreEntry>&) { seen.push_back("inner"); });
        // Still in flight: the inner request is queued, not started.
        EXPECT_TRUE(PlayServicesScript::IsLoadingScore());
        EXPECT_EQ(PlayServicesScript::QueueLength(), 1u);
        EXPECT_EQ(SdkStarting("gs.Query.LoadScores inner"), 0u);
    });
    // Each load needs a frame for its answer. This step delivers outer and then starts inner,
    // whose own answer comes with the next step.
    app.platform().StepFrame();
    EXPECT_EQ(seen, std::vector<std::string>{"outer"});
    EXPECT_EQ(SdkStarting("gs.Query.LoadScores inner"), 1u);
    app.platform().StepFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Leaderboard, ALoadThatNeverCompletesHoldsEveryLaterRequest) {
    prefs().SetInt("IsFirstTimeGPGS", 1);
    SignIn();
    gs().loadAnswer = Answer::Never;
    int called = 0;
    for (int i = 0; i < 3; ++i)
        PlayServicesScript::LoadLocalUserScore(
            kBoard, [&](const std::string&, const std::optional<platform::ScoreEntry>&) { ++called; });
    // Nothing in the wrapper gives up on a pending load during this time. Of three calls one stays
    // in flight and two wait, and no callback runs.
    app.platform().Advance(60);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(PlayServicesScript::IsLoadingScore());
    EXPECT_EQ(PlayServicesScript::QueueLength(), 2u);
    EXPECT_EQ(SdkStarting("gs.Query.LoadScores"), 1u);
    const std::string dump = headless::Dump(app, "leaderboard");
    // The dump is searched as text, so the key names and the missing space after the colon are
    // part of what is checked.
    EXPECT_NE(dump.find("\"queueLength\":2"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"isLoadingScore\":true"), std::string::npos);

    // A relaunch starts with an empty queue; the old load finishing late changes nothing.
    app.Relaunch();
    app.platform().StepFrame();
    EXPECT_FALSE(PlayServicesScript::IsLoadingScore());
    EXPECT_EQ(PlayServicesScript::QueueLength(), 0u);
    // The return value is left unchecked, because the point is only that callbacks handed over
    // before the relaunch stay silent and the new state is not disturbed.
    gs().CompleteHeldLoad(true);
    app.platform().StepFrame();
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(PlayServicesScript::IsLoadingScore());
}

// No frame is stepped here: the callback has to run inside the call itself, with the name that was
// asked for and an empty optional.
TEST_F(Leaderboard, LoadWhileSignedOutCallsBackAtOnceAndQueuesNothing) {
    bool called = false;
    PlayServicesScript::LoadLocalUserScore(kBoard,
                                           [&](const std::string& name, const std::optional<platform::ScoreEntry>& e) {
                                               called = true;
                                               EXPECT_EQ(name, kBoard);
                                               EXPECT_FALSE(e.has_value());
                                           });
    EXPECT_TRUE(called);
    EXPECT_EQ(PlayServicesScript::QueueLength(), 0u);
    EXPECT_FALSE(PlayServicesScript::IsLoadingScore());
    EXPECT_EQ(SdkStarting("gs.Query"), 0u);
}

TEST_F(Leaderboard, RequestShapesReachTheSdkAsQueued) {
    prefs().SetInt("IsFirstTimeGPGS", 1);
    SignIn();
    struct Case {
        const char* name;
        // Copied to useLeaderboardDefault. Such a request skips the configured query, so its
        // record shows neither scopes nor range even though they are filled in below.
        bool plain;
        int from, count;
        std::string expected;
    };
    // A negative first rank or a count of zero each turns the range off: -1,10 and 3,0 both arrive
    // as 0,0, while 2,10 passes unchanged.
    const Case cases[] = {
        {"no range", false, -1, 10, "gs.Query.LoadScores X time=1 user=0 range=0,0"},
        {"zero count", false, 3, 0, "gs.Query.LoadScores X time=1 user=0 range=0,0"},
        {"range", false, 2, 10, "gs.Query.LoadScores X time=1 user=0 range=2,10"},
        {"plain load", true, 2, 10, "gs.LoadScores X"},
    };
    gs().scores = {{"X", "u1", "Ann", -4, 1, "-4", ""}, {"X", "local", "Player", 3, 2, "3", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadScoreRequest r;
        r.useLeaderboardDefault = c.plain;
        // Name and id differ on purpose of the check: the SDK has to see the id "X", and the
        // callback has to get the name back.
        r.leaderboardName = "name-X";
        r.leaderboardId = "X";
        r.fromRank = c.from;
        r.scoreCount = c.count;
        r.timeScope = platform::TimeScope::Week;
        r.userScope = platform::UserScope::Global;
        // A start value that no case delivers, so a callback that never ran cannot be mistaken for
        // an empty result, which would give 0.
        size_t delivered = 99;
        std::string gotName;
        // Captures variables of this loop pass by reference, so it has to run before the pass
        // ends; the frame stepped below sees to that.
        r.callback = [&](const std::string& name, const std::optional<quillory::ScoreEntries>& entries) {
            gotName = name;
            delivered = entries ? entries->size() : 0;
        };
        // The first two cases expect the same text, so the second starts from a count of 1.
        // Comparing with the count before the call keeps the cases apart.
        const size_t before = Sdk(c.expected);
        PlayServicesScript::EnqueueLoadScoreRequest(r);
        // The queue was empty, so the SDK call goes out within the enqueue call; only the answer
        // needs a frame.
        EXPECT_EQ(Sdk(c.expected), before + 1);
        app.platform().StepFrame();
        EXPECT_EQ(gotName, "name-X");
        EXPECT_EQ(delivered, 2u);
    }
}

TEST_F(Leaderboard, FirstSignInQueuesOneRequestAndLaterSignInsReportTheStoredBest) {
    gpgs().ShowLeaderboard();  // signed out: starts a sign-in
    EXPECT_EQ(Sdk("gs.Authenticate"), 1u);
    app.platform().StepFrame();
    // The stored flag is what tells a first sign-in from later ones. Tests that set it to 1
    // beforehand skip the extra request checked here.
    EXPECT_EQ(prefs().GetInt("IsFirstTimeGPGS", 0), 1);
    EXPECT_EQ(Sdk(LocalQuery()), 1u);
    EXPECT_EQ(SdkStarting("gs.Query"), 1u);
    EXPECT_EQ(SdkStarting("gs.ReportScore"), 0u);
    EXPECT_EQ(Sdk("gs.SetGravityForPopups top"), 1u);

    // Later sign-ins: no request; the stored best goes to the course leaderboard when there is one.
    struct Case {
        const char* name;
        bool hasBest;
        int best;
    };
    // The order matters: preferences outlive a relaunch, so a HighScore stored by the second case
    // would still be there if the other ran after it.
    const Case cases[] = {{"no course finished", false, 0}, {"a stored best", true, -12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Relaunch();
        app.platform().StepFrame();
        // While signed in, the button would open the leaderboard. Signing out makes it start a
        // sign-in, which is the path under test.
        gs().SignOut();
        if (c.hasBest) prefs().SetInt("HighScore", c.best);
        const size_t queries = SdkStarting("gs.Query"), reports = SdkStarting("gs.ReportScore");
        gpgs().ShowLeaderboard();
        app.platform().StepFrame();
        ASSERT_TRUE(PlayServicesScript::IsInitialized());
        EXPECT_EQ(SdkStarting("gs.Query"), queries);
        EXPECT_EQ(SdkStarting("gs.ReportScore") - reports, c.hasBest ? 1u : 0u);
        if (c.hasBest) {
            EXPECT_EQ(Sdk("gs.ReportScore -12 " + std::string(kBoard)), 1u);
        }
    }
}

// A press while signed out starts a sign-in but is not remembered. Only a press made after the
// sign-in has completed opens the leaderboard, and it does so without authenticating again.
TEST_F(Leaderboard, LeaderboardButtonSignedOutThenIn) {
    gs().signInAnswer = Answer::Never;
    gpgs().ShowLeaderboard();
    EXPECT_EQ(Sdk("gs.Authenticate"), 1u);
    app.platform().StepFrames(3);
    EXPECT_EQ(gs().leaderboardShown, 0);
    ASSERT_TRUE(gs().CompleteHeldSignIn(true));
    app.platform().StepFrame();
    EXPECT_EQ(gs().leaderboardShown, 0);  // the player asks again
    gpgs().ShowLeaderboard();
    EXPECT_EQ(gs().leaderboardShown, 1);
    EXPECT_EQ(Sdk("gs.Authenticate"), 1u);
}

// The first-time flag, the popup gravity and the first request all depend on a successful sign-in,
// so a failure must leave every one of them undone.
TEST_F(Leaderboard, SignInFailureHasNoVisibleReaction) {
    gs().signInAnswer = Answer::Fail;
    gpgs().ShowLeaderboard();
    app.platform().StepFrames(2);
    EXPECT_FALSE(PlayServicesScript::IsInitialized());
    EXPECT_FALSE(prefs().HasKey("IsFirstTimeGPGS"));
    EXPECT_EQ(SdkStarting("gs.Query"), 0u);
    EXPECT_EQ(Sdk("gs.SetGravityForPopups top"), 0u);
    EXPECT_EQ(gs().leaderboardShown, 0);
}

TEST_F(Leaderboard, ReportWhileSignedOutAndWithoutALeaderboardName) {
    std::vector<bool> results;
    PlayServicesScript::ReportScore(-3, std::string(kBoard), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(
        rec().Count("log", "Failed to report score to leaderboard " + std::string(kBoard) + ": user is not logged in."),
        1u);
    // Still signed out, so both refusals could apply. The log text and the silent callback show
    // that the missing name is tested before the login.
    PlayServicesScript::ReportScore(-3, std::nullopt, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results.size(), 1u);  // not called
    EXPECT_EQ(rec().Count("log", "Failed to report score: unknown leaderboard name."), 1u);
    EXPECT_EQ(SdkStarting("gs.ReportScore"), 0u);

    prefs().SetInt("HighScore", -5);
    gpgs().SendScoreToLeaderBoard();  // signed out: nothing
    EXPECT_EQ(SdkStarting("gs.ReportScore"), 0u);

    // This is a first sign-in, which queues a load and reports nothing. The single -5 report
    // counted next therefore comes from the explicit call.
    SignIn();
    gpgs().SendScoreToLeaderBoard();  // a new best while signed in
    EXPECT_EQ(Sdk("gs.ReportScore -5 " + std::string(kBoard)), 1u);

    // Signed in, the SDK's completion flag reaches the callback, and only then.
    PlayServicesScript::ReportScore(-6, std::string(kBoard), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(Sdk("gs.ReportScore -6 " + std::string(kBoard)), 1u);
    EXPECT_EQ(results.size(), 1u);
    app.platform().StepFrame();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

// The glue listens only while its object is active. The wrapper still signs in without it, but the
// first-time flag is not written. Reactivating must leave exactly one subscription, or a sign-in
// would be handled twice.
TEST_F(Leaderboard, InactiveGlueDoesNotSeeSignInResults) {
    gpgs().object()->SetActive(false);
    EXPECT_FALSE(PlayServicesScript::UserLoginSucceeded.HasSubscribers());
    PlayServicesScript::Init();
    app.platform().StepFrame();
    EXPECT_TRUE(PlayServicesScript::IsInitialized());
    EXPECT_FALSE(prefs().HasKey("IsFirstTimeGPGS"));
    gpgs().object()->SetActive(true);
    EXPECT_EQ(PlayServicesScript::UserLoginSucceeded.SubscriberCount(), 1u);
}

TEST_F(Leaderboard, ASecondWrapperComponentIsRemovedAndTheStateStays) {
    prefs().SetInt("IsFirstTimeGPGS", 1);
    SignIn();
    gs().loadAnswer = Answer::Never;
    // Two held loads, one in flight and one waiting, give the shared state something to lose if
    // the second component were to reset it.
    PlayServicesScript::LoadLocalUserScore(kBoard, nullptr);
    PlayServicesScript::LoadLocalUserScore(kBoard, nullptr);
    PlayServicesScript* first = PlayServicesScript::Instance();
    engine::SceneObject* other = app.scene().CreateObject("SecondPlayServices");
    auto* second = other->AddComponent<PlayServicesScript>();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(other->IsDestroyed());  // only the component goes
    EXPECT_EQ(PlayServicesScript::Instance(), first);
    EXPECT_TRUE(PlayServicesScript::IsLoadingScore());
    EXPECT_EQ(PlayServicesScript::QueueLength(), 1u);
    // The duplicate is marked destroyed at once but leaves its object's component list only when a
    // frame is stepped.
    app.platform().StepFrame();
    EXPECT_EQ(other->GetComponent<PlayServicesScript>(), nullptr);
}

// An SDK that cannot make a configured query: the request still completes, with nothing.
class NoQueryGameServices : public headless::FakeGameServices {
public:
    using FakeGameServices::FakeGameServices;
    // Only the configured query is taken away. Sign-in and the plain load keep the fake's
    // behaviour, so a fallback to the plain load would show up as "Ann".
    std::shared_ptr<platform::LeaderboardQuery> CreateLeaderboard() override { return nullptr; }
};

TEST_F(Leaderboard, WithoutAQueryTheOwnEntryIsNoneAndTheQueueMovesOn) {
    prefs().SetInt("IsFirstTimeGPGS", 1);
    NoQueryGameServices sdk(rec());
    sdk.AttachScene(&app.scene());
    sdk.scores = {{kBoard, "u1", "Ann", -9, 1, "-9", ""}};  // what a plain load would have returned
    // The replacement is a local object while the app belongs to the fixture and lives longer, so
    // the old pointer has to be put back before the test body ends.
    platform::GameServices* const real = app.platform().services().gameServices;
    app.platform().services().gameServices = &sdk;
    PlayServicesScript::Init();
    app.platform().StepFrame();
    ASSERT_TRUE(PlayServicesScript::IsInitialized());
    std::vector<std::string> calls;
    PlayServicesScript::LoadLocalUserScore(kBoard,
                                           [&](const std::string&, const std::optional<platform::ScoreEntry>& e) {
                                               calls.push_back(e ? e->userName : "none");
                                           });
    PlayServicesScript::LoadLocalUserScore(kBoard,
                                           [&](const std::string&, const std::optional<platform::ScoreEntry>& e) {
                                               calls.push_back(e ? e->userName : "none");
                                           });
    // One frame is enough for both requests here, as no SDK answer has to be waited for between
    // them.
    app.platform().StepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"none", "none"}));
    EXPECT_FALSE(PlayServicesScript::IsLoadingScore());
    EXPECT_EQ(PlayServicesScript::QueueLength(), 0u);
    app.platform().services().gameServices = real;
}

// Without a sign-in there is no user, and asking for the leaderboard UI directly does nothing.
TEST_F(Leaderboard, LocalUserOnlyWhenSignedIn) {
    EXPECT_FALSE(PlayServicesScript::LocalUser().has_value());
    PlayServicesScript::ShowLeaderboardUI();
    EXPECT_EQ(gs().leaderboardShown, 0);
    SignIn();
    ASSERT_TRUE(PlayServicesScript::LocalUser().has_value());
    EXPECT_EQ(PlayServicesScript::LocalUser()->userName, "Player");
}

}  // namespace
