/*
 * Makes text fit for a log in one left-to-right pass that copies whole UTF-8 sequences and escapes
 * the rest. Both public functions run the same loop and differ only in whether a backslash is
 * doubled.
 */
#include "platform/LogText.h"

namespace platform {

namespace {

// The length of the UTF-8 sequence that starts at `i`, or 0 when none does (a stray
// continuation byte, an overlong or surrogate form, a sequence cut short).
size_t Utf8Length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, cp = b & 0x1Fu, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0Fu, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop below, which reads n - 1 bytes past `i`.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // E0 80 AF decodes to 0x2F, below the three-byte minimum 0x800, so it is refused as overlong;
    // ED A0 80 decodes to 0xD800, a surrogate.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

void AppendHex(std::string& out, unsigned char c) {
    static const char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 0x0F];
}

std::string Escape(const std::string& text, size_t limit, bool escapeBackslash) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        // Tested only while input remains, so text of exactly `limit` characters gets no "...". An
        // escape counts as one character, so the result can be longer than `limit`.
        if (characters == limit) {
            out += "...";
            break;
        }
        ++characters;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' && escapeBackslash) {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHex(out, c);
        } else if (const size_t n = Utf8Length(text, i)) {
            out.append(text, i, n);
            i += n;
            continue;
        } else {
            // Uses up this byte alone, and the next one is judged afresh: C3 41 becomes \xc3
            // followed by A.
            AppendHex(out, c);
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string LogText(const std::string& text, size_t limit) { return Escape(text, limit, true); }

std::string LogLine(const std::string& message, size_t limit) { return Escape(message, limit, false); }

}  // namespace platform
