/*
 * Runs a text script against the headless app, one command a line, and writes the answers as lines
 * of JSON. Execute splits a line into words and passes them to Parse, which checks them and
 * returns a closure that does the work. An empty closure means the line was refused, with the
 * reason in a string. Changes to the app are left to the closure, so a refused line leaves it as
 * it was. A closure returns an empty string for success or an error text, and Run stops at the
 * first error.
 */
#include "backends/headless/ScriptRunner.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <type_traits>
#include <utility>

#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/JsonWriter.h"
#include "engine/Operations.h"
#include "engine/Ui.h"

#if __has_include("backends/headless/GameDump.h")
#include "backends/headless/GameDump.h"
// ParseTap tests this: where the header is not found, "tap card N" is refused with a message and
// the other commands still build.
#define QUILLORY_HAS_CARD_OBJECT 1
#endif

namespace headless {

namespace {

// Bounds that keep a typing slip (a missing decimal point) from running for hours.
constexpr double kMaxAdvanceSeconds = 86400;
// One day at 60 frames a second, or 5,184,000, which matches the limit on seconds and fits the int
// that StepFrames takes.
constexpr int64_t kMaxFrames = 86400 * 60;
constexpr int64_t kMaxScreenPixels = 16384;

// A fixed set of characters instead of std::isspace, which depends on the locale and is undefined
// for negative char values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Words split on blanks. A word that opens with a double quote runs to its closing quote and may
// hold blanks ("Card Face"), with \" and \\ inside it for a quote and a backslash. `firstEnd` is
// where the first word ends in `line`, so the rest of the line can be read as typed. A quote left
// open fails with `why` set.
bool SplitWords(const std::string& line, std::vector<std::string>& words, size_t& firstEnd, std::string& why) {
    words.clear();
    firstEnd = 0;
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // The end is accepted here, between words, so trailing blanks do no harm and a line of
        // blanks gives no words.
        if (i == line.size()) return true;
        std::string w;
        if (line[i] == '"') {
            const size_t open = i++;
            while (i < line.size() && line[i] != '"') {
                // Skips the backslash and lets the next line take the character after it as it is,
                // so an escaped quote does not end the word. Other characters stand for themselves
                // too: \n gives the letter n.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i++];
            }
            if (i == line.size()) {
                // Columns count from 1 in the string passed in, which Execute has trimmed, so
                // blanks at the start of the script line are not counted. In get "a the quote is
                // at index 4 and is reported as column 5.
                why = "the double quote at column " + std::to_string(open + 1) + " is never closed";
                return false;
            }
            // Steps over the closing quote. No blank is needed after it, so "a"b gives two words,
            // while a quote in the middle of a bare word is an ordinary character.
            ++i;
        } else {
            while (i < line.size() && !IsBlank(line[i])) w += line[i++];
        }
        // For a quoted first word this lies after its closing quote.
        if (words.empty()) firstEnd = i;
        words.push_back(std::move(w));
    }
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    // Without this test, text made of blanks would pass npos to substr, which throws.
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Accepts the text only if all of it is one number from lo to hi, both included. On failure `out`
// keeps its value.
bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars does not take a leading plus sign, so it is stepped over here.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The error code covers text without digits and numbers too big for 64 bits; `ptr != last`
    // covers leftovers, as in "12x".
    if (ec != std::errc() || ptr != last || first == last) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Comparing with the full size refuses leftovers, as in "1.5s". The finite test refuses "inf"
    // and "nan", and also "1e999", which strtod turns into infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

// Exactly `digits` decimal digits.
bool ParseDigits(const std::string& text, size_t at, size_t digits, int& out) {
    // Checked before any character is read, so a short text fails instead of being read past its
    // end. Signs and blanks are refused too, since only 0 to 9 pass the loop.
    if (at + digits > text.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    out = v;
    return true;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years and 1900 is not: it divides by 100 but not by 400. The month
    // must be from 1 to 12, since it indexes the table below.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// `lo` and `hi` count the command word as well, and the messages take it off again: limits of 2
// and 2 read as "takes 1 argument".
bool CountIs(const std::vector<std::string>& words, size_t lo, size_t hi, std::string& why) {
    if (words.size() >= lo && words.size() <= hi) return true;
    const size_t args = words.size() - 1;
    if (lo == hi)
        why = "'" + words[0] + "' takes " + std::to_string(lo - 1) + " argument" + (lo == 2 ? "" : "s") + ", got " +
              std::to_string(args);
    else
        why = "'" + words[0] + "' takes " + std::to_string(lo - 1) + " to " + std::to_string(hi - 1) +
              " arguments, got " + std::to_string(args);
    return false;
}

// Whatever the card lookup returns, reduced to the card's scene object.
[[maybe_unused]] engine::SceneObject* ObjectOf(engine::SceneObject* o) { return o; }
// Open to types derived from Component and no others. A destroyed component gives null just as a
// null pointer does, so ParseTap needs a single test.
template <class T, std::enable_if_t<std::is_base_of_v<engine::Component, T>, int> = 0>
[[maybe_unused]] engine::SceneObject* ObjectOf(T* c) {
    return c && !c->IsDestroyed() ? c->object() : nullptr;
}
// Unwraps the reference and leaves overload resolution to pick one of the pointer forms above.
template <class T>
[[maybe_unused]] engine::SceneObject* ObjectOf(const engine::Ref<T>& r) {
    return ObjectOf(r.get());
}

// Climbs from the object through its ancestors, so the label inside a button counts as tappable
// through the button. The climb ends at the object without a parent, whose own components are not
// asked.
bool TakesTaps(const engine::SceneObject* o) {
    for (; o && o->parent(); o = o->parent())
        for (const auto& c : o->components())
            if (!c->IsDestroyed() && c->ReceivesTaps()) return true;
    return false;
}

// The default objects the ad callbacks carry; a script asks for them or for their absence.
platform::AdInfo DefaultAdInfo(const char* adUnit) {
    return {adUnit, "headless", "Headless", "0", "headless-auction-1"};
}
platform::AdError DefaultAdError() { return {1, "headless: no fill"}; }
platform::AdPlacement DefaultPlacement() { return {"DefaultRewardedVideo", "Reward", 1}; }
// Used when an impression is sent without an amount.
constexpr double kDefaultRevenue = 0.0012;

// A member left empty reaches the listener as an absent object, which is how a script tries out
// that case.
struct AdArgs {
    std::optional<platform::AdInfo> info;
    std::optional<platform::AdError> error;
    std::optional<platform::AdPlacement> placement;
    std::optional<platform::ImpressionData> impression;
};

// What each callback carries, and so which words follow its name.
enum class AdShape { Nothing, Info, Error, ErrorInfo, PlacementInfo, Impression };

// One row of the table: the word a script uses, the shape ParseAds switches on, the ad unit for
// the default objects, and the function that raises the event. The lambdas capture nothing, which
// is what lets them convert to a plain function pointer.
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
         // The test lets an event without a listener pass quietly; the other rows do the same.
         if (e.onSdkInitializationCompleted) e.onSdkInitializationCompleted();
     }},
    {"onImpressionDataReady", AdShape::Impression, "interstitial",
     [](platform::AdMediationEvents& e, const AdArgs& a) {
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

// Names must match exactly, including case. The pointer leads into a static table, so it stays
// valid, and null means the name is unknown.
const AdCallback* FindAdCallback(const std::string& name) {
    for (const auto& c : kAdCallbacks)
        if (name == c.name) return &c;
    return nullptr;
}

// Reads "WORD|absent" at position i (the default object when the word is left out).
bool PresentOrAbsent(const std::vector<std::string>& words, size_t i, const char* word, bool& present, std::string& why) {
    // Set before the length test, so a word left out at the end of the line counts as present.
    present = true;
    if (i >= words.size()) return true;
    if (words[i] == word) return true;
    if (words[i] == "absent") {
        present = false;
        return true;
    }
    why = "expected '" + std::string(word) + "' or 'absent', got '" + words[i] + "'";
    return false;
}

std::optional<FakeGameServices::Answer> ParseAnswer(const std::string& w) {
    if (w == "succeed") return FakeGameServices::Answer::Succeed;
    if (w == "fail") return FakeGameServices::Answer::Fail;
    if (w == "never") return FakeGameServices::Answer::Never;
    return std::nullopt;
}

// There is no "never" here, unlike ParseAnswer, because this completes a request that is already
// waiting.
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

std::string FormatDate(const platform::LocalDateTime& t) {
    // The usual form takes 19 characters and a terminator. Should a field be wider, snprintf cuts
    // the text at the buffer's end.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

}  // namespace

ScriptRunner::ScriptRunner(HeadlessApp& app, std::ostream& out) : app_(app), out_(out) {}

// The raw string prints just as it is laid out here. Nothing ties it to Parse, so a command added
// or changed there has to be changed here by hand. The text must not hold a closing parenthesis
// directly followed by a double quote, which would end the literal.
const char* ScriptRunner::Usage() {
    return R"(usage: quillory-headless [--data-dir DIR] [--settings FILE] [--log] [SCRIPT]

Builds the game's scene on the headless back end and runs SCRIPT (standard input when absent or
"-"), one command a line; '#' starts a comment line. Answers are JSON, one document a line.

  advance SECONDS            step whole frames until SECONDS have passed (60 frames a second)
  frames N                   step N frames
  screen W H                 screen size in pixels
  tap PATH                   tap the object at this scene path (it must be active and take taps)
  tap card N                 tap the card with card index N
  call COMPONENT OPERATION [ARG]
                             call a registered operation; ARG is an int, or true/false/1/0
  back FRAMES                hold the back key for FRAMES frames, then release it
  touch begin|move|end X Y   first finger at X Y pixels (y up); steps one frame
  background | foreground    send the app to the background / bring it back
  clock YYYY-MM-DD HH:MM:SS  the local date and time from now on (runs with the frames)
  set KEY VALUE              write a stored integer
  get KEY                    print {"key":..,"value":..,"exists":..}
  sdk ads CALLBACK [ARGS]    deliver an ad-mediation callback at the next frame
  sdk ads interstitial-ready yes|no
  sdk ads rewarded-available yes|no
  sdk gs sign-in succeed|fail|never      how sign-ins answer
  sdk gs complete-sign-in succeed|fail   answer the oldest held sign-in
  sdk gs loads succeed|fail|never        how score loads answer
  sdk gs complete-load succeed|fail [all]
  sdk gs player NAME | score NAME VALUE | clear-scores | sign-out
  dump [SECTION]             print the state (or one section) as one JSON line
  operations                 print every operation `call` can reach, with its argument kind
  quit                       stop

Options:
  --data-dir DIR   keep the preferences store in DIR/quillory.db (default: in memory)
  --settings FILE  read the app settings (addresses, ids, unlock sequence) from FILE
  --log            echo the app's debug log to standard error
  --screens-doc FILE
                   rewrite the button tables of FILE (docs/screens.md) from the scene, and quit
  --help           print this text

       quillory-headless --solve FILE... [--budget NODES]
       quillory-headless --solve-seeds FROM TO [--budget NODES]
Solves each deal file, or the opening deal of each seed FROM to TO, and prints one JSON line a
deal: winnable, best score, a line of moves for each, positions searched and milliseconds. See
docs/solver.md for the deal file and the JSON.

A bad line prints one error naming its line to standard error and exits with status 2.
See docs/headless.md for every command and the JSON of each dump section.
)";
}

// Flushed after each answer, so a program that drives this one through a pipe can read the reply
// before it sends the next command.
void ScriptRunner::WriteLine(const std::string& json) {
    out_ << json << '\n';
    out_.flush();
}

ScriptRunner::Status ScriptRunner::Execute(const std::string& line) {
    // Cleared first, so a message from an earlier line cannot be taken for this one's.
    error_.clear();
    const std::string text = Trim(line);
    // A '#' makes a comment only as the first character after the blanks; later in the line it is
    // part of a word.
    if (text.empty() || text[0] == '#') return Status::Ok;
    Words words;
    size_t firstEnd = 0;
    if (!SplitWords(text, words, firstEnd, error_)) return Status::Error;
    // What follows the first word, with inner blanks and quotes as typed. ParseTap uses it as a
    // scene path, so tap Canvas/Card Face gives the path "Canvas/Card Face" although it was split
    // into three words.
    const std::string rest = Trim(text.substr(firstEnd));
    // Handled before Parse, because an action can report success or an error but has no way to ask
    // for a stop.
    if (words[0] == "quit") {
        if (words.size() != 1) {
            error_ = "'quit' takes no arguments";
            return Status::Error;
        }
        return Status::Quit;
    }
    std::string why;
    Action action = Parse(words, rest, why);
    // An empty std::function tests false, which is how Parse and its helpers refuse a line.
    if (!action) {
        error_ = why;
        return Status::Error;
    }
    error_ = action();
    return error_.empty() ? Status::Ok : Status::Error;
}

// Returns 0 at the end of the input or after "quit", and 2 at the first bad line, with the lines
// after it left unread. Blank and comment lines are counted, so the number matches what an editor
// shows.
int ScriptRunner::Run(std::istream& in, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a file with Windows line endings in place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const Status s = Execute(line);
        if (s == Status::Quit) break;
        if (s == Status::Error) {
            // Sends out pending answers first, so they come before the error where both streams
            // end up in the same place.
            out_.flush();
            err << "quillory-headless: line " << number << ": \"" << Trim(line) << "\": " << error_ << std::endl;
            return 2;
        }
    }
    out_.flush();
    return 0;
}

// Turns the words into an action without running it. The actions keep copies of the values they
// parsed, so they do not depend on `w` or on the locals of this method.
ScriptRunner::Action ScriptRunner::Parse(const Words& w, const std::string& rest, std::string& why) {
    // Capturing this by reference binds the actions to the platform itself, not to the local name,
    // so they stay valid after Parse returns.
    HeadlessPlatform& p = app_.platform();
    const std::string& cmd = w[0];

    if (cmd == "advance") {
        double seconds = 0;
        if (!CountIs(w, 2, 2, why)) return {};
        // Both limits are allowed, and "advance 0" is a valid command. NaN, which would slip past
        // both comparisons, has already been refused by ParseNumber.
        if (!ParseNumber(w[1], seconds) || seconds < 0 || seconds > kMaxAdvanceSeconds) {
            why = "SECONDS must be a number from 0 to " + std::to_string(static_cast<int>(kMaxAdvanceSeconds)) +
                  ", got '" + w[1] + "'";
            return {};
        }
        return [&p, seconds] {
            p.Advance(seconds);
            return std::string();
        };
    }
    if (cmd == "frames") {
        int64_t n = 0;
        if (!CountIs(w, 2, 2, why)) return {};
        if (!ParseInt(w[1], 0, kMaxFrames, n)) {
            why = "N must be a whole number from 0 to " + std::to_string(kMaxFrames) + ", got '" + w[1] + "'";
            return {};
        }
        return [&p, n] {
            // Lossless, since the range check above keeps n within an int.
            p.StepFrames(static_cast<int>(n));
            return std::string();
        };
    }
    if (cmd == "screen") {
        int64_t width = 0, height = 0;
        if (!CountIs(w, 3, 3, why)) return {};
        if (!ParseInt(w[1], 1, kMaxScreenPixels, width) || !ParseInt(w[2], 1, kMaxScreenPixels, height)) {
            why = "W and H must be whole numbers of pixels from 1 to " + std::to_string(kMaxScreenPixels);
            return {};
        }
        return [&p, width, height] {
            p.SetScreenSize(static_cast<float>(width), static_cast<float>(height));
            return std::string();
        };
    }
    if (cmd == "tap") return ParseTap(w, rest, why);
    if (cmd == "call") return ParseCall(w, why);
    if (cmd == "back") {
        int64_t n = 0;
        if (!CountIs(w, 2, 2, why)) return {};
        // Starts at 1, unlike "frames": with 0 the key would go down and up again without a scene
        // step in between to see it.
        if (!ParseInt(w[1], 1, kMaxFrames, n)) {
            why = "FRAMES must be a whole number from 1 to " + std::to_string(kMaxFrames) + ", got '" + w[1] + "'";
            return {};
        }
        return [&p, n] {
            p.SetBackKey(true);
            p.StepFrames(static_cast<int>(n));
            // Released after the last of the n steps, so the first step of a later command is the
            // one that sees the key up.
            p.SetBackKey(false);
            return std::string();
        };
    }
    if (cmd == "touch") return ParseTouch(w, why);
    if (cmd == "background" || cmd == "foreground") {
        if (!CountIs(w, 1, 1, why)) return {};
        const bool toBackground = cmd == "background";
        return [&p, toBackground] {
            if (toBackground)
                p.GoToBackground();
            else
                p.ComeToForeground();
            return std::string();
        };
    }
    if (cmd == "clock") return ParseClock(w, why);
    if (cmd == "set") {
        int64_t value = 0;
        if (!CountIs(w, 3, 3, why)) return {};
        // These are the limits of int32_t, so the cast in the action below loses nothing.
        if (!ParseInt(w[2], INT32_MIN, INT32_MAX, value)) {
            why = "VALUE must be a 32-bit whole number, got '" + w[2] + "'";
            return {};
        }
        const std::string key = w[1];
        return [&p, key, value] {
            p.prefs().SetInt(key, static_cast<int32_t>(value));
            return std::string();
        };
    }
    if (cmd == "get") {
        if (!CountIs(w, 2, 2, why)) return {};
        const std::string key = w[1];
        return [this, &p, key] {
            JsonWriter j;
            j.BeginObject();
            j.Field("key", key);
            j.Field("value", p.prefs().GetInt(key));
            // Tells a value that is really stored from the one GetInt gives for a missing key.
            j.Field("exists", p.prefs().HasKey(key));
            j.EndObject();
            WriteLine(j.str());
            return std::string();
        };
    }
    if (cmd == "sdk") return ParseSdk(w, why);
    if (cmd == "operations") {
        if (!CountIs(w, 1, 1, why)) return {};
        return [this] {
            JsonWriter j;
            j.BeginObject().Key("operations").BeginArray();
            // Read while the action runs, so the list shows what is registered at that moment.
            for (const engine::Operations::Entry* e : app_.scene().operations().All()) {
                j.BeginObject();
                j.Field("component", e->component);
                j.Field("operation", e->operation);
                j.Field("arg", e->arg == engine::ArgKind::Int    ? "int"
                               : e->arg == engine::ArgKind::Bool ? "bool"
                                                                 : "none");
                j.EndObject();
            }
            j.EndArray().EndObject();
            WriteLine(j.str());
            return std::string();
        };
    }
    if (cmd == "dump") {
        if (!CountIs(w, 1, 2, why)) return {};
        const std::string section = w.size() == 2 ? w[1] : "";
        // An empty section stands for the whole state and needs no check.
        if (!section.empty()) {
            bool known = false;
            std::string names;
            for (const auto& n : DumpSectionNames()) {
                // The loop carries on after a match because it also collects the names for the
                // error message.
                known = known || n == section;
                names += (names.empty() ? "" : ", ") + n;
            }
            if (!known) {
                why = "unknown dump section '" + section + "' (sections: " + names + ")";
                return {};
            }
        }
        return [this, section] {
            WriteLine(Dump(app_, section));
            return std::string();
        };
    }
    why = "unknown command '" + cmd + "'";
    return {};
}

// Finds the object and checks, in this order, that it exists, is active and takes taps, so the
// message names the first thing that is wrong.
ScriptRunner::Action ScriptRunner::ParseTap(const Words& w, const std::string& rest, std::string& why) {
    if (w.size() < 2) {
        why = "'tap' needs a scene path or 'card N'";
        return {};
    }
    engine::SceneObject* target = nullptr;
    std::string what;
    int64_t index = 0;
    // The card form needs exactly three words and a number in the last. Anything else, such as
    // "tap card x", is looked up as the scene path "card x".
    if (w.size() == 3 && w[1] == "card" && ParseInt(w[2], INT32_MIN, INT32_MAX, index)) {
#ifdef QUILLORY_HAS_CARD_OBJECT
        // ObjectOf has overloads for an object, a component and a reference, so this line does not
        // depend on which of them CardObject returns.
        target = ObjectOf(CardObject(app_, static_cast<int>(index)));
        what = "card " + w[2];
        if (!target) {
            why = "there is no card with index " + w[2];
            return {};
        }
#else
        why = "cards are not part of this build yet";
        return {};
#endif
    } else {
        // Takes the typed text rather than w[1], so a path with blanks in it needs no quotes.
        target = app_.scene().Find(rest);
        what = "'" + rest + "'";
        if (!target) {
            why = "no object at " + what;
            return {};
        }
    }
    if (!target->activeInHierarchy()) {
        why = what + " is not active";
        return {};
    }
    if (!TakesTaps(target)) {
        why = "nothing at " + what + " takes taps";
        return {};
    }
    // The action holds a reference and asks it again when it runs, so an object that has gone by
    // then means no tap rather than a stale pointer.
    engine::Ref<engine::SceneObject> ref = target->ref();
    return [this, ref] {
        if (engine::SceneObject* o = ref.get()) app_.scene().TapNow(o);
        return std::string();
    };
}

ScriptRunner::Action ScriptRunner::ParseCall(const Words& w, std::string& why) {
    // The fourth word is optional at this point; whether it is needed depends on the operation, so
    // the cases below test the count again.
    if (!CountIs(w, 3, 4, why)) return {};
    const engine::Operations::Entry* e = app_.scene().operations().Find(w[1], w[2]);
    if (!e) {
        why = "no operation " + w[1] + "." + w[2] + " is registered";
        return {};
    }
    const std::string name = w[1] + "." + w[2];
    // The three kinds share one call that takes an int: an operation without an argument gets this
    // 0, and a bool arrives as 1 or 0.
    int arg = 0;
    switch (e->arg) {
        case engine::ArgKind::None:
            if (w.size() == 4) {
                why = name + " takes no argument";
                return {};
            }
            break;
        case engine::ArgKind::Int: {
            int64_t v = 0;
            if (w.size() != 4 || !ParseInt(w[3], INT32_MIN, INT32_MAX, v)) {
                why = name + " takes a 32-bit whole number";
                return {};
            }
            arg = static_cast<int>(v);
            break;
        }
        case engine::ArgKind::Bool: {
            bool v = false;
            if (w.size() != 4 || !ParseBool(w[3], v)) {
                why = name + " takes true, false, 1 or 0";
                return {};
            }
            arg = v ? 1 : 0;
            break;
        }
    }
    // Copied: the operation may replace its own registration while it runs.
    std::function<void(int)> call = e->call;
    return [call, arg] {
        call(arg);
        return std::string();
    };
}

// Keeps the first finger in a legal sequence: it can begin only when it is up, and move or end
// only when it is down. A move may be repeated any number of times in between.
ScriptRunner::Action ScriptRunner::ParseTouch(const Words& w, std::string& why) {
    if (!CountIs(w, 4, 4, why)) return {};
    const std::string& phase = w[1];
    if (phase != "begin" && phase != "move" && phase != "end") {
        why = "the touch phase is begin, move or end, got '" + phase + "'";
        return {};
    }
    double x = 0, y = 0;
    if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y)) {
        why = "X and Y must be numbers of pixels";
        return {};
    }
    auto& touches = app_.scene().input().touches;
    // An entry that has ended or been cancelled may still be in the list, so being listed is not
    // enough to count as down.
    bool down = false;
    for (const auto& t : touches)
        if (t.fingerId == 0 && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
            down = true;
    if (phase == "begin" && down) {
        why = "the first finger is already down";
        return {};
    }
    if (phase != "begin" && !down) {
        why = "the first finger is not down";
        return {};
    }
    const engine::TouchPhase to = phase == "begin" ? engine::TouchPhase::Began
                                  : phase == "move" ? engine::TouchPhase::Moved
                                                    : engine::TouchPhase::Ended;
    const engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    return [this, to, at] {
        // Searched again instead of keeping a pointer from the parsing step, since a vector or
        // list entry found earlier could have moved or gone.
        auto& list = app_.scene().input().touches;
        engine::Touch* finger = nullptr;
        for (auto& t : list)
            if (t.fingerId == 0) finger = &t;
        if (!finger) {
            // Reached when finger 0 has no entry; an ended one still in the list is reused, which
            // avoids a second entry for the same finger. The id is not set here, so this counts on
            // a default Touch having fingerId 0. Otherwise the next move would not find it.
            list.insert(list.begin(), engine::Touch{});
            finger = &list.front();
        }
        finger->phase = to;
        finger->position = at;
        // One frame sees the phase, as on a device.
        app_.platform().StepFrame();
        return std::string();
    };
}

