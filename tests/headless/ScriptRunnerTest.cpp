// The script runner's commands, run in-process against a headless app with probe objects.
#include <gtest/gtest.h>

#include <sstream>

#include "JsonCheck.h"
#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/Ui.h"
#include "platform/MemoryPreferences.h"
#include "script/ScriptRunner.h"

using script::ScriptRunner;
using Lines = std::vector<std::string>;

namespace {

// Writes down, frame by frame, the input the app sees.
class InputProbe : public engine::Component {
public:
    Lines frames;
    Lines pauses;
    // Writes one entry a frame: "back" or "-", then phase@x,y for each touch. The casts cut
    // fractions off, so a touch at 110.6 is written as 110.
    void Update(float) override {
        const engine::InputState& in = scene()->input();
        std::string s = in.backKeyDown ? "back" : "-";
        for (const auto& t : in.touches)
            s += " " + std::to_string(static_cast<int>(t.phase)) + "@" +
                 std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
        frames.push_back(s);
    }
    // Pauses go in a list of their own because they arrive without a frame being stepped.
    void OnApplicationPause(bool paused) override { pauses.push_back(paused ? "pause" : "resume"); }
};

// Sets up a runner on a real headless app, with a small tree of objects under "Probe" whose
// handlers write their names into calls. A test sends lines through Ok or Fails, then looks at
// calls, at what the probe saw or at Output. The runner refers to app and out, so both are
// declared before it.
struct RunnerFixture : ::testing::Test {
    headless::HeadlessApp app;
    std::ostringstream out;
    ScriptRunner runner{app, out};
    Lines calls;
    // Borrowed pointers into the scene's objects; the fixture does not delete them.
    InputProbe* probe = nullptr;
    engine::SceneObject* hidden = nullptr;

    void SetUp() override {
        engine::Scene& scene = app.scene();
        engine::SceneObject* root = scene.CreateObject("Probe");
        probe = root->AddComponent<InputProbe>();
        engine::SceneObject* button = scene.CreateObject("Button", root);
        button->size = {100, 64};
        button->AddComponent<engine::Button>()->onClick = [this] { calls.push_back("Button"); };
        // The icon has a picture but no button, so a tap on it has to find the button on its
        // parent. "Plain" has a picture and no button above it, so it has nothing to take a tap.
        scene.CreateObject("Icon", button)->AddComponent<engine::Image>();
        scene.CreateObject("Plain", root)->AddComponent<engine::Image>();
        hidden = scene.CreateObject("Hidden", root);
        hidden->AddComponent<engine::Button>()->onClick = [this] { calls.push_back("Hidden"); };
        // Its button is complete and would answer; being inactive is the one reason a tap on it
        // fails.
        hidden->SetActive(false);
        // One operation for each kind of argument: none, a whole number and a flag. The call and
        // operations tests rely on these names.
        scene.operations().Add("Probe", "Plain", [this] { calls.push_back("Plain"); });
        scene.operations().AddInt("Probe", "Count", [this](int i) { calls.push_back("Count " + std::to_string(i)); });
        scene.operations().AddBool("Probe", "Flag", [this](bool b) { calls.push_back(b ? "Flag on" : "Flag off"); });
    }

