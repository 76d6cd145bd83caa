#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/Preferences.h"

namespace platform {

// A preferences store that lives only as long as the object: for tests and simulations. It keeps
// groups as the file store does: the committed values change only when a group ends, so a test can
// look at every state a stopped process could have left behind.
class MemoryPreferences : public Preferences {
public:
    using Preferences::GetInt;
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    void SetInt(const std::string& key, int32_t value) override;
    bool HasKey(const std::string& key) override;
    void BeginGroup() override;
    void EndGroup() override;
    std::string GetRecord(Record which) override;
    void SetRecord(Record which, const std::string& data) override;
    int32_t GetStat(const std::string& name, int32_t defaultValue) override;
    void SetStat(const std::string& name, int32_t value) override;
    bool HasStat(const std::string& name) override;
    // The committed statistics, by name.
    const std::map<std::string, int32_t>& Stats() const { return stats_; }

    // The committed values, every key in key order, for tests that compare whole states. Writes of
    // an open group are not among them yet.
    const std::map<std::string, int32_t>& Values() const { return values_; }
    // How many commits there have been: one for each write outside a group and for each group
    // (records included, so the count is the file store's).
    int Commits() const { return commits_; }
    // Called after every commit with the committed values.
    std::function<void(const std::map<std::string, int32_t>&)> onCommit;

private:
    void Commit();

    using Map = std::map<std::string, int32_t>;
    int32_t Read(const Map& committed, const Map& group, const std::string& key, int32_t defaultValue) const;
    void Write(Map& committed, Map& group, const std::string& key, int32_t value);
    bool Holds(const Map& committed, const Map& group, const std::string& key) const;

    std::map<std::string, int32_t> values_;
    std::map<std::string, int32_t> group_;  // writes of the open group
    std::map<Record, std::string> records_;
    std::map<Record, std::string> groupRecords_;  // record writes of the open group
    std::map<std::string, int32_t> stats_;
    std::map<std::string, int32_t> groupStats_;  // statistics writes of the open group
    int depth_ = 0;
    int commits_ = 0;
};

}  // namespace platform
