/*
 * Keeps integers, statistics and records in committed maps, each paired with a map for the open
 * group's writes. While depth_ is above zero, writes go to the group maps and reads look there
 * first. The outermost EndGroup merges all three pairs and commits once.
 */
#include "platform/MemoryPreferences.h"

namespace platform {

// The integers and the statistics are each a committed map and the open group's writes over it.
int32_t MemoryPreferences::Read(const Map& committed, const Map& group, const std::string& key,
                                int32_t defaultValue) const {
    if (depth_ > 0) {
        const auto it = group.find(key);
        if (it != group.end()) return it->second;
    }
    const auto it = committed.find(key);
    return it == committed.end() ? defaultValue : it->second;
}

void MemoryPreferences::Write(Map& committed, Map& group, const std::string& key, int32_t value) {
    if (depth_ > 0) {
        group[key] = value;
        return;
    }
    // Commits even when the value is unchanged, unlike SetRecord.
    committed[key] = value;
    Commit();
}

bool MemoryPreferences::Holds(const Map& committed, const Map& group, const std::string& key) const {
    return committed.count(key) != 0 || (depth_ > 0 && group.count(key) != 0);
}

int32_t MemoryPreferences::GetInt(const std::string& key, int32_t defaultValue) {
    return Read(values_, group_, key, defaultValue);
}

void MemoryPreferences::SetInt(const std::string& key, int32_t value) { Write(values_, group_, key, value); }

bool MemoryPreferences::HasKey(const std::string& key) { return Holds(values_, group_, key); }

int32_t MemoryPreferences::GetStat(const std::string& name, int32_t defaultValue) {
    return Read(stats_, groupStats_, name, defaultValue);
}

void MemoryPreferences::SetStat(const std::string& name, int32_t value) { Write(stats_, groupStats_, name, value); }

bool MemoryPreferences::HasStat(const std::string& name) { return Holds(stats_, groupStats_, name); }

void MemoryPreferences::BeginGroup() { ++depth_; }

void MemoryPreferences::EndGroup() {
    if (depth_ == 0) return;  // an unmatched end has nothing to commit
    // With two nested groups the first end leaves depth_ at 1 and returns; the second merges the
    // writes of both.
    if (--depth_ > 0) return;
    if (group_.empty() && groupRecords_.empty() && groupStats_.empty()) return;
    for (const auto& [key, value] : group_) values_[key] = value;
    for (const auto& [which, data] : groupRecords_) records_[which] = data;
    for (const auto& [name, value] : groupStats_) stats_[name] = value;
    // Emptied before Commit runs onCommit, so a group opened from that callback starts with
    // nothing left over.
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
    // Compares with the latest write, the open group's included: with "A" committed and "B" in the
    // group, setting "A" again is still stored. A missing record reads as empty, so setting it to
    // empty does nothing.
    if (GetRecord(which) == data) return;  // as the file store: no commit for what is already kept
    if (depth_ > 0) {
        groupRecords_[which] = data;
        return;
    }
    records_[which] = data;
    Commit();
}

void MemoryPreferences::Commit() {
    // Counted before the callback, which therefore sees this commit in Commits(). The callback
    // gets the integers alone, so a commit of only records or statistics hands it an unchanged
    // map.
    ++commits_;
    if (onCommit) onCommit(values_);
}

}  // namespace platform
