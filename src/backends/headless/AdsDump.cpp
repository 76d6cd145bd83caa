// Dump sections of the ad manager and the leaderboard glue. The app key is never written.
#include "ads/AdManagerScript.h"
#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "game/StoredKeys.h"
#include "leaderboard/PlayServicesScript.h"

namespace headless {

// Writes the ad and leaderboard state as two JSON objects, each setting what the game's own script
// reports beside what the fake SDK recorded, so the two sides can be compared. A Key call must be
// followed by one value, so a missing text, toggle or scroll view is written as null instead of
// being skipped. With no ad manager registered, the first object holds just "registered" and
// "sdk".
void DumpAds(JsonWriter& w, HeadlessApp& app) {
    w.BeginObject();
    const quillory::AdManagerScript* m = quillory::AdManagerScript::instance;
    w.Field("registered", m != nullptr);
    if (m) {
        w.Field("currentInter", m->currentInter);
        w.Field("isTestMode", m->IsTestMode());
        w.Field("showCount", m->ShowCount());
        w.Field("isADSRemoved", m->isADSRemoved);
        w.Key("textUp");
        if (const auto* t = m->textUp.get())
            w.Value(t->text);
        else
            w.Null();
        w.Key("toggle");
        if (const auto* t = m->tgl.get())
            w.Value(t->isOn);
        else
            w.Null();
        w.Key("scrollPosition");
        if (const auto* v = m->scrollRect.get())
            w.Value(v->verticalNormalizedPosition);
        else
            w.Null();
        w.Key("log").BeginArray();
        for (const auto& line : m->LogLines()) w.Value(line);
        w.EndArray();
    }
    // The fake belongs to the platform and not to the manager, so its state is written outside the
    // check on m.
    const FakeAdMediation& sdk = app.platform().ads();
    w.Key("sdk").BeginObject();
    w.Field("initialized", sdk.initialized);
    w.Field("interstitialReady", sdk.interstitialReady);
    w.Field("rewardedAvailable", sdk.rewardedAvailable);
    w.Field("bannerLoaded", sdk.bannerLoaded);
    w.Field("testSuiteOpen", sdk.testSuiteOpen);
    w.Field("loadRequests", sdk.loadRequests);
    w.Field("lastShownId", sdk.lastShownId);
    w.EndObject();
    w.EndObject();
}

void DumpLeaderboard(JsonWriter& w, HeadlessApp& app) {
    using quillory::PlayServicesScript;
    w.BeginObject();
    w.Field("registered", PlayServicesScript::Instance() != nullptr);
    // These are static calls, made even when "registered" came out false.
    w.Field("signedIn", PlayServicesScript::IsInitialized());
    w.Field("queueLength", static_cast<uint64_t>(PlayServicesScript::QueueLength()));
    w.Field("isLoadingScore", PlayServicesScript::IsLoadingScore());
    // Null means the preferences hold no such key, which keeps that case apart from any stored
    // value.
    if (quillory::keys::IsFirstTimeGPGS.IsStored(app.platform().prefs()))
        w.Field("isFirstTimeGPGS", quillory::keys::IsFirstTimeGPGS.Read(app.platform().prefs()));
    else
        w.Key("isFirstTimeGPGS").Null();
    const FakeGameServices& gs = app.platform().gameServices();
    w.Field("leaderboardShown", gs.leaderboardShown);
    // Loads answered Never and not yet completed, whether they came from LoadScores or from a
    // query.
    w.Field("heldLoads", static_cast<uint64_t>(gs.HeldLoads()));
    w.EndObject();
}

}  // namespace headless
