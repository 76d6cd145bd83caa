/*
 * Stands in for an ad SDK with house creatives built as scene objects, and reports through the
 * callbacks in `events_`. Each kind of ad has a Slot: Schedule sets it loading, a timer calls
 * Loaded to make it ready, and showing a full-screen ad uses it up until closing it schedules
 * another. Interstitials are also held back by a clock that counts play and stops under
 * full-screen ads and while the app is paused. Views exist once AttachScene has been given a
 * scene, and loads are refused before Init. Callbacks go through Deliver, which also feeds the
 * test suite's list.
 */
#include "services/LocalAdMediation.h"

#include <algorithm>
#include <cstdio>

#include "content/GameContent.h"
#include "engine/Ui.h"
#include "platform/Services.h"
#include "services/ServiceTicker.h"
#include "services/ServiceUi.h"

namespace services {

namespace {
// These names are sent out as the ad unit and form part of the auction id; Info also compares
// against them to choose the instance name.
constexpr const char* kInterstitialUnit = "interstitial";
constexpr const char* kRewardedUnit = "rewarded_video";
constexpr const char* kBannerUnit = "banner";
// Ten lines of state, then the remembered callbacks: what fits above the panel's buttons.
constexpr int kSuiteLineCount = 18;

// What the player uses, as the game stores it (a value out of range reads as the first). The
// back is the theme's until one is chosen on its own.
struct InUse {
    int theme = 0, faceSet = 0, back = 0;
};
InUse ReadInUse(const engine::Scene* scene) {
    InUse u;
    platform::Preferences* prefs = scene && scene->services ? scene->services->prefs : nullptr;
    if (!prefs) return u;
    const int32_t theme = prefs->GetInt("ThemeSelected", 0), face = prefs->GetInt("Card Face", 0);
    u.theme = content::IsTheme(theme) ? theme : 0;
    u.faceSet = content::IsFaceSet(face) ? face : 0;
    // HasKey tells a back that was never chosen from a stored 0. With theme 3 and no stored back,
    // the back in use is 3.
    const int32_t back = prefs->HasKey("Card Back") ? prefs->GetInt("Card Back", u.theme) : u.theme;
    u.back = content::IsBack(back) ? back : u.theme;
    return u;
}

// The entries other than `inUse` of a list of `count`, the `turn`-th of them (cyclic); -1 if none.
int Other(int inUse, int count, int turn) {
    if (count < 2) return -1;
    const int k = turn % (count - 1);
    return (inUse + 1 + k) % count;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

// Width and height in the canvas's reference units, not screen pixels.
engine::Vec2 BannerSizeOf(platform::BannerSize size) {
    switch (size) {
        case platform::BannerSize::Large: return {640, 100};
        case platform::BannerSize::Rectangle: return {300, 250};
        case platform::BannerSize::Smart: return {1280, 60};
        case platform::BannerSize::Banner: break;
    }
    return {640, 60};
}

// Half the height of the canvas the screen shows, in reference units: 360 on a 16:9 screen, more
// on a squarer or an upright one.
float VisibleHalfHeight(const engine::SceneObject& o) {
    // The search starts at the object itself and goes up to the nearest canvas. With none above
    // it, the answer is half of the 720-unit reference height.
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (const auto* canvas = p->GetComponent<engine::Canvas>()) {
            const engine::InputState& input = o.scene()->input();
            return canvas->VisibleSize(input.screenWidth, input.screenHeight).y / 2;
        }
    return 360;
}

// Keeps a shown banner on the screen's edge when the screen changes shape.
class BannerEdge : public engine::Component {
public:
    // Holds a reference to the owner's own Ref, so it sees the banner even though that is assigned
    // after this component is made. The owner must outlive the component.
    BannerEdge(engine::Ref<engine::SceneObject>& view, std::function<void()> place)
        : view_(view), place_(std::move(place)) {}
    const char* TypeName() const override { return "BannerEdge"; }
    void Update(float) override {
        const engine::SceneObject* view = view_.get();
        // A hidden banner leaves `placedAt_` as it was, so a change of shape in the meantime is
        // noticed on the first update after it shows again.
        if (!view || !view->activeSelf()) return;
        const float half = VisibleHalfHeight(*view);
        if (half != placedAt_) place_();
        placedAt_ = half;
    }

private:
    engine::Ref<engine::SceneObject>& view_;
    std::function<void()> place_;
    // No real screen gives 0, so the first update with a shown banner places it.
    float placedAt_ = 0;
};
}  // namespace

// A negative delay or interval in the settings selects the default, 1 second and 300 seconds. Zero
// is a valid choice: no delay, or no play needed between interstitials.
LocalAdMediation::LocalAdMediation(const platform::AppSettings& settings, platform::DebugLog& log)
    : _log(log),
      loadDelay_(settings.adLoadDelaySeconds >= 0 ? settings.adLoadDelaySeconds : 1.0),
      interval_(settings.interstitialIntervalSeconds >= 0 ? settings.interstitialIntervalSeconds : 300.0),
      atSessionStart_(settings.interstitialAtSessionStart) {}

// Without a scene time stands at 0, so nothing counts as elapsed until one is attached.
double LocalAdMediation::Now() const { return scene_ ? scene_->time() : 0; }

// Moves the service to another scene, or detaches it when `scene` is null. The slots, the play
// time and the remembered callbacks carry over; the views and timers do not. A slot left loading
// while detached gets its timer at the next attach.
void LocalAdMediation::AttachScene(engine::Scene* scene, engine::SceneObject* servicesLayer) {
    // A scene that is still alive keeps no timers of ours: they would complete loads on it.
    if (auto* old = ticker_.get()) old->CancelAll();
    ticker_.reset();
    // Play counted on the old clock is kept; the running stretch goes on on the new one.
    if (playCounting_) playBanked_ += Now() - playFrom_;
    scene_ = scene;
    // Must follow the change of `scene_`, as Now() reads the new clock from here on. If play ran
    // from 100 to 130 on the old clock, 30 is banked above, and a new clock at 0 continues from
    // those 30.
    playFrom_ = Now();
    interstitialView_.reset();
    rewardedView_.reset();
    bannerView_.reset();
    suiteView_.reset();
    // BuildViews appends its lines, so the old ones have to go first.
    suiteLines_.clear();
    if (!scene_) return;
    // A new scene has a new clock: pending loads restart on it.
    for (Slot* s : {&interstitial_, &rewarded_, &banner_})
        if (s->loading) s->due = Now() + loadDelay_;
    BuildViews(servicesLayer ? servicesLayer : scene_->root());
    if (banner_.ready && bannerWanted_) PlaceBanner();
    UpdatePlayClock();  // a creative that was up went with the old scene
}

// Builds the banner, both full-screen creatives and the test suite under one root and leaves them
// hidden. That shared root matters later: ShowCreative raises it, PauseApp exempts it from the
// pause and HandleBack searches its children.
void LocalAdMediation::BuildViews(engine::SceneObject* layer) {
    engine::Scene& s = *scene_;
    engine::UiBuilder b(s);
    engine::Operations& ops = s.operations();
    engine::SceneObject* root = b.Box(layer, "HouseAds", {});
    // Pending loads start their timers once the ticker is active (when the scene loads, or at
    // once when it already has).
    ticker_ = engine::RefTo(root->AddComponent<ServiceTicker>([this](ServiceTicker& ticker) {
        // Stored here as well because this may run inside AddComponent, before the assignment
        // outside has happened, and StartTimer needs it.
        ticker_ = engine::RefTo(&ticker);
        for (Slot* slot : {&interstitial_, &rewarded_, &banner_})
            if (slot->loading) StartTimer(*slot);
    }));

    root->AddComponent<BannerEdge>(bannerView_, [this] { PlaceBanner(); });
    // Banner first, so full-screen creatives cover it.
    engine::SceneObject* banner = b.Box(root, "HouseBanner", {{0, -330}, {640, 60}});
    b.Fill(banner, "ad/banner");
    banner->AddComponent<engine::Button>()->binding = "HouseAds.BannerClick";
    ops.Add("HouseAds", "BannerClick", [this] {
        const platform::AdInfo info = Info(kBannerUnit, banner_);
        Deliver("BannerClicked", [info](platform::AdMediationEvents& e) {
            if (e.onBannerAdClicked) e.onBannerAdClicked(info);
        });
    });
    banner->SetActive(false);
    bannerView_ = engine::RefTo(banner);

    // Builds one full-screen ad. `name` is both the object's name and the component its Click and
    // Close operations are registered under, so the bindings below must be made from the same
    // string.
    auto creative = [&](const char* name, const char* sprite, const char* badge, std::function<void()> onClick,
                        std::function<void()> onClose) {
        ops.Add(name, "Click", std::move(onClick));
        ops.Add(name, "Close", std::move(onClose));
        engine::SceneObject* view = b.Box(root, name, {{0, 0}, {1280, 720}});
        b.Fill(view, "", engine::Color::Rgb255(0, 0, 0, 235));
        engine::SceneObject* art = b.Box(view, "Creative", {{0, 0}, {1280, 720}});
        engine::Image* picture = b.Fill(art, sprite);
        picture->preserveAspect = true;
        // The interstitial's picture changes with each pick, so PickCreative needs to reach it.
        // The rewarded one keeps the sprite given here.
        if (std::string(name) == "HouseInterstitial") interstitialArt_ = engine::RefTo(picture);
        art->AddComponent<engine::Button>()->binding = std::string(name) + ".Click";
        engine::SceneObject* pill = b.Box(view, "Badge", {{-560, 320}, {120, 48}});
        b.Fill(pill, "ui/pill", engine::Color::Rgb255(0, 0, 0, 160), false);
        b.Label(pill, "Text", {{0, 0}, {110, 40}}, badge, ui::Text(22, engine::TextAlign::Center, true));
        b.IconButton(view, "Close", {{580, 310}, ui::kCloseSize}, "icon/close", ui::Close(),
                     std::string(name) + ".Close");
        view->SetActive(false);
        return view;
    };
    // The badge is ours alone: the creatives' art leaves that corner empty.
    interstitialView_ = engine::RefTo(creative(
        "HouseInterstitial", "ad/stats", "AD",
        [this] {
            const platform::AdInfo info = shownInterstitial_;
            Deliver("InterstitialClicked", [info](platform::AdMediationEvents& e) {
                if (e.onInterstitialAdClicked) e.onInterstitialAdClicked(info);
            });
            // The call to action: the ad closes first, then what it promised opens.
            const Creative action = shownCreative_;
            CloseInterstitial();
            if (scene_) scene_->Post([this, action] { RunCreativeAction(action); });
        },
        [this] { CloseInterstitial(); }));
    rewardedView_ = engine::RefTo(creative(
        "HouseRewarded", "ad/rewarded", "REWARD",
        [this] {
            const platform::AdInfo info = shownRewarded_;
            Deliver("RewardedVideoClicked", [info](platform::AdMediationEvents& e) {
                if (e.onRewardedVideoAdClicked)
                    e.onRewardedVideoAdClicked(platform::AdPlacement{"DefaultRewardedVideo", "Reward", 1}, info);
            });
        },
        [this] { CloseRewarded(); }));

    // The integration test suite: the SDK's state and its last callbacks.
    engine::SceneObject* suite = b.Box(root, "HouseTestSuite", {{0, 0}, {1280, 720}});
    b.Fill(suite, "", engine::Color::Rgb255(0, 0, 0, 180));
    engine::SceneObject* panel = b.Box(suite, "Panel", {{0, 0}, {900, 660}});
    b.Fill(panel, "ui/panel", ui::kPanel)->sliceBorder = 24;
    b.Label(panel, "Title", {{-60, 290}, {700, 56}}, "Ad integration test suite",
            ui::Text(32, engine::TextAlign::Left, true));
    ops.Add("HouseTestSuite", "Close", [this] {
        if (auto* v = suiteView_.get()) v->SetActive(false);
    });
    b.IconButton(panel, "Close", {{400, 286}, ui::kCloseSize}, "icon/close", ui::Close(), "HouseTestSuite.Close");
    for (int i = 0; i < kSuiteLineCount; ++i) {
        engine::Text* line = b.Label(panel, "Line" + std::to_string(i), {{-20, 230 - 28.0f * i}, {820, 26}}, "",
                                     ui::Text(18, engine::TextAlign::Left, false, i == 0 ? ui::kAccent : ui::kText));
        suiteLines_.push_back(engine::RefTo(line));
    }
    ops.Add("HouseTestSuite", "LoadInterstitial", [this] { LoadInterstitial(); });
    b.TextButton(panel, "LoadInterstitial", {{-200, -286}, {300, 64}}, "Load interstitial", ui::Button(),
                 "HouseTestSuite.LoadInterstitial");
    ops.Add("HouseTestSuite", "ShowInterstitial", [this] {
        // The suite closes even if the show is then refused. The refusal is still remembered and
        // can be read when the suite is opened again.
        if (auto* v = suiteView_.get()) v->SetActive(false);
        ShowInterstitial("TestSuite");
    });
    b.TextButton(panel, "ShowInterstitial", {{140, -286}, {300, 64}}, "Show interstitial", ui::Button(),
                 "HouseTestSuite.ShowInterstitial");
    suite->SetActive(false);
    suiteView_ = engine::RefTo(suite);
    b.Bind(root);
    // Gives the interstitial a picture before anything has loaded. It comes last because it needs
    // the art built above.
    PickCreative();
}

// Every callback to the game passes through here. With a scene it is posted; without one it runs
// at once, so a caller must have its own state settled before calling. The time is taken when the
// callback runs, not when it was asked for, and the name is remembered even if the game has set no
// handler. The service must outlive whatever it has posted.
void LocalAdMediation::Deliver(const std::string& name, std::function<void(platform::AdMediationEvents&)> call) {
    auto run = [this, name, call = std::move(call)] {
        lastCallbacks_.push_back(Seconds(Now()) + "  " + name);
        while (lastCallbacks_.size() > kRememberedCallbacks) lastCallbacks_.pop_front();
        call(events_);
        RefreshTestSuite();
    };
    if (scene_)
        scene_->Post(std::move(run));
    else
        run();
}

platform::AdInfo LocalAdMediation::Info(const std::string& unit, const Slot& slot) const {
    platform::AdInfo info;
    info.adUnit = unit;
    info.adNetwork = kNetwork;
    info.instanceName = unit == kInterstitialUnit ? "House Interstitial"
                        : unit == kRewardedUnit   ? "House Rewarded Video"
                                                  : "House Banner";
    info.instanceId = "0";
    // Callers raise `served` after asking for the info of an ad being shown, so the ready, opened
    // and closed callbacks of one ad carry the same id. The first interstitial is
    // house-interstitial-0 and the second house-interstitial-1.
    info.auctionId = "house-" + unit + "-" + std::to_string(slot.served);
    return info;
}

platform::ImpressionData LocalAdMediation::Impression(const platform::AdInfo& info,
                                                      const std::string& placement) const {
    platform::ImpressionData d;
    d.adNetwork = kNetwork;
    d.adUnit = info.adUnit;
    d.instanceName = info.instanceName;
    d.placement = placement;
    // The zero is repeated as text in `allData` below, so the two have to change together.
    d.revenue = 0.0;  // house ads earn nothing
    d.allData = "auctionId: " + info.auctionId + ", adUnit: " + d.adUnit + ", adNetwork: " + d.adNetwork +
                ", instanceName: " + d.instanceName + ", instanceId: " + info.instanceId + ", placement: " + placement +
                ", revenue: 0, precision: house";
    return d;
}

void LocalAdMediation::SetMetaData(const std::string& key, const std::string& value) {
    metaData_[key] = value;
    Changed();
}

void LocalAdMediation::ValidateIntegration() {
    _log.Log("House ads: integration is complete (local creatives, no network)");
}

// The first call counts and later ones do nothing, so the play clock cannot be reset by
// initialising again.
void LocalAdMediation::Init(const std::string& appKey) {
    if (initialized_) return;
    initialized_ = true;
    appKeyGiven_ = !appKey.empty();  // the key itself is a secret and is not kept
    _log.Log("House ads: initialised");
    // A session begins: its play clock starts from nothing, as though an interstitial had closed.
    sessionHold_ = !atSessionStart_;
    playBanked_ = 0;
    playFrom_ = Now();
    // Cleared so that UpdatePlayClock sees a change and starts a fresh stretch, unless the app is
    // paused.
    playCounting_ = false;
    UpdatePlayClock();
    Changed();
    Deliver("SdkInitializationCompleted", [](platform::AdMediationEvents& e) {
        if (e.onSdkInitializationCompleted) e.onSdkInitializationCompleted();
    });
    // Like a mediation SDK, rewarded videos load on their own once initialised.
    Schedule(rewarded_);
}

// A slot that is already loading keeps its timer, so repeated requests neither restart the wait
// nor report twice. Callers check `ready` themselves.
void LocalAdMediation::Schedule(Slot& slot) {
    if (slot.loading) return;
    slot.loading = true;
    // Kept as a point in time rather than a length, so that a timer started late still ends when
    // it should.
    slot.due = Now() + loadDelay_;
    StartTimer(slot);
    Changed();
}

void LocalAdMediation::StartTimer(Slot& slot) {
    // With no ticker yet nothing starts here; the callback in BuildViews does it later for the
    // slots still loading. The slot is captured by reference, which holds because the slots are
    // members of this object.
    if (auto* ticker = ticker_.get()) ticker->After(slot.timer, slot.due - Now(), [this, &slot] { Loaded(slot); });
}

void LocalAdMediation::Changed() {
    // The test suite shows the SDK's state as it is: redrawn whenever that changes.
    if (IsTestSuiteShowing()) RefreshTestSuite();
}

// The finished stretches plus the running one: with 120 banked and counting since 40, a clock at
// 65 gives 145.
double LocalAdMediation::PlaySeconds() const { return playBanked_ + (playCounting_ ? Now() - playFrom_ : 0); }

// A skip holds during the frame it was asked in and lapses after that, even if no request came.
// Without a scene there are no frames, so it holds until a request uses it up.
bool LocalAdMediation::SkipHolds() const { return skipPending_ && (!scene_ || scene_->frame() == skipFrame_); }

// Three separate reasons, any of which is enough. Reaching the interval exactly lets the ad
// through.
bool LocalAdMediation::PacingHolds() const { return sessionHold_ || PlaySeconds() < interval_ || SkipHolds(); }

void LocalAdMediation::SkipNextInterstitial() {
    skipPending_ = true;
    skipFrame_ = scene_ ? scene_->frame() : 0;
    Changed();
}

// Has to be called after every change to whether the service is initialised, the app is paused or
// a full-screen ad is up. It banks the stretch that ends or stamps the start of a new one. The
// banner and the test suite do not stop the clock.
void LocalAdMediation::UpdatePlayClock() {
    const bool counting = initialized_ && !paused_ && !IsInterstitialShowing() && !IsRewardedShowing();
    // Without a change the start must stay put, or the running stretch would be lost.
    if (counting == playCounting_) return;
    if (playCounting_) playBanked_ += Now() - playFrom_;
    playFrom_ = Now();
    playCounting_ = counting;
}

// Says whether this request is held back, and uses up the one-time holds as it does so; call it
// once for each request. At start-up the first load finds nothing ready or loading, so the session
// hold survives it. The show that follows is held and lifts it, and from then on the interval
// decides.
bool LocalAdMediation::NoteRequest() {
    // The load asked for at start-up is no chance to show; a request once one is loaded or on its
    // way is, and the first of those is the one a session holds back.
    const bool held = PacingHolds();
    // DeliverCapped needs to know which hold it was after the flag itself is gone.
    lastHeldBySkip_ = SkipHolds();
    skipPending_ = false;  // it answers one request
    if (interstitial_.ready || interstitial_.loading) sessionHold_ = false;
    return held;
}

// Call it after NoteRequest, which leaves behind the reason used here. `show` chooses between the
// failed show and the failed load callback.
void LocalAdMediation::DeliverCapped(bool show) {
    // With an interval of 300 and 120.5 played, 179.50 s are left. The floor at 0 covers a session
    // hold that outlasts the interval.
    const double toGo = std::max(0.0, interval_ - PlaySeconds());
    const std::string why = lastHeldBySkip_
                                ? std::string("Placement capped: a resumed course opens without an interstitial")
                                : "Placement capped: pacing, " + Seconds(toGo) + " of play until the next interstitial";
    // NoteRequest may have lifted a hold that the test suite displays.
    Changed();
    if (show)
        Deliver("InterstitialShowFailed", [why](platform::AdMediationEvents& e) {
            if (e.onInterstitialAdShowFailed) e.onInterstitialAdShowFailed(platform::AdError{524, why}, std::nullopt);
        });
    else
        Deliver("InterstitialLoadFailed", [why](platform::AdMediationEvents& e) {
            if (e.onInterstitialAdLoadFailed) e.onInterstitialAdLoadFailed(platform::AdError{524, why});
        });
}

void LocalAdMediation::LoadInterstitial() {
    if (!initialized_) {
        Deliver("InterstitialLoadFailed", [](platform::AdMediationEvents& e) {
            if (e.onInterstitialAdLoadFailed)
                e.onInterstitialAdLoadFailed(platform::AdError{508, "Interstitial - load called before init"});
        });
        return;
    }
    const bool held = NoteRequest();
    // A hold refuses an ad that is ready, but an empty slot still goes on to load below, so that
    // one is there when the hold ends.
    if (interstitial_.ready && held) {
        DeliverCapped(false);
        return;
    }
    if (interstitial_.ready) {
        // Already loaded: a second load reports ready again, as mediation SDKs do.
        const platform::AdInfo info = Info(kInterstitialUnit, interstitial_);
        Deliver("InterstitialReady", [info](platform::AdMediationEvents& e) {
            if (e.onInterstitialAdReady) e.onInterstitialAdReady(info);
        });
        return;
    }
    Schedule(interstitial_);
}

void LocalAdMediation::Loaded(Slot& slot) {
    // A banner destroyed while loading is no longer wanted, and a late timer must not bring it
    // back.
    if (!slot.loading) return;
    slot.loading = false;
    slot.ready = true;
    // The slot is recognised by its address, so it has to be one of the three members and not a
    // copy.
    if (&slot == &interstitial_) {
        PickCreative();  // so the idle frames before the show draw its picture
        const platform::AdInfo info = Info(kInterstitialUnit, interstitial_);
        Deliver("InterstitialReady", [info](platform::AdMediationEvents& e) {
            if (e.onInterstitialAdReady) e.onInterstitialAdReady(info);
        });
    } else if (&slot == &rewarded_) {
        const platform::AdInfo info = Info(kRewardedUnit, rewarded_);
        Deliver("RewardedVideoAvailable", [info](platform::AdMediationEvents& e) {
            if (e.onRewardedVideoAdAvailable) e.onRewardedVideoAdAvailable(info);
        });
    } else {
        // A banner appears as soon as it has loaded, so its impression is reported here, where the
        // other two report theirs when shown.
        PlaceBanner();
        const platform::AdInfo info = Info(kBannerUnit, banner_);
        const platform::ImpressionData impression = Impression(info, "DefaultBanner");
        ++banner_.served;
        Deliver("BannerLoaded", [info](platform::AdMediationEvents& e) {
            if (e.onBannerAdLoaded) e.onBannerAdLoaded(info);
        });
        Deliver("ImpressionDataReady", [impression](platform::AdMediationEvents& e) {
            if (e.onImpressionDataReady) e.onImpressionDataReady(impression);
        });
    }
    Changed();
}

void LocalAdMediation::ShowCreative(engine::SceneObject* view) {
    if (!view) return;
    // The last sibling is drawn on top, and HandleBack relies on that order to find what the
    // player sees.
    view->SetAsLastSibling();
    if (engine::SceneObject* root = view->parent()) root->SetAsLastSibling();  // above other services' screens
    view->SetActive(true);
    // Must come after the view is active, since the clock looks at which ads are up.
    UpdatePlayClock();
    Changed();
}

void LocalAdMediation::PauseApp() {
    // The game under the creative waits for it, as an app under a phone's ad activity does; the
    // creative (with the rest of ours) keeps running and can be closed.
    engine::SceneObject* view = interstitialView_.get();
    // The interstitial's parent is the root of all the ad views, so this serves the rewarded video
    // too.
    if (scene_ && view && view->parent()) scene_->PauseForOverlay(view->parent());
}

// Call it after hiding a view: the one just closed must no longer count as showing.
void LocalAdMediation::ResumeAppIfNoAdIsUp() {
    if (scene_ && !IsInterstitialShowing() && !IsRewardedShowing()) scene_->ResumeFromOverlay();
}

// Closes the topmost ad screen and returns true, or returns false so that the caller can use the
// back press itself. Ads close through the same functions as their close buttons, so the game gets
// the same callbacks. An active banner is passed over.
bool LocalAdMediation::HandleBack() {
    engine::SceneObject* view = interstitialView_.get();
    engine::SceneObject* root = view ? view->parent() : nullptr;
    if (!root) return false;
    // The last active sibling is the one on top.
    for (int i = root->childCount() - 1; i >= 0; --i) {
        engine::SceneObject* o = root->GetChild(i);
        if (!o->activeSelf()) continue;
        if (o == suiteView_.get()) {
            o->SetActive(false);
            return true;
        }
        if (o == rewardedView_.get()) {
            CloseRewarded();
            return true;
        }
        if (o == interstitialView_.get()) {
            CloseInterstitial();
            return true;
        }
    }
    return false;
}

// The checks run in a fixed order: another ad showing, none ready, then held back. The first
// leaves the holds untouched, while the other two count as a request.
void LocalAdMediation::ShowInterstitial(const std::string& placementOrId) {
    if (IsInterstitialShowing() || IsRewardedShowing()) {
        Deliver("InterstitialShowFailed", [](platform::AdMediationEvents& e) {
            if (e.onInterstitialAdShowFailed)
                e.onInterstitialAdShowFailed(platform::AdError{520, "An ad is already showing"}, std::nullopt);
        });
        return;
    }
    // Asked before the slot is checked, so that a skip is used up by this request even when there
    // is no ad to show.
    const bool held = NoteRequest();
    if (!interstitial_.ready) {
        Deliver("InterstitialShowFailed", [](platform::AdMediationEvents& e) {
            if (e.onInterstitialAdShowFailed)
                e.onInterstitialAdShowFailed(platform::AdError{509, "Show Fail - No ads to show"}, std::nullopt);
        });
        return;
    }
    // The ad stays ready when held, and a later request can show it without loading again.
    if (held) {
        DeliverCapped(true);
        return;
    }
    interstitial_.ready = false;  // shown once
    interstitialPlacement_ = placementOrId.empty() ? "DefaultInterstitial" : placementOrId;
    PickCreative();  // as picked when it loaded, unless the player has since changed what they use
    // Advanced after the pick, so this show keeps its creative and the next load picks the
    // following one.
    ++creativeTurn_;
    ShowCreative(interstitialView_.get());
    PauseApp();
    const platform::AdInfo info = Info(kInterstitialUnit, interstitial_);
    // Kept for the click and close callbacks, because `served` moves on below and Info would then
    // give the next ad's id.
    shownInterstitial_ = info;
    const platform::ImpressionData impression = Impression(info, interstitialPlacement_);
    ++interstitial_.served;
    Deliver("InterstitialOpened", [info](platform::AdMediationEvents& e) {
        if (e.onInterstitialAdOpened) e.onInterstitialAdOpened(info);
    });
    Deliver("InterstitialShowSucceeded", [info](platform::AdMediationEvents& e) {
        if (e.onInterstitialAdShowSucceeded) e.onInterstitialAdShowSucceeded(info);
    });
    Deliver("ImpressionDataReady", [impression](platform::AdMediationEvents& e) {
        if (e.onImpressionDataReady) e.onImpressionDataReady(impression);
    });
}

// Lists what an interstitial may advertise now, leaving out the theme, faces and back in use. With
// all five kinds available, turn 7 is in round 1, so each list gives its second entry, and 7 % 5
// picks the third kind, the daily course.
std::vector<LocalAdMediation::Creative> LocalAdMediation::Creatives() const {
    const InUse u = ReadInUse(scene_);
    const int turn = creativeTurn_ / 5;  // each kind moves on to its next entry once a round
    const char* theme = "ThemeScript";
    std::vector<Creative> out;
    // A list with no other entry gives -1 and its kind is left out, which shortens the round
    // PickCreative goes through.
    if (const int t = Other(u.theme, content::kThemeCount, turn); t >= 0)
        out.push_back(
            {"ad/theme/" + std::to_string(t), theme, "OpenOnTheme", t, "OverviewHandleScript", "ShowThemePanel", 1});
    if (const int f = Other(u.faceSet, content::kFaceSetCount, turn); f >= 0)
        out.push_back(
            {"ad/faces/" + std::to_string(f), theme, "OpenOnFace", f, "OverviewHandleScript", "ShowThemePanel", 1});
    out.push_back({"ad/daily", "HomeScript", "DailyCourseBtn", 0, "", "", 0});
    out.push_back({"ad/stats", "StatScript", "ShowPanel", 1, "", "", 0});
    if (const int k = Other(u.back, content::kBackCount, turn); k >= 0)
        out.push_back(
            {"ad/back/" + std::to_string(k), theme, "OpenOnBack", k, "OverviewHandleScript", "ShowThemePanel", 1});
    // A creative must do what it says: one whose operation this scene lacks does not show.
    const engine::Operations* ops = scene_ ? &scene_->operations() : nullptr;
    // Without a scene there is nothing to check against and the whole list passes. Otherwise
    // either the operation or its fallback has to be registered, matching how RunCreativeAction
    // looks them up.
    std::vector<Creative> shown;
    for (const Creative& c : out)
        if (!ops || ops->Find(c.component, c.operation) ||
            (!c.fallbackOperation.empty() && ops->Find(c.fallbackComponent, c.fallbackOperation)))
            shown.push_back(c);
    return shown;
}

// Does not advance the turn, so it can be called again for the same ad: at loading, and at showing
// in case the player's choices changed. With nothing to offer, the previous creative stays.
void LocalAdMediation::PickCreative() {
    const std::vector<Creative> all = Creatives();
    if (all.empty()) return;
    shownCreative_ = all[static_cast<size_t>(creativeTurn_) % all.size()];
    if (auto* art = interstitialArt_.get()) art->sprite = shownCreative_.sprite;
}

void LocalAdMediation::RunCreativeAction(const Creative& c) {
    if (!scene_) return;
    const engine::Operations& ops = scene_->operations();
    // Looked up when it runs, as the scene may differ from the one the creative was picked in. The
    // fallback has its own argument, which replaces the first one's.
    const engine::Operations::Entry* e = ops.Find(c.component, c.operation);
    int arg = c.arg;
    if (!e && !c.fallbackOperation.empty()) {
        e = ops.Find(c.fallbackComponent, c.fallbackOperation);
        arg = c.fallbackArg;
    }
    if (e && e->call) e->call(arg);
}

void LocalAdMediation::CloseInterstitial() {
    engine::SceneObject* view = interstitialView_.get();
    // A second close does nothing, so the game hears of one closing once and the play clock is not
    // reset again.
    if (!view || !view->activeSelf()) return;
    view->SetActive(false);
    // The wait for the next one starts now.
    playBanked_ = 0;
    // Makes UpdatePlayClock start a new stretch from now. If the app is paused, it waits until the
    // pause ends.
    playCounting_ = false;
    UpdatePlayClock();
    ResumeAppIfNoAdIsUp();
    Changed();
    const platform::AdInfo info = shownInterstitial_;
    Deliver("InterstitialClosed", [info](platform::AdMediationEvents& e) {
        if (e.onInterstitialAdClosed) e.onInterstitialAdClosed(info);
    });
    // The game asks for a load only when a show finds none ready, so without this every other
    // hole would start without an ad: the next one loads on its own while the hole is played.
    Schedule(interstitial_);
}

// Rewarded videos are not paced, so neither the interval nor the holds matter here.
void LocalAdMediation::ShowRewardedVideo() {
    if (IsInterstitialShowing() || IsRewardedShowing() || !rewarded_.ready) {
        // An empty slot is named as the reason even if another ad is up as well.
        const char* why = rewarded_.ready ? "An ad is already showing" : "Show Fail - No ads to show";
        const int code = rewarded_.ready ? 520 : 509;
        Deliver("RewardedVideoShowFailed", [why, code](platform::AdMediationEvents& e) {
            if (e.onRewardedVideoAdShowFailed)
                e.onRewardedVideoAdShowFailed(platform::AdError{code, why}, std::nullopt);
        });
        return;
    }
    // Each show uses the video up, which is why the game is also told that none is available until
    // the next one loads.
    rewarded_.ready = false;
    ShowCreative(rewardedView_.get());
    PauseApp();
    const platform::AdInfo info = Info(kRewardedUnit, rewarded_);
    shownRewarded_ = info;
    const platform::ImpressionData impression = Impression(info, "DefaultRewardedVideo");
    ++rewarded_.served;
    Deliver("RewardedVideoOpened", [info](platform::AdMediationEvents& e) {
        if (e.onRewardedVideoAdOpened) e.onRewardedVideoAdOpened(info);
    });
    Deliver("RewardedVideoUnavailable", [](platform::AdMediationEvents& e) {
        if (e.onRewardedVideoAdUnavailable) e.onRewardedVideoAdUnavailable();
    });
    Deliver("ImpressionDataReady", [impression](platform::AdMediationEvents& e) {
        if (e.onImpressionDataReady) e.onImpressionDataReady(impression);
    });
}

// The reward is given for any closing, by button or by back, and is delivered before the closed
// callback. A view that is not up returns early, so one show cannot pay twice.
void LocalAdMediation::CloseRewarded() {
    engine::SceneObject* view = rewardedView_.get();
    if (!view || !view->activeSelf()) return;
    view->SetActive(false);
    UpdatePlayClock();
    ResumeAppIfNoAdIsUp();
    Changed();
    const platform::AdInfo info = shownRewarded_;
    const platform::AdPlacement placement{"DefaultRewardedVideo", "Reward", 1};
    Deliver("RewardedVideoRewarded", [placement, info](platform::AdMediationEvents& e) {
        if (e.onRewardedVideoAdRewarded) e.onRewardedVideoAdRewarded(placement, info);
    });
    Deliver("RewardedVideoClosed", [info](platform::AdMediationEvents& e) {
        if (e.onRewardedVideoAdClosed) e.onRewardedVideoAdClosed(info);
    });
    Schedule(rewarded_);  // the next one loads on its own
}

void LocalAdMediation::LoadBanner(platform::BannerSize size, platform::BannerPosition position) {
    // Stored before any check, so a banner still loading takes the latest size and position when
    // PlaceBanner runs.
    bannerSize_ = size;
    bannerPosition_ = position;
    bannerWanted_ = true;
    if (!initialized_) {
        Deliver("BannerLoadFailed", [](platform::AdMediationEvents& e) {
            if (e.onBannerAdLoadFailed)
                e.onBannerAdLoadFailed(platform::AdError{508, "Banner - load called before init"});
        });
        return;
    }
    // A loaded banner is just moved and resized; no second loaded callback follows.
    if (banner_.ready) {
        PlaceBanner();
        return;
    }
    Schedule(banner_);
}

void LocalAdMediation::PlaceBanner() {
    engine::SceneObject* view = bannerView_.get();
    if (!view) return;
    const engine::Vec2 size = BannerSizeOf(bannerSize_);
    view->size = size;
    // The position is that of the banner's centre, so half its height comes off. On a 16:9 screen
    // a 60-unit banner sits at 330, or at -330 for the bottom, and a 250-unit one at 235.
    const float y = VisibleHalfHeight(*view) - size.y / 2;
    view->localPosition = {0, bannerPosition_ == platform::BannerPosition::Bottom ? -y : y, 0};
    view->SetActive(bannerWanted_);
    Changed();
}

// Clears the wish as well as the slot, so that attaching another scene does not bring the banner
// back. The next LoadBanner goes through a full load.
void LocalAdMediation::DestroyBanner() {
    bannerWanted_ = false;
    banner_.ready = false;
    banner_.loading = false;
    if (auto* ticker = ticker_.get()) ticker->Cancel(banner_.timer);
    if (auto* view = bannerView_.get()) view->SetActive(false);
    Changed();
}

void LocalAdMediation::LaunchTestSuite() {
    if (metaData_["is_test_suite"] != "enable") {
        _log.LogError("House ads: the test suite is not enabled (meta data is_test_suite=enable)");
        return;
    }
    RefreshTestSuite();
    // Shown without PauseApp, so opening the suite neither pauses the game under it nor stops the
    // play clock.
    ShowCreative(suiteView_.get());
}

void LocalAdMediation::OnApplicationPause(bool paused) {
    paused_ = paused;
    UpdatePlayClock();
    Changed();
}

// A view that was never built or went with its scene counts as not showing.
bool LocalAdMediation::IsInterstitialShowing() const {
    const auto* v = interstitialView_.get();
    return v && v->activeSelf();
}
bool LocalAdMediation::IsRewardedShowing() const {
    const auto* v = rewardedView_.get();
    return v && v->activeSelf();
}
bool LocalAdMediation::IsBannerShowing() const {
    const auto* v = bannerView_.get();
    return v && v->activeSelf();
}
bool LocalAdMediation::IsTestSuiteShowing() const {
    const auto* v = suiteView_.get();
    return v && v->activeSelf();
}

// Ten lines of state, then the callbacks with the newest first. Of several holds on the
// interstitial the first that applies is named: the session, then a skip, then the play still to
// go.
std::vector<std::string> LocalAdMediation::TestSuiteLines() const {
    auto state = [](const Slot& s, const char* ready) {
        return std::string(s.ready ? ready : s.loading ? "loading" : "not loaded");
    };
    std::vector<std::string> out = {
        "House ads " + EngineVersion() + " - local creatives, no network",
        std::string("Initialised: ") + (initialized_ ? "yes" : "no"),
        std::string("App key: ") + (appKeyGiven_ ? "given" : "missing"),
        std::string("Test suite: ") + (metaData_.count("is_test_suite") ? metaData_.at("is_test_suite") : "not set"),
        "Load time: " + Seconds(loadDelay_),
        "Interstitial: " + state(interstitial_, "ready") + (IsInterstitialShowing() ? ", showing" : "") +
            (!initialized_ || IsInterstitialShowing() ? ""
             : sessionHold_                           ? ", held: first request of the session"
             : SkipHolds()                            ? ", held: a course resumes"
             : PacingHolds() ? ", held: " + Seconds(interval_ - PlaySeconds()) + " of play to go"
                             : ""),
        "Rewarded video: " + state(rewarded_, "available") + (IsRewardedShowing() ? ", showing" : ""),
        "Banner: " + (IsBannerShowing() ? std::string("showing") : state(banner_, "loaded")),
        std::string("Paused: ") + (paused_ ? "yes" : "no"),
        "Last callbacks:",
    };
    if (lastCallbacks_.empty()) out.push_back("  (none yet)");
    for (auto it = lastCallbacks_.rbegin(); it != lastCallbacks_.rend(); ++it) out.push_back("  " + *it);
    return out;
}

// Does nothing before the views are built. Labels beyond the text are blanked so that old lines do
// not linger, and text beyond the labels is dropped.
void LocalAdMediation::RefreshTestSuite() {
    if (suiteLines_.empty()) return;
    const std::vector<std::string> lines = TestSuiteLines();
    for (size_t i = 0; i < suiteLines_.size(); ++i)
        if (auto* t = suiteLines_[i].get()) t->text = i < lines.size() ? lines[i] : "";
}

}  // namespace services
