/*
 * Cuts a command line into words and turns single words into typed values. SplitWords comes first,
 * CountIs then checks how many words there are, and the Parse functions convert one word each. A
 * conversion writes its output on success alone, so a caller's value survives a bad word.
 */
#include "script/ScriptWords.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace script {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool SplitWords(const std::string& line, std::vector<std::string>& words, size_t& firstEnd, std::string& why) {
    // An empty pair of quotes still makes a word, an empty one. Text straight after a closing
    // quote starts a new word: "a"b gives a and b.
    words.clear();
    firstEnd = 0;
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return true;
        std::string w;
        if (line[i] == '"') {
            const size_t open = i++;
            while (i < line.size() && line[i] != '"') {
                // The backslash is dropped and the next character taken as it is, whichever it is.
                // One at the very end of the line has nothing to escape and stays.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i++];
            }
            if (i == line.size()) {
                why = "the double quote at column " + std::to_string(open + 1) + " is never closed";
                return false;
            }
            ++i;
        } else {
            while (i < line.size() && !IsBlank(line[i])) w += line[i++];
        }
        if (words.empty()) firstEnd = i;
        words.push_back(std::move(w));
    }
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // An empty word and a lone '+' both leave nothing to read, and a number too large for int64_t
    // sets `ec`.
    if (ec != std::errc() || ptr != last || first == last) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // An overflow such as 1e999 comes back infinite, so it is refused along with inf and nan.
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

// `words` must hold at least the command. Both limits count it too, so lo = hi = 2 reads "takes 1
// argument".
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

}  // namespace script
