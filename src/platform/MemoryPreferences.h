#pragma once
#include <map>
#include <string>

#include "platform/Preferences.h"

namespace platform {

// A preferences store that lives only as long as the object: for tests and simulations.
class MemoryPreferences : public Preferences {
public:
    using Preferences::GetInt;
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    void SetInt(const std::string& key, int32_t value) override;
    bool HasKey(const std::string& key) override;

    // Every key in key order, for tests that compare whole states.
    const std::map<std::string, int32_t>& Values() const { return values_; }

private:
    std::map<std::string, int32_t> values_;
};

}  // namespace platform
