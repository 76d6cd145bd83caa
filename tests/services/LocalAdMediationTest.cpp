#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ads/AdManagerScript.h"
#include "backends/headless/HeadlessApp.h"
#include "game/GreedyPlayer.h"
#include "services/LocalAdMediation.h"

using quillory::AdManagerScript;
using services::LocalAdMediation;

namespace {

// Pacing off: every request may fill, so each case sees the SDK's own behaviour.
platform::AppSettings Unpaced() {
    platform::AppSettings s;
    s.interstitialIntervalSeconds = 0;
    s.interstitialAtSessionStart = true;
    return s;
}

// The real ad manager on the headless app, with the local house-ad SDK in place of the fake.
class HouseAds : public ::testing::Test {
protected:
    explicit HouseAds(platform::AppSettings s = Unpaced())
        : log(rec), settings(std::move(s)), ads(settings, log), app(Options()) {
        app.platform().services().ads = &ads;
        ads.AttachScene(&app.scene(), app.ctx().servicesLayer);
        app.platform().StepFrame();  // the manager starts: init and the first load request
    }
    static headless::HeadlessApp::Options Options() {
        headless::HeadlessApp::Options o;
        o.settings.adAppKey = "beef00123";
        return o;
    }
    AdManagerScript& m() { return *AdManagerScript::instance; }
    // The on-screen lines without their time stamp.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& l : m().LogLines()) {
            const size_t cut = l.find(" PM ") != std::string::npos ? l.find(" PM ") + 4 : l.find(" AM ") + 4;
            out.push_back(l.substr(cut));
        }
        return out;
    }
    std::vector<std::string> Handlers() {
        std::vector<std::string> out;
        for (const auto& msg : Messages()) out.push_back(msg.substr(0, msg.find(' ')));
        return out;
    }
    void Tap(engine::SceneObject* o) { app.scene().TapNow(o); }

    headless::Recorder rec;
    headless::HeadlessLog log;
    platform::AppSettings settings;  // adLoadDelaySeconds 1 s
    LocalAdMediation ads;
    headless::HeadlessApp app;
};

TEST_F(HouseAds, AnInterstitialLoadsAfterTheConfiguredDelay) {
    app.platform().Advance(0.95);
    EXPECT_FALSE(ads.IsInterstitialReady());
    app.platform().Advance(0.1);
    EXPECT_TRUE(ads.IsInterstitialReady());
    app.platform().StepFrame();
    const auto handlers = Handlers();
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), "InterstitialOnAdReadyEvent"), handlers.end());
    EXPECT_NE(Messages().front().find("adNetwork: house"), std::string::npos);
}

TEST_F(HouseAds, AShownInterstitialGivesTheCallbacksInOrderAndClosesWithOneTap) {
    app.platform().Advance(2.0);  // past the splash screen, which lies above everything
    m().ClearLogs();
    m().ShowAd();
    ASSERT_TRUE(ads.IsInterstitialShowing());
    EXPECT_FALSE(ads.IsInterstitialReady());  // used up
    app.platform().StepFrame();
    EXPECT_EQ(Handlers(), (std::vector<std::string>{"SHOW", "InterstitialOnAdOpenedEvent",
                                                    "InterstitialOnAdShowSucceededEvent", "ad_impression:"}));
    const auto& events = app.platform().analytics().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "ad_impression");
    EXPECT_EQ(std::get<std::string>(events.back().parameters[1].value), "house");
    EXPECT_EQ(std::get<std::string>(events.back().parameters[2].value), "interstitial");
    EXPECT_EQ(std::get<std::string>(events.back().parameters[3].value), "House Interstitial");
    EXPECT_EQ(std::get<double>(events.back().parameters[5].value), 0.0);

    // The creative blocks the game below; the close button closes it at once.
    engine::SceneObject* view = ads.InterstitialView();
    EXPECT_EQ(app.scene().HitTest({0, 0}), view->FindChild("Creative"));
    Tap(view->FindChild("Close"));
    EXPECT_FALSE(ads.IsInterstitialShowing());
    app.platform().StepFrame();
    EXPECT_EQ(Handlers().back(), "InterstitialOnAdClosedEvent");

    // The next one loads on its own, so the next hole start (a hole takes longer) shows one too.
    EXPECT_FALSE(ads.IsInterstitialReady());
    app.platform().Advance(1.1);
    EXPECT_TRUE(ads.IsInterstitialReady());
    m().ShowAd();
    EXPECT_TRUE(ads.IsInterstitialShowing());
}