    void Ok(const std::string& line) {
        EXPECT_EQ(runner.Execute(line), ScriptRunner::Status::Ok) << line << ": " << runner.error();
    }
    // Requires a message as well as the error status, and returns it so that a test can check its
    // wording.
    std::string Fails(const std::string& line) {
        EXPECT_EQ(runner.Execute(line), ScriptRunner::Status::Error) << line;
        EXPECT_FALSE(runner.error().empty()) << line;
        return runner.error();
    }
    // Takes the output and empties the stream, so each call returns just what was printed since
    // the one before.
    Lines Output() {
        Lines lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        out.str("");
        return lines;
    }
};

TEST_F(RunnerFixture, FramesAndAdvanceStepWholeFrames) {
    struct Case {
        const char* line;
        uint64_t frame;  // frame count afterwards
    };
    // The count carries over from row to row. At 60 frames a second 0.5 seconds is 30 frames, from
    // 3 to 33. A part of a frame is rounded up: 0.01 seconds is 0.6 of a frame and steps one,
    // while 0 steps none.
    const Case cases[] = {{"frames 3", 3},  {"advance 0.5", 33}, {"advance 0.01", 34}, {"advance 0", 34},
                          {"frames 0", 34}, {"advance 1", 94},   {"frames +2", 96},    {"advance 1e-3", 97}};
    for (const Case& c : cases) {
        Ok(c.line);
        EXPECT_EQ(app.scene().frame(), c.frame) << c.line;
    }
    Ok("dump time");
    // 97 frames / 60 = 1.61666667 seconds, so the time follows from the frames stepped and not
    // from the sum of the seconds asked for.
    EXPECT_EQ(Output(), (Lines{"{\"time\":{\"seconds\":1.61666667,\"frame\":97,\"local\":\"2026-12-23 12:00:01\"}}"}));
}

TEST_F(RunnerFixture, CommentsBlankLinesAndSpacingAreIgnored) {
    // A tab alone counts as blank, and "#" starts a comment after leading spaces too. None of
    // these lines may step a frame.
    for (const char* line : {"", "   ", "# frames 5", "   # a comment", "\t"}) Ok(line);
    EXPECT_EQ(app.scene().frame(), 0u);
    Ok("   frames    2   ");
    EXPECT_EQ(app.scene().frame(), 2u);
}

TEST_F(RunnerFixture, TapReachesTheObjectsReceiver) {
    Ok("tap Probe/Button");
    Ok("tap Probe/Button/Icon");  // a picture child passes the tap to its button
    EXPECT_EQ(calls, (Lines{"Button", "Button"}));
    // The three refusals have different messages: no such object, an object that is not active,
    // and one with nothing that takes taps.
    EXPECT_NE(Fails("tap Probe/Nothing").find("no object at 'Probe/Nothing'"), std::string::npos);
    EXPECT_NE(Fails("tap Probe/Hidden").find("not active"), std::string::npos);
    EXPECT_NE(Fails("tap Probe/Plain").find("takes taps"), std::string::npos);
    // The same path works once the object is active, so the refusal above came from its state and
    // not from its place in the tree.
    hidden->SetActive(true);
    Ok("tap Probe/Hidden");
    EXPECT_EQ(calls.back(), "Hidden");
}

TEST_F(RunnerFixture, CallPassesItsArgumentByTheOperationsKind) {
    // A flag can be written as true, false, 1 or 0. Anything else, such as "yes" or 2, is refused
    // in the list below.
    const std::pair<const char*, const char*> good[] = {
        {"call Probe Plain", "Plain"},         {"call Probe Count 7", "Count 7"}, {"call Probe Count -3", "Count -3"},
        {"call Probe Flag true", "Flag on"},   {"call Probe Flag 0", "Flag off"}, {"call Probe Flag 1", "Flag on"},
        {"call Probe Flag false", "Flag off"},
    };
    for (const auto& [line, call] : good) {
        calls.clear();
        Ok(line);
        EXPECT_EQ(calls, (Lines{call})) << line;
    }
    calls.clear();
    // Covers a missing operation, an unknown component, an argument too many or too few and one of
    // the wrong kind. 2147483648 is one more than a 32-bit int can hold.
    for (const char* bad : {"call Probe", "call Probe Missing", "call Nobody Plain", "call Probe Plain 1",
                            "call Probe Count", "call Probe Count x", "call Probe Count 2147483648", "call Probe Flag",
                            "call Probe Flag yes", "call Probe Flag 2", "call Probe Count 1 2"})
        Fails(bad);
    // The argument is checked before the call, so a refused line must not have reached an
    // operation.
    EXPECT_TRUE(calls.empty());
}

TEST_F(RunnerFixture, OperationsListsWhatCallCanReach) {
    Ok("operations");
    const Lines lines = Output();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(headlesstest::JsonCheck::Problem(lines[0]), "");
    // The app registers operations of its own, so the test looks for its three entries inside the
    // line and does not compare the whole list.
    for (const char* entry : {"{\"component\":\"Probe\",\"operation\":\"Count\",\"arg\":\"int\"}",
                              "{\"component\":\"Probe\",\"operation\":\"Flag\",\"arg\":\"bool\"}",
                              "{\"component\":\"Probe\",\"operation\":\"Plain\",\"arg\":\"none\"}"})
        EXPECT_NE(lines[0].find(entry), std::string::npos) << entry;
    Fails("operations all");
}

TEST_F(RunnerFixture, BackHoldsTheKeyForThatManyFramesThenReleasesIt) {
    // The command steps the three frames itself and lets go afterwards. With the two frames that
    // follow the probe sees five, the key down in the first three.
    Ok("back 3");
    Ok("frames 2");
    EXPECT_EQ(probe->frames, (Lines{"back", "back", "back", "-", "-"}));
    EXPECT_FALSE(app.scene().input().backKeyDown);
}

TEST_F(RunnerFixture, TouchesGoThroughTheirPhasesOneFrameEach) {
    // Each touch command steps one frame by itself. The plain frame after the move shows the
    // finger as stationary, and the one after the end shows no touch. A position off the screen,
    // such as y = -5, is accepted.
    Ok("touch begin 100 200");
    Ok("touch move 110.6 210");
    Ok("frames 1");
    Ok("touch end 120 -5");
    Ok("frames 1");
    // Phases: 0 began, 1 moved, 2 stationary, 3 ended.
    EXPECT_EQ(probe->frames, (Lines{"- 0@100,200", "- 1@110,210", "- 2@110,210", "- 3@120,-5", "-"}));
    EXPECT_NE(Fails("touch move 1 1").find("not down"), std::string::npos);
    // A single finger is tracked: moving needs one that is down, and beginning needs none down.
    Ok("touch begin 1 1");
    EXPECT_NE(Fails("touch begin 2 2").find("already down"), std::string::npos);
}

TEST_F(RunnerFixture, BackgroundAndForegroundPauseAndResumeOnce) {
    // Repeating a state is accepted without a second notice, so four commands give one pause and
    // one resume.
    Ok("background");
    Ok("background");
    Ok("foreground");
    Ok("foreground");
    EXPECT_EQ(probe->pauses, (Lines{"pause", "resume"}));
}

TEST_F(RunnerFixture, ScreenSetsThePixelSize) {
    Ok("screen 2340 1080");
    EXPECT_EQ(app.scene().input().screenWidth, 2340);
    EXPECT_EQ(app.scene().input().screenHeight, 1080);
}

TEST_F(RunnerFixture, ClockSetsTheLocalTimeThatThenRunsWithTheFrames) {
    // 2028 is a leap year, so 29 February is accepted here and refused for 2026 below. 2.5 seconds
    // later it is half a second past 17:00:00, and the clock reports whole seconds.
    Ok("clock 2028-02-29 16:59:58");
    platform::LocalDateTime t = app.platform().app().Now();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
              (std::vector<int>{2028, 2, 29, 16, 59, 58}));
    Ok("advance 2.5");
    t = app.platform().app().Now();
    EXPECT_EQ((std::vector<int>{t.day, t.hour, t.minute, t.second}), (std::vector<int>{29, 17, 0, 0}));
    // Refuses days the month does not have, hours and minutes past their end, a month without its
    // leading zero, a "T" between date and time, missing seconds, and years before 1970.
    for (const char* bad : {"clock 2026-02-29 10:00:00", "clock 2026-13-01 10:00:00", "clock 2026-04-31 10:00:00",
                            "clock 2026-01-01 24:00:00", "clock 2026-01-01 10:60:00", "clock 2026-3-1 10:00:00",
                            "clock 2026-03-01T10:00:00", "clock 2026-03-01 10:00", "clock 1969-12-31 23:59:59"})
        Fails(bad);
}

