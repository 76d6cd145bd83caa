/*
 * Connects the game to the platform's ad-mediation SDK through a single manager and mirrors what
 * happens into an on-screen log. Awake picks the one live instance; Start then initialises the
 * SDK, requests the first interstitial and installs the event handlers, which hold weak handles
 * back to the manager. Game calls go the other way: they look up the SDK at each call, do without
 * it when the platform has none, and pass currentInter as the id when an interstitial is shown.
 * Messages go to the debug log, the on-screen log or both. The on-screen log keeps its texts in
 * logTexts_ and shows a window of them through a fixed pool of scene objects, refilled when a line
 * is added, the log is cleared or the view scrolls.
 */
#include "ads/AdManagerScript.h"

#include <algorithm>
#include <cmath>

#include "ads/AnalyticsEvents.h"
#include "engine/Scene.h"
#include "game/StoredKeys.h"
#include "platform/LogText.h"
#include "platform/Services.h"

namespace quillory {

// Null until the first Awake and again once the owning manager is destroyed, so users must check
// it.
AdManagerScript* AdManagerScript::instance = nullptr;

namespace {
// An absent optional becomes empty text, so a callback without info still logs its line, which
// then ends after "With AdInfo ".
template <class T>
std::string TextOf(const std::optional<T>& object) {
    return object ? object->ToString() : std::string();
}
}  // namespace

// The id is copied into currentInter and then moved into interDef. Members are initialised in the
// order the class declares them, not the order of this list, so currentInter has to stay declared
// before interDef or it would copy from a moved-from string.
AdManagerScript::AdManagerScript(std::string appKey, std::string liveInterstitialId)
    : currentInter(liveInterstitialId),
      interTest(),
      interDef(std::move(liveInterstitialId)),
      _appKey(std::move(appKey)) {}

// The first manager to wake claims the instance. A later one destroys its own scene object and
// never sets registered_, which makes Start return at once should it still run. A repeated Awake
// on the owner changes nothing.
void AdManagerScript::Awake() {
    if (instance == nullptr) {
        instance = this;
        registered_ = true;
        MakeLogPool();  // once, at load: the log's objects never grow with it
        return;
    }
    if (instance != this) scene()->Destroy(object());
}

// The check matters for duplicates: when one of them is destroyed, the pointer to the surviving
// owner must stay.
void AdManagerScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Looked up afresh at each call and null on a platform without ads, so callers test the result.
// Subscribe is the exception and relies on Start having tested it.
platform::AdMediation* AdManagerScript::Sdk() const { return Services().ads; }

void AdManagerScript::Debug(const std::string& message) const {
    if (platform::DebugLog* log = Services().log) log->Log(message);
}

void AdManagerScript::Analytics(const char* eventName) const {
    if (platform::Analytics* a = Services().analytics) a->LogEvent(eventName);
}

// For events that belong in both logs. Debug alone keeps a message off the screen.
void AdManagerScript::Line(const std::string& text) {
    Debug(text);
    AddLog(text);
}

// The handlers go in last, so anything the SDK raises from inside Init or the first load comes
// before this manager listens. Without an SDK the method stops early and no handler is installed.
void AdManagerScript::Start() {
    if (!registered_) return;
    platform::AdMediation* sdk = Sdk();
    if (!sdk) {
        Debug("AdManagerScript: no ad-mediation SDK on this platform");
        return;
    }
    sdk->SetMetaData("is_test_suite", "enable");
    Debug("AdManagerScript: validating the ad-mediation integration");
    sdk->ValidateIntegration();
    Debug("AdManagerScript: ad-mediation engine version " + sdk->EngineVersion());
    Debug("AdManagerScript: initialising the ad-mediation SDK");
    sdk->Init(_appKey);
    LoadInterstitial();
    Subscribe();
}

// Needs a non-null Sdk(), which Start guarantees. Each handler resolves the handle when the event
// arrives and drops the event if the manager is gone; a new handler must do the same and not
// capture this directly.
void AdManagerScript::Subscribe() {
    platform::AdMediationEvents& e = Sdk()->Events();
    // The SDK keeps these for the app's lifetime; the handle keeps a dead manager from being called.
    const engine::Ref<AdManagerScript> self = engine::RefTo(this);
    using platform::AdError;
    using platform::AdInfo;
    using platform::AdPlacement;
    using Info = std::optional<AdInfo>;
    using Error = std::optional<AdError>;
    using Placement = std::optional<AdPlacement>;
    e.onSdkInitializationCompleted = [self] {
        if (auto* m = self.get()) m->SdkInitializationCompletedEvent();
    };
    e.onImpressionDataReady = [self](const std::optional<platform::ImpressionData>& d) {
        if (auto* m = self.get()) m->ImpressionDataReadyEvent(d);
    };
    e.onRewardedVideoAdOpened = [self](const Info& i) {
        if (auto* m = self.get()) m->RewardedVideoOnAdOpenedEvent(i);
    };
    e.onRewardedVideoAdClosed = [self](const Info& i) {
        if (auto* m = self.get()) m->RewardedVideoOnAdClosedEvent(i);
    };
    e.onRewardedVideoAdAvailable = [self](const Info& i) {
        if (auto* m = self.get()) m->RewardedVideoOnAdAvailable(i);
    };
    e.onRewardedVideoAdUnavailable = [self] {
        if (auto* m = self.get()) m->RewardedVideoOnAdUnavailable();
    };
    e.onRewardedVideoAdShowFailed = [self](const Error& err, const Info& i) {
        if (auto* m = self.get()) m->RewardedVideoOnAdShowFailedEvent(err, i);
    };
    e.onRewardedVideoAdRewarded = [self](const Placement& p, const Info& i) {
        if (auto* m = self.get()) m->RewardedVideoOnAdRewardedEvent(p, i);
    };
    e.onRewardedVideoAdClicked = [self](const Placement& p, const Info& i) {
        if (auto* m = self.get()) m->RewardedVideoOnAdClickedEvent(p, i);
    };
    e.onInterstitialAdReady = [self](const Info& i) {
        if (auto* m = self.get()) m->InterstitialOnAdReadyEvent(i);
    };
    e.onInterstitialAdLoadFailed = [self](const Error& err) {
        if (auto* m = self.get()) m->InterstitialOnAdLoadFailed(err);
    };
    e.onInterstitialAdOpened = [self](const Info& i) {
        if (auto* m = self.get()) m->InterstitialOnAdOpenedEvent(i);
    };
    e.onInterstitialAdClicked = [self](const Info& i) {
        if (auto* m = self.get()) m->InterstitialOnAdClickedEvent(i);
    };
    e.onInterstitialAdShowSucceeded = [self](const Info& i) {
        if (auto* m = self.get()) m->InterstitialOnAdShowSucceededEvent(i);
    };
    e.onInterstitialAdShowFailed = [self](const Error& err, const Info& i) {
        if (auto* m = self.get()) m->InterstitialOnAdShowFailedEvent(err, i);
    };
    e.onInterstitialAdClosed = [self](const Info& i) {
        if (auto* m = self.get()) m->InterstitialOnAdClosedEvent(i);
    };
    e.onBannerAdLoaded = [self](const Info& i) {
        if (auto* m = self.get()) m->BannerOnAdLoadedEvent(i);
    };
    e.onBannerAdLoadFailed = [self](const Error& err) {
        if (auto* m = self.get()) m->BannerOnAdLoadFailedEvent(err);
    };
    e.onBannerAdClicked = [self](const Info& i) {
        if (auto* m = self.get()) m->BannerOnAdClickedEvent(i);
    };
    e.onBannerAdScreenPresented = [self](const Info& i) {
        if (auto* m = self.get()) m->BannerOnAdScreenPresentedEvent(i);
    };
    e.onBannerAdScreenDismissed = [self](const Info& i) {
        if (auto* m = self.get()) m->BannerOnAdScreenDismissedEvent(i);
    };
    e.onBannerAdLeftApplication = [self](const Info& i) {
        if (auto* m = self.get()) m->BannerOnAdLeftApplicationEvent(i);
    };
}

void AdManagerScript::OnApplicationPause(bool paused) {
    if (platform::AdMediation* sdk = Sdk()) sdk->OnApplicationPause(paused);
}

// showCount counts requests, not ads seen: it also rises when ads are switched off or no
// interstitial was ready.
void AdManagerScript::ShowAd() {
    ShowInterstitial();
    ++showCount;
}

void AdManagerScript::LoadAd() { LoadInterstitial(); }

// The request carries no id; currentInter comes into play only when an interstitial is shown.
void AdManagerScript::LoadInterstitial() {
    Debug("LoadInterstitial");
    if (platform::AdMediation* sdk = Sdk()) sdk->LoadInterstitial();
}

// Only a stored value of 1 means on; a 0 or any other number means off. With no preferences
// service the ads count as on.
bool AdManagerScript::AdsSwitchedOff() const {
    platform::Preferences* prefs = Services().prefs;
    return prefs && keys::ShowAds.Read(*prefs) != 1;
}

// Has three outcomes: refused by the setting, shown, or not ready. In the last case nothing
// appears now; a load is requested and a later call has to show it, because
// InterstitialOnAdReadyEvent only logs.
void AdManagerScript::ShowInterstitial() {
    Debug("ShowInterstitial");
    if (AdsSwitchedOff()) {
        // The player switched "Show ads" off: the hole start asks, and nothing is shown or loaded.
        Debug("ShowInterstitial: ads are switched off in the settings");
        AddLog("SHOW INTERSTITIAL - ADS OFF");
        return;
    }
    platform::AdMediation* sdk = Sdk();
    // A missing SDK takes the same path as an ad that is not ready; LoadInterstitial tests for
    // null again, so that path is harmless without one.
    if (sdk && sdk->IsInterstitialReady()) {
        AddLog("SHOW INTERSTITIAL - GOOD, WITH ID: " + currentInter);
        sdk->ShowInterstitial(currentInter);
        Debug("ShowInterstitial: showing the interstitial with id " + currentInter);
        return;
    }
    Debug("ShowInterstitial: no interstitial ready, requesting one");
    AddLog("SHOW INTERSTITIAL - ERROR WITH ID: " + currentInter);
    LoadInterstitial();
}

void AdManagerScript::SkipNextInterstitial() {
    Debug("SkipNextInterstitial: the next hole start resumes a course");
    if (platform::AdMediation* sdk = Sdk()) sdk->SkipNextInterstitial();
}

void AdManagerScript::ShowBanner() {
    if (AdsSwitchedOff()) {
        AddLog("ShowBanner - ADS OFF");
        Debug("ShowBanner: ads are switched off in the settings");
        return;
    }
    AddLog("ShowBanner");
    if (platform::AdMediation* sdk = Sdk())
        sdk->LoadBanner(platform::BannerSize::Banner, platform::BannerPosition::Bottom);
    Debug("ShowBanner");
}

// The banner is destroyed rather than hidden, which is why ShowBanner loads one again each time.
void AdManagerScript::HideBanner() {
    AddLog("HideBanner");
    if (platform::AdMediation* sdk = Sdk()) sdk->DestroyBanner();
    Debug("HideBanner");
}

// Unlike an interstitial, a missing video is not requested here; the call just logs the failure.
// The reward itself is reported later, through RewardedVideoOnAdRewardedEvent.
void AdManagerScript::ShowRewardedVideo() {
    Debug("ShowRewardedVideo");
    platform::AdMediation* sdk = Sdk();
    if (sdk && sdk->IsRewardedVideoAvailable()) {
        AddLog("REWARDED_VIDEO - GOOD");
        sdk->ShowRewardedVideo();
        Debug("ShowRewardedVideo: showing the rewarded video");
    } else {
        Debug("ShowRewardedVideo: no rewarded video available");
        AddLog("REWARDED_VIDEO - ERROR");
    }
    // Sent on both branches, so for rewarded videos it counts presses of the offer, whether or not
    // a video was available.
    Analytics(AnalyticsEvents::kAdClick);
}

bool AdManagerScript::IsRewardedAdAvailable() const {
    platform::AdMediation* sdk = Sdk();
    return sdk && sdk->IsRewardedVideoAvailable();
}

// The field holds for this object's lifetime and the preference keeps the choice beyond it. A
// banner already on screen is taken down at once.
void AdManagerScript::RemoveADS() {
    isADSRemoved = true;
    if (platform::Preferences* prefs = Services().prefs) keys::ADSRemove.Write(*prefs, 1);
    HideBanner();
}

// Test mode and on-screen log.

void AdManagerScript::ISTest() {
    Debug("ISTest: opening the ad-mediation test suite");
    if (platform::AdMediation* sdk = Sdk()) sdk->LaunchTestSuite();
}

void AdManagerScript::OnToggleValueChanged(bool isOn) {
    isTestMode = isOn;
    UpdateAdUnits();
}

// Selects the id from isTestMode and then requests an interstitial, so the next show uses the new
// id. The caption textUp is optional; without it the switch still takes effect.
void AdManagerScript::UpdateAdUnits() {
    platform::DebugLog* log = Services().log;
    if (isTestMode) {
        if (log) log->Log("Switched to Test Ad Units");  // a mode change, not an error
        AddLog("Switched to Test Ad Units");
        if (auto* t = textUp.get()) t->text = "Switched to Test Ad Units!";
        currentInter = interTest;
    } else {
        if (log) log->Log("Switched to Live Ad Units");
        AddLog("Switched to Live Ad Units");
        if (auto* t = textUp.get()) t->text = "Switched to Live Ad Units!";
        currentInter = interDef;
    }
    LoadInterstitial();
}

// The chosen id stays in currentInter for later ShowAd calls too, until InterStatic or
// UpdateAdUnits sets another. isTestMode is left as it was.
void AdManagerScript::Inter() {
    currentInter = interDef;
    ShowInterstitial();
}

void AdManagerScript::InterStatic() {
    currentInter = interTest;
    ShowInterstitial();
}

// Builds the pool once; a non-empty pool makes further calls return. AddLog calls it as well, so a
// content object that was not there at Awake still gets its lines with the first message.
void AdManagerScript::MakeLogPool() {
    engine::SceneObject* content = ContentForLogs.get();
    if (!content || !logPool_.empty()) return;
    const engine::ScrollView* view = scrollRect.get();
    const float height = view && view->object() ? view->object()->size.y : 0;
    const float spacing = view ? view->lineSpacing : 0;
    // Without a stacking view nothing scrolls: the pool shows the newest lines.
    constexpr int kLinesWithoutView = 12;
    // Enough lines to fill the view plus three, since ShowLogLines starts one line above the first
    // in view and lines may be cut at the edges. A height of 400 with a spacing of 30 gives 13.33,
    // rounded up to 14, so 17 lines. Testing spacing first also avoids a division by zero.
    const int lines = spacing > 0 ? static_cast<int>(std::ceil(height / spacing)) + 3 : kLinesWithoutView;
    engine::Scene* s = scene();
    for (int i = 0; i < lines; ++i) {
        engine::SceneObject* line = LogTemplate.empty() ? nullptr : s->Instantiate(LogTemplate, content);
        if (!line) {
            // Without a template the line is still kept, as a plain text object.
            line = s->CreateObject("LogLine", content);
            line->AddComponent<engine::Text>();
        }
        // Stays off until ShowLogLines has a text for it.
        line->SetActive(false);
        logPool_.push_back(line->ref());
    }
}

// Maps the pool onto a run of consecutive texts starting at first. With 100 texts and a pool of
// 17, a first line in view of 40 puts texts 39 to 55 into the pool, and first can be at most 83,
// so that the last object holds text 99.
void AdManagerScript::ShowLogLines() {
    engine::ScrollView* view = scrollRect.get();
    const int count = static_cast<int>(logTexts_.size());
    const int pool = static_cast<int>(logPool_.size());
    int first = std::max(0, count - pool);
    if (view) {
        // The view gets the number of texts held, not the number of pooled objects.
        view->lineCount = count;
        const float height = view->object() ? view->object()->size.y : 0;
        // The clamp covers both ends: at the very top 0 - 1 becomes 0, and with fewer texts than
        // pool objects the upper bound is 0 as well, so the index is never negative.
        first = std::clamp(view->FirstLineInView(height) - 1, 0, std::max(0, count - pool));
        view->firstLine = first;
        // Remembers the position this fill was made for; Update compares against it.
        shownPosition_ = view->verticalNormalizedPosition;
    }
    for (int i = 0; i < pool; ++i) {
        engine::SceneObject* line = logPool_[static_cast<size_t>(i)].get();
        if (!line) continue;
        const int index = first + i;
        // Objects past the last text are switched off. With 5 texts and a pool of 17, objects 0 to
        // 4 show and 5 to 16 do not.
        const bool shown = index < count;
        if (shown)
            if (auto* text = line->GetComponentInChildren<engine::Text>())
                text->text = logTexts_[static_cast<size_t>(index)];
        line->SetActive(shown);
    }
}

// The exact float comparison is sound because shownPosition_ is a plain copy of the view's value,
// so it differs only after the position has really changed. Frames without a scroll cost just this
// test.
void AdManagerScript::Update(float) {
    // A scroll moves the window: the pool takes the texts of the lines now in view.
    if (const engine::ScrollView* view = scrollRect.get())
        if (view->verticalNormalizedPosition != shownPosition_ && !logPool_.empty()) ShowLogLines();
}

// Without a content object the message is dropped entirely, so LogLines does not return it either.
// Past kMaxLogLines the oldest texts are removed from the front, which keeps the deque bounded.
void AdManagerScript::AddLog(const std::string& message) {
    if (!ContentForLogs.get()) return;
    MakeLogPool();
    const platform::Application* app = Services().app;
    const std::string when = app ? app->FormatGeneralDateTime(app->Now()) : std::string();
    logTexts_.push_back("TIME: " + when + " " + message);
    while (logTexts_.size() > static_cast<size_t>(kMaxLogLines)) logTexts_.pop_front();
    // Each new message resets the scroll position, so a reader who had scrolled away is taken
    // back. This must come before ShowLogLines, which works out the window from the position and
    // records it.
    if (auto* view = scrollRect.get()) view->verticalNormalizedPosition = 0;
    ShowLogLines();
}

// Only the texts go. The pool is kept for reuse, and the refill with a count of zero switches its
// objects off.
void AdManagerScript::ClearLogs() {
    logTexts_.clear();
    ShowLogLines();
}

// A copy, oldest first, of all the texts held, including those scrolled out of view.
std::vector<std::string> AdManagerScript::LogLines() const { return {logTexts_.begin(), logTexts_.end()}; }

// SDK callbacks: the lines first, the analytics event last; none touches a field or the game.

void AdManagerScript::SdkInitializationCompletedEvent() { Debug("SdkInitializationCompletedEvent"); }

void AdManagerScript::ImpressionDataReadyEvent(const std::optional<platform::ImpressionData>& impressionData) {
    // Every shown ad brings one: a debug line, not an error; the SDK's text is cut for the log.
    Debug("ImpressionDataReadyEvent With ImpressionData " +
          platform::LogText(impressionData ? impressionData->allData : std::string()));
    // Without data or revenue there is nothing to report as an impression: the debug line above is
    // all that remains, with no analytics event and no on-screen line.
    if (!impressionData || !impressionData->revenue) return;
    if (platform::Analytics* a = Services().analytics)
        a->LogEvent(AnalyticsEvents::kAdImpression, AnalyticsEvents::AdImpressionParameters(*impressionData));
    AddLog(AnalyticsEvents::AdImpressionLogLine(*impressionData));
}

void AdManagerScript::RewardedVideoOnAdOpenedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Line("RewardedVideoOnAdOpenedEvent With AdInfo " + TextOf(adInfo));
    // Marks the opening of the video; the granting of the reward has its own event,
    // kRewardedGranted.
    Analytics(AnalyticsEvents::kAdReward);
}

