/*
 * Runs sign-in, the leaderboard screen, score loads and score reports through static functions
 * that share one services pointer, one request queue and one launch counter. Awake has to set the
 * pointer before Sdk() returns anything; Init then starts authentication, whose result goes to the
 * subscribers of the two login events. Score loads wait in the deque, and DoNextLoadScoreRequest
 * starts them one at a time, each completion starting the next. Completions carry the launch
 * number they were created under and do nothing once OnDestroy has raised it.
 */
#include "leaderboard/PlayServicesScript.h"

#include "engine/Scene.h"

namespace quillory {

PlayServicesScript* PlayServicesScript::instance_ = nullptr;
platform::Services* PlayServicesScript::services_ = nullptr;
bool PlayServicesScript::isLoadingScore = false;
std::deque<LoadScoreRequest> PlayServicesScript::loadScoreRequests;
uint64_t PlayServicesScript::launch_ = 0;
PlayServicesScript::Event PlayServicesScript::UserLoginSucceeded;
PlayServicesScript::Event PlayServicesScript::UserLoginFailed;

namespace {
// Keeps a missing list (nullopt) apart from an empty one, so the callback can tell them apart.
std::optional<ScoreEntries> FromArray(const std::optional<std::vector<platform::ScoreEntry>>& entries) {
    if (!entries) return std::nullopt;
    return ScoreEntries(entries->begin(), entries->end());
}
}  // namespace

void PlayServicesScript::Awake() {
    if (instance_ != nullptr && instance_ != this) {
        // A second copy removes itself; its object stays.
        scene()->DestroyComponent(this);
        return;
    }
    instance_ = this;
    services_ = &Services();
}

void PlayServicesScript::OnDestroy() {
    // A duplicate turned away by Awake never became instance_, so its destruction must leave the
    // live component's pointers and queue alone.
    if (instance_ != this) return;
    instance_ = nullptr;
    services_ = nullptr;
    ResetLaunchState();
}

void PlayServicesScript::ResetLaunchState() {
    // The scene ending is the app's process ending: the next launch starts afresh.
    isLoadingScore = false;
    // Requests dropped here never have their callbacks run. The loading flag is cleared by hand
    // above because the completion of a load still running will be ignored and so cannot clear it.
    loadScoreRequests.clear();
    // A sign-in begun while this was 0 finds 1 when it completes later; the numbers differ and the
    // result is dropped.
    ++launch_;
}

// Null before Awake, after OnDestroy, or when the services hold no game services, so callers test
// it or go through IsInitialized first.
platform::GameServices* PlayServicesScript::Sdk() { return services_ ? services_->gameServices : nullptr; }

void PlayServicesScript::Debug(const std::string& message) {
    if (services_ && services_->log) services_->log->Log(message);
}

void PlayServicesScript::Init() {
    platform::GameServices* sdk = Sdk();
    if (!sdk) return;
    sdk->InitializeInstance(platform::ClientConfiguration{});
    if (!sdk->IsActiveSocialPlatform()) sdk->Activate();
    // The lambda needs a copy of the present value: launch_ is static, and reading it only at
    // completion would compare it with itself.
    const uint64_t launch = launch_;
    sdk->Authenticate([launch](bool success) {
        if (launch == launch_) ProcessAuthentication(success);
    });
}

void PlayServicesScript::ProcessAuthentication(bool success) {
    if (success) {
        if (UserLoginSucceeded.HasSubscribers()) UserLoginSucceeded.Raise();
        // Asked for again after the handlers have run, since one of them may have ended the scene
        // and cleared services_.
        if (platform::GameServices* sdk = Sdk()) sdk->SetGravityForPopups(platform::PopupGravity::Top);
    } else if (UserLoginFailed.HasSubscribers()) {
        UserLoginFailed.Raise();
    }
}

// True means signed in, not merely that Init was called. It also implies that Sdk() is not null,
// which its callers rely on.
bool PlayServicesScript::IsInitialized() {
    platform::GameServices* sdk = Sdk();
    return sdk && sdk->IsAuthenticated();
}

std::optional<platform::LocalPlayer> PlayServicesScript::LocalUser() {
    if (!IsInitialized()) return std::nullopt;
    return Sdk()->LocalUser();
}

void PlayServicesScript::ShowLeaderboardUI() {
    if (IsInitialized()) Sdk()->ShowLeaderboardUI();
}

void PlayServicesScript::LoadLocalUserScore(const std::string& leaderboardName, LocalUserScoreCallback callback) {
    // Signed out, the callback runs before this function returns, and nothing is queued.
    if (!IsInitialized()) {
        if (callback) callback(leaderboardName, std::nullopt);
        return;
    }
    Debug(leaderboardName);
    LoadScoreRequest request;
    request.useLeaderboardDefault = false;
    request.loadLocalUserScore = true;
    request.leaderboardName = leaderboardName;
    request.leaderboardId = leaderboardName;
    request.fromRank = -1;
    request.scoreCount = -1;
    request.timeScope = platform::TimeScope::AllTime;
    request.userScope = platform::UserScope::FriendsOnly;
    // Reduces the list to its first slot: a missing list, an empty list and an empty first slot
    // all reach the callback as nullopt.
    request.callback = [callback = std::move(callback)](const std::string& name,
                                                        const std::optional<ScoreEntries>& entries) {
        if (!callback) return;
        std::optional<platform::ScoreEntry> first;
        if (entries && !entries->empty()) first = entries->front();
        callback(name, first);
    };
    loadScoreRequests.push_back(std::move(request));
    DoNextLoadScoreRequest();
}

void PlayServicesScript::EnqueueLoadScoreRequest(LoadScoreRequest request) {
    loadScoreRequests.push_back(std::move(request));
    DoNextLoadScoreRequest();
}

void PlayServicesScript::DoNextLoadScoreRequest() {
    // A request arriving during a load stays queued; the running load's completion calls this
    // function again and picks it up.
    if (isLoadingScore || loadScoreRequests.empty()) return;
    platform::GameServices* sdk = Sdk();
    if (!sdk) return;  // no SDK to run it on: it waits
    // Set before the SDK is called, because a completion may run inside that call and must find
    // the flag set so that it can clear it.
    isLoadingScore = true;
    LoadScoreRequest request = std::move(loadScoreRequests.front());
    loadScoreRequests.pop_front();
    const uint64_t launch = launch_;
    std::shared_ptr<platform::LeaderboardQuery> query = sdk->CreateLeaderboard();
    if (query) query->id = request.leaderboardId;

    // The callback runs while isLoadingScore is still set, so a request it queues waits its turn.
    auto finish = [launch](const LoadScoreRequest& r, const std::optional<ScoreEntries>& entries) {
        if (launch != launch_) return;
        if (r.callback) r.callback(r.leaderboardName, entries);
        // Checked a second time because the callback itself may have ended the scene, and the flag
        // would then belong to the next launch.
        if (launch != launch_) return;
        // Must come before the call below, which returns at once while the flag is set.
        isLoadingScore = false;
        DoNextLoadScoreRequest();
    };

    if (!request.useLeaderboardDefault && !query) {
        // No query to configure: it completes as an empty one would, never with the plain
        // load's list (whose first entry is not the player's own).
        if (request.loadLocalUserScore)
            finish(request, ScoreEntries{std::nullopt});
        else
            finish(request, ScoreEntries{});
        return;
    }
    if (request.useLeaderboardDefault) {
        // Copied first, because the request is moved into the lambda within the same call that
        // passes the id.
        const std::string id = request.leaderboardId;
        sdk->LoadScores(id, [finish, request = std::move(request)](
                                const std::optional<std::vector<platform::ScoreEntry>>& entries) {
            finish(request, FromArray(entries));
        });
        return;
    }
    query->timeScope = request.timeScope;
    query->userScope = request.userScope;
    // With rank 1 and count 10 the range is set; with the default -1 in either field the query
    // keeps its own range.
    if (request.fromRank >= 1 && request.scoreCount >= 1) query->SetRange(request.fromRank, request.scoreCount);
    platform::LeaderboardQuery* raw = query.get();
    // The captured query keeps the object alive after this function returns, so the completion can
    // still read its scores.
    raw->LoadScores([finish, query, request = std::move(request)](bool /*success*/) {
        // Whatever the flag says, the callback gets what the query now holds.
        if (request.loadLocalUserScore)
            finish(request, ScoreEntries{query->LocalUserScore()});
        else
            finish(request, ScoreEntries(query->Scores().begin(), query->Scores().end()));
    });
}

void PlayServicesScript::ReportScore(int64_t score, const std::optional<std::string>& leaderboardName,
                                     std::function<void(bool)> callback) {
    // An absent name ends here with a log line; the callback is not run.
    if (!leaderboardName) {
        Debug("Failed to report score: unknown leaderboard name.");
        return;
    }
    DoReportScore(score, *leaderboardName, std::move(callback));
}

void PlayServicesScript::DoReportScore(int64_t score, const std::string& leaderboardId,
                                       std::function<void(bool)> callback) {
    // Signed in, the callback waits for the SDK and is dropped if the launch has ended; signed
    // out, it gets false before this function returns.
    if (IsInitialized()) {
        const uint64_t launch = launch_;
        Sdk()->ReportScore(score, leaderboardId, [launch, callback = std::move(callback)](bool success) {
            if (launch == launch_ && callback) callback(success);
        });
        return;
    }
    Debug("Failed to report score to leaderboard " + leaderboardId + ": user is not logged in.");
    if (callback) callback(false);
}

}  // namespace quillory
