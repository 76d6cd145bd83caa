#include "platform/AppSettingsFile.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/DebugLog.h"

namespace platform {

namespace {
bool AllOf(const std::string& s, bool (*pred)(char)) {
    for (char c : s)
        if (!pred(c)) return false;
    return true;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }
bool IsLowerAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }
bool IsPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; }

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

void Reject(DebugLog* log, const std::string& line) {
    if (log) log->LogError("settings: " + line);
}

bool ParseSequence(const std::string& value, std::vector<std::string>& out) {
    // Words are separated by commas, spaces or both.
    std::string spaced = value;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(spaced);
    while (in >> word) {
        if (word != "right" && word != "left" && word != "up" && word != "down") return false;
        words.push_back(word);
    }
    if (words.size() != 5) return false;
    out = words;
    return true;
}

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

bool ParseDelay(const std::string& value, double& out) {
    if (value.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || !std::isfinite(v) || v < 0 || v > 60) return false;
    out = v;
    return true;
}
}  // namespace

bool IsHttpsAddress(const std::string& s) {
    const std::string scheme = "https://";
    if (s.size() <= scheme.size() || s.compare(0, scheme.size(), scheme) != 0) return false;
    for (char c : s)
        if (!IsPrintable(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    // The host: up to the first '/', '?' or '#', not empty, no user part.
    const std::string rest = s.substr(scheme.size());
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string::npos && host[0] != '.' && host[0] != ':';
}

bool IsAdAppKey(const std::string& s) { return s.size() == 9 && AllOf(s, IsLowerHex); }

bool IsInterstitialId(const std::string& s) { return s.size() == 16 && AllOf(s, IsLowerAlnum); }

bool IsLeaderboardId(const std::string& s) { return s.size() == 18 && AllOf(s, IsAlnum); }

AppSettings ParseAppSettings(const std::string& text, DebugLog* log) {
    AppSettings out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A comment is a whole line; '#' may appear inside an address.
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            Reject(log, "line " + std::to_string(lineNo) + " is not of the form name = value; ignored");
            continue;
        }
        const std::string name = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        auto address = [&](std::string& field) {
            if (IsHttpsAddress(value))
                field = value;
            else
                Reject(log, name + " must be an https:// address; the built-in address is used");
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
                Reject(log, "ad_app_key must be 9 lower-case hexadecimal characters; the built-in key is used");
        } else if (name == "live_interstitial_id") {
            if (IsInterstitialId(value))
                out.liveInterstitialId = value;
            else
                Reject(log, "live_interstitial_id must be 16 lower-case letters and digits; the built-in id is used");
        } else if (name == "course_leaderboard_id") {
            if (IsLeaderboardId(value))
                out.courseLeaderboardId = value;
            else
                Reject(log, "course_leaderboard_id must be 18 letters and digits; the built-in id is used");
        } else if (name == "unlock_sequence") {
            if (!ParseSequence(value, out.unlockSequence))
                Reject(log, "unlock_sequence must be five of right, left, up, down; the built-in sequence is used");
        } else if (name == "player_name") {
            if (value.size() <= 64 && AllOf(value, IsPrintable))
                out.playerName = value;
            else
                Reject(log, "player_name must be at most 64 printable characters; the built-in name is used");
        } else if (name == "sign_in_succeeds") {
            if (!ParseBool(value, out.signInSucceeds))
                Reject(log, "sign_in_succeeds must be true or false; the built-in value is used");
        } else if (name == "ad_load_delay_seconds") {
            if (!ParseDelay(value, out.adLoadDelaySeconds))
                Reject(log, "ad_load_delay_seconds must be a number of seconds from 0 to 60; the built-in delay is used");
        } else {
            Reject(log, "unknown setting '" + name + "' on line " + std::to_string(lineNo) + "; ignored");
        }
    }
    return out;
}

AppSettings LoadAppSettingsFile(const std::string& path, DebugLog* log) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Reject(log, "cannot read " + path + "; the built-in settings are used");
        return AppSettings{};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseAppSettings(text.str(), log);
}

}  // namespace platform