void AdManagerScript::RewardedVideoOnAdClosedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Line("RewardedVideoOnAdClosedEvent With AdInfo " + TextOf(adInfo));
}

void AdManagerScript::RewardedVideoOnAdAvailable(const std::optional<platform::AdInfo>& adInfo) {
    Line("RewardedVideoOnAdAvailable With AdInfo " + TextOf(adInfo));
}

void AdManagerScript::RewardedVideoOnAdUnavailable() { Line("RewardedVideoOnAdUnavailable"); }

void AdManagerScript::RewardedVideoOnAdShowFailedEvent(const std::optional<platform::AdError>& error,
                                                       const std::optional<platform::AdInfo>& adInfo) {
    Line("RewardedVideoOnAdShowFailedEvent With Error " + TextOf(error) + " And AdInfo " + TextOf(adInfo));
}

// Reports the reward but hands out nothing: the placement is only written to the logs.
void AdManagerScript::RewardedVideoOnAdRewardedEvent(const std::optional<platform::AdPlacement>& placement,
                                                     const std::optional<platform::AdInfo>& adInfo) {
    Line("RewardedVideoOnAdRewardedEvent With Placement " + TextOf(placement) + " And AdInfo " + TextOf(adInfo));
    Analytics(AnalyticsEvents::kRewardedGranted);
}