TEST_F(HouseAds, AShowThatFindsNoneReadyIsAnsweredByTheLoadItRequests) {
    app.platform().Advance(2.0);
    m().ShowAd();
    Tap(ads.InterstitialView()->FindChild("Close"));
    m().ShowAd();  // at once: the next one is still loading
    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_EQ(Messages().back(), "SHOW INTERSTITIAL - ERROR WITH ID: " + m().currentInter);
    app.platform().Advance(1.1);
    EXPECT_TRUE(ads.IsInterstitialReady());
    m().ShowAd();
    EXPECT_TRUE(ads.IsInterstitialShowing());
}

TEST_F(HouseAds, TappingTheCreativeIsAClickThatClosesTheAdAndThenOpensWhatItPromotes) {
    app.platform().Advance(2);  // past the splash
    m().ShowAd();
    ASSERT_EQ(ads.ShownCreative().sprite, "ad/theme/1");  // the first of the rotation
    app.platform().StepFrame();
    m().ClearLogs();
    Tap(ads.InterstitialView()->FindChild("Creative"));
    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_FALSE(app.scene().IsPausedForOverlay());
    app.platform().StepFrame();
    const auto handlers = Handlers();
    ASSERT_GE(handlers.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(handlers.begin(), handlers.begin() + 2),
              (std::vector<std::string>{"InterstitialOnAdClickedEvent", "InterstitialOnAdClosedEvent"}));
    EXPECT_NE(
        std::find(app.platform().analytics().Names().begin(), app.platform().analytics().Names().end(), "ad_click"),
        app.platform().analytics().Names().end());
    EXPECT_TRUE(app.ctx().themePopup->activeInHierarchy());
}

// The operations a creative may run, standing in for the game's: each records its call.
class HouseCreatives : public HouseAds {
protected:
    HouseCreatives() {
        engine::Operations& ops = app.scene().operations();
        for (const char* op : {"OpenOnTheme", "OpenOnFace", "OpenOnBack"})
            ops.AddInt("ThemeScript", op,
                       [this, op](int i) { calls.push_back(std::string(op) + " " + std::to_string(i)); });
        ops.Add("HomeScript", "DailyCourseBtn", [this] { calls.push_back("DailyCourseBtn"); });
        ops.AddBool("StatScript", "ShowPanel",
                    [this](bool b) { calls.push_back(b ? "ShowPanel true" : "ShowPanel false"); });
        app.platform().Advance(2);
    }
    // Shows the next interstitial, taps its creative and returns its sprite.
    std::string ShowAndTap() {
        app.platform().Advance(1.1);  // the next one has loaded
        m().ShowAd();
        EXPECT_TRUE(ads.IsInterstitialShowing());
        const std::string sprite = ads.InterstitialView()->FindChild("Creative")->GetComponent<engine::Image>()->sprite;
        Tap(ads.InterstitialView()->FindChild("Creative"));
        app.platform().StepFrame();
        return sprite;
    }
    std::vector<std::string> calls;
};

TEST_F(HouseCreatives, TheyRotateAndEachButtonDoesWhatItSays) {
    struct Case {
        const char* sprite;
        const char* call;
    };
    // Nothing chosen yet: the green table, the classic faces and the theme's back are in use.
    const Case cases[] = {{"ad/theme/1", "OpenOnTheme 1"}, {"ad/faces/1", "OpenOnFace 1"},
                          {"ad/daily", "DailyCourseBtn"},  {"ad/stats", "ShowPanel true"},
                          {"ad/back/1", "OpenOnBack 1"},   {"ad/theme/1", "OpenOnTheme 1"},
                          {"ad/faces/2", "OpenOnFace 2"}};  // the second round shows the next face set
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        calls.clear();
        EXPECT_EQ(ShowAndTap(), c.sprite);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        EXPECT_FALSE(ads.IsInterstitialShowing());
    }
}