ScriptRunner::Action ScriptRunner::ParseClock(const Words& w, std::string& why) {
    if (!CountIs(w, 3, 3, why)) return {};
    platform::LocalDateTime t;
    const std::string& d = w[1];
    const std::string& h = w[2];
    // The lengths come first because && stops at the first failure, which keeps the fixed
    // positions after them in bounds. "2024-2-5" has 8 characters instead of 10 and is refused
    // here.
    const bool shaped = d.size() == 10 && d[4] == '-' && d[7] == '-' && h.size() == 8 && h[2] == ':' && h[5] == ':' &&
                        ParseDigits(d, 0, 4, t.year) && ParseDigits(d, 5, 2, t.month) && ParseDigits(d, 8, 2, t.day) &&
                        ParseDigits(h, 0, 2, t.hour) && ParseDigits(h, 3, 2, t.minute) &&
                        ParseDigits(h, 6, 2, t.second);
    if (!shaped) {
        why = "the clock is YYYY-MM-DD HH:MM:SS";
        return {};
    }
    // The month is tested before DaysInMonth uses it as an index. 2023-02-29 fails because that
    // month has 28 days, while 2024-02-29 passes. Hours, minutes and seconds need no lower limit,
    // since ParseDigits takes no sign.
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59) {
        why = "no such date and time";
        return {};
    }
    return [this, t] {
        app_.platform().app().SetClock(t);
        return std::string();
    };
}