// Sends no analytics event, unlike the interstitial and banner clicks; for rewarded videos
// kAdClick comes from ShowRewardedVideo.
void AdManagerScript::RewardedVideoOnAdClickedEvent(const std::optional<platform::AdPlacement>& placement,
                                                    const std::optional<platform::AdInfo>& adInfo) {
    Line("RewardedVideoOnAdClickedEvent With Placement " + TextOf(placement) + " And AdInfo " + TextOf(adInfo));
}

void AdManagerScript::InterstitialOnAdReadyEvent(const std::optional<platform::AdInfo>& adInfo) {
    Line("InterstitialOnAdReadyEvent With AdInfo " + TextOf(adInfo));
}

// There is no retry here. The next request comes from a caller, for example when ShowInterstitial
// finds nothing ready.
void AdManagerScript::InterstitialOnAdLoadFailed(const std::optional<platform::AdError>& error) {
    Line("InterstitialOnAdLoadFailed With Error " + TextOf(error));
}

void AdManagerScript::InterstitialOnAdOpenedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Line("InterstitialOnAdOpenedEvent With AdInfo " + TextOf(adInfo));
}

void AdManagerScript::InterstitialOnAdClickedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Line("InterstitialOnAdClickedEvent With AdInfo " + TextOf(adInfo));
    Analytics(AnalyticsEvents::kAdClick);
}

