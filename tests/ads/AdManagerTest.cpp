/*
 * Runs the ad manager inside a headless app and checks what it leaves behind: its own log lines,
 * the recorder's "sdk", "log" and "analytics" entries, and the state of the fake mediation. The
 * fixture builds the app, sets the clock and steps one frame, so each of its tests begins with a
 * manager that has already started. Mediation callbacks are queued with Post and delivered by the
 * next StepFrame, so a test posts, steps and then looks. The recordings already hold the start-up
 * calls, so checks usually compare with a count or position taken just before the action.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdManagerScript.h"
#include "ads/AnalyticsEvents.h"
#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "screens/OverviewHandleScript.h"

using quillory::AdManagerScript;
using Info = std::optional<platform::AdInfo>;
using Error = std::optional<platform::AdError>;
using Placement = std::optional<platform::AdPlacement>;

namespace {

// The key has nine characters, and the start-up test expects "len9" to be held in its place, so
// the two change together. It must also stay a text that occurs nowhere else, because the leak
// test searches all output for it.
constexpr const char* kKey = "c0ffee123";
// Tests build the expected log lines and recorder details by appending this id, so it has to match
// what the manager is given in Options().
constexpr const char* kLive = "live0inter1id234";

headless::HeadlessApp::Options Options() {
    headless::HeadlessApp::Options o;
    o.settings.adAppKey = kKey;
    o.settings.liveInterstitialId = kLive;
    return o;
}

// Forwards every event to the platform's analytics and notes how many on-screen log lines there
// were at that moment: the order of "lines, then event" (or "event, then line") shows in it.
class EventSpy : public platform::Analytics {
public:
    // The initialiser list copies the old pointer into inner_ before the body puts the spy in the
    // slot. In the other order inner_ would point at the spy itself and LogEvent would call itself
    // without end.
    EventSpy(platform::Analytics*& slot, std::function<size_t()> lines)
        : slot_(slot), inner_(slot), lines_(std::move(lines)) {
        slot_ = this;
    }
    // The slot holds this object's own address, so a copy would not be the installed spy, yet its
    // destructor would still write to the slot.
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;
    // Puts the former analytics back, so no pointer to a dead spy stays in the slot. The spy must
    // therefore be destroyed before the services that own the slot, which holds for a local of a
    // test body: it goes before the fixture's app.
    ~EventSpy() override { slot_ = inner_; }
    void LogEvent(const std::string& name) override {
        // Counted before the event is passed on, so the number is the state of the log at the
        // moment the manager made the call.
        linesAtEvent.push_back(lines_());
        inner_->LogEvent(name);
    }
    void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) override {
        linesAtEvent.push_back(lines_());
        inner_->LogEvent(name, parameters);
    }
    // One count for each event, in order of arrival; back() belongs to the latest event and may be
    // read only after an event is known to have come.
    std::vector<size_t> linesAtEvent;

private:
    platform::Analytics*& slot_;
    platform::Analytics* inner_;
    std::function<size_t()> lines_;
};

// GoogleTest builds a new fixture object for each test, so every test has its own app and starts
// with a show count of zero and an empty log.
class AdManager : public ::testing::Test {
protected:
    AdManager() : app(Options()) {
        // Log lines begin with the time and tests compare them whole, so the clock gets a known
        // value before the first frame runs.
        app.platform().app().SetClock({2026, 12, 23, 16, 5, 9});
        app.platform().StepFrame();  // the manager starts in the first frame
    }
    // Reads the instance on each call, so after app.Relaunch() it gives the current manager. A
    // reference kept from before a relaunch would not follow.
    AdManagerScript& m() { return *AdManagerScript::instance; }
    headless::FakeAdMediation& sdk() { return app.platform().ads(); }
    headless::Recorder& rec() { return app.platform().recorder(); }
    std::vector<std::string> Lines() { return m().LogLines(); }
    // The texts the log's line objects show now, top first.
    std::vector<std::string> Shown() {
        // The children are a fixed set of objects that are reused for whatever lines are in view.
        // Those without a line are inactive and are skipped here, so the result can be empty while
        // the child count is unchanged.
        std::vector<std::string> out;
        for (const auto& line : m().ContentForLogs->children())
            if (line->activeSelf()) out.push_back(line->GetComponentInChildren<engine::Text>()->text);
        return out;
    }
    // The prefix of a line written now. It is worked out when called, so it matches a logged line
    // only while the clock still reads what it read when that line was added. It uses the app's
    // own formatter; the literal form is checked separately in
    // LogLineTimeFollowsTheUsersDateAndTimeForm.
    std::string Stamp() {
        return "TIME: " + app.platform().app().FormatGeneralDateTime(app.platform().app().Now()) + " ";
    }
    // A running total. The load requested at start-up is already in it, so checks on loads compare
    // it with a value taken before the action.
    size_t SdkCount(const std::string& what) { return rec().Count("sdk", what); }
    // Position of the first recording of this kind and detail from `from` on; -1 when none.
    int IndexOf(const std::string& kind, const std::string& detail, size_t from = 0) {
        // The result is a position in the whole recording and not relative to `from`, so results
        // of separate searches can be compared to prove an order.
        const auto& all = rec().All();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].kind == kind && all[i].detail == detail) return static_cast<int>(i);
        // This sorts before every real position, so a check that one entry comes after another
        // proves something only once the earlier one is known to be present.
        return -1;
    }
    // Returned by value although EventSpy cannot be copied: the temporary is built directly in the
    // caller's variable, so the address stored in the slot is the final one. The lambda holds the
    // fixture's `this`, which outlives a spy local to the test.
    EventSpy Spy() {
        return EventSpy(app.platform().services().analytics, [this] { return Lines().size(); });
    }
    headless::HeadlessApp app;
};

TEST_F(AdManager, StartUpConfiguresTheSdkInOrderAndSubscribesEveryCallback) {
    std::vector<std::string> sdkCalls;
    // Other entries may be recorded under the same kind, so only details that begin with "ads."
    // are kept; rfind with position 0 matches at the start alone.
    for (const auto& r : rec().OfKind("sdk"))
        if (r.detail.rfind("ads.", 0) == 0) sdkCalls.push_back(r.detail);
    const std::vector<std::string> expected = {"ads.SetMetaData is_test_suite=enable", "ads.ValidateIntegration",
                                               "ads.Init", "ads.LoadInterstitial"};
    // Must come before the next line, which forms begin() + 4: with fewer than four calls that
    // would run past the end. Calls after the first four are allowed and not compared.
    ASSERT_GE(sdkCalls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(sdkCalls.begin(), sdkCalls.begin() + 4), expected);
    EXPECT_EQ(sdk().appKeyHash, "len9");
    EXPECT_EQ(m().currentInter, kLive);
    EXPECT_EQ(m().ShowCount(), 0);
    EXPECT_FALSE(m().IsTestMode());
    EXPECT_FALSE(m().isADSRemoved);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(app.ctx().adTestPanel->activeSelf());

    const auto& e = sdk().Events();
    // A callback member is true once a handler is set, so a single missing subscription makes the
    // whole false. Of the 22 members, 20 are also fired one by one through CallbackTable(); the
    // initialisation and impression callbacks have tests of their own.
    const bool all = e.onSdkInitializationCompleted && e.onImpressionDataReady && e.onRewardedVideoAdOpened &&
                     e.onRewardedVideoAdClosed && e.onRewardedVideoAdAvailable && e.onRewardedVideoAdUnavailable &&
                     e.onRewardedVideoAdShowFailed && e.onRewardedVideoAdRewarded && e.onRewardedVideoAdClicked &&
                     e.onInterstitialAdReady && e.onInterstitialAdLoadFailed && e.onInterstitialAdOpened &&
                     e.onInterstitialAdClicked && e.onInterstitialAdShowSucceeded && e.onInterstitialAdShowFailed &&
                     e.onInterstitialAdClosed && e.onBannerAdLoaded && e.onBannerAdLoadFailed && e.onBannerAdClicked &&
                     e.onBannerAdScreenPresented && e.onBannerAdScreenDismissed && e.onBannerAdLeftApplication;
    EXPECT_TRUE(all);
}

TEST_F(AdManager, AppKeyNeverReachesALogTheScreenOrTheDump) {
    // Exercise every path that writes text, then look for the key everywhere text goes.
    m().ShowAd();
    m().ISTest();
    m().OnToggleValueChanged(true);
    m().ShowBanner();
    m().RemoveADS();
    // The callback writes its debug line only when the following StepFrame delivers it; without
    // that step its text would be missing from the search below.
    sdk().Post([](platform::AdMediationEvents& e) { e.onSdkInitializationCompleted(); });
    app.platform().StepFrame();
    // The three searches cover the recordings of every kind, the on-screen log and the full dump.
    // An operation that writes text is covered only if it is called above.
    for (const auto& r : rec().All()) EXPECT_EQ(r.detail.find(kKey), std::string::npos) << r.kind << ": " << r.detail;
    for (const auto& l : Lines()) EXPECT_EQ(l.find(kKey), std::string::npos) << l;
    EXPECT_EQ(headless::Dump(app).find(kKey), std::string::npos);
}

TEST_F(AdManager, HoleStartWithAndWithoutAReadyInterstitial) {
    struct Case {
        bool ready;
        std::string line;
        size_t shows, loads;
    };
    // The last two numbers are the expected increases: a ready ad is shown once with no load,
    // while a missing one is not shown and one load is requested instead.
    const Case cases[] = {
        {true, "SHOW INTERSTITIAL - GOOD, WITH ID: " + std::string(kLive), 1, 0},
        {false, "SHOW INTERSTITIAL - ERROR WITH ID: " + std::string(kLive), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ready ? "ready" : "not ready");
        // The line check below compares the whole log with a single line, so the line of the
        // previous round has to go first.
        m().ClearLogs();
        sdk().interstitialReady = c.ready;
        const size_t shows = SdkCount("ads.ShowInterstitial " + std::string(kLive));
        const size_t loads = SdkCount("ads.LoadInterstitial");
        const int count = m().ShowCount();
        m().ShowAd();
        EXPECT_EQ(Lines(), std::vector<std::string>{Stamp() + c.line});
        EXPECT_EQ(SdkCount("ads.ShowInterstitial " + std::string(kLive)) - shows, c.shows);
        EXPECT_EQ(SdkCount("ads.LoadInterstitial") - loads, c.loads);
        EXPECT_EQ(m().ShowCount(), count + 1);  // counted whether or not an ad was shown
    }
}

TEST_F(AdManager, RemoveAdsHidesTheBannerButTheNextHoleStillAsksForAnInterstitial) {
    m().ShowBanner();
    EXPECT_TRUE(sdk().bannerLoaded);
    EXPECT_EQ(SdkCount("ads.LoadBanner bottom"), 1u);
    m().RemoveADS();
    EXPECT_TRUE(m().isADSRemoved);
    EXPECT_FALSE(sdk().bannerLoaded);
    // The default is 0, so reading 1 proves that the choice was written.
    EXPECT_EQ(app.platform().prefs().GetInt("ADSRemove", 0), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{Stamp() + "ShowBanner", Stamp() + "HideBanner"}));

    // isADSRemoved is true at this point and the show still goes out. The settings switch further
    // down sets the same flag and does stop interstitials, so the flag alone is not what holds
    // them back.
    sdk().interstitialReady = true;
    m().ShowAd();
    EXPECT_EQ(SdkCount("ads.ShowInterstitial " + std::string(kLive)), 1u);
    EXPECT_EQ(m().ShowCount(), 1);

    // Nothing reads the stored choice back: a relaunch starts with ads on again.
    app.Relaunch();
    // The relaunched manager starts in its first frame, so its state is read only after this step.
    app.platform().StepFrame();
    EXPECT_FALSE(AdManagerScript::instance->isADSRemoved);
}

// The "Show ads" switch of the settings panel, pressed as a player presses it.
TEST_F(AdManager, ShowAdsOffStopsTheBannerAndTheInterstitialsAtOnceAndAfterARelaunch) {
    // Opens the settings panel, finds the switch by its path and taps it. It reports a missing
    // switch with EXPECT and returns null, since the ASSERT macros return without a value and
    // cannot be used in a lambda that returns one.
    auto toggle = [&] {
        app.ctx().overview->ShowSettingPanel();
        engine::SceneObject* t = app.ctx().settingPopup->FindChild("Window")
                                     ? app.ctx().settingPopup->FindChild("Window")->FindChild("Toggle5")
                                     : nullptr;
        EXPECT_NE(t, nullptr);
        if (t) app.scene().TapNow(t);
        return t;
    };
    // Makes an ad ready, starts a hole and tells from the recorded calls whether the ad was shown.
    // With an ad ready, a hole start that shows nothing must not ask for a load either, unlike the
    // case where no ad was ready.
    auto showsAnInterstitial = [&] {
        sdk().interstitialReady = true;
        const size_t before = SdkCount("ads.ShowInterstitial " + std::string(kLive));
        const size_t loads = SdkCount("ads.LoadInterstitial");
        m().ShowAd();
        const bool shown = SdkCount("ads.ShowInterstitial " + std::string(kLive)) > before;
        if (!shown) {
            EXPECT_EQ(SdkCount("ads.LoadInterstitial"), loads) << "nothing is loaded for nothing";
        }
        return shown;
    };
    m().ShowBanner();
    ASSERT_TRUE(sdk().bannerLoaded);
    // The starting point: the banner and the interstitial both work before the switch is touched,
    // so their absence afterwards comes from the switch.
    ASSERT_TRUE(showsAnInterstitial());

    engine::SceneObject* t = toggle();
    // Stops the test here when the switch is missing, because `t` is dereferenced below.
    ASSERT_NE(t, nullptr);
    // The default of -1 tells a stored "off" (0) from a setting that was not written at all.
    EXPECT_EQ(app.platform().prefs().GetInt("ShowAds", -1), 0);
    EXPECT_FALSE(t->GetChild(0)->activeSelf()) << "the switch shows off";
    EXPECT_TRUE(m().isADSRemoved);
    EXPECT_FALSE(sdk().bannerLoaded);
    const int asked = m().ShowCount();
    EXPECT_FALSE(showsAnInterstitial());
    EXPECT_EQ(m().ShowCount(), asked + 1);  // the hole start still asks
    EXPECT_EQ(Lines().back(), Stamp() + "SHOW INTERSTITIAL - ADS OFF");
    // Off also has to block a new request for the banner, not only hide the one that was showing.
    m().ShowBanner();
    EXPECT_FALSE(sdk().bannerLoaded);

    app.Relaunch();
    app.platform().StepFrame();
    EXPECT_FALSE(showsAnInterstitial()) << "the setting is stored";

    // Looks the switch up again in the relaunched app; `t` belongs to the scene from before the
    // relaunch and is no longer used.
    toggle();  // on again
    EXPECT_EQ(app.platform().prefs().GetInt("ShowAds", -1), 1);
    EXPECT_TRUE(showsAnInterstitial());
}

TEST_F(AdManager, TestModeToggleSwitchesIdsTextsAndRequestsALoad) {
    engine::SceneObject* toggle = m().tgl->object();
    // Start-up leaves this panel inactive, so it is shown before its toggle is tapped.
    app.ctx().adTestPanel->SetActive(true);
    struct Step {
        std::string mode, inter;
    };
    // The order follows from the live start: the first tap goes to test mode and the second comes
    // back.
    const Step steps[] = {{"Test", ""}, {"Live", kLive}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        m().ClearLogs();
        const size_t loads = SdkCount("ads.LoadInterstitial");
        app.scene().TapNow(toggle);
        EXPECT_EQ(Lines(), std::vector<std::string>{Stamp() + "Switched to " + s.mode + " Ad Units"});
        EXPECT_EQ(m().textUp->text, "Switched to " + s.mode + " Ad Units!");
        EXPECT_EQ(m().currentInter, s.inter);
        EXPECT_EQ(m().IsTestMode(), s.mode == "Test");
        EXPECT_EQ(SdkCount("ads.LoadInterstitial") - loads, 1u);
        // A debug line: a change of mode is not an error.
        EXPECT_EQ(rec().Count("log", "Switched to " + s.mode + " Ad Units"), 1u);
        // An error is recorded under the same "log" kind with "error: " in front of its text, so
        // both forms are counted to show which one was used.
        EXPECT_EQ(rec().Count("log", "error: Switched to " + s.mode + " Ad Units"), 0u);
    }
}

TEST_F(AdManager, LogLineTimeFollowsTheUsersDateAndTimeForm) {
    // Chosen for the edges of the format: hour 0 must read 12 AM, month and day have no leading
    // zero, and minutes and seconds do.
    app.platform().app().SetClock({2026, 3, 7, 0, 4, 5});
    m().AddLog("hello");
    EXPECT_EQ(Lines(), std::vector<std::string>{"TIME: 3/7/2026 12:04:05 AM hello"});
}

TEST_F(AdManager, InterAndInterStaticChangeOnlyTheIdAndItStaysForLaterHoles) {
    // Each against the opposite test mode, so a call that also switched the mode would show.
    struct Case {
        const char* name;
        bool testMode;
        // A pointer to the member function, so both operations go through the same checks.
        void (AdManagerScript::*op)();
        std::string id;
    };
    const Case cases[] = {{"InterStatic in live mode", false, &AdManagerScript::InterStatic, ""},
                          {"Inter in test mode", true, &AdManagerScript::Inter, kLive}};
    sdk().interstitialReady = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m().OnToggleValueChanged(c.testMode);
        // Read after the mode is set, since setting it changes this text; the operation under test
        // must then leave it alone.
        const std::string status = m().textUp->text;
        const size_t shows = SdkCount("ads.ShowInterstitial " + c.id);
        (m().*c.op)();
        EXPECT_EQ(m().currentInter, c.id);
        EXPECT_EQ(m().IsTestMode(), c.testMode);
        EXPECT_EQ(m().textUp->text, status);
        m().ShowAd();  // a later hole start keeps the id
        // Two shows with the same id: one made by the operation itself and one by the hole start
        // after it.
        EXPECT_EQ(SdkCount("ads.ShowInterstitial " + c.id) - shows, 2u);
        EXPECT_EQ(Lines().back(), Stamp() + "SHOW INTERSTITIAL - GOOD, WITH ID: " + c.id);
    }
}

TEST_F(AdManager, TestPanelButtonsCallTheirOperations) {
    engine::SceneObject* panel = app.ctx().adTestPanel;
    panel->SetActive(true);
    sdk().interstitialReady = true;
    // Finds each button by its name under the panel, so the names here are part of what is tested.
    // The taps build on each other: HideBanner needs the banner that ShowBanner loaded, and
    // ClearLogs needs lines to remove.
    auto tap = [&](const char* name) { app.scene().TapNow(panel->FindChild(name)); };
    tap("InterStatic");
    EXPECT_EQ(sdk().lastShownId, "");
    tap("Inter");
    EXPECT_EQ(sdk().lastShownId, kLive);
    tap("ISTest");
    EXPECT_TRUE(sdk().testSuiteOpen);
    tap("ShowBanner");
    EXPECT_TRUE(sdk().bannerLoaded);
    tap("HideBanner");
    EXPECT_FALSE(sdk().bannerLoaded);
    tap("ShowRewardedVideo");
    // Nothing in this test makes a rewarded video available, so the error line is the expected
    // answer.
    EXPECT_EQ(Lines().back(), Stamp() + "REWARDED_VIDEO - ERROR");
    tap("RemoveADS");
    EXPECT_TRUE(m().isADSRemoved);
    tap("ClearLogs");
    EXPECT_TRUE(Lines().empty());
    tap("Close");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdManager, ClearLogsAndTheCapOfAThousandLines) {
    m().ClearLogs();  // on an empty log: nothing happens
    EXPECT_TRUE(Lines().empty());
    for (int i = 1; i <= AdManagerScript::kMaxLogLines + 5; ++i) m().AddLog("line " + std::to_string(i));
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(AdManagerScript::kMaxLogLines));
    EXPECT_EQ(lines.front(), Stamp() + "line 6");  // the oldest five were dropped
    EXPECT_EQ(lines.back(), Stamp() + "line 1005");
    // Position 0 is the bottom of the log, where the newest line is, and 1 is the top.
    EXPECT_EQ(m().scrollRect->verticalNormalizedPosition, 0);
    app.platform().StepFrame();
    // The lines are shown by the same few objects, made at load, whatever the log holds.
    const int pool = m().LogLineObjects();
    EXPECT_GT(pool, 0);
    EXPECT_LT(pool, 20);
    EXPECT_EQ(m().ContentForLogs->childCount(), pool);
    EXPECT_EQ(Shown().back(), Stamp() + "line 1005");

    m().ClearLogs();
    // Clearing switches the line objects off and keeps them, so the child count stays the same
    // while none is shown.
    EXPECT_EQ(m().ContentForLogs->childCount(), pool);
    EXPECT_TRUE(Shown().empty());
    // Moved to the top first, so that the final check proves that adding a line brings the view
    // back to the bottom.
    m().scrollRect->verticalNormalizedPosition = 1;
    m().AddLog("again");
    EXPECT_EQ(Lines(), std::vector<std::string>{Stamp() + "again"});
    EXPECT_EQ(Shown(), std::vector<std::string>{Stamp() + "again"});
    EXPECT_EQ(m().scrollRect->verticalNormalizedPosition, 0);
}

TEST_F(AdManager, TheLogsLineObjectsShowTheLinesInViewWhereverItIsScrolled) {
    m().ClearLogs();
    // 300 lines stay under the log's limit, so none is dropped and each line's text equals its
    // index. That lets the loop below work out the expected text from firstLine alone.
    for (int i = 0; i < 300; ++i) m().AddLog(std::to_string(i));
    const engine::ScrollView& view = *m().scrollRect;
    const float height = view.object()->size.y;
    // Rounded up so that a line partly in view counts: a height of 100 with a spacing of 30 gives
    // 4.
    const int inView = static_cast<int>(std::ceil(height / view.lineSpacing));
    // Both ends, two places between them, and two positions just off the ends, where a line is
    // likely to be cut by the edge of the view.
    for (double position : {0.0, 1.0, 0.5, 0.25, 0.999, 0.001}) {
        m().scrollRect->verticalNormalizedPosition = position;
        app.platform().StepFrame();  // the scroll is seen in the next frame's update
        SCOPED_TRACE(position);
        const std::vector<std::string> shown = Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(view.lineCount, 300);
        // Every line at least partly in view is among those shown, in order from the first shown.
        const int first = view.FirstLineInView(height);
        EXPECT_LE(view.firstLine, first);
        EXPECT_GE(view.firstLine + static_cast<int>(shown.size()), std::min(300, first + inView + 1));
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], Stamp() + std::to_string(view.firstLine + static_cast<int>(i)));
    }
    EXPECT_EQ(m().ContentForLogs->childCount(), m().LogLineObjects());
}

// One row for each callback: the name its debug line starts with, where it writes, which event
// follows, and how to fire it with or without its objects.
struct CallbackCase {
    const char* handler;
    bool onScreen;      // a line on the on-screen log besides the debug line
    const char* event;  // analytics event sent after the lines, or ""
    std::function<void(platform::AdMediationEvents&, bool present)> fire;
};

std::vector<CallbackCase> CallbackTable() {
    const platform::AdInfo info{"interstitial", "house", "House", "id7", "auction9"};
    const platform::AdError error{509, "No ads to show"};
    const platform::AdPlacement placement{"DefaultRewardedVideo", "Coins", 5};
    // I, E and P give either the filled object or an empty optional. They and the closures below
    // capture by value, so the table stays usable after this function's locals are gone.
    auto I = [info](bool p) { return p ? Info(info) : Info(); };
    auto E = [error](bool p) { return p ? Error(error) : Error(); };
    auto P = [placement](bool p) { return p ? Placement(placement) : Placement(); };
    using Ev = platform::AdMediationEvents;
    return {
        {"RewardedVideoOnAdOpenedEvent", true, "ad_reward", [=](Ev& e, bool p) { e.onRewardedVideoAdOpened(I(p)); }},
        {"RewardedVideoOnAdClosedEvent", true, "", [=](Ev& e, bool p) { e.onRewardedVideoAdClosed(I(p)); }},
        {"RewardedVideoOnAdAvailable", true, "", [=](Ev& e, bool p) { e.onRewardedVideoAdAvailable(I(p)); }},
        {"RewardedVideoOnAdUnavailable", true, "", [=](Ev& e, bool) { e.onRewardedVideoAdUnavailable(); }},
        {"RewardedVideoOnAdShowFailedEvent", true, "",
         [=](Ev& e, bool p) { e.onRewardedVideoAdShowFailed(E(p), I(p)); }},
        {"RewardedVideoOnAdRewardedEvent", true, "rewarded_granted",
         [=](Ev& e, bool p) { e.onRewardedVideoAdRewarded(P(p), I(p)); }},
        {"RewardedVideoOnAdClickedEvent", true, "", [=](Ev& e, bool p) { e.onRewardedVideoAdClicked(P(p), I(p)); }},
        {"InterstitialOnAdReadyEvent", true, "", [=](Ev& e, bool p) { e.onInterstitialAdReady(I(p)); }},
        {"InterstitialOnAdLoadFailed", true, "", [=](Ev& e, bool p) { e.onInterstitialAdLoadFailed(E(p)); }},
        {"InterstitialOnAdOpenedEvent", true, "", [=](Ev& e, bool p) { e.onInterstitialAdOpened(I(p)); }},
        {"InterstitialOnAdClickedEvent", true, "ad_click", [=](Ev& e, bool p) { e.onInterstitialAdClicked(I(p)); }},
        {"InterstitialOnAdShowSucceededEvent", true, "", [=](Ev& e, bool p) { e.onInterstitialAdShowSucceeded(I(p)); }},
        {"InterstitialOnAdShowFailedEvent", true, "", [=](Ev& e, bool p) { e.onInterstitialAdShowFailed(E(p), I(p)); }},
        {"InterstitialOnAdClosedEvent", true, "", [=](Ev& e, bool p) { e.onInterstitialAdClosed(I(p)); }},
        {"BannerOnAdLoadedEvent", false, "", [=](Ev& e, bool p) { e.onBannerAdLoaded(I(p)); }},
        {"BannerOnAdLoadFailedEvent", false, "", [=](Ev& e, bool p) { e.onBannerAdLoadFailed(E(p)); }},
        {"BannerOnAdClickedEvent", false, "ad_click", [=](Ev& e, bool p) { e.onBannerAdClicked(I(p)); }},
        {"BannerOnAdScreenPresentedEvent", false, "", [=](Ev& e, bool p) { e.onBannerAdScreenPresented(I(p)); }},
        {"BannerOnAdScreenDismissedEvent", false, "", [=](Ev& e, bool p) { e.onBannerAdScreenDismissed(I(p)); }},
        {"BannerOnAdLeftApplicationEvent", false, "", [=](Ev& e, bool p) { e.onBannerAdLeftApplication(I(p)); }},
    };
}

TEST_F(AdManager, EveryCallbackWritesItsLinesBeforeItsEventAndChangesNothing) {
    const platform::AdInfo info{"interstitial", "house", "House", "id7", "auction9"};
    EventSpy spy = Spy();
    for (const bool present : {true, false}) {
        for (const CallbackCase& c : CallbackTable()) {
            SCOPED_TRACE(std::string(c.handler) + (present ? " with objects" : " without objects"));
            m().ClearLogs();
            // Every handler fires once in each of the two outer rounds, so the search must start
            // here; from the beginning it would find the first round's line during the second.
            const size_t from = rec().All().size();
            const size_t events = app.platform().analytics().Events().size();
            const size_t loads = SdkCount("ads.LoadInterstitial");
            // The posted closure takes its own copy of the callable, so it does not depend on the
            // loop variable when the frame delivers it.
            auto fire = c.fire;
            sdk().Post([fire, present](platform::AdMediationEvents& e) { fire(e, present); });
            EXPECT_TRUE(Lines().empty());  // delivered at the start of the next frame, not before
            app.platform().StepFrame();

            // The debug line names the handler and, when given, the objects' text.
            int debugAt = -1;
            std::string debugLine;
            const auto& all = rec().All();
            for (size_t i = from; i < all.size(); ++i)
                if (all[i].kind == "log" && all[i].detail.rfind(c.handler, 0) == 0) {
                    debugAt = static_cast<int>(i);
                    debugLine = all[i].detail;
                    break;
                }
            // The checks below use debugAt and debugLine, which mean nothing when no line was
            // found.
            ASSERT_GE(debugAt, 0);
            const std::string handler = c.handler;
            // RewardedVideoOnAdUnavailable is left out because its callback carries no object.
            if (present && handler != "RewardedVideoOnAdUnavailable") {
                // The two load failures carry only an error and no ad info, so their line is
                // searched for the error's message. The other handlers are given ad info, some
                // along with an error or a placement, and must show its text.
                EXPECT_NE(
                    debugLine.find(handler == "InterstitialOnAdLoadFailed" || handler == "BannerOnAdLoadFailedEvent"
                                       ? std::string("No ads to show")
                                       : info.ToString()),
                    std::string::npos)
                    << debugLine;
            }
            if (c.onScreen)
                EXPECT_EQ(Lines(), std::vector<std::string>{Stamp() + debugLine});
            else
                EXPECT_TRUE(Lines().empty());

            const auto& ev = app.platform().analytics().Events();
            // Tests the first character: an empty event name means that nothing may be sent.
            if (*c.event) {
                ASSERT_EQ(ev.size(), events + 1);
                EXPECT_EQ(ev.back().name, c.event);
                EXPECT_GT(IndexOf("analytics", c.event, from), debugAt);
                // The log was cleared for this case, so 1 means that the handler's own line was
                // there before the event was sent. Banner clicks write no on-screen line and give
                // 0.
                EXPECT_EQ(spy.linesAtEvent.back(), c.onScreen ? 1u : 0u);  // the on-screen line came first
            } else {
                EXPECT_EQ(ev.size(), events);
            }
            EXPECT_EQ(SdkCount("ads.LoadInterstitial"), loads);  // no handler asks for a load
            EXPECT_EQ(m().currentInter, kLive);
            EXPECT_EQ(m().ShowCount(), 0);
        }
    }
}

TEST_F(AdManager, CallbacksInARowGiveOneLineEachInArrivalOrderWithTheViewAtTheBottom) {
    m().scrollRect->verticalNormalizedPosition = 1;  // the tester scrolled up to read
    sdk().Post([](platform::AdMediationEvents& e) { e.onInterstitialAdOpened(std::nullopt); });
    sdk().Post([](platform::AdMediationEvents& e) { e.onInterstitialAdShowSucceeded(std::nullopt); });
    sdk().Post([](platform::AdMediationEvents& e) { e.onBannerAdLoaded(std::nullopt); });  // debug only
    sdk().Post([](platform::AdMediationEvents& e) { e.onInterstitialAdClosed(std::nullopt); });
    sdk().Post([](platform::AdMediationEvents& e) { e.onInterstitialAdReady(std::nullopt); });
    app.platform().StepFrame();
    // Five callbacks give four lines, because the banner one writes only to the debug log. With no
    // ad info, the text ends after "With AdInfo " and its space.
    EXPECT_EQ(Lines(), (std::vector<std::string>{Stamp() + "InterstitialOnAdOpenedEvent With AdInfo ",
                                                 Stamp() + "InterstitialOnAdShowSucceededEvent With AdInfo ",
                                                 Stamp() + "InterstitialOnAdClosedEvent With AdInfo ",
                                                 Stamp() + "InterstitialOnAdReadyEvent With AdInfo "}));
    EXPECT_EQ(m().scrollRect->verticalNormalizedPosition, 0);
}

TEST_F(AdManager, InitialisationCompletedOnlyWritesADebugLine) {
    sdk().Post([](platform::AdMediationEvents& e) { e.onSdkInitializationCompleted(); });
    app.platform().StepFrame();
    // Exactly one in the whole recording, so the line comes from the callback posted here and
    // start-up did not write it already.
    EXPECT_EQ(rec().Count("log", "SdkInitializationCompletedEvent"), 1u);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AdManager, ImpressionWithZeroRevenueWithoutRevenueAndWithoutData) {
    platform::ImpressionData d;
    d.adNetwork = "house";
    d.adUnit = "";  // empty strings keep their place in the order
    d.instanceName = "House Interstitial";
    d.allData = "full record text";

    struct Case {
        const char* name;
        std::optional<platform::ImpressionData> data;
        bool sent;
        std::string debugLine;
    };
    // Zero revenue and missing revenue must be told apart: the first sends an event with the value
    // 0 and the second sends none. Judging by the amount instead of by its presence would fail
    // this row.
    platform::ImpressionData zero = d;
    zero.revenue = 0.0;
    platform::ImpressionData some = d;
    some.revenue = 0.0125;
    const Case cases[] = {
        {"zero revenue", zero, true, "ImpressionDataReadyEvent With ImpressionData full record text"},
        {"some revenue", some, true, "ImpressionDataReadyEvent With ImpressionData full record text"},
        {"no revenue", d, false, "ImpressionDataReadyEvent With ImpressionData full record text"},
        {"no data", std::nullopt, false, "ImpressionDataReadyEvent With ImpressionData "},
    };
    EventSpy spy = Spy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m().ClearLogs();
        const size_t from = rec().All().size();
        const size_t events = app.platform().analytics().Events().size();
        // Three of the rows expect the same debug text, so the check is on the increase and not on
        // the total.
        const size_t lines = rec().Count("log", c.debugLine);
        const auto data = c.data;
        sdk().Post([data](platform::AdMediationEvents& e) { e.onImpressionDataReady(data); });
        app.platform().StepFrame();
        EXPECT_EQ(rec().Count("log", c.debugLine), lines + 1);
        // Covers everything recorded for this case. rfind gives 0 only when the text starts with
        // "error: ", and that is the one result refused.
        for (size_t i = from; i < rec().All().size(); ++i)  // an impression is no error
            EXPECT_NE(rec().All()[i].detail.rfind("error: ", 0), 0u) << rec().All()[i].detail;
        const auto& ev = app.platform().analytics().Events();
        if (!c.sent) {
            EXPECT_EQ(ev.size(), events);
            EXPECT_TRUE(Lines().empty());
            continue;
        }
        ASSERT_EQ(ev.size(), events + 1);
        EXPECT_EQ(ev.back().name, "ad_impression");
        // The full text to the debug log first, then the event, then the on-screen line.
        EXPECT_LT(IndexOf("log", c.debugLine, from), IndexOf("analytics", "ad_impression", from));
        // The reverse of the order in the callback test above: the event goes out while the
        // on-screen log is still empty, and the line follows.
        EXPECT_EQ(spy.linesAtEvent.back(), 0u);
        const auto& p = ev.back().parameters;
        // Must pass before the parameters are indexed from 0 to 5.
        ASSERT_EQ(p.size(), 6u);
        const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"};
        const char* strings[] = {"ironSource", "house", "", "House Interstitial", "USD"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(p[i].name, names[i]);
        // Stops at five because the sixth parameter holds a double, and std::get throws when asked
        // for a type the variant does not hold.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(std::get<std::string>(p[i].value), strings[i]);
        EXPECT_EQ(std::get<double>(p[5].value), *c.data->revenue);
        const std::string value = *c.data->revenue == 0 ? "0" : "0.0125";
        // The line repeats the parameters in their order. Only the first pair ends with a
        // semicolon; the others are parted by spaces.
        EXPECT_EQ(Lines(),
                  std::vector<std::string>{Stamp() +
                                           "ad_impression: ad_platform: ironSource; ad_source: house "
                                           "ad_unit_name:  ad_format: House Interstitial currency: USD value: " +
                                           value});
    }
}

TEST(AnalyticsEvents, TenNamesAndShortestNumberForm) {
    using namespace quillory::AnalyticsEvents;
    // Compares the order as well as the names, so a new event has to be entered at its place in
    // this list.
    EXPECT_EQ(All(),
              (std::vector<std::string>{"game_start", "game_end", "card_draw", "move_made", "hint_requested",
                                        "undo_action", "ad_click", "ad_reward", "rewarded_granted", "ad_impression"}));
    // The fewest digits that still give the number: 2.0 loses its point and 0.1 stays "0.1". The
    // small value pins the exponent form, a capital E with two digits.
    const std::pair<double, const char*> numbers[] = {
        {0.0, "0"}, {0.0125, "0.0125"}, {1.5, "1.5"}, {0.1, "0.1"}, {1e-05, "1E-05"}, {123.456, "123.456"}, {2.0, "2"}};
    for (const auto& [v, text] : numbers) EXPECT_EQ(FormatNumber(v), text);
}

TEST_F(AdManager, RewardedVideoSendsAdClickWhetherOrNotOneIsAvailable) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "available" : "none");
        m().ClearLogs();
        sdk().rewardedAvailable = available;
        EXPECT_EQ(m().IsRewardedAdAvailable(), available);
        const size_t shows = SdkCount("ads.ShowRewardedVideo");
        const size_t clicks = rec().Count("analytics", "ad_click");
        m().ShowRewardedVideo();
        EXPECT_EQ(Lines(),
                  std::vector<std::string>{Stamp() + (available ? "REWARDED_VIDEO - GOOD" : "REWARDED_VIDEO - ERROR")});
        EXPECT_EQ(SdkCount("ads.ShowRewardedVideo") - shows, available ? 1u : 0u);
        // The click event is sent in both rounds, although a video is shown only when one is
        // available.
        EXPECT_EQ(rec().Count("analytics", "ad_click") - clicks, 1u);
    }
}

TEST_F(AdManager, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsItsSubscriptions) {
    AdManagerScript* first = AdManagerScript::instance;
    engine::SceneObject* other = app.scene().CreateObject("SecondAdManager");
    auto* second = other->AddComponent<AdManagerScript>("000000000", "second0inter0id0");
    // Both are checked before the next frame, and neither pointer is used after it: the second
    // manager must be gone as soon as it has been added.
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(AdManagerScript::instance, first);
    app.platform().StepFrame();
    // One initialisation in the whole recording, so the second manager did not start the SDK with
    // its own key.
    EXPECT_EQ(SdkCount("ads.Init"), 1u);
    sdk().Post([](platform::AdMediationEvents& e) { e.onInterstitialAdReady(std::nullopt); });
    app.platform().StepFrame();
    // Exactly one line shows both that the first manager is still subscribed and that the callback
    // is not logged twice.
    EXPECT_EQ(Lines(), std::vector<std::string>{Stamp() + "InterstitialOnAdReadyEvent With AdInfo "});
}

TEST_F(AdManager, PauseAndResumeReachTheSdk) {
    app.platform().GoToBackground();
    app.platform().ComeToForeground();
    const int paused = IndexOf("sdk", "ads.OnApplicationPause true");
    ASSERT_GE(paused, 0);
    // The search starts at the pause entry, so a "false" recorded earlier would not count as the
    // resume.
    EXPECT_GT(IndexOf("sdk", "ads.OnApplicationPause false", paused), paused);
}

TEST_F(AdManager, OperationsAreRegisteredForSceneControls) {
    const char* ops[] = {"ShowAd",
                         "LoadAd",
                         "LoadInterstitial",
                         "ShowInterstitial",
                         "ShowBanner",
                         "HideBanner",
                         "ShowRewardedVideo",
                         "RemoveADS",
                         "ISTest",
                         "Inter",
                         "InterStatic",
                         "ClearLogs",
                         "OnToggleValueChanged"};
    for (const char* op : ops) EXPECT_NE(app.scene().operations().Find("AdManagerScript", op), nullptr) << op;
    // Calls the operation by name, as a scene control would, and the count rising from 0 to 1
    // shows that it reaches the current manager.
    app.scene().operations().Find("AdManagerScript", "ShowAd")->call(0);
    EXPECT_EQ(m().ShowCount(), 1);
}

TEST_F(AdManager, DumpCarriesTheManagerState) {
    m().ShowAd();
    m().OnToggleValueChanged(true);
    // The checks look for separate pieces of the text, so the order of the fields is free, but
    // their spelling and spacing are not.
    const std::string dump = headless::Dump(app, "ads");
    EXPECT_NE(dump.find("\"currentInter\":\"\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"isTestMode\":true"), std::string::npos);
    EXPECT_NE(dump.find("\"showCount\":1"), std::string::npos);
    EXPECT_NE(dump.find("\"isADSRemoved\":false"), std::string::npos);
    EXPECT_NE(dump.find("Switched to Test Ad Units"), std::string::npos);
}

}  // namespace

namespace {

// The hole start of the real game: the ad attempt comes just before "game_start".
TEST_F(AdManager, TheGamesHoleStartAsksForAnInterstitialBeforeGameStart) {
    const engine::Operations::Entry* start = app.scene().operations().Find("GameSelectionScript", "Set9Holes");
    // The entry is only looked up here to decide whether the test can run; the loop fetches it
    // again for each launch.
    if (!start) GTEST_SKIP() << "the course selection is not wired in this build";
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        app.Relaunch();  // a fresh launch for each case, opening on the splash again
        app.platform().Advance(2);
        // Looked up again because the relaunch replaced the app that the earlier entry came from.
        start = app.scene().operations().Find("GameSelectionScript", "Set9Holes");
        ASSERT_NE(start, nullptr);
        m().ClearLogs();
        sdk().interstitialReady = ready;
        // Taken after the relaunch, whose start-up also requests a load; searching from the
        // beginning would mistake that load for the attempt of the hole start.
        const size_t from = rec().All().size();
        const int count = m().ShowCount();
        start->call(0);
        app.platform().StepFrame();
        EXPECT_EQ(m().ShowCount(), count + 1);
        // Needed before front() is read. Only the first line is compared, so the game may log more
        // after it.
        ASSERT_FALSE(Lines().empty());
        EXPECT_EQ(
            Lines().front(),
            Stamp() + (ready ? "SHOW INTERSTITIAL - GOOD, WITH ID: " : "SHOW INTERSTITIAL - ERROR WITH ID: ") + kLive);
        // The attempt leaves a different trace in each case: a show when an ad is ready, a load
        // request when none is.
        const int attempt =
            IndexOf("sdk", ready ? "ads.ShowInterstitial " + std::string(kLive) : "ads.LoadInterstitial", from);
        const int gameStart = IndexOf("analytics", "game_start", from);
        ASSERT_GE(attempt, 0);
        // A missing "game_start" gives -1 and fails here too, since the attempt is known to be at
        // 0 or later.
        EXPECT_GT(gameStart, attempt);
    }
}

}  // namespace