TEST_F(HouseCreatives, NoneEverPromotesWhatThePlayerUses) {
    struct Case {
        const char* name;
        int theme, face, back;  // -1: not stored
        std::vector<std::string> never;
    };
    const Case cases[] = {
        // First, while no back is stored (the store keeps a key once written).
        {"the back follows the theme", 1, 0, -1, {"ad/theme/1", "ad/faces/0", "ad/back/1"}},
        {"all chosen", 1, 2, 3, {"ad/theme/1", "ad/faces/2", "ad/back/3"}},
        {"values the game never wrote read as the first", 7, -4, 99, {"ad/theme/0", "ad/faces/0", "ad/back/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Preferences& prefs = app.platform().prefs();
        prefs.SetInt("ThemeSelected", c.theme);
        prefs.SetInt("Card Face", c.face);
        if (c.back >= 0) prefs.SetInt("Card Back", c.back);
        std::vector<std::string> seen;
        for (int i = 0; i < 12; ++i) seen.push_back(ShowAndTap());
        for (const std::string& bad : c.never) EXPECT_EQ(std::count(seen.begin(), seen.end(), bad), 0) << bad;
        std::sort(seen.begin(), seen.end());
        EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 5) << "five kinds rotate";
    }
}

TEST_F(HouseAds, ACreativeWhoseOperationTheSceneLacksIsLeftOut) {
    auto sprites = [&] {
        std::vector<std::string> out;
        for (const auto& c : ads.Creatives()) out.push_back(c.sprite);
        return out;
    };
    // The game's scene has every operation a creative names, or its fallback.
    EXPECT_EQ(sprites(), (std::vector<std::string>{"ad/theme/1", "ad/faces/1", "ad/daily", "ad/stats", "ad/back/1"}));
    // A scene with none of them shows none of them; one operation brings its creative alone.
    engine::Scene bare;
    ads.AttachScene(&bare, nullptr);
    EXPECT_TRUE(sprites().empty());
    bare.operations().AddBool("StatScript", "ShowPanel", [](bool) {});
    EXPECT_EQ(sprites(), std::vector<std::string>{"ad/stats"});
    ads.AttachScene(&app.scene(), app.ctx().servicesLayer);
}

TEST_F(HouseAds, TheDailyCreativeStartsTodaysCourse) {
    app.platform().Advance(2);
    for (int shown = 0; shown < 5 && ads.ShownCreative().sprite != "ad/daily"; ++shown) {
        m().ShowAd();
        ASSERT_TRUE(ads.HandleBack());
        app.platform().Advance(1.1);
    }
    ASSERT_EQ(ads.ShownCreative().sprite, "ad/daily");
    m().ShowAd();
    ASSERT_TRUE(ads.IsInterstitialShowing());
    Tap(ads.InterstitialView()->FindChild("Creative"));
    app.platform().StepFrame();
    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_TRUE(app.ctx().gamePopup->activeInHierarchy());
    EXPECT_EQ(app.platform().prefs().GetInt("LastMode", 0), 2);  // the daily course
}

TEST_F(HouseAds, RewardedVideoEarnsItsRewardBeforeItClosesAndReloads) {
    app.platform().Advance(1.2);  // rewarded videos load on their own after init
    ASSERT_TRUE(m().IsRewardedAdAvailable());
    m().ClearLogs();
    m().ShowRewardedVideo();
    ASSERT_TRUE(ads.IsRewardedShowing());
    app.platform().StepFrame();
    Tap(ads.RewardedView()->FindChild("Close"));
    app.platform().StepFrame();
    EXPECT_EQ(Handlers(), (std::vector<std::string>{
                              "REWARDED_VIDEO", "RewardedVideoOnAdOpenedEvent", "RewardedVideoOnAdUnavailable",
                              "ad_impression:", "RewardedVideoOnAdRewardedEvent", "RewardedVideoOnAdClosedEvent"}));
    const auto names = app.platform().analytics().Names();
    const auto granted = std::find(names.begin(), names.end(), "rewarded_granted");
    EXPECT_NE(granted, names.end());
    EXPECT_FALSE(m().IsRewardedAdAvailable());
    app.platform().Advance(1.1);
    EXPECT_TRUE(m().IsRewardedAdAvailable());
}

TEST_F(HouseAds, BannerAppearsAtTheBottomAfterLoadingAndGoesAtOnce) {
    m().ShowBanner();
    EXPECT_FALSE(ads.IsBannerShowing());
    app.platform().Advance(1.1);
    ASSERT_TRUE(ads.IsBannerShowing());
    engine::SceneObject* banner = ads.BannerView();
    EXPECT_EQ(banner->localPosition.y + banner->size.y / 2, -360 + banner->size.y);  // flush with the bottom edge
    EXPECT_EQ(banner->GetComponent<engine::Image>()->sprite, "ad/banner");
    m().RemoveADS();
    EXPECT_FALSE(ads.IsBannerShowing());
    app.platform().Advance(2);
    EXPECT_FALSE(ads.IsBannerShowing());
}

TEST_F(HouseAds, ShowingWithNothingReadyReportsAShowFailure) {
    std::vector<std::string> got;
    ads.Events().onInterstitialAdShowFailed = [&](const std::optional<platform::AdError>& e,
                                                  const std::optional<platform::AdInfo>& info) {
        got.push_back(e ? e->description : "no error");
        EXPECT_FALSE(info.has_value());
    };
    ads.ShowInterstitial("x");
    EXPECT_TRUE(got.empty());  // delivered at the start of the next frame
    app.platform().StepFrame();
    EXPECT_EQ(got, std::vector<std::string>{"Show Fail - No ads to show"});
    EXPECT_FALSE(ads.IsInterstitialShowing());
}

TEST_F(HouseAds, TestSuiteShowsTheSdkStateAndItsLastCallbacksButNeverTheKey) {
    app.platform().Advance(1.2);
    m().ISTest();
    ASSERT_TRUE(ads.IsTestSuiteShowing());
    const auto lines = ads.TestSuiteLines();
    auto has = [&](const std::string& s) {
        for (const auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Initialised: yes"));
    EXPECT_TRUE(has("App key: given"));
    EXPECT_TRUE(has("Test suite: enable"));
    EXPECT_TRUE(has("Interstitial: ready"));
    EXPECT_TRUE(has("InterstitialReady"));
    EXPECT_TRUE(has("SdkInitializationCompleted"));
    EXPECT_FALSE(has("beef00123"));
    for (const auto& r : rec.All()) EXPECT_EQ(r.detail.find("beef00123"), std::string::npos);
    Tap(ads.TestSuiteView()->FindChild("Panel")->FindChild("Close"));
    EXPECT_FALSE(ads.IsTestSuiteShowing());
}

// Every text drawn on or under an object, depth first.
std::vector<std::string> TextsUnder(const engine::SceneObject* o) {
    std::vector<std::string> out;
    if (const auto* t = o->GetComponent<engine::Text>()) out.push_back(t->text);
    for (const auto& c : o->children())
        for (auto& s : TextsUnder(c.get())) out.push_back(std::move(s));
    return out;
}

TEST_F(HouseAds, EachCreativeCarriesOneBadge) {
    // The creatives' art has no badge of its own: each view draws exactly one.
    struct Case {
        const char* name;
        engine::SceneObject* view;
        std::vector<std::string> texts;
    };
    const Case cases[] = {{"interstitial", ads.InterstitialView(), {"AD"}},
                          {"rewarded", ads.RewardedView(), {"REWARD"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextsUnder(c.view), c.texts);
    }
}

TEST_F(HouseAds, TheBackKeyClosesTheTopmostScreenFirstAndIsTheGamesOtherwise) {
    app.platform().Advance(2.0);
    EXPECT_FALSE(ads.HandleBack());  // nothing of ours is up
    m().ShowAd();
    m().ISTest();  // the test suite opened over the interstitial
    ASSERT_TRUE(ads.IsInterstitialShowing());
    ASSERT_TRUE(ads.IsTestSuiteShowing());
    EXPECT_TRUE(ads.HandleBack());
    EXPECT_FALSE(ads.IsTestSuiteShowing());
    EXPECT_TRUE(ads.IsInterstitialShowing());
    EXPECT_TRUE(ads.HandleBack());
    EXPECT_FALSE(ads.IsInterstitialShowing());
    app.platform().StepFrame();
    EXPECT_EQ(Handlers().back(), "InterstitialOnAdClosedEvent");  // closed as by its button
    EXPECT_FALSE(ads.HandleBack());

    ASSERT_TRUE(m().IsRewardedAdAvailable());
    m().ShowRewardedVideo();
    EXPECT_TRUE(ads.HandleBack());
    app.platform().StepFrame();
    const auto h = Handlers();
    ASSERT_GE(h.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(h.end() - 2, h.end()),
              (std::vector<std::string>{"RewardedVideoOnAdRewardedEvent", "RewardedVideoOnAdClosedEvent"}));
}

TEST_F(HouseAds, TheTestSuitePanelHasRoomForEveryLineItShows) {
    // More callbacks than the suite remembers: the panel must still show all it keeps.
    app.platform().Advance(1.2);
    ASSERT_TRUE(ads.IsInterstitialReady());
    for (int i = 0; i < 3 * static_cast<int>(LocalAdMediation::kRememberedCallbacks); ++i) ads.LoadInterstitial();
    app.platform().StepFrame();
    m().ISTest();
    ASSERT_TRUE(ads.IsTestSuiteShowing());
    const engine::SceneObject* panel = ads.TestSuiteView()->FindChild("Panel");
    int shown = 0;
    for (const auto& c : panel->children())
        if (c->name().rfind("Line", 0) == 0) ++shown;
    const auto lines = ads.TestSuiteLines();
    ASSERT_LE(lines.size(), static_cast<size_t>(shown));
    EXPECT_EQ(ads.LastCallbacks().size(), LocalAdMediation::kRememberedCallbacks);
    // The oldest remembered callback is the last line on the panel.
    const auto* last = panel->FindChild("Line" + std::to_string(lines.size() - 1))->GetComponent<engine::Text>();
    EXPECT_EQ(last->text, "  " + ads.LastCallbacks().front());
}

// The names of the running routines, for messages.
std::string Routines(engine::Scene& scene) {
    std::string out;
    for (const auto& n : scene.routines().RunningNames()) out += n + " ";
    return out.empty() ? "none" : out;
}

// A back end that sleeps until Scene::NextWakeTime must wake for a pending load, and only once:
// a load the scene cannot see would wait for the next tap.
TEST_F(HouseAds, APendingLoadIsTheScenesNextWakeUpAndCompletesInTheStepThatWakesForIt) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"interstitial after a close",
         [&] {
             m().ShowAd();
             Tap(ads.InterstitialView()->FindChild("Close"));
         },
         [&] { return ads.IsInterstitialReady(); }},
        {"rewarded video after a close",
         [&] {
             m().ShowRewardedVideo();
             Tap(ads.RewardedView()->FindChild("Close"));
         },
         [&] { return ads.IsRewardedVideoAvailable(); }},
        {"banner", [&] { m().ShowBanner(); }, [&] { return ads.IsBannerShowing(); }},
    };
    engine::Scene& scene = app.scene();
    app.platform().Advance(2.0);  // the splash is gone and the first loads are done
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.platform().StepFrame();  // callbacks of the last case
        ASSERT_EQ(scene.NextWakeTime(), std::numeric_limits<double>::infinity()) << "running: " << Routines(scene);
        const double startedAt = scene.time();
        c.start();
        app.platform().StepFrame();  // the show's callbacks; the load waits
        ASSERT_FALSE(c.done());
        const double wake = scene.NextWakeTime();
        EXPECT_NEAR(wake, startedAt + settings.adLoadDelaySeconds, 1e-6) << "running: " << Routines(scene);
        ASSERT_TRUE(std::isfinite(wake));
        scene.Step(wake - scene.time());  // one step, as after a sleep
        EXPECT_TRUE(c.done());
    }
    app.platform().StepFrame();
    EXPECT_EQ(scene.NextWakeTime(), std::numeric_limits<double>::infinity()) << "running: " << Routines(scene);
}

