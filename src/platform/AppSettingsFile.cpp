/*
 * Turns text made of "name = value" lines into an AppSettings, starting from the built-in defaults
 * and overwriting a field only when its new value passes that field's check. The file loader and
 * the string overload both feed the stream overload, which reads line by line, trims, splits at
 * the first '=' and chooses the check by name. A bad line or value goes to a Reporter, which
 * limits the log output, and parsing carries on with the next line. Callers therefore get a
 * complete settings object even when the file cannot be read.
 */
#include "platform/AppSettingsFile.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/DebugLog.h"
#include "platform/LogText.h"

namespace platform {

namespace {
// True for an empty string, so callers that need content test the length themselves.
bool AllOf(const std::string& s, bool (*pred)(char)) {
    for (char c : s)
        if (!pred(c)) return false;
    return true;
}
// Plain range tests rather than the <cctype> functions, which depend on the locale and are
// undefined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsLowerAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }
// The cast makes bytes from 0x80 up count as printable, so UTF-8 names pass; limits on such text
// count bytes, not characters.
bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; }

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    // An all-blank string has no first character to start from. Otherwise " a b " gives b = 1 and
    // a last position of 3, so 3 characters, "a b", are kept.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A line longer than this holds no setting of the right form (an address is at most 2,048
// characters); it is skipped without being kept.
constexpr size_t kMaxLineLength = 4096;
// Problems reported one by one; past this, one closing line counts the rest.
constexpr int kMaxReports = 20;

// Reports problems with the file, one line each, up to kMaxReports.
class Reporter {
public:
    explicit Reporter(DebugLog* log) : log_(log) {}
    ~Reporter() {
        // The total is known only when parsing ends, so the destructor writes it: with 23
        // problems, 20 are listed and this line counts the other 3.
        if (log_ && count_ > kMaxReports)
            log_->LogError("settings: " + std::to_string(count_ - kMaxReports) + " more problems not listed");
    }
    void operator()(const std::string& line) {
        // Counting goes on past the limit to feed the closing line. Without a log nothing is
        // counted or written.
        if (log_ && ++count_ <= kMaxReports) log_->LogError("settings: " + line);
    }

private:
    DebugLog* log_;
    int count_ = 0;
};

// The next line of `in` without its line end. A line longer than kMaxLineLength is read to its
// end but not kept (`tooLong`). False at the end of the input.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reads the buffer directly, so the stream's own state flags do not show the end of input; the
    // return value does.
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        // Exactly 4096 characters still fit; the next one sets tooLong, and the rest is read only
        // to reach the line end.
        if (line.size() < kMaxLineLength)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    // A last line without a line end still counts: "a\nb" yields "a", then "b", then false. An
    // empty line has already returned true at its '\n'.
    return any;
}

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A host name: dot-separated labels of letters, digits and inner hyphens, 1 to 63 characters
// each, 253 in all.
bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    while (true) {
        const size_t dot = host.find('.', start);
        // For "a.bcd" the first label runs from 0 to 1 and the second from 2 to 5, where no
        // further dot ends the walk. A trailing dot leaves a label of length 0, which fails.
        const size_t end = dot == std::string::npos ? host.size() : dot;
        const size_t length = end - start;
        // The length test has to come first: for an empty label, end - 1 would point before the
        // label or before the string.
        if (length == 0 || length > 63 || host[start] == '-' || host[end - 1] == '-') return false;
        for (size_t i = start; i < end; ++i)
            if (!IsLetter(host[i]) && !IsDigit(host[i]) && host[i] != '-') return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// A character of a URL's path, query or fragment: the unreserved ones, the delimiters "/", "?",
// ":", "@", and the sub-delimiters except those a shell or an opener's quoting would read as
// syntax ($ ' ( ) ;). "%" must start an escape of two hexadecimal digits.
bool IsPathCharacter(char c) {
    if (IsLetter(c) || IsDigit(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '/':
        case '?':
        case ':':
        case '@':
        case '!':
        case '&':
        case '*':
        case '+':
        case ',':
        case '=': return true;
        // '%' and '#' also land here; IsHttpsAddress deals with both before it asks this function.
        default: return false;
    }
}

// Writes `out` only after every word has passed, so a failure leaves the built-in sequence in
// place. Words must be lower case.
bool ParseSequence(const std::string& value, std::vector<std::string>& out) {
    // Words are separated by commas, spaces or both.
    std::string spaced = value;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(spaced);
    // Extraction skips runs of blanks, so "up, up,down  down right" gives five words.
    while (in >> word) {
        if (word != "right" && word != "left" && word != "up" && word != "down") return false;
        words.push_back(word);
    }
    if (words.size() != 5) return false;
    out = words;
    return true;
}

// Accepts these exact lower-case spellings only, and leaves `out` untouched on failure.
bool ParseBool(const std::string& value, bool& out) {
    if (value == "true" || value == "yes" || value == "on" || value == "1") {
        out = true;
        return true;
    }
    if (value == "false" || value == "no" || value == "off" || value == "0") {
        out = false;
        return true;
    }
    return false;
}

bool ParseSeconds(const std::string& value, double most, double& out) {
    // strtod consumes nothing from an empty string and returns 0, which the end test below would
    // accept as a valid number.
    if (value.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // The end test rejects trailing text such as "5s". The finite test is needed for NaN, for
    // which both range comparisons are false, and it also stops overflow such as "1e999". Both
    // bounds are allowed: with most = 60, 60 passes and 60.5 does not.
    if (end != value.c_str() + value.size() || !std::isfinite(v) || v < 0 || v > most) return false;
    out = v;
    return true;
}
}  // namespace

bool IsHttpsAddress(const std::string& s) {
    const std::string scheme = "https://";
    // The scheme is compared exactly, so upper-case letters in it are refused. Its 8 characters
    // are the offset at which the authority starts.
    if (s.size() > kMaxAddressLength || s.compare(0, scheme.size(), scheme) != 0) return false;
    // The authority: a host name and an optional port, up to the first '/', '?' or '#'.
    const size_t authorityEnd = s.find_first_of("/?#", scheme.size());
    const std::string authority =
        s.substr(scheme.size(), (authorityEnd == std::string::npos ? s.size() : authorityEnd) - scheme.size());
    // When "a.b:443/x" follows the scheme, the authority is "a.b:443", the host "a.b" and the port
    // "443". A user name before '@' fails the host check, and a second colon falls into the port
    // and fails the digit check.
    const size_t colon = authority.find(':');
    if (!IsHostName(authority.substr(0, colon))) return false;
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // The length is tested before atoi runs, so the largest number it can meet is 99999, which
        // fits an int.
        if (port.empty() || port.size() > 5 || !AllOf(port, IsDigit) || std::atoi(port.c_str()) < 1 ||
            std::atoi(port.c_str()) > 65535)
            return false;
    }
    // The path, query and fragment; one '#' at most, starting the fragment.
    bool inFragment = false;
    // Starts on the delimiter itself; with no path, query or fragment the loop does not run.
    for (size_t i = authorityEnd == std::string::npos ? s.size() : authorityEnd; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '#') {
            if (inFragment) return false;
            inFragment = true;
        } else if (c == '%') {
            // Both digits must lie inside the string: at size 20 a '%' at 17 may be followed by 18
            // and 19, while one at 18 fails.
            if (i + 2 >= s.size() || !IsHexDigit(s[i + 1]) || !IsHexDigit(s[i + 2])) return false;
            // Together with the loop's own step this moves past both digits.
            i += 2;
        } else if (!IsPathCharacter(c)) {
            return false;
        }
    }
    return true;
}

