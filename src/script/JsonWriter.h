#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace script {

// A small streaming JSON writer: one document, written in order, commas handled for you.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const std::string& key);
    JsonWriter& Value(const std::string& v);
    JsonWriter& Value(const char* v) { return Value(std::string(v)); }
    JsonWriter& Value(bool v);
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    JsonWriter& Value(T v) {
        if constexpr (std::is_signed_v<T>)
            return Int(static_cast<int64_t>(v));
        else
            return UInt(static_cast<uint64_t>(v));
    }
    JsonWriter& Int(int64_t v);
    JsonWriter& UInt(uint64_t v);
    JsonWriter& Value(double v);
    JsonWriter& Value(float v) { return Value(static_cast<double>(v)); }
    JsonWriter& Null();
    // A string, or null where there is none.
    JsonWriter& ValueOrNull(const std::string* v) { return v ? Value(*v) : Null(); }
    // A list of integers as one array.
    JsonWriter& Ints(const std::vector<int>& list);
    // A key and its value in one call.
    template <class T>
    JsonWriter& Field(const std::string& key, const T& v) {
        Key(key);
        return Value(v);
    }
    const std::string& str() const { return out_; }
    static std::string Escape(const std::string& s);

private:
    void Separate();
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written yet
    bool afterKey_ = false;
};

}  // namespace script