TEST_F(HouseAds, ALoadGoesOnWhenItsTickerIsSwitchedOffAndOnAgain) {
    app.platform().Advance(2.0);
    m().ShowAd();
    Tap(ads.InterstitialView()->FindChild("Close"));
    const double due = app.scene().time() + settings.adLoadDelaySeconds;
    engine::SceneObject* houseAds = ads.InterstitialView()->parent();
    houseAds->SetActive(false);  // stops its routines
    app.platform().Advance(0.5);
    houseAds->SetActive(true);
    EXPECT_NEAR(app.scene().NextWakeTime(), due, 1e-6);
    app.platform().Advance(0.6);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(HouseAds, TheTestSuitePanelFollowsALoadWithoutATap) {
    app.platform().Advance(2.0);
    m().ShowAd();
    Tap(ads.InterstitialView()->FindChild("Close"));
    m().ISTest();
    ASSERT_TRUE(ads.IsTestSuiteShowing());
    auto panelSays = [&](const std::string& line) {
        for (const auto& t : TextsUnder(ads.TestSuiteView()))
            if (t == line) return true;
        return false;
    };
    EXPECT_TRUE(panelSays("Interstitial: loading"));
    app.platform().Advance(1.1);
    EXPECT_TRUE(panelSays("Interstitial: ready"));
    EXPECT_FALSE(panelSays("Interstitial: loading"));
}

}  // namespace