TEST_F(RunnerFixture, SetWritesAndGetPrintsStoredValues) {
    Ok("set Sound 0");
    // The lowest 32-bit value must survive being parsed, stored and printed.
    Ok("set bTime -2147483648");
    // A stored name with a space in it has to be quoted to count as one word.
    Ok("set \"Card Face\" 2");
    Ok("get Sound");
    Ok("get bTime");
    Ok("get NeverWritten");
    Ok("get \"Card Face\"");
    Ok("\"set\" \"Say \\\"hi\\\" \\\\\"\t3");  // a quoted command; \" and \\ inside quotes
    // The stored name is Say "hi" followed by a space and a backslash. The script's escapes are
    // undone when the line is read, and the dump escapes the name again for JSON, so both
    // directions are tested.
    Ok("get \"Say \\\"hi\\\" \\\\\"");
    EXPECT_EQ(Output(), (Lines{"{\"key\":\"Sound\",\"value\":0,\"exists\":true}",
                               "{\"key\":\"bTime\",\"value\":-2147483648,\"exists\":true}",
                               "{\"key\":\"NeverWritten\",\"value\":0,\"exists\":false}",
                               "{\"key\":\"Card Face\",\"value\":2,\"exists\":true}",
                               "{\"key\":\"Say \\\"hi\\\" \\\\\",\"value\":3,\"exists\":true}"}));
    // The fallbacks passed here differ from the stored values, so a value that was not written
    // would show.
    EXPECT_EQ(app.platform().prefs().GetInt("Sound", 1), 0);
    EXPECT_EQ(app.platform().prefs().GetInt("Card Face", 0), 2);
}

