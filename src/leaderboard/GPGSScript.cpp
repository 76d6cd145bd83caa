/*
 * Links the play services login and leaderboards to the game's stored best score. While enabled it
 * listens for login results, and a successful login either asks for the player's leaderboard score
 * or submits the stored best, depending on a stored flag. Scores go out only once the services are
 * initialized, and the result of each report is only logged.
 */
#include "leaderboard/GPGSScript.h"

#include "game/StoredKeys.h"
#include "leaderboard/PlayServicesScript.h"
#include "platform/Services.h"

namespace quillory {

void GPGSScript::OnEnable() {
    // The callbacks hold this reference rather than a bare pointer and test it on each call, since
    // a login or a report can finish after the object is gone.
    const engine::Ref<GPGSScript> self = engine::RefTo(this);
    succeededToken_ = PlayServicesScript::UserLoginSucceeded.Subscribe([self] {
        if (auto* g = self.get()) g->OnUserLoginSucceeded();
    });
    failedToken_ = PlayServicesScript::UserLoginFailed.Subscribe([self] {
        if (auto* g = self.get()) g->OnUserLoginFailed();
    });
}

// Uses the tokens kept by OnEnable, then zeroes them so that no old subscription is still referred
// to.
void GPGSScript::OnDisable() {
    PlayServicesScript::UserLoginSucceeded.Unsubscribe(succeededToken_);
    PlayServicesScript::UserLoginFailed.Unsubscribe(failedToken_);
    succeededToken_ = failedToken_ = 0;
}

void GPGSScript::ShowLeaderboard() {
    if (PlayServicesScript::IsInitialized())
        PlayServicesScript::ShowLeaderboardUI();
    else
        PlayServicesScript::Init();  // the player asks again once signed in
}

void GPGSScript::SendScoreToLeaderBoard() {
    if (!PlayServicesScript::IsInitialized()) return;
    platform::Preferences* prefs = Services().prefs;
    // No stored best means no finished course yet, and a best no course can give is none either:
    // there is nothing to submit.
    const std::optional<int32_t> stored = prefs ? keys::HighScore.ReadValid(*prefs) : std::nullopt;
    if (!stored) return;
    const int64_t best = *stored;
    const engine::Ref<GPGSScript> self = engine::RefTo(this);
    PlayServicesScript::ReportScore(best, courseLeaderboardId_, [self, best](bool success) {
        if (auto* g = self.get())
            if (platform::DebugLog* log = g->Services().log)
                log->Log(std::string(success ? "Reported" : "Could not report") + " best course score " +
                         std::to_string(best));
    });
}

// The score comes from the caller, not from the store as in SendScoreToLeaderBoard. An empty
// leaderboard id turns daily reports off.
void GPGSScript::SendDailyScoreToLeaderBoard(int64_t score) {
    if (!PlayServicesScript::IsInitialized() || dailyLeaderboardId_.empty()) return;
    const engine::Ref<GPGSScript> self = engine::RefTo(this);
    PlayServicesScript::ReportScore(score, dailyLeaderboardId_, [self, score](bool success) {
        if (auto* g = self.get())
            if (platform::DebugLog* log = g->Services().log)
                log->Log(std::string(success ? "Reported" : "Could not report") + " daily course score " +
                         std::to_string(score));
    });
}

void GPGSScript::OnUserLoginSucceeded() {
    platform::Preferences* prefs = Services().prefs;
    if (!prefs) return;
    // Despite its name, a nonzero value means an earlier login was already handled; a missing key
    // reads as 0 and takes the first-login path.
    if (keys::IsFirstTimeGPGS.Read(*prefs) != 0) {
        SendScoreToLeaderBoard();
        return;
    }
    // Written before the request starts, so the next login submits the best even if this load
    // never answers.
    keys::IsFirstTimeGPGS.Write(*prefs, 1);
    const engine::Ref<GPGSScript> self = engine::RefTo(this);
    PlayServicesScript::LoadLocalUserScore(
        courseLeaderboardId_, [self](const std::string& name, const std::optional<platform::ScoreEntry>& score) {
            if (auto* g = self.get()) g->OnLocalUserScoreLoaded(name, score);
        });
}

void GPGSScript::OnUserLoginFailed() {}

void GPGSScript::OnLocalUserScoreLoaded(const std::string&, const std::optional<platform::ScoreEntry>&) {}

}  // namespace quillory