namespace {

// As a new player sees it: a course starts, the house interstitial covers the table, one tap closes it.
TEST_F(HouseAds, AHoleStartShowsTheHouseInterstitialThatOneTapCloses) {
    const engine::Operations::Entry* start = app.scene().operations().Find("GameSelectionScript", "Set9Holes");
    if (!start) GTEST_SKIP() << "the course selection is not wired in this build";
    app.platform().Advance(2);
    start->call(0);
    ASSERT_TRUE(ads.IsInterstitialShowing());
    app.platform().StepFrames(2);
    engine::SceneObject* close = ads.InterstitialView()->FindChild("Close");
    const engine::Vec3 p = close->WorldPosition();
    EXPECT_EQ(app.scene().HitTest({p.x, p.y}), close);  // nothing lies above the close button
    app.scene().QueueTapAt({p.x, p.y});
    app.platform().StepFrame();
    EXPECT_FALSE(ads.IsInterstitialShowing());
}

}  // namespace

namespace {

// The shipped pacing: none at the session's first request, five minutes of play between two.
class PacedHouseAds : public HouseAds {
protected:
    PacedHouseAds() : HouseAds(platform::AppSettings{}) {}

    // Plays a course of nine holes through the real hole starts, `thinking` seconds of play a
    // hole; returns the holes (from 1) that opened with an interstitial, closing each at once.
    std::vector<int> PlayCourse(gametest::GreedyPlayer& player, double thinking) {
        std::vector<int> withAd;
        player.StartCourse(9);
        for (int hole = 1; hole <= 9; ++hole) {
            if (ads.IsInterstitialShowing()) {
                withAd.push_back(hole);
                shownAt.push_back(app.scene().time());
                app.platform().StepFrames(2);
                EXPECT_TRUE(ads.HandleBack());
            }
            EXPECT_TRUE(player.WaitForDeal());
            app.platform().Advance(thinking);
            player.PlayHole();
            if (hole < 9) player.Continue(9);
        }
        return withAd;
    }
    std::vector<double> shownAt;
};

TEST_F(PacedHouseAds, ACourseShowsAnInterstitialOnlyAfterFiveMinutesOfPlayAndNeverAtTheFirstHole) {
    app.platform().Advance(2);
    gametest::GreedyPlayer player(app);
    // About 100 s a hole: the first after three holes of play, then every third hole.
    EXPECT_EQ(PlayCourse(player, 100), (std::vector<int>{4, 7}));
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], 300.0);
    // The next course of the session may open with one (five minutes of play since hole 7), and
    // its quick holes of a few seconds each bring no other.
    EXPECT_EQ(PlayCourse(player, 0), (std::vector<int>{1}));
}

