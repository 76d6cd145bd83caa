/*
 * Checks JSON text by recursive descent and builds no values, for tests that need to know whether
 * a line parses. Problem makes a checker on the stack, skips white space, parses one value and
 * then insists that nothing but white space is left. The parse methods share one read position and
 * return false at the first fault without moving it back, so the position tells Where what to
 * report. Objects and arrays call back into ParseValue, which counts the nesting.
 */
#pragma once
#include <cctype>
#include <string>

namespace headlesstest {

// Checks that a text is exactly one JSON value (RFC 8259 syntax), so every dump line can be read
// by any JSON reader. Returns an empty string when it is, else where it goes wrong.
class JsonCheck {
public:
    static std::string Problem(const std::string& text) {
        JsonCheck c(text);
        c.SkipSpace();
        if (!c.ParseValue()) return c.Where();
        c.SkipSpace();
        // This also catches a number with a leading zero: for "01" the number ends after the 0,
        // and the 1 is reported as trailing text at 1.
        if (c.pos_ != text.size()) return "trailing text at " + std::to_string(c.pos_);
        return "";
    }

private:
    explicit JsonCheck(const std::string& t) : t_(t) {}
    std::string Where() const { return "bad JSON at offset " + std::to_string(pos_) + ": " + t_.substr(pos_, 40); }
    bool More() const { return pos_ < t_.size(); }
    // Gives a NUL at the end of the text, which matches no JSON token, so the parse methods can
    // look ahead without a bounds test of their own.
    char Peek() const { return More() ? t_[pos_] : '\0'; }
    void SkipSpace() {
        while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
    }
    bool Literal(const char* word) {
        const std::string w(word);
        if (t_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }
    bool ParseValue() {
        // More than 200 nested values are refused, which bounds the recursion. The count is not
        // lowered on this path because a false ends the whole check.
        if (++depth_ > 200) return false;
        bool ok = false;
        switch (Peek()) {
            case '{': ok = ParseObject(); break;
            case '[': ok = ParseArray(); break;
            case '"': ok = ParseString(); break;
            case 't': ok = Literal("true"); break;
            case 'f': ok = Literal("false"); break;
            case 'n': ok = Literal("null"); break;
            // Unknown characters and the end of the text land here too, and fail because
            // ParseNumber finds no digit.
            default: ok = ParseNumber(); break;
        }
        --depth_;
        return ok;
    }
    bool ParseObject() {
        ++pos_;
        SkipSpace();
        if (Peek() == '}') return ++pos_, true;
        for (;;) {
            SkipSpace();
            if (Peek() != '"' || !ParseString()) return false;
            SkipSpace();
            if (Peek() != ':') return false;
            ++pos_;
            SkipSpace();
            if (!ParseValue()) return false;
            SkipSpace();
            if (Peek() == ',') {
                // After a comma the loop demands another quoted name, so {"a":1,} is refused.
                ++pos_;
                continue;
            }
            if (Peek() == '}') return ++pos_, true;
            return false;
        }
    }
    bool ParseArray() {
        ++pos_;
        SkipSpace();
        if (Peek() == ']') return ++pos_, true;
        for (;;) {
            SkipSpace();
            if (!ParseValue()) return false;
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') return ++pos_, true;
            return false;
        }
    }
    bool ParseString() {
        ++pos_;
        while (More()) {
            const unsigned char c = static_cast<unsigned char>(t_[pos_++]);
            if (c == '"') return true;
            // Raw control characters, such as a line break inside a string, must be escaped in
            // JSON.
            if (c < 0x20) return false;
            if (c == '\\') {
                const char e = Peek();
                ++pos_;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i, ++pos_)
                        if (!std::isxdigit(static_cast<unsigned char>(Peek()))) return false;
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos || e == '\0') {
                    return false;
                }
            }
        }
        return false;
    }
    bool Digits() {
        const size_t start = pos_;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++pos_;
        return pos_ > start;
    }
    bool ParseNumber() {
        if (Peek() == '-') ++pos_;
        // A leading zero stands alone; further digits are left for the caller to reject.
        if (Peek() == '0')
            ++pos_;
        else if (!Digits())
            return false;
        if (Peek() == '.') {
            ++pos_;
            if (!Digits()) return false;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!Digits()) return false;
        }
        return true;
    }

    // Held by reference, so the text must outlive the checker; Problem's local checker keeps to
    // that.
    const std::string& t_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace headlesstest