// Every ad-mediation callback, as the ad manager would subscribe to it.
TEST_F(RunnerFixture, EveryAdCallbackArrivesAtTheStartOfTheNextFrame) {
    Ok("frames 1");  // the app's own ad manager subscribes when it starts; these replace its handlers
    // A reference to the live set of handlers, so the assignments below replace the ones the app
    // installed.
    platform::AdMediationEvents& e = app.platform().ads().Events();
    Lines got;
    // The factories give each handler its own name to write down. The name is captured by value
    // because the handler outlives the factory call. " -" stands for an argument that did not
    // come.
    auto info = [&](const char* name) {
        return [&got, name](const std::optional<platform::AdInfo>& i) {
            got.push_back(std::string(name) + (i ? " info " + i->adUnit : " -"));
        };
    };
    auto error = [&](const char* name) {
        return [&got, name](const std::optional<platform::AdError>& err) {
            got.push_back(std::string(name) + (err ? " error" : " -"));
        };
    };
    auto errorInfo = [&](const char* name) {
        return [&got, name](const std::optional<platform::AdError>& err, const std::optional<platform::AdInfo>& i) {
            got.push_back(std::string(name) + (err ? " error" : " -") + (i ? " info" : " -"));
        };
    };
    auto placementInfo = [&](const char* name) {
        return [&got, name](const std::optional<platform::AdPlacement>& p, const std::optional<platform::AdInfo>& i) {
            got.push_back(std::string(name) + (p ? " placement " + p->placementName : " -") + (i ? " info" : " -"));
        };
    };
    e.onSdkInitializationCompleted = [&] { got.push_back("onSdkInitializationCompleted"); };
    // Tells three cases apart: data with a revenue, data without one, and no data at all.
    e.onImpressionDataReady = [&](const std::optional<platform::ImpressionData>& d) {
        got.push_back(std::string("onImpressionDataReady") + (d ? (d->revenue ? " revenue" : " no-revenue") : " -"));
    };
    e.onRewardedVideoAdOpened = info("onRewardedVideoAdOpened");
    e.onRewardedVideoAdClosed = info("onRewardedVideoAdClosed");
    e.onRewardedVideoAdAvailable = info("onRewardedVideoAdAvailable");
    e.onRewardedVideoAdUnavailable = [&] { got.push_back("onRewardedVideoAdUnavailable"); };
    e.onRewardedVideoAdShowFailed = errorInfo("onRewardedVideoAdShowFailed");
    e.onRewardedVideoAdRewarded = placementInfo("onRewardedVideoAdRewarded");
    e.onRewardedVideoAdClicked = placementInfo("onRewardedVideoAdClicked");
    e.onInterstitialAdReady = info("onInterstitialAdReady");
    e.onInterstitialAdLoadFailed = error("onInterstitialAdLoadFailed");
    e.onInterstitialAdOpened = info("onInterstitialAdOpened");
    e.onInterstitialAdClicked = info("onInterstitialAdClicked");
    e.onInterstitialAdShowSucceeded = info("onInterstitialAdShowSucceeded");
    e.onInterstitialAdShowFailed = errorInfo("onInterstitialAdShowFailed");
    e.onInterstitialAdClosed = info("onInterstitialAdClosed");
    e.onBannerAdLoaded = info("onBannerAdLoaded");
    e.onBannerAdLoadFailed = error("onBannerAdLoadFailed");
    e.onBannerAdClicked = info("onBannerAdClicked");
    e.onBannerAdScreenPresented = info("onBannerAdScreenPresented");
    e.onBannerAdScreenDismissed = info("onBannerAdScreenDismissed");
    e.onBannerAdLeftApplication = info("onBannerAdLeftApplication");

    // The left side is what follows "sdk ads". The words after the event fill its arguments in
    // order, and one left out counts as present: "onRewardedVideoAdShowFailed" gives " error
    // info", and with "absent info" it gives " - info".
    const std::pair<const char*, const char*> cases[] = {
        {"onSdkInitializationCompleted", "onSdkInitializationCompleted"},
        {"onImpressionDataReady", "onImpressionDataReady revenue"},
        {"onImpressionDataReady no-revenue", "onImpressionDataReady no-revenue"},
        {"onImpressionDataReady absent", "onImpressionDataReady -"},
        {"onRewardedVideoAdOpened", "onRewardedVideoAdOpened info rewarded_video"},
        {"onRewardedVideoAdClosed absent", "onRewardedVideoAdClosed -"},
        {"onRewardedVideoAdAvailable info", "onRewardedVideoAdAvailable info rewarded_video"},
        {"onRewardedVideoAdUnavailable", "onRewardedVideoAdUnavailable"},
        {"onRewardedVideoAdShowFailed", "onRewardedVideoAdShowFailed error info"},
        {"onRewardedVideoAdShowFailed absent info", "onRewardedVideoAdShowFailed - info"},
        {"onRewardedVideoAdRewarded", "onRewardedVideoAdRewarded placement DefaultRewardedVideo info"},
        {"onRewardedVideoAdRewarded absent absent", "onRewardedVideoAdRewarded - -"},
        {"onRewardedVideoAdClicked placement absent", "onRewardedVideoAdClicked placement DefaultRewardedVideo -"},
        {"onInterstitialAdReady", "onInterstitialAdReady info interstitial"},
        {"onInterstitialAdLoadFailed", "onInterstitialAdLoadFailed error"},
        {"onInterstitialAdLoadFailed absent", "onInterstitialAdLoadFailed -"},
        {"onInterstitialAdOpened", "onInterstitialAdOpened info interstitial"},
        {"onInterstitialAdClicked", "onInterstitialAdClicked info interstitial"},
        {"onInterstitialAdShowSucceeded", "onInterstitialAdShowSucceeded info interstitial"},
        {"onInterstitialAdShowFailed error absent", "onInterstitialAdShowFailed error -"},
        {"onInterstitialAdClosed", "onInterstitialAdClosed info interstitial"},
        {"onBannerAdLoaded", "onBannerAdLoaded info banner"},
        {"onBannerAdLoadFailed error", "onBannerAdLoadFailed error"},
        {"onBannerAdClicked", "onBannerAdClicked info banner"},
        {"onBannerAdScreenPresented", "onBannerAdScreenPresented info banner"},
        {"onBannerAdScreenDismissed", "onBannerAdScreenDismissed info banner"},
        {"onBannerAdLeftApplication absent", "onBannerAdLeftApplication -"},
    };
    for (const auto& [args, expected] : cases) {
        got.clear();
        Ok(std::string("sdk ads ") + args);
        // The command only queues the callback. If it ran at once, handlers would fire outside a
        // frame, in an order the game does not see otherwise.
        EXPECT_TRUE(got.empty()) << args << ": delivered before the frame";
        Ok("frames 1");
        EXPECT_EQ(got, (Lines{expected})) << args;
    }
}