TEST_F(PacedHouseAds, TheFirstRequestOfASessionFindsNoneEvenAfterLongOnTheHomeScreen) {
    app.platform().Advance(600);  // ten minutes on the home screen: play enough, but a session's first
    EXPECT_FALSE(ads.IsInterstitialReady());
    m().ClearLogs();
    m().ShowAd();  // the hole start's request, as when Continue course resumes a stored course
    EXPECT_FALSE(ads.IsInterstitialShowing());
    app.platform().StepFrame();
    const auto handlers = Handlers();
    ASSERT_GE(handlers.size(), 2u);
    EXPECT_EQ(handlers[0], "SHOW");  // "SHOW INTERSTITIAL - ERROR WITH ID: ", as the game logs it
    EXPECT_EQ(handlers[1], "InterstitialOnAdLoadFailed");
    EXPECT_NE(Messages()[1].find("524"), std::string::npos);
    // The next request, with the play long done, fills.
    EXPECT_TRUE(ads.IsInterstitialReady());
    m().ShowAd();
    EXPECT_TRUE(ads.IsInterstitialShowing());
}

TEST_F(PacedHouseAds, OnlyForegroundTimeWithNoAdUpCountsAsPlay) {
    app.platform().Advance(2);
    m().ShowAd();  // the session's first request
    app.platform().GoToBackground();
    app.platform().Advance(400);
    app.platform().ComeToForeground();
    EXPECT_NEAR(ads.PlaySeconds(), 2, 0.1);
    EXPECT_FALSE(ads.IsInterstitialReady());
    app.platform().Advance(299);
    EXPECT_TRUE(ads.IsInterstitialReady());
    m().ShowAd();
    ASSERT_TRUE(ads.IsInterstitialShowing());
    app.platform().Advance(600);  // ten minutes looking at the ad count for nothing
    EXPECT_TRUE(ads.HandleBack());
    EXPECT_NEAR(ads.PlaySeconds(), 0, 1e-9);
    app.platform().Advance(299);
    EXPECT_TRUE(ads.PacingHolds());
    app.platform().Advance(2);
    EXPECT_FALSE(ads.PacingHolds());
}

// The object of this name under `root`, depth first.
engine::SceneObject* FindUnder(engine::SceneObject* root, const std::string& name) {
    for (const auto& c : root->children()) {
        if (c->name() == name) return c.get();
        if (engine::SceneObject* d = FindUnder(c.get(), name)) return d;
    }
    return nullptr;
}