ScriptRunner::Action ScriptRunner::ParseSdk(const Words& w, std::string& why) {
    // With three words assured, ParseAds and ParseGameServices can read w[2] without a test of
    // their own.
    if (w.size() < 3) {
        why = "'sdk' needs 'ads' or 'gs' and what to answer";
        return {};
    }
    if (w[1] == "ads") return ParseAds(w, why);
    if (w[1] == "gs") return ParseGameServices(w, why);
    why = "unknown SDK '" + w[1] + "' (ads or gs)";
    return {};
}

ScriptRunner::Action ScriptRunner::ParseAds(const Words& w, std::string& why) {
    FakeAdMediation& ads = app_.platform().ads();
    const std::string& what = w[2];
    if (what == "interstitial-ready" || what == "rewarded-available") {
        if (!CountIs(w, 4, 4, why)) return {};
        const std::optional<bool> yes = ParseYesNo(w[3]);
        if (!yes) {
            why = "'" + what + "' takes yes or no";
            return {};
        }
        const bool interstitial = what == "interstitial-ready";
        const bool value = *yes;
        // The conditional in the action yields the field itself, not a copy, so the value is
        // assigned to whichever flag was named. It takes effect at once, while the callbacks below
        // are posted.
        return [&ads, interstitial, value] {
            (interstitial ? ads.interstitialReady : ads.rewardedAvailable) = value;
            return std::string();
        };
    }
    // Any other word has to be the name of a callback in the table.
    const AdCallback* cb = FindAdCallback(what);
    if (!cb) {
        why = "unknown ad callback '" + what + "'";
        return {};
    }
    AdArgs args;
    const size_t first = 3;
    bool present = true;
    // `max` counts the words after the callback's name, which start at index 3. With a max of 1,
    // "sdk ads onBannerAdLoaded info" has 4 words and just fits.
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
        // The words go by position, error first. A lone "absent" therefore removes the error and
        // keeps the info; to drop just the info, a script writes "error absent".
        case AdShape::ErrorInfo:
            if (tooMany(2) || !PresentOrAbsent(w, first, "error", present, why)) return {};
            if (present) args.error = DefaultAdError();
            // Sets `present` afresh, so the answer for the error does not carry over to the info.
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
            // With no word given, the impression is sent with the default revenue.
            const std::string form = w.size() > first ? w[first] : "revenue";
            if (form == "absent" || form == "no-revenue") {
                // Tightens the limit of two words above, because an amount has a meaning only
                // after "revenue".
                if (tooMany(1)) return {};
            } else if (form != "revenue") {
                why = "expected 'revenue [AMOUNT]', 'no-revenue' or 'absent', got '" + form + "'";
                return {};
            }
            // "absent" sends no impression at all, while "no-revenue" sends one whose revenue is
            // left unset, so a listener can be tried with both.
            if (form != "absent") {
                platform::ImpressionData d;
                d.adNetwork = "headless";
                d.adUnit = cb->adUnit;
                d.instanceName = "Headless";
                d.placement = "DefaultInterstitial";
                if (form == "revenue") {
                    double revenue = kDefaultRevenue;
                    // Zero is accepted. When the amount is left out, the default stays in place.
                    if (w.size() > first + 1 && (!ParseNumber(w[first + 1], revenue) || revenue < 0)) {
                        why = "the revenue must be a number of at least 0, got '" + w[first + 1] + "'";
                        return {};
                    }
                    d.revenue = revenue;
                }
                std::ostringstream all;
                all << "adNetwork: " << d.adNetwork << ", adUnit: " << d.adUnit << ", instanceName: " << d.instanceName
                    << ", placement: " << d.placement;
                // The stream writes six significant digits by default, so an amount of 1234.5678
                // reads 1234.57 in this text.
                if (d.revenue) all << ", revenue: " << *d.revenue;
                d.allData = all.str();
                args.impression = d;
            }
            break;
        }
    }
    // A plain function pointer is all the action needs from the table row.
    auto fire = cb->fire;
    return [&ads, fire, args] {
        // The inner closure has its own copies of `fire` and `args`, because the action that posts
        // it is gone once Execute returns, which may be before the event is delivered.
        ads.Post([fire, args](platform::AdMediationEvents& e) { fire(e, args); });
        return std::string();
    };
}

