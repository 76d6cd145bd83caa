#pragma once
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

// Names of parameterised cases. GoogleTest takes only letters, digits and underscores, and CTest
// shows the name as it is, so each case is named for what it is, the same in every build.
namespace testnames {

// "index past the end clamps" -> "IndexPastTheEndClamps"; "StopRoutine(id)" -> "StopRoutineId".
inline std::string CamelCase(const std::string& words) {
    std::string out;
    bool up = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        } else {
            up = true;
        }
    }
    return out.empty() ? "Case" : out;
}

// 0.25 -> "0p25", -1 -> "minus1": a number as a name's part.
inline std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::fabs(v));
    std::string out = v < 0 ? "minus" : "";
    for (const char* c = buf; *c; ++c) out += *c == '.' ? 'p' : *c;
    return out;
}

}  // namespace testnames