TEST_F(PacedHouseAds, ContinueCourseOnHomeResumesWithoutAnInterstitialEvenWhenOneIsDue) {
    app.platform().Advance(2);
    gametest::GreedyPlayer player(app);
    player.StartCourse(9);  // the session's first request: none
    ASSERT_FALSE(ads.IsInterstitialShowing());
    ASSERT_TRUE(player.WaitForDeal());
    app.platform().Advance(400);  // more than five minutes of play: the next hole start may show one
    player.PlayHole();
    ASSERT_FALSE(ads.PacingHolds());
    ASSERT_TRUE(ads.IsInterstitialReady());

    // The player leaves for home in the middle of the course and comes back with Continue course.
    app.ctx().overview->ShowHomePanel();
    engine::SceneObject* resume = FindUnder(app.ctx().homePopup, "ContinueBtn");
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(resume->activeInHierarchy());
    m().ClearLogs();
    Tap(resume);
    EXPECT_TRUE(app.ctx().gamePopup->activeSelf());
    EXPECT_FALSE(ads.IsInterstitialShowing());
    app.platform().StepFrame();
    const auto messages = Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "SHOW INTERSTITIAL - ERROR WITH ID: " + m().currentInter);
    EXPECT_NE(messages[1].find("a resumed course opens without an interstitial"), std::string::npos) << messages[1];

    // The skip answers that one request: the next hole start shows the interstitial that is due.
    ASSERT_TRUE(player.WaitForDeal());
    player.PlayHole();
    player.Continue(9);
    EXPECT_TRUE(ads.IsInterstitialShowing());
}

TEST_F(PacedHouseAds, ASkipWithNoRequestInItsFrameIsForgotten) {
    app.platform().Advance(2);
    m().ShowAd();                 // the session's first request
    app.platform().Advance(301);  // an ad is due
    m().SkipNextInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady());
    app.platform().StepFrame();  // no hole start came in that frame
    EXPECT_TRUE(ads.IsInterstitialReady());
    m().ShowAd();
    EXPECT_TRUE(ads.IsInterstitialShowing());
}

TEST_F(PacedHouseAds, TheTestSuiteSaysWhyAnInterstitialIsHeld) {
    app.platform().Advance(2);
    auto line = [&] {
        for (const auto& l : ads.TestSuiteLines())
            if (l.rfind("Interstitial:", 0) == 0) return l;
        return std::string();
    };
    EXPECT_EQ(line(), "Interstitial: ready, held: first request of the session");
    m().ShowAd();
    EXPECT_NE(line().find("of play to go"), std::string::npos) << line();
    app.platform().Advance(300);
    EXPECT_EQ(line(), "Interstitial: ready");
}

}  // namespace