ScriptRunner::Action ScriptRunner::ParseGameServices(const Words& w, std::string& why) {
    FakeGameServices& gs = app_.platform().gameServices();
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
        // Sets the answer mode on the fake and completes nothing itself; requests already held are
        // answered with the two "complete" commands.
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
            // Whether a sign-in is waiting shows in the return value, so this error comes from the
            // action rather than from parsing.
            return gs.CompleteHeldSignIn(success) ? std::string() : std::string("no sign-in is waiting for an answer");
        };
    }
    if (what == "complete-load") {
        if (!CountIs(w, 4, 5, why)) return {};
        const auto ok = ParseOutcome(w[3]);
        if (!ok || (w.size() == 5 && w[4] != "all")) {
            why = "'complete-load' takes succeed or fail, and optionally 'all'";
            return {};
        }
        // Tested before the action is made, because the loop below completes one load before it
        // looks at the count.
        if (gs.HeldLoads() == 0) {
            why = "no score load is waiting for an answer";
            return {};
        }
        const bool success = *ok;
        const bool all = w.size() == 5;
        return [&gs, success, all] {
            // Without "all" the body runs once. With it, the count is read again after each
            // answer, so a load that becomes held during the loop is answered as well.
            do gs.CompleteHeldLoad(success);
            while (all && gs.HeldLoads() > 0);
            return std::string();
        };
    }
    if (what == "player") {
        if (!CountIs(w, 4, 4, why)) return {};
        const std::string name = w[3];
        return [&gs, name] {
            gs.playerName = name;
            return std::string();
        };
    }
    if (what == "score") {
        if (!CountIs(w, 5, 5, why)) return {};
        int64_t value = 0;
        // The limits span all of int64_t, so what is refused here is text that is not a whole
        // number or does not fit 64 bits.
        if (!ParseInt(w[4], INT64_MIN, INT64_MAX, value)) {
            why = "the score VALUE must be a whole number, got '" + w[4] + "'";
            return {};
        }
        const std::string name = w[3];
        return [this, &gs, name, value] {
            platform::ScoreEntry s;
            s.userName = name;
            // Compared with the player's name at the moment the score is added, so a later "sdk gs
            // player" does not change the ids of earlier entries. Any other name, say guest, gets
            // "user-guest".
            s.userId = name == gs.playerName ? "local" : "user-" + name;
            s.value = value;
            // The rank follows the order of the script's lines, not the values: adding 50 and then
            // 90 to an empty list gives 50 rank 1 and 90 rank 2.
            s.rank = static_cast<int>(gs.scores.size()) + 1;
            s.formattedValue = std::to_string(value);
            // Taken from the headless app's clock, so a "clock" command earlier in the script
            // decides the date.
            s.date = FormatDate(app_.platform().app().Now());
            gs.scores.push_back(s);
            return std::string();
        };
    }
    if (what == "clear-scores" || what == "sign-out") {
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

}  // namespace headless