TEST_F(RunnerFixture, ImpressionRevenueIsTheGivenAmount) {
    // The app's ad manager has to subscribe first; otherwise its handler would replace the one set
    // below.
    Ok("frames 1");
    std::optional<platform::ImpressionData> seen;
    app.platform().ads().Events().onImpressionDataReady = [&](const std::optional<platform::ImpressionData>& d) {
        seen = d;
    };
    Ok("sdk ads onImpressionDataReady revenue 0.25");
    Ok("frames 1");
    // An ASSERT, because the next lines read through both optionals.
    ASSERT_TRUE(seen && seen->revenue);
    EXPECT_DOUBLE_EQ(*seen->revenue, 0.25);
    EXPECT_FALSE(seen->allData.empty());
    Fails("sdk ads onImpressionDataReady revenue lots");
    Fails("sdk ads onImpressionDataReady revenue -1");
    // An amount makes sense only after "revenue", so the extra word is refused and not ignored.
    Fails("sdk ads onImpressionDataReady no-revenue 2");
}

TEST_F(RunnerFixture, AdAvailabilityAnswersAsScripted) {
    headless::FakeAdMediation& ads = app.platform().ads();
    Ok("sdk ads interstitial-ready yes");
    Ok("sdk ads rewarded-available yes");
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    // The two answers are separate switches: turning one off must leave the other as it was.
    Ok("sdk ads interstitial-ready no");
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(RunnerFixture, HeldSignInsAndLoadsCompleteWhenTheScriptSays) {
    headless::FakeGameServices& gs = app.platform().gameServices();
    Lines got;
    // "never" holds the request: its callback waits until a complete command, however many frames
    // pass.
    Ok("sdk gs sign-in never");
    gs.Authenticate([&](bool ok) { got.push_back(ok ? "signed in" : "sign-in failed"); });
    Ok("frames 5");
    EXPECT_TRUE(got.empty());
    // Completing something that is not held is an error, so a script cannot go on believing that a
    // load was answered.
    EXPECT_NE(Fails("sdk gs complete-load succeed").find("no score load"), std::string::npos);
    Ok("sdk gs complete-sign-in succeed");
    // As with the ad callbacks, the answer is delivered by the next frame and not by the command.
    Ok("frames 1");
    EXPECT_EQ(got, (Lines{"signed in"}));
    EXPECT_TRUE(gs.IsAuthenticated());
    EXPECT_NE(Fails("sdk gs complete-sign-in fail").find("no sign-in"), std::string::npos);

    // The score under the player's name becomes the local user's own entry, which the check of
    // userId "local" below relies on.
    Ok("sdk gs player Ann");
    Ok("sdk gs score Ann -4");
    Ok("sdk gs score Bob 3");
    Ok("sdk gs loads never");
    auto load = [&](const std::optional<std::vector<platform::ScoreEntry>>& s) {
        got.push_back(s ? std::to_string(s->size()) + " scores" : "no scores");
    };
    gs.LoadScores("course", load);
    gs.LoadScores("course", load);
    EXPECT_EQ(gs.HeldLoads(), 2u);
    // "all" answers both held loads with one command. Each gets the same two entries, hence two
    // equal lines in got.
    Ok("sdk gs complete-load succeed all");
    Ok("frames 1");
    EXPECT_EQ(got, (Lines{"signed in", "2 scores", "2 scores"}));
    ASSERT_EQ(gs.scores.size(), 2u);
    EXPECT_EQ(gs.scores[0].userId, "local") << "the player's own entry";
    EXPECT_EQ(gs.scores[0].rank, 1);
    EXPECT_EQ(gs.scores[1].value, 3);

    // A failed load still calls back, with no list at all; that is different from a list with no
    // entries.
    Ok("sdk gs loads fail");
    gs.LoadScores("course", load);
    Ok("frames 1");
    EXPECT_EQ(got.back(), "no scores");
    Ok("sdk gs clear-scores");
    Ok("sdk gs sign-out");
    EXPECT_TRUE(gs.scores.empty());
    EXPECT_FALSE(gs.IsAuthenticated());
}

TEST_F(RunnerFixture, EveryDumpIsOneLineOfValidJson) {
    Ok("frames 2");
    std::vector<std::string> sections = headless::DumpSectionNames();
    // The empty name asks for the whole dump, which has no single section name to check, so the
    // prefix test below leaves it out.
    sections.insert(sections.begin(), "");
    for (const std::string& section : sections) {
        Ok("dump " + section);
        const Lines lines = Output();
        ASSERT_EQ(lines.size(), 1u) << section;
        EXPECT_EQ(headlesstest::JsonCheck::Problem(lines[0]), "") << section;
        if (!section.empty()) {
            // A section's document starts with the section's own name as its first key.
            EXPECT_EQ(lines[0].rfind("{\"" + section + "\":", 0), 0u) << lines[0];
        }
    }
    Ok("dump scene");
    EXPECT_NE(out.str().find("{\"path\":\"Probe/Button/Icon\",\"active\":true"), std::string::npos);
    EXPECT_NE(Fails("dump everything").find("sections: time, scene"), std::string::npos);
}

// The state a bad line must leave exactly as it was.
std::string Snapshot(headless::HeadlessApp& app) {
    std::ostringstream s;
    s << headless::Dump(app) << "\n";
    const engine::InputState& in = app.scene().input();
    s << in.backKeyDown << " " << in.touches.size() << " " << in.screenWidth << "x" << in.screenHeight << "\n";
    const platform::LocalDateTime t = app.platform().app().Now();
    s << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second << "\n";
    // The values can be listed only for the in-memory store; with another kind of store they are
    // left out of the text.
    if (auto* mem = dynamic_cast<platform::MemoryPreferences*>(&app.platform().prefs()))
        for (const auto& [k, v] : mem->Values()) s << k << "=" << v << ";";
    const auto& gs = app.platform().gameServices();
    s << "\n"
      << static_cast<int>(gs.signInAnswer) << static_cast<int>(gs.loadAnswer) << gs.playerName << gs.scores.size()
      << app.platform().ads().interstitialReady << app.platform().ads().rewardedAvailable;
    return s.str();
}

TEST_F(RunnerFixture, ABadLineChangesNothing) {
    Ok("set Sound 1");
    Ok("frames 3");
    // Leaves a finger down, so that "touch begin 1 2" in the list is wrong because of the state
    // and not because of its form. The stored value and the frames give the snapshot something to
    // lose.
    Ok("touch begin 5 5");
    const char* bad[] = {"jump 3",
                         "Frames 3",
                         "frames",
                         "frames -1",
                         "frames 1.5",
                         "frames 99999999999",
                         "frames 3 4",
                         "advance",
                         "advance abc",
                         "advance -1",
                         "advance 1e9",
                         "advance nan",
                         "advance inf",
                         "screen 0 720",
                         "screen 1280",
                         "screen 1280 x",
                         "tap",
                         "tap Nowhere/At/All",
                         "tap Probe/Hidden",
                         "tap Probe/Plain",
                         "call Probe Missing",
                         "call Probe Count",
                         "call Probe Flag 2",
                         "back",
                         "back 0",
                         "back -2",
                         "touch",
                         "touch press 1 2",
                         "touch begin 1 2",
                         "touch end x 2",
                         "touch move 1",
                         "background now",
                         "foreground 1",
                         "clock 2026-02-30 10:00:00",
                         "clock now",
                         "set Sound",
                         "set Sound 1.5",
                         "set Sound 2147483648",
                         "set Sound 0x10",
                         "get",
                         "get a b",
                         "sdk",
                         "sdk ads",
                         "sdk ads onNothing",
                         "sdk ads onInterstitialAdReady maybe",
                         "sdk ads onInterstitialAdShowFailed error info extra",
                         "sdk ads onSdkInitializationCompleted info",
                         "sdk ads interstitial-ready maybe",
                         "sdk ads rewarded-available",
                         "sdk gs sign-in perhaps",
                         "sdk gs complete-sign-in succeed",
                         "sdk gs complete-load succeed",
                         "sdk gs complete-load succeed some",
                         "sdk gs score Ann many",
                         "sdk gs player",
                         "sdk gs unknown",
                         "sdk phone ring",
                         "dump nonsense",
                         "dump time extra",
                         "quit now",
                         "operations GameScript",
                         "\"",
                         "  \"  ",
                         "\"frames 2",
                         "frames \"2",
                         "tap \"Probe/Button",
                         "\"\"",
                         "\"quit"};
    for (const char* line : bad) {
        // Taken anew for each line, so a change is blamed on the line that made it and does not
        // spread to the ones after.
        const std::string before = Snapshot(app);
        const std::string output = out.str();
        Fails(line);
        EXPECT_EQ(Snapshot(app), before) << line;
        // The output is compared as well, since a command that printed part of its answer before
        // failing would leave the app itself unchanged.
        EXPECT_EQ(out.str(), output) << line << " printed something";
    }
}

TEST_F(RunnerFixture, RunStopsAtTheFirstBadLineAndNamesIt) {
    std::istringstream script("frames 1\n# comment\n\ndump time\nframes x\ndump time\n");
    std::ostringstream err;
    EXPECT_EQ(runner.Run(script, err), 2);
    EXPECT_EQ(Output(), (Lines{"{\"time\":{\"seconds\":0.0166666667,\"frame\":1,\"local\":\"2026-12-23 12:00:00\"}}"}));
    EXPECT_EQ(err.str(),
              "quillory-headless: line 5: \"frames x\": N must be a whole number from 0 to 5184000, got 'x'\n");
}

TEST_F(RunnerFixture, RunEndsAtQuitAndReadsWindowsLineEnds) {
    std::istringstream script("frames 2\r\nquit\r\nthis is never read\n");
    std::ostringstream err;
    // The last line is not a command, so status 0 and an empty error stream show that nothing
    // after quit was executed. The carriage returns must be dropped, or "2" and "quit" would not
    // be recognised.
    EXPECT_EQ(runner.Run(script, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(app.scene().frame(), 2u);
}

}  // namespace
