#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Integer key-value store that survives launches. Every write is committed at once.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
    // A missing key reads as 0.
    int32_t GetInt(const std::string& key) { return GetInt(key, 0); }
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
};

}  // namespace platform
