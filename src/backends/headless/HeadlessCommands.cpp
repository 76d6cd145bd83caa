// The headless back end's own script commands: answers of the SDK fakes (`sdk ads`, `sdk gs`)
// and the state dumps (`dump`). The rest of the language is the script module's.
#include "backends/headless/HeadlessApp.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include "backends/headless/Dump.h"
#include "script/ScriptWords.h"

namespace headless {

using script::Action;
using script::CountIs;
using script::ParseInt;
using script::ParseNumber;
using script::Words;

namespace {

// The default objects the ad callbacks carry; a script asks for them or for their absence.
platform::AdInfo DefaultAdInfo(const char* adUnit) {
    return {adUnit, "headless", "Headless", "0", "headless-auction-1"};
}
platform::AdError DefaultAdError() { return {1, "headless: no fill"}; }
platform::AdPlacement DefaultPlacement() { return {"DefaultRewardedVideo", "Reward", 1}; }
// Used when an impression is sent with no amount, whether the word `revenue` is written or left
// out.
constexpr double kDefaultRevenue = 0.0012;

// The values one callback may carry. Each starts empty and the parser fills only those its shape
// calls for, so an empty optional is how `absent` reaches the app.
struct AdArgs {
    std::optional<platform::AdInfo> info;
    std::optional<platform::AdError> error;
    std::optional<platform::AdPlacement> placement;
    std::optional<platform::ImpressionData> impression;
};

// What each callback carries, and so which words follow its name.
enum class AdShape { Nothing, Info, Error, ErrorInfo, PlacementInfo, Impression };

// One row of the callback table. `fire` is a plain function pointer, so the lambdas in the table
// cannot capture and get all they need through their two parameters. `adUnit` goes into the
// default ad info or impression; rows whose shape is Nothing leave it blank because it is not read
// for them.
struct AdCallback {
    const char* name;
    AdShape shape;
    const char* adUnit;
    void (*fire)(platform::AdMediationEvents&, const AdArgs&);
};

// Every callback of the mediation SDK's table, in its order.
const AdCallback kAdCallbacks[] = {
    {"onSdkInitializationCompleted", AdShape::Nothing, "",
     [](platform::AdMediationEvents& e, const AdArgs&) {
         // A callback the app has not set is skipped, here and in the rows below, so a script may
         // name one that has no listener.
         if (e.onSdkInitializationCompleted) e.onSdkInitializationCompleted();
     }},
    {"onImpressionDataReady", AdShape::Impression, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         // The optional itself is passed on, not its content, so the listener can tell an absent
         // object from a present one.
         if (e.onImpressionDataReady) e.onImpressionDataReady(a.impression);
     }},
    {"onRewardedVideoAdOpened", AdShape::Info, "rewarded_video",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onRewardedVideoAdOpened) e.onRewardedVideoAdOpened(a.info);
     }},
    {"onRewardedVideoAdClosed", AdShape::Info, "rewarded_video",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onRewardedVideoAdClosed) e.onRewardedVideoAdClosed(a.info);
     }},
    {"onRewardedVideoAdAvailable", AdShape::Info, "rewarded_video",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onRewardedVideoAdAvailable) e.onRewardedVideoAdAvailable(a.info);
     }},
    {"onRewardedVideoAdUnavailable", AdShape::Nothing, "",
     [](platform::AdMediationEvents& e, const AdArgs&) {
         if (e.onRewardedVideoAdUnavailable) e.onRewardedVideoAdUnavailable();
     }},
    {"onRewardedVideoAdShowFailed", AdShape::ErrorInfo, "rewarded_video",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onRewardedVideoAdShowFailed) e.onRewardedVideoAdShowFailed(a.error, a.info);
     }},
    {"onRewardedVideoAdRewarded", AdShape::PlacementInfo, "rewarded_video",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onRewardedVideoAdRewarded) e.onRewardedVideoAdRewarded(a.placement, a.info);
     }},
    {"onRewardedVideoAdClicked", AdShape::PlacementInfo, "rewarded_video",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onRewardedVideoAdClicked) e.onRewardedVideoAdClicked(a.placement, a.info);
     }},
    {"onInterstitialAdReady", AdShape::Info, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onInterstitialAdReady) e.onInterstitialAdReady(a.info);
     }},
    {"onInterstitialAdLoadFailed", AdShape::Error, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onInterstitialAdLoadFailed) e.onInterstitialAdLoadFailed(a.error);
     }},
    {"onInterstitialAdOpened", AdShape::Info, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onInterstitialAdOpened) e.onInterstitialAdOpened(a.info);
     }},
    {"onInterstitialAdClicked", AdShape::Info, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onInterstitialAdClicked) e.onInterstitialAdClicked(a.info);
     }},
    {"onInterstitialAdShowSucceeded", AdShape::Info, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onInterstitialAdShowSucceeded) e.onInterstitialAdShowSucceeded(a.info);
     }},
    {"onInterstitialAdShowFailed", AdShape::ErrorInfo, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onInterstitialAdShowFailed) e.onInterstitialAdShowFailed(a.error, a.info);
     }},
    {"onInterstitialAdClosed", AdShape::Info, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onInterstitialAdClosed) e.onInterstitialAdClosed(a.info);
     }},
    {"onBannerAdLoaded", AdShape::Info, "banner",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onBannerAdLoaded) e.onBannerAdLoaded(a.info);
     }},
    {"onBannerAdLoadFailed", AdShape::Error, "banner",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onBannerAdLoadFailed) e.onBannerAdLoadFailed(a.error);
     }},
    {"onBannerAdClicked", AdShape::Info, "banner",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onBannerAdClicked) e.onBannerAdClicked(a.info);
     }},
    {"onBannerAdScreenPresented", AdShape::Info, "banner",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onBannerAdScreenPresented) e.onBannerAdScreenPresented(a.info);
     }},
    {"onBannerAdScreenDismissed", AdShape::Info, "banner",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onBannerAdScreenDismissed) e.onBannerAdScreenDismissed(a.info);
     }},
    {"onBannerAdLeftApplication", AdShape::Info, "banner",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
         if (e.onBannerAdLeftApplication) e.onBannerAdLeftApplication(a.info);
     }},
};

