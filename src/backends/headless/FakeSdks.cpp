/*
 * Stands in for the ad and game service SDKs: calls go to the recorder as "sdk" entries, and
 * answers come from fields that a script sets. Callbacks pass through Post or Deliver, which queue
 * them on the attached scene, or run them at once without one. A request answered Never is parked
 * in a queue until a CompleteHeld call releases the oldest. Requests on the game services and on
 * its leaderboard queries share the same load answer, score list and queue of held loads.
 */
#include "backends/headless/FakeSdks.h"

namespace headless {

void FakeAdMediation::SetMetaData(const std::string& key, const std::string& value) {
    metaData[key] = value;
    rec_.Add("sdk", "ads.SetMetaData " + key + "=" + value);
}

void FakeAdMediation::ValidateIntegration() { rec_.Add("sdk", "ads.ValidateIntegration"); }

// The log entry carries no key, unlike SetMetaData, which logs its value in full. An empty key
// still marks the SDK as initialized.
void FakeAdMediation::Init(const std::string& appKey) {
    initialized = true;
    // The key is a secret of the maker's account: record only that it came and its length.
    appKeyHash = appKey.empty() ? "none" : "len" + std::to_string(appKey.size());
    rec_.Add("sdk", "ads.Init");
}

// Counts the request and nothing more: interstitialReady stays as the script set it, and no event
// is raised. A loaded or failed event has to be sent through Post.
void FakeAdMediation::LoadInterstitial() {
    ++loadRequests;
    rec_.Add("sdk", "ads.LoadInterstitial");
}

void FakeAdMediation::ShowInterstitial(const std::string& placementOrId) {
    lastShownId = placementOrId;
    rec_.Add("sdk", "ads.ShowInterstitial " + placementOrId);
}

void FakeAdMediation::SkipNextInterstitial() { rec_.Add("sdk", "ads.SkipNextInterstitial"); }

// The size is ignored, and any position other than Bottom is logged as "top".
void FakeAdMediation::LoadBanner(platform::BannerSize, platform::BannerPosition position) {
    bannerLoaded = true;
    rec_.Add("sdk", std::string("ads.LoadBanner ") + (position == platform::BannerPosition::Bottom ? "bottom" : "top"));
}

void FakeAdMediation::DestroyBanner() {
    bannerLoaded = false;
    rec_.Add("sdk", "ads.DestroyBanner");
}

void FakeAdMediation::ShowRewardedVideo() { rec_.Add("sdk", "ads.ShowRewardedVideo"); }

void FakeAdMediation::LaunchTestSuite() {
    testSuiteOpen = true;
    rec_.Add("sdk", "ads.LaunchTestSuite");
}

void FakeAdMediation::OnApplicationPause(bool paused) {
    rec_.Add("sdk", std::string("ads.OnApplicationPause ") + (paused ? "true" : "false"));
}

void FakeAdMediation::Post(std::function<void(platform::AdMediationEvents&)> deliver) {
    if (!scene_) {
        deliver(events_);
        return;
    }
    // The events object is read when the callback runs, so handlers set between this call and the
    // delivery are used. The captured this means the fake must outlive the queued callback.
    scene_->Post([this, deliver = std::move(deliver)] { deliver(events_); });
}

// With no scene the callback runs inside the caller's own call, so state must be settled before
// Deliver is called.
void FakeGameServices::Deliver(std::function<void()> fn) {
    if (scene_)
        scene_->Post(std::move(fn));
    else
        fn();
}

void FakeGameServices::InitializeInstance(const platform::ClientConfiguration&) {
    rec_.Add("sdk", "gs.InitializeInstance");
}

void FakeGameServices::Activate() {
    active_ = true;
    rec_.Add("sdk", "gs.Activate");
}

void FakeGameServices::Authenticate(std::function<void(bool)> done) {
    rec_.Add("sdk", "gs.Authenticate");
    // The signed-in flag changes on delivery, before done runs, so the callback already sees
    // IsAuthenticated as true. A failed answer leaves the flag as it was.
    auto finish = [this, done = std::move(done)](bool ok) {
        if (ok) authenticated_ = true;
        if (done) done(ok);
    };
    // The answer is picked at the time of the call; changing signInAnswer later does not affect a
    // request already queued or held.
    switch (signInAnswer) {
        case Answer::Succeed: Deliver([finish] { finish(true); }); break;
        case Answer::Fail: Deliver([finish] { finish(false); }); break;
        case Answer::Never: heldSignIns_.push_back(finish); break;
    }
}

bool FakeGameServices::CompleteHeldSignIn(bool success) {
    if (heldSignIns_.empty()) return false;
    // Taken off the queue before delivery, because the callback may run at once and start another
    // sign-in that is held in turn.
    auto f = std::move(heldSignIns_.front());
    heldSignIns_.pop_front();
    Deliver([f, success] { f(success); });
    return true;
}

std::optional<platform::LocalPlayer> FakeGameServices::LocalUser() const {
    if (!authenticated_) return std::nullopt;
    return platform::LocalPlayer{"local", playerName, true};
}

void FakeGameServices::ShowLeaderboardUI() {
    ++leaderboardShown;
    rec_.Add("sdk", "gs.ShowLeaderboardUI");
}

void FakeGameServices::LoadScores(const std::string& leaderboardId,
                                  std::function<void(const std::optional<std::vector<platform::ScoreEntry>>&)> done) {
    rec_.Add("sdk", "gs.LoadScores " + leaderboardId);
    // Success passes the whole score list, not filtered by leaderboardId, as it stands on
    // delivery. Failure passes nullopt, which is distinct from an empty list.
    auto finish = [this, done = std::move(done)](bool ok) {
        if (!done) return;
        if (ok)
            done(scores);
        else
            done(std::nullopt);
    };
    switch (loadAnswer) {
        case Answer::Succeed: Deliver([finish] { finish(true); }); break;
        case Answer::Fail: Deliver([finish] { finish(false); }); break;
        case Answer::Never: heldLoads_.push_back(finish); break;
    }
}

// A query whose results stay empty until its load is delivered. It must be owned by a shared_ptr,
// as CreateLeaderboard arranges, because LoadScores calls shared_from_this. It holds a plain
// reference to the game services, which must outlive it.
class FakeLeaderboardQuery : public platform::LeaderboardQuery,
                             public std::enable_shared_from_this<FakeLeaderboardQuery> {
public:
    explicit FakeLeaderboardQuery(FakeGameServices& gs) : gs_(gs) {}
    void LoadScores(std::function<void(bool)> done) override {
        gs_.rec_.Add("sdk", "gs.Query.LoadScores " + id + " time=" + std::to_string(static_cast<int>(timeScope)) +
                                " user=" + std::to_string(static_cast<int>(userScope)) +
                                " range=" + std::to_string(fromRank) + "," + std::to_string(count));
        // The self capture keeps the query alive while its answer is queued or held, even if the
        // caller has dropped it. Old results are cleared first, so a failed reload leaves no
        // scores from the previous one.
        auto finish = [self = shared_from_this(), this, done = std::move(done)](bool ok) {
            loaded_.clear();
            local_.reset();
            if (ok) {
                // An entry with an empty leaderboardId belongs to every board: with entries for
                // "A", "B" and "", a query for "A" loads the first and the third. The scopes and
                // the range are logged but do not narrow the result.
                for (const auto& s : gs_.scores)
                    if (s.leaderboardId == id || s.leaderboardId.empty()) loaded_.push_back(s);
                // If several loaded entries carry the player's name, the last one wins.
                for (const auto& s : loaded_)
                    if (s.userName == gs_.playerName) local_ = s;
            }
            if (done) done(ok);
        };
        switch (gs_.loadAnswer) {
            case FakeGameServices::Answer::Succeed: gs_.Deliver([finish] { finish(true); }); break;
            case FakeGameServices::Answer::Fail: gs_.Deliver([finish] { finish(false); }); break;
            case FakeGameServices::Answer::Never: gs_.heldLoads_.push_back(finish); break;
        }
    }
    const std::vector<platform::ScoreEntry>& Scores() const override { return loaded_; }
    std::optional<platform::ScoreEntry> LocalUserScore() const override { return local_; }

private:
    FakeGameServices& gs_;
    std::vector<platform::ScoreEntry> loaded_;
    std::optional<platform::ScoreEntry> local_;
};

std::shared_ptr<platform::LeaderboardQuery> FakeGameServices::CreateLeaderboard() {
    return std::make_shared<FakeLeaderboardQuery>(*this);
}

// Releases the oldest held load of either kind, direct or from a query, with success deciding its
// result in place of loadAnswer. It is removed before delivery for the same reason as a held
// sign-in.
bool FakeGameServices::CompleteHeldLoad(bool success) {
    if (heldLoads_.empty()) return false;
    auto f = std::move(heldLoads_.front());
    heldLoads_.pop_front();
    Deliver([f, success] { f(success); });
    return true;
}

void FakeGameServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
    rec_.Add("sdk", "gs.ReportScore " + std::to_string(score) + " " + leaderboardId);
    // Fixed at the time of the call, so signing out before the callback arrives does not turn this
    // report into a failure. The score is logged but not added to the list that loads return.
    const bool ok = authenticated_;
    Deliver([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void FakeGameServices::SetGravityForPopups(platform::PopupGravity gravity) {
    rec_.Add("sdk",
             std::string("gs.SetGravityForPopups ") + (gravity == platform::PopupGravity::Top ? "top" : "bottom"));
}

}  // namespace headless