void AdManagerScript::InterstitialOnAdShowSucceededEvent(const std::optional<platform::AdInfo>& adInfo) {
    Line("InterstitialOnAdShowSucceededEvent With AdInfo " + TextOf(adInfo));
}

void AdManagerScript::InterstitialOnAdShowFailedEvent(const std::optional<platform::AdError>& error,
                                                      const std::optional<platform::AdInfo>& adInfo) {
    Line("InterstitialOnAdShowFailedEvent With Error " + TextOf(error) + " And AdInfo " + TextOf(adInfo));
}

// Does not request the next interstitial; that is left to LoadAd or to a later ShowInterstitial
// that finds none ready.
void AdManagerScript::InterstitialOnAdClosedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Line("InterstitialOnAdClosedEvent With AdInfo " + TextOf(adInfo));
}

// The banner callbacks use Debug rather than Line, so they reach the debug log but take no room in
// the on-screen one.
void AdManagerScript::BannerOnAdLoadedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Debug("BannerOnAdLoadedEvent With AdInfo " + TextOf(adInfo));
}

void AdManagerScript::BannerOnAdLoadFailedEvent(const std::optional<platform::AdError>& error) {
    Debug("BannerOnAdLoadFailedEvent With Error " + TextOf(error));
}

void AdManagerScript::BannerOnAdClickedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Debug("BannerOnAdClickedEvent With AdInfo " + TextOf(adInfo));
    // The same event name as for interstitial clicks and rewarded video requests, so the analytics
    // total covers all three.
    Analytics(AnalyticsEvents::kAdClick);
}

void AdManagerScript::BannerOnAdScreenPresentedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Debug("BannerOnAdScreenPresentedEvent With AdInfo " + TextOf(adInfo));
}

void AdManagerScript::BannerOnAdScreenDismissedEvent(const std::optional<platform::AdInfo>& adInfo) {
    Debug("BannerOnAdScreenDismissedEvent With AdInfo " + TextOf(adInfo));
}

void AdManagerScript::BannerOnAdLeftApplicationEvent(const std::optional<platform::AdInfo>& adInfo) {
    Debug("BannerOnAdLeftApplicationEvent With AdInfo " + TextOf(adInfo));
}

}  // namespace quillory