// Finds a row by exact, case-sensitive name. The pointer leads into the constant table, so it
// stays valid for the whole run; nullptr means the name is unknown.
const AdCallback* FindAdCallback(const std::string& name) {
    for (const auto& c : kAdCallbacks)
        if (name == c.name) return &c;
    return nullptr;
}

// Reads "WORD|absent" at position i (the default object when the word is left out).
bool PresentOrAbsent(const std::vector<std::string>& words, size_t i, const char* word, bool& present,
                     std::string& why) {
    // Set on every call, so a caller can use one variable for two words in turn without the first
    // answer leaking into the second.
    present = true;
    if (i >= words.size()) return true;
    if (words[i] == word) return true;
    if (words[i] == "absent") {
        present = false;
        return true;
    }
    // Only a word that is neither of the two accepted ones gets here; `why` is left untouched on
    // success.
    why = "expected '" + std::string(word) + "' or 'absent', got '" + words[i] + "'";
    return false;
}

// Reads a standing answer for requests still to come. Anything else gives nullopt, and the caller
// words the error since it knows the command's name.
std::optional<FakeGameServices::Answer> ParseAnswer(const std::string& w) {
    if (w == "succeed") return FakeGameServices::Answer::Succeed;
    if (w == "fail") return FakeGameServices::Answer::Fail;
    if (w == "never") return FakeGameServices::Answer::Never;
    return std::nullopt;
}

// Reads the outcome of a request that is already waiting. `never` is not accepted here, as the
// command exists to end the wait.
std::optional<bool> ParseOutcome(const std::string& w) {
    if (w == "succeed") return true;
    if (w == "fail") return false;
    return std::nullopt;
}

std::optional<bool> ParseYesNo(const std::string& w) {
    if (w == "yes") return true;
    if (w == "no") return false;
    return std::nullopt;
}

