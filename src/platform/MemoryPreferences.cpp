#include "platform/MemoryPreferences.h"

namespace platform {

int32_t MemoryPreferences::GetInt(const std::string& key, int32_t defaultValue) {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPreferences::SetInt(const std::string& key, int32_t value) { values_[key] = value; }

bool MemoryPreferences::HasKey(const std::string& key) { return values_.count(key) != 0; }

}  // namespace platform
