#pragma once
#include <string>
#include <vector>

namespace platform {

class DebugLog;

// Values tied to the maker's accounts and pages, shipped with the app in one settings file and
// checked when it starts. Each field holds a built-in default of the right form.
struct AppSettings {
    std::string termsUrl = "https://quillory.app/terms";
    std::string privacyUrl = "https://quillory.app/privacy";
    std::string developerPageUrl = "https://quillory.app/games";
    std::string adAppKey = "8f3c2a9b1";                      // 9 lower-case hexadecimal characters; a secret
    std::string liveInterstitialId = "qlry7inter9h4k2m";     // 16 lower-case letters and digits
    std::string courseLeaderboardId = "CgkQuillory0Course";  // 18 letters and digits
    std::string dailyLeaderboardId = "CgkQuillory00Daily";   // 18 letters and digits
    std::vector<std::string> unlockSequence = {"up", "up", "down", "down", "right"};
    std::string playerName;           // local game services profile; empty: the OS user name
    bool signInSucceeds = true;       // local game services: false makes every sign-in fail
    double adLoadDelaySeconds = 1.0;  // local ad mediation: time a load takes
    // Local ad mediation pacing: seconds of play before the next interstitial may show, counted
    // from the start of a session and from the close of the last one.
    double interstitialIntervalSeconds = 300;
    // Local ad mediation pacing: whether the first interstitial request of a session may fill.
    bool interstitialAtSessionStart = false;
};

}  // namespace platform
