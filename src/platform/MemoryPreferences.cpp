#include "platform/MemoryPreferences.h"

namespace platform {

int32_t MemoryPreferences::GetInt(const std::string& key, int32_t defaultValue) {
    if (depth_ > 0) {
        const auto it = group_.find(key);
        if (it != group_.end()) return it->second;
    }
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPreferences::SetInt(const std::string& key, int32_t value) {
    if (depth_ > 0) {
        group_[key] = value;
        return;
    }
    values_[key] = value;
    Commit();
}

bool MemoryPreferences::HasKey(const std::string& key) {
    return values_.count(key) != 0 || (depth_ > 0 && group_.count(key) != 0);
}

int32_t MemoryPreferences::GetStat(const std::string& name, int32_t defaultValue) {
    if (depth_ > 0) {
        const auto it = groupStats_.find(name);
        if (it != groupStats_.end()) return it->second;
    }
    const auto it = stats_.find(name);
    return it == stats_.end() ? defaultValue : it->second;
}

void MemoryPreferences::SetStat(const std::string& name, int32_t value) {
    if (depth_ > 0) {
        groupStats_[name] = value;
        return;
    }
    stats_[name] = value;
    Commit();
}

bool MemoryPreferences::HasStat(const std::string& name) {
    return stats_.count(name) != 0 || (depth_ > 0 && groupStats_.count(name) != 0);
}

void MemoryPreferences::BeginGroup() { ++depth_; }

void MemoryPreferences::EndGroup() {
    if (depth_ == 0) return;  // an unmatched end has nothing to commit
    if (--depth_ > 0) return;
    if (group_.empty() && groupRecords_.empty() && groupStats_.empty()) return;
    for (const auto& [key, value] : group_) values_[key] = value;
    for (const auto& [which, data] : groupRecords_) records_[which] = data;
    for (const auto& [name, value] : groupStats_) stats_[name] = value;
    group_.clear();
    groupRecords_.clear();
    groupStats_.clear();
    Commit();
}

std::string MemoryPreferences::GetRecord(Record which) {
    if (depth_ > 0) {
        const auto it = groupRecords_.find(which);
        if (it != groupRecords_.end()) return it->second;
    }
    const auto it = records_.find(which);
    return it == records_.end() ? std::string() : it->second;
}

void MemoryPreferences::SetRecord(Record which, const std::string& data) {
    if (GetRecord(which) == data) return;  // as the file store: no commit for what is already kept
    if (depth_ > 0) {
        groupRecords_[which] = data;
        return;
    }
    records_[which] = data;
    Commit();
}

void MemoryPreferences::Commit() {
    ++commits_;
    if (onCommit) onCommit(values_);
}

}  // namespace platform
