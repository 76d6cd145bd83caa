#pragma once
#include <cstddef>
#include <string>

#include "platform/AppSettings.h"

namespace platform {

class DebugLog;

// Reads the app's settings file (lines of `name = value`; a line starting with # is a comment) into
// AppSettings. Every value is checked for its form; a value of the wrong form, an unknown name
// or a malformed line is reported with one line naming it, and the built-in default stays. The
// ad key's value never reaches the log. `log` may be null.
AppSettings ParseAppSettings(const std::string& text, DebugLog* log);
// The same for a file; a file that cannot be read leaves every built-in default, with one line.
AppSettings LoadAppSettingsFile(const std::string& path, DebugLog* log);

// The forms the settings must have.
// "https://", a host name (letters, digits, inner hyphens, dot-separated), an optional port, then
// an optional path, query and fragment of URL characters; no user part, no whitespace, control
// or non-ASCII characters, none of the quotes, $ ; | ( ) [ ] { } < > ` \ ^ that a shell or an
// opener's quoting could read as syntax, and at most kMaxAddressLength characters.
constexpr size_t kMaxAddressLength = 2048;
bool IsHttpsAddress(const std::string& s);
bool IsAdAppKey(const std::string& s);        // 9 lower-case hexadecimal characters
bool IsInterstitialId(const std::string& s);  // 16 lower-case letters and digits
bool IsLeaderboardId(const std::string& s);   // 18 letters and digits

}  // namespace platform
