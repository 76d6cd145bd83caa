/*
 * Runs a text script against a ScriptHost, one command per line. Prepare splits a line and Parse
 * turns it into an Action, checking the arguments first; Execute then calls the action, while
 * Check drops it. Run feeds a whole stream through Execute and stops at the first error. Commands
 * act on the host's scene, preferences and clock, and time moves only when an action steps frames.
 * Checks that look at the scene see it as it is when the line is parsed, so lines have to be
 * prepared in the order they run.
 */
#include "script/ScriptRunner.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>

#include "engine/Operations.h"
#include "engine/Scene.h"
#include "platform/Preferences.h"
#include "script/JsonWriter.h"
#include "script/ScriptHost.h"
#include "script/ScriptWords.h"
#include "script/VirtualTime.h"

namespace script {

namespace {

// Bounds that keep a typing slip (a missing decimal point) from running for hours.
constexpr double kMaxAdvanceSeconds = 86400;
// 5,184,000 frames, which is kMaxAdvanceSeconds at 60 frames a second.
constexpr int64_t kMaxFrames = 86400 * 60;
constexpr int64_t kMaxScreenPixels = 16384;

// Exactly `digits` decimal digits.
bool ParseDigits(const std::string& text, size_t at, size_t digits, int& out) {
    // Tested first, so the loop never reads past the end of the text.
    if (at + digits > text.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + digits; ++i) {
        // Signs and spaces are refused too, so "+5" does not pass as two digits.
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    // Set only on success; a failed parse leaves the caller's value alone.
    out = v;
    return true;
}

// The month must be 1 to 12, as it indexes the table. Century years are leap only when divisible
// by 400: February has 29 days in 2000 and 28 in 1900.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Looks at the object and then its ancestors, so a label inside a button counts as tappable. The
// walk ends before the object that has no parent, so components on the root are not considered.
bool TakesTaps(const engine::SceneObject* o) {
    for (; o && o->parent(); o = o->parent())
        for (const auto& c : o->components())
            if (!c->IsDestroyed() && c->ReceivesTaps()) return true;
    return false;
}

}  // namespace

// The host and the stream are kept by reference and must outlive the runner and the actions it
// hands out.
ScriptRunner::ScriptRunner(ScriptHost& host, std::ostream& out) : host_(host), out_(out) {}

// Flushed after each answer, so a program reading through a pipe gets it before sending its next
// command.
void ScriptRunner::WriteLine(const std::string& json) {
    out_ << json << '\n';
    out_.flush();
}

// A blank line or a comment comes back as Ok with an empty action, which must not be called; Quit
// and errors are passed on as they are. An error text returned by the action itself ends up in
// error_, like a parsing error.
ScriptRunner::Status ScriptRunner::Execute(const std::string& line) {
    Action action;
    const Status s = Prepare(line, action);
    if (s != Status::Ok || !action) return s;
    error_ = action();
    return error_.empty() ? Status::Ok : Status::Error;
}

// Parses without running anything. The result holds for the present scene: a tap on a panel that
// an earlier line would open is an error until that line has really run.
ScriptRunner::Status ScriptRunner::Check(const std::string& line) {
    Action action;
    return Prepare(line, action);
}

ScriptRunner::Status ScriptRunner::Prepare(const std::string& line, Action& action) {
    // Cleared first, so a message from an earlier line cannot linger.
    error_.clear();
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#') return Status::Ok;
    Words words;
    size_t firstEnd = 0;
    if (!SplitWords(text, words, firstEnd, error_)) return Status::Error;
    // The text after the command is also kept unsplit, because a scene path may contain spaces:
    // "tap Some Path" leaves "Some Path".
    const std::string rest = Trim(text.substr(firstEnd));
    // Handled as a status and not as an action, so that the caller's loop can end on it.
    if (words[0] == "quit") {
        if (words.size() != 1) {
            error_ = "'quit' takes no arguments";
            return Status::Error;
        }
        return Status::Quit;
    }
    std::string why;
    action = Parse(words, rest, why);
    // An empty action is how Parse reports failure, so a branch that returns one has to fill `why`
    // as well.
    if (!action) {
        error_ = why;
        return Status::Error;
    }
    return Status::Ok;
}

// Returns 0 at the end of the input or on quit, and 2 at the first bad line, leaving the rest
// unread.
int ScriptRunner::Run(std::istream& in, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number in a message matches the script in an
        // editor.
        ++number;
        // getline removes only the line feed; this drops the carriage return of a script with
        // Windows line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const Status s = Execute(line);
        if (s == Status::Quit) break;
        if (s == Status::Error) {
            // Answers already written go out before the message, which keeps the order when both
            // streams share a terminal.
            out_.flush();
            err << host_.ProgramName() << ": line " << number << ": \"" << Trim(line) << "\": " << error_ << std::endl;
            return 2;
        }
    }
    out_.flush();
    return 0;
}

// Each branch checks its words and returns a closure holding the converted values. Nothing is
// changed at this stage, so a refused command leaves the app as it was.
Action ScriptRunner::Parse(const Words& w, const std::string& rest, std::string& why) {
    // Closures capture this reference and through it the host itself, so they stay valid after
    // Parse returns.
    ScriptHost& p = host_;
    const std::string& cmd = w[0];

    if (cmd == "advance") {
        double seconds = 0;
        if (!CountIs(w, 2, 2, why)) return {};
        if (!ParseNumber(w[1], seconds) || seconds < 0 || seconds > kMaxAdvanceSeconds) {
            why = "SECONDS must be a number from 0 to " + std::to_string(static_cast<int>(kMaxAdvanceSeconds)) +
                  ", got '" + w[1] + "'";
            return {};
        }
        return [&p, seconds] {
            // The frame count is worked out when the action runs, from the host's frame length at
            // that time.
            for (int i = FramesFor(seconds, p.frameLength()); i > 0; --i) p.StepFrame();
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
            for (int64_t i = 0; i < n; ++i) p.StepFrame();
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
        // At least one frame, since with none the key would go down and up unseen.
        if (!ParseInt(w[1], 1, kMaxFrames, n)) {
            why = "FRAMES must be a whole number from 1 to " + std::to_string(kMaxFrames) + ", got '" + w[1] + "'";
            return {};
        }
        return [&p, n] {
            p.scene().input().backKeyDown = true;
            for (int64_t i = 0; i < n; ++i) p.StepFrame();
            // Released after the last frame, so the app first sees the key up in the next frame
            // that a later command steps.
            p.scene().input().backKeyDown = false;
            return std::string();
        };
    }
    if (cmd == "touch") return ParseTouch(w, why);
    if (cmd == "key") return ParseKey(w, why);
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
        // The range check makes the narrowing cast in the action lossless.
        if (!ParseInt(w[2], INT32_MIN, INT32_MAX, value)) {
            why = "VALUE must be a 32-bit whole number, got '" + w[2] + "'";
            return {};
        }
        // Copied because `w` belongs to the caller and is gone by the time a stored action runs.
        const std::string key = w[1];
        return [&p, key, value] {
            p.prefs().SetInt(key, static_cast<int32_t>(value));
            return std::string();
        };
    }
    if (cmd == "get") {
        if (!CountIs(w, 2, 2, why)) return {};
        const std::string key = w[1];
        // Reads the preferences when run. "exists" lets the reader tell a stored value from the
        // one GetInt gives for a missing key.
        return [this, &p, key] {
            JsonWriter j;
            j.BeginObject();
            j.Field("key", key);
            j.Field("value", p.prefs().GetInt(key));
            j.Field("exists", p.prefs().HasKey(key));
            j.EndObject();
            WriteLine(j.str());
            return std::string();
        };
    }
    if (cmd == "operations") {
        if (!CountIs(w, 1, 1, why)) return {};
        return [this] {
            JsonWriter j;
            j.BeginObject().Key("operations").BeginArray();
            for (const engine::Operations::Entry* e : host_.scene().operations().All()) {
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
    Action own;
    // Asked last, so a host cannot redefine a command of the language. When the host knows the
    // word but rejects its arguments, the empty action and the host's own `why` go back unchanged.
    if (host_.ParseOwnCommand(
            w, [this](const std::string& json) { WriteLine(json); }, own, why))
        return own;
    why = "unknown command '" + cmd + "'";
    return {};
}

// Finds the target and checks that it is active and tappable before any action exists, so a script
// fails on a tap that would do nothing.
Action ScriptRunner::ParseTap(const Words& w, const std::string& rest, std::string& why) {
    if (w.size() < 2) {
        why = "'tap' needs a scene path or 'card N'";
        return {};
    }
    engine::SceneObject* target = nullptr;
    std::string what;
    int64_t index = 0;
    // Only "card" followed by a whole number means a card; "tap card x" falls through and is
    // looked up as the path "card x".
    if (w.size() == 3 && w[1] == "card" && ParseInt(w[2], INT32_MIN, INT32_MAX, index)) {
        target = host_.CardObject(static_cast<int>(index));
        what = "card " + w[2];
        if (!target) {
            why = "there is no card with index " + w[2];
            return {};
        }
    } else {
        target = host_.scene().Find(rest);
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
    // Held as a Ref, not a pointer, because the object may be gone when the action runs; the tap
    // is then skipped without an error.
    engine::Ref<engine::SceneObject> ref = target->ref();
    return [this, ref] {
        host_.scene().focus().Hide();  // a tap is the pointer's
        if (engine::SceneObject* o = ref.get()) host_.scene().TapNow(o);
        return std::string();
    };
}

// Takes a component, an operation and at most one argument. The registered argument kind decides
// whether the fourth word is required or refused.
Action ScriptRunner::ParseCall(const Words& w, std::string& why) {
    if (!CountIs(w, 3, 4, why)) return {};
    const engine::Operations::Entry* e = host_.scene().operations().Find(w[1], w[2]);
    if (!e) {
        why = "no operation " + w[1] + "." + w[2] + " is registered";
        return {};
    }
    const std::string name = w[1] + "." + w[2];
    // Every operation is called with an int: 0 when it takes no argument, and 1 or 0 for a bool.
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

// Drives one finger, id 0, through begin, move and end. Whether it is down is read from the
// scene's touch list, so a begin while it is down, or a move or end while it is up, is refused.
Action ScriptRunner::ParseTouch(const Words& w, std::string& why) {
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
    // An entry left in the Ended or Canceled phase counts as up, so a new begin is accepted after
    // it.
    auto& touches = host_.scene().input().touches;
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
    const engine::TouchPhase to = phase == "begin"  ? engine::TouchPhase::Began
                                  : phase == "move" ? engine::TouchPhase::Moved
                                                    : engine::TouchPhase::Ended;
    const engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    return [this, to, at] {
        // Fetched and searched again, since the list may have changed after the check and an old
        // pointer into it could dangle.
        auto& list = host_.scene().input().touches;
        engine::Touch* finger = nullptr;
        for (auto& t : list)
            if (t.fingerId == 0) finger = &t;
        // An existing entry is reused, so finger 0 does not appear twice; a new one goes to the
        // front of the list.
        if (!finger) {
            list.insert(list.begin(), engine::Touch{});
            finger = &list.front();
        }
        finger->phase = to;
        finger->position = at;
        host_.scene().focus().Hide();
        // One frame sees the phase, as on a device.
        host_.StepFrame();
        return std::string();
    };
}

// Accepts a named key or one lower-case letter; "enter" and "space" both mean Press, and "A" is
// refused.
Action ScriptRunner::ParseKey(const Words& w, std::string& why) {
    if (!CountIs(w, 2, 2, why)) return {};
    using engine::Key;
    static const std::pair<const char*, Key> kNames[] = {
        {"up", Key::Up},    {"down", Key::Down},          {"left", Key::Left},   {"right", Key::Right},
        {"tab", Key::Next}, {"shift-tab", Key::Previous}, {"enter", Key::Press}, {"space", Key::Press},
    };
    engine::KeyPress k;
    bool known = false;
    for (const auto& [name, key] : kNames)
        if (w[1] == name) k.key = key, known = true;
    if (!known && w[1].size() == 1 && w[1][0] >= 'a' && w[1][0] <= 'z') {
        k.key = Key::Letter, k.letter = w[1][0];
        known = true;
    }
    if (!known) {
        why = "KEY is up, down, left, right, tab, shift-tab, enter, space or a letter a to z, got '" + w[1] + "'";
        return {};
    }
    return [this, k] {
        // Queued before the step, so that this command's own frame can handle the key.
        host_.scene().QueueKey(k);
        host_.StepFrame();
        return std::string();
    };
}

// Checks the shape first and the calendar second, so "2023-2-1" and "2023-02-29" get different
// messages.
Action ScriptRunner::ParseClock(const Words& w, std::string& why) {
    if (!CountIs(w, 3, 3, why)) return {};
    platform::LocalDateTime t;
    const std::string& d = w[1];
    const std::string& h = w[2];
    // The sizes are tested before the separators are indexed, and the short-circuit keeps a short
    // word from being read out of bounds.
    const bool shaped = d.size() == 10 && d[4] == '-' && d[7] == '-' && h.size() == 8 && h[2] == ':' && h[5] == ':' &&
                        ParseDigits(d, 0, 4, t.year) && ParseDigits(d, 5, 2, t.month) && ParseDigits(d, 8, 2, t.day) &&
                        ParseDigits(h, 0, 2, t.hour) && ParseDigits(h, 3, 2, t.minute) &&
                        ParseDigits(h, 6, 2, t.second);
    if (!shaped) {
        why = "the clock is YYYY-MM-DD HH:MM:SS";
        return {};
    }
    // The month range comes before DaysInMonth, which would index outside its table otherwise. The
    // time fields need only upper limits, as ParseDigits cannot give a negative number. 2024-02-29
    // passes; a time with second 60 does not.
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59) {
        why = "no such date and time";
        return {};
    }
    return [this, t] {
        host_.SetClock(t);
        return std::string();
    };
}

}  // namespace script