// Pads each part with zeros, so 5 March 2024, 9:07:02 becomes "2024-03-05 09:07:02" and such dates
// sort as text in time order. A four-digit year takes 19 characters plus the terminator, well
// within the buffer.
std::string FormatDate(const platform::LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// Checks the whole command now and returns an action that does the work later. An empty action
// together with a text in `why` means the command was refused. The action keeps a reference to the
// platform's ad fake, so it must not outlive the app.
Action ParseAds(HeadlessApp& app, const Words& w, std::string& why) {
    FakeAdMediation& ads = app.platform().ads();
    // Reading the third word needs no check here because ParseSdk turns away anything shorter.
    const std::string& what = w[2];
    if (what == "interstitial-ready" || what == "rewarded-available") {
        // The count covers every word, so `sdk ads interstitial-ready yes` is exactly four.
        if (!CountIs(w, 4, 4, why)) return {};
        const std::optional<bool> yes = ParseYesNo(w[3]);
        if (!yes) {
            why = "'" + what + "' takes yes or no";
            return {};
        }
        const bool interstitial = what == "interstitial-ready";
        const bool value = *yes;
        // Actions report through the string they return: empty for success, otherwise the reason
        // for failure.
        return [&ads, interstitial, value] {
            (interstitial ? ads.interstitialReady : ads.rewardedAvailable) = value;
            return std::string();
        };
    }
    const AdCallback* cb = FindAdCallback(what);
    if (!cb) {
        why = "unknown ad callback '" + what + "'";
        return {};
    }
    AdArgs args;
    // Words 0 to 2 are `sdk`, `ads` and the callback name, so the callback's own arguments begin
    // at 3.
    const size_t first = 3;
    bool present = true;
    // Tells whether more than `max` arguments follow the name, and sets the error itself. With
    // `max` 1, five words are refused, since 5 is more than 3 + 1.
    auto tooMany = [&](size_t max) {
        if (w.size() <= first + max) return false;
        why = "too many arguments for " + what;
        return true;
    };
    switch (cb->shape) {
        case AdShape::Nothing:
            if (tooMany(0)) return {};
            break;
        case AdShape::Info:
            if (tooMany(1) || !PresentOrAbsent(w, first, "info", present, why)) return {};
            if (present) args.info = DefaultAdInfo(cb->adUnit);
            break;
        case AdShape::Error:
            if (tooMany(1) || !PresentOrAbsent(w, first, "error", present, why)) return {};
            if (present) args.error = DefaultAdError();
            break;
        case AdShape::ErrorInfo:
            // Arguments are positional: error first, info second. Leaving out the info only needs
            // `error absent`, while a lone `absent` removes the error and keeps the default info.
            if (tooMany(2) || !PresentOrAbsent(w, first, "error", present, why)) return {};
            if (present) args.error = DefaultAdError();
            // Parses the second word afresh; the error was already stored above, so reusing
            // `present` loses nothing.
            if (!PresentOrAbsent(w, first + 1, "info", present, why)) return {};
            if (present) args.info = DefaultAdInfo(cb->adUnit);
            break;
        case AdShape::PlacementInfo:
            if (tooMany(2) || !PresentOrAbsent(w, first, "placement", present, why)) return {};
            if (present) args.placement = DefaultPlacement();
            if (!PresentOrAbsent(w, first + 1, "info", present, why)) return {};
            if (present) args.info = DefaultAdInfo(cb->adUnit);
            break;
        case AdShape::Impression: {
            if (tooMany(2)) return {};
            // With no argument the impression carries the default revenue.
            const std::string form = w.size() > first ? w[first] : "revenue";
            if (form == "absent" || form == "no-revenue") {
                // Only `revenue` may be followed by an amount, so the limit of two drops to one
                // for the other forms.
                if (tooMany(1)) return {};
            } else if (form != "revenue") {
                why = "expected 'revenue [AMOUNT]', 'no-revenue' or 'absent', got '" + form + "'";
                return {};
            }
            if (form != "absent") {
                platform::ImpressionData d;
                d.adNetwork = "headless";
                d.adUnit = cb->adUnit;
                d.instanceName = "Headless";
                d.placement = "DefaultInterstitial";
                if (form == "revenue") {
                    double revenue = kDefaultRevenue;
                    // The default stays in place when no amount is given. Zero passes; a negative
                    // number or a word that is not a number is refused.
                    if (w.size() > first + 1 && (!ParseNumber(w[first + 1], revenue) || revenue < 0)) {
                        why = "the revenue must be a number of at least 0, got '" + w[first + 1] + "'";
                        return {};
                    }
                    d.revenue = revenue;
                }
                std::ostringstream all;
                all << "adNetwork: " << d.adNetwork << ", adUnit: " << d.adUnit << ", instanceName: " << d.instanceName
                    << ", placement: " << d.placement;
                // Tests whether a revenue is set, not its size, so an amount of 0 is still listed
                // while `no-revenue` leaves the part out. The stream keeps its default six
                // significant digits: 0.0012 stays as it is, but 1.23456789 is shown as 1.23457.
                if (d.revenue) all << ", revenue: " << *d.revenue;
                d.allData = all.str();
                // For `absent` this is skipped, and the empty optional is what the callback
                // receives.
                args.impression = d;
            }
            break;
        }
    }
    auto fire = cb->fire;
    // The function pointer and the arguments are copied because the action runs after this
    // function's locals are gone.
    return [&ads, fire, args] {
        // The call goes through Post rather than straight to the table of callbacks, so the ad
        // fake decides when the event is delivered. The inner lambda holds its own copies for that
        // reason.
        ads.Post([fire, args](platform::AdMediationEvents& e) { fire(e, args); });
        return std::string();
    };
}

// Handles three kinds of command: standing answers for later requests, answers to requests being
// held, and edits to the player and the score list. As with the ads, syntax is checked here and
// the change is made when the returned action runs.
Action ParseGameServices(HeadlessApp& app, const Words& w, std::string& why) {
    FakeGameServices& gs = app.platform().gameServices();
    const std::string& what = w[2];
    if (what == "sign-in" || what == "loads") {
        if (!CountIs(w, 4, 4, why)) return {};
        const auto answer = ParseAnswer(w[3]);
        if (!answer) {
            why = "'" + what + "' takes succeed, fail or never";
            return {};
        }
        const bool signIn = what == "sign-in";
        const FakeGameServices::Answer a = *answer;
        // Both commands take the same words and differ only in which setting they change:
        // `sign-in` sets signInAnswer, `loads` sets loadAnswer.
        return [&gs, signIn, a] {
            (signIn ? gs.signInAnswer : gs.loadAnswer) = a;
            return std::string();
        };
    }
    if (what == "complete-sign-in") {
        if (!CountIs(w, 4, 4, why)) return {};
        const auto ok = ParseOutcome(w[3]);
        if (!ok) {
            why = "'complete-sign-in' takes succeed or fail";
            return {};
        }
        const bool success = *ok;
        return [&gs, success] {
            // Whether a sign-in is waiting is learned from the call itself, so that failure comes
            // back as the action's result and not through `why`.
            return gs.CompleteHeldSignIn(success) ? std::string() : std::string("no sign-in is waiting for an answer");
        };
    }
    if (what == "complete-load") {
        if (!CountIs(w, 4, 5, why)) return {};
        const auto ok = ParseOutcome(w[3]);
        // A fifth word is optional but, if given, must be exactly `all`.
        if (!ok || (w.size() == 5 && w[4] != "all")) {
            why = "'complete-load' takes succeed or fail, and optionally 'all'";
            return {};
        }
        if (gs.HeldLoads() == 0) {
            why = "no score load is waiting for an answer";
            return {};
        }
        const bool success = *ok;
        const bool all = w.size() == 5;
        return [&gs, success, all] {
            // The body runs once in either case. With `all` it repeats until no load is held, and
            // since the count is read again after each answer, loads that become held in the
            // meantime are answered too.
            do gs.CompleteHeldLoad(success);
            while (all && gs.HeldLoads() > 0);
            return std::string();
        };
    }
    if (what == "player") {
        if (!CountIs(w, 4, 4, why)) return {};
        const std::string name = w[3];
        return [&gs, name] {
            // Later `score` commands compare their name with this one, so set the player before
            // adding the player's own score.
            gs.playerName = name;
            return std::string();
        };
    }
    if (what == "score") {
        if (!CountIs(w, 5, 5, why)) return {};
        int64_t value = 0;
        // Accepts the full 64-bit range, negative values included.
        if (!ParseInt(w[4], INT64_MIN, INT64_MAX, value)) {
            why = "the score VALUE must be a whole number, got '" + w[4] + "'";
            return {};
        }
        const std::string name = w[3];
        return [&app, &gs, name, value] {
            // The entry is put together when the action runs, so the player name, the length of
            // the list and the date are those of that moment, not of parsing.
            platform::ScoreEntry s;
            s.userName = name;
            // A name equal to the current player's gets the id "local"; another one, say Ann, gets
            // "user-Ann".
            s.userId = name == gs.playerName ? "local" : "user-" + name;
            s.value = value;
            // Rank follows the order of adding and ignores the value: with two entries in the
            // list, the next one is ranked 3 whatever its score.
            s.rank = static_cast<int>(gs.scores.size()) + 1;
            s.formattedValue = std::to_string(value);
            // Takes the time from the app's own clock, so a script that sets the clock also
            // controls the dates of its scores.
            s.date = FormatDate(app.platform().app().Now());
            gs.scores.push_back(s);
            return std::string();
        };
    }
    if (what == "clear-scores" || what == "sign-out") {
        // Neither command takes an argument, so the three leading words are all there may be.
        if (!CountIs(w, 3, 3, why)) return {};
        const bool clear = what == "clear-scores";
        return [&gs, clear] {
            if (clear)
                gs.scores.clear();
            else
                gs.SignOut();
            return std::string();
        };
    }
    why = "unknown game-services answer '" + what + "'";
    return {};
}

// Makes sure there are at least three words before handing on, which both parsers rely on when
// they read w[2].
Action ParseSdk(HeadlessApp& app, const Words& w, std::string& why) {
    if (w.size() < 3) {
        why = "'sdk' needs 'ads' or 'gs' and what to answer";
        return {};
    }
    if (w[1] == "ads") return ParseAds(app, w, why);
    if (w[1] == "gs") return ParseGameServices(app, w, why);
    why = "unknown SDK '" + w[1] + "' (ads or gs)";
    return {};
}

}  // namespace