// The exact length also rules out the empty string, which AllOf would accept; the two id checks
// below work the same way.
bool IsAdAppKey(const std::string& s) { return s.size() == 9 && AllOf(s, IsLowerHex); }

bool IsInterstitialId(const std::string& s) { return s.size() == 16 && AllOf(s, IsLowerAlnum); }

bool IsLeaderboardId(const std::string& s) { return s.size() == 18 && AllOf(s, IsAlnum); }

namespace {

AppSettings ParseAppSettings(std::istream& in, DebugLog* log) {
    AppSettings out;
    // Its destructor writes the closing count as this function returns.
    Reporter report(log);
    std::string raw;
    bool tooLong = false;
    int lineNo = 0;
    while (ReadLine(in, raw, tooLong)) {
        // Counted before any line is skipped, so reported numbers match the lines of the file.
        ++lineNo;
        if (tooLong) {
            report("line " + std::to_string(lineNo) + " is longer than " + std::to_string(kMaxLineLength) +
                   " characters; ignored");
            continue;
        }
        // A comment is a whole line; '#' may appear inside an address.
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' splits, so a value may contain more: "x = a?b=c" gives the name "x"
        // and the value "a?b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            // Gives the line number but not the text, which could hold a secret value.
            report("line " + std::to_string(lineNo) + " is not of the form name = value; ignored");
            continue;
        }
        const std::string name = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // Shared by the three address settings; the field passed in changes only when the value
        // passes.
        auto address = [&](std::string& field) {
            if (IsHttpsAddress(value))
                field = value;
            else
                report(name + " must be an https:// address with a host name, at most " +
                       std::to_string(kMaxAddressLength) +
                       " characters without blanks, quotes, $ ; | ( ) [ ] and the like; "
                       "the built-in address is used");
        };
        if (name == "terms_url") {
            address(out.termsUrl);
        } else if (name == "privacy_url") {
            address(out.privacyUrl);
        } else if (name == "developer_page_url") {
            address(out.developerPageUrl);
        } else if (name == "ad_app_key") {
            // Never echo the key: it is a secret of the maker's account.
            if (IsAdAppKey(value))
                out.adAppKey = value;
            else
                report("ad_app_key must be 9 lower-case hexadecimal characters; the built-in key is used");
        } else if (name == "live_interstitial_id") {
            if (IsInterstitialId(value))
                out.liveInterstitialId = value;
            else
                report("live_interstitial_id must be 16 lower-case letters and digits; the built-in id is used");
        } else if (name == "course_leaderboard_id") {
            if (IsLeaderboardId(value))
                out.courseLeaderboardId = value;
            else
                report("course_leaderboard_id must be 18 letters and digits; the built-in id is used");
        } else if (name == "daily_leaderboard_id") {
            if (IsLeaderboardId(value))
                out.dailyLeaderboardId = value;
            else
                report("daily_leaderboard_id must be 18 letters and digits; the built-in id is used");
        } else if (name == "unlock_sequence") {
            // This parser and those for booleans and seconds store the result themselves, and only
            // on success, so these branches just report a failure.
            if (!ParseSequence(value, out.unlockSequence))
                report("unlock_sequence must be five of right, left, up, down; the built-in sequence is used");
        } else if (name == "player_name") {
            // An empty value passes and leaves the name to the OS user name.
            if (value.size() <= 64 && AllOf(value, IsPrintable))
                out.playerName = value;
            else
                report("player_name must be at most 64 printable characters; the built-in name is used");
        } else if (name == "sign_in_succeeds") {
            if (!ParseBool(value, out.signInSucceeds))
                report("sign_in_succeeds must be true or false; the built-in value is used");
        } else if (name == "ad_load_delay_seconds") {
            if (!ParseSeconds(value, 60, out.adLoadDelaySeconds))
                report("ad_load_delay_seconds must be a number of seconds from 0 to 60; the built-in delay is used");
        } else if (name == "interstitial_interval_seconds") {
            if (!ParseSeconds(value, 86400, out.interstitialIntervalSeconds))
                report(
                    "interstitial_interval_seconds must be a number of seconds from 0 to 86400; the built-in interval "
                    "is used");
        } else if (name == "interstitial_at_session_start") {
            if (!ParseBool(value, out.interstitialAtSessionStart))
                report("interstitial_at_session_start must be true or false; the built-in value is used");
        } else {
            // Logs the name but not the value: a misspelt ad_app_key line would otherwise put the
            // key in the log.
            report("unknown setting '" + LogText(name) + "' on line " + std::to_string(lineNo) + "; ignored");
        }
    }
    return out;
}

}  // namespace

AppSettings ParseAppSettings(const std::string& text, DebugLog* log) {
    std::istringstream in(text);
    return ParseAppSettings(in, log);
}

// Binary mode leaves line ends untranslated; the '\r' of a Windows line end stays in the line
// until Trim removes it.
AppSettings LoadAppSettingsFile(const std::string& path, DebugLog* log) {
    std::ifstream file(path, std::ios::binary);
    // An unreadable file is not fatal: it costs one log line, if there is a log, and the defaults
    // are returned.
    if (!file) {
        if (log) log->LogError("settings: cannot read " + LogText(path) + "; the built-in settings are used");
        return AppSettings{};
    }
    // Parsed straight from the stream, so the whole file is never held as one string and the line
    // limit bounds what is kept.
    return ParseAppSettings(file, log);
}

}  // namespace platform
