/*
 * Builds JSON text in out_ as the calls arrive, with no tree behind it. Each opened container
 * pushes a flag on first_, and Separate consults the top flag before a key, value or opening
 * bracket to decide on a comma. The caller must pair Begin with End and put a Key before each
 * object value, since nothing here checks that.
 */
#include "script/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace script {

// A key has already written its comma, so the value after it only clears afterKey_. Otherwise the
// first item of a container clears the flag and later ones get a comma: Int(1), Int(2) inside an
// array give "[1,2".
void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    // Runs before the push, so that the comma and the flag belong to the enclosing container.
    Separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    if (!first_.empty()) first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    if (!first_.empty()) first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(const std::string& key) {
    Separate();
    out_ += '"' + Escape(key) + "\":";
    afterKey_ = true;
    return *this;
}

std::string JsonWriter::Escape(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    // Unsigned, so bytes from 0x80 up are not taken for control characters and pass through
    // unchanged, which keeps UTF-8 text intact.
    for (unsigned char c : s) {
        switch (c) {
            case '"': r += "\\\""; break;
            case '\\': r += "\\\\"; break;
            case '\n': r += "\\n"; break;
            case '\r': r += "\\r"; break;
            case '\t': r += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    r += buf;
                } else {
                    r += static_cast<char>(c);
                }
        }
    }
    return r;
}

JsonWriter& JsonWriter::Value(const std::string& v) {
    Separate();
    out_ += '"' + Escape(v) + '"';
    return *this;
}

JsonWriter& JsonWriter::Value(bool v) {
    Separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t v) {
    Separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::UInt(uint64_t v) {
    Separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::Value(double v) {
    Separate();
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    char buf[32];
    // Nine significant digits are enough to restore any float, but a double can lose precision:
    // 1234567890.5 becomes 1.23456789e+09.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::Null() {
    Separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::Ints(const std::vector<int>& list) {
    BeginArray();
    for (int v : list) Int(v);
    return EndArray();
}

}  // namespace script