// The result says whether the command belongs to this back end, not whether it parsed: a faulty
// `sdk` or `dump` line returns true with `why` set and no usable action, and false leaves the word
// to others. The caller must pass at least one word.
bool HeadlessApp::ParseOwnCommand(const Words& w, const std::function<void(const std::string&)>& write, Action& action,
                                  std::string& why) {
    if (w[0] == "sdk") {
        action = ParseSdk(*this, w, why);
        return true;
    }
    if (w[0] == "dump") {
        if (!CountIs(w, 1, 2, why)) return true;
        // A bare `dump` is passed on as an empty section name, which skips the check against the
        // known names.
        const std::string section = w.size() == 2 ? w[1] : "";
        if (!section.empty()) {
            bool known = false;
            std::string names;
            // The loop runs to the end even after a match because it also gathers the list of
            // names for the error text.
            for (const auto& n : DumpSectionNames()) {
                known = known || n == section;
                names += (names.empty() ? "" : ", ") + n;
            }
            if (!known) {
                why = "unknown dump section '" + section + "' (sections: " + names + ")";
                return true;
            }
        }
        // The section name is checked while parsing, but the state is read when the action runs,
        // so the dump shows the app as the script's earlier steps left it. `write` and `section`
        // are copied to last until then; `this` must still be alive.
        action = [this, write, section] {
            write(Dump(*this, section));
            return std::string();
        };
        return true;
    }
    return false;
}

}  // namespace headless