namespace {

// An app like the HouseAds fixture's, for a test that runs two one after the other (the
// components' single instances allow one app at a time).
struct HouseAdApp {
    HouseAdApp() : log(rec), ads(settings, log), app(Options()) {
        app.platform().services().ads = &ads;
        ads.AttachScene(&app.scene(), app.ctx().servicesLayer);
        app.platform().StepFrame();
    }
    static headless::HeadlessApp::Options Options() {
        headless::HeadlessApp::Options o;
        o.settings.adAppKey = "beef00123";
        return o;
    }
    headless::Recorder rec;
    headless::HeadlessLog log;
    platform::AppSettings settings = Unpaced();
    LocalAdMediation ads;
    headless::HeadlessApp app;
};

// What the player sees of the hole: the deal's progress, each card's place and face, the clock.
std::string Table(headless::HeadlessApp& app) {
    const quillory::DeckManager& d = *app.ctx().deck;
    const quillory::GameScript& g = *app.ctx().game;
    std::string out = "dealt " + std::to_string(g.Cards_Distributed) + (g.CanPressBtns() ? " open" : " closed") +
                      " waste " + std::to_string(d.usedDeckArray.size()) + " clock " +
                      (g.timeTxt ? g.timeTxt->text : "") + " |";
    for (const auto& ref : d.cardsList)
        if (const quillory::Card* c = ref.get()) {
            const engine::Vec3 p = c->object()->localPosition;
            out += " " + std::to_string(p.x) + "," + std::to_string(p.y) + (c->frontVisible ? "F" : "b");
        }
    return out;
}

// Under a full-screen ad the game stands still and then goes on exactly where it was: the same
// table, frame for frame, as a run whose hole start found no ad.
TEST(HouseAdsPauseTheApp, TheDealWaitsUnderAHoleStartInterstitialAndGoesOnWhereItWas) {
    constexpr int kFrames = 150;  // through the deal and the opening card
    std::vector<std::string> expected;
    {
        HouseAdApp without;
        without.app.platform().Advance(2);
        without.ads.SkipNextInterstitial();  // its hole start finds none
        gametest::GreedyPlayer(without.app).StartCourse(9);
        ASSERT_FALSE(without.ads.IsInterstitialShowing());
        for (int frame = 1; frame <= kFrames; ++frame) {
            without.app.platform().StepFrame();
            expected.push_back(Table(without.app));
        }
    }
    HouseAdApp withAd;
    headless::HeadlessApp& app = withAd.app;
    app.platform().Advance(2);
    ASSERT_TRUE(withAd.ads.IsInterstitialReady());
    gametest::GreedyPlayer(app).StartCourse(9);
    ASSERT_TRUE(withAd.ads.IsInterstitialShowing());
    EXPECT_TRUE(app.scene().IsPausedForOverlay());

    const std::string atShow = Table(app);
    app.platform().Advance(60);  // a minute looking at the ad
    EXPECT_EQ(Table(app), atShow);
    EXPECT_TRUE(app.platform().notifications().Scheduled().empty()) << "the reminder is for leaving the app";
    EXPECT_TRUE(withAd.ads.HandleBack());
    EXPECT_FALSE(app.scene().IsPausedForOverlay());
    for (int frame = 1; frame <= kFrames; ++frame) {
        app.platform().StepFrame();
        ASSERT_EQ(Table(app), expected[frame - 1]) << "frame " << frame << " after the ad closed";
    }
    EXPECT_TRUE(app.ctx().game->CanPressBtns());
}

TEST(HouseAdsPauseTheApp, TheClockStandsStillUnderARewardedVideoAndKeepsItsSecond) {
    HouseAdApp run;
    headless::HeadlessApp& app = run.app;
    app.platform().Advance(2);
    run.ads.SkipNextInterstitial();
    gametest::GreedyPlayer player(app);
    player.StartCourse(9);
    ASSERT_TRUE(player.WaitForDeal());
    for (int i = 0; i < 2; ++i) player.Move();  // the second move starts the clock
    auto seconds = [&] { return app.platform().prefs().GetInt("CurrTime", -1); };
    for (int guard = 0; seconds() < 1 && guard < 120; ++guard) app.platform().StepFrame();
    const double tickAt = app.scene().time();  // the clock's first second
    app.platform().Advance(2.5);
    const double leftOfSecond = 1 - std::fmod(app.scene().time() - tickAt, 1.0);
    const std::string clock = app.ctx().game->timeTxt->text;
    const int32_t stored = app.platform().prefs().GetInt("CurrTime", -1);

    ASSERT_TRUE(run.ads.IsRewardedVideoAvailable());
    AdManagerScript::instance->ShowRewardedVideo();
    ASSERT_TRUE(run.ads.IsRewardedShowing());
    app.platform().Advance(30);
    EXPECT_EQ(app.ctx().game->timeTxt->text, clock);
    EXPECT_EQ(app.platform().prefs().GetInt("CurrTime", -1), stored);
    EXPECT_TRUE(app.platform().notifications().Scheduled().empty());
    // The ad itself lives: its close button closes it.
    app.scene().TapNow(run.ads.RewardedView()->FindChild("Close"));
    EXPECT_FALSE(run.ads.IsRewardedShowing());

    // The next second comes when what was left of it at the ad's opening has passed, not sooner.
    app.platform().Advance(leftOfSecond - 0.05);
    EXPECT_EQ(app.platform().prefs().GetInt("CurrTime", -1), stored);
    app.platform().Advance(0.1);
    EXPECT_EQ(app.platform().prefs().GetInt("CurrTime", -1), stored + 1);
}

// Going to the background under an ad is leaving the app: that sets the reminder.
TEST(HouseAdsPauseTheApp, LeavingTheAppUnderAnAdSetsTheReminderAndComingBackKeepsTheGamePaused) {
    HouseAdApp run;
    headless::HeadlessApp& app = run.app;
    app.platform().Advance(2);
    gametest::GreedyPlayer(app).StartCourse(9);
    ASSERT_TRUE(run.ads.IsInterstitialShowing());
    EXPECT_TRUE(app.platform().notifications().Scheduled().empty());
    app.platform().GoToBackground();
    EXPECT_EQ(app.platform().notifications().Scheduled().size(), 1u);
    app.platform().ComeToForeground();
    EXPECT_TRUE(app.scene().IsPausedForOverlay());
    const std::string table = Table(app);
    app.platform().Advance(5);
    EXPECT_EQ(Table(app), table);
    EXPECT_TRUE(run.ads.HandleBack());
    app.platform().Advance(1);
    EXPECT_NE(Table(app), table);
}

}  // namespace
