#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preferences store on one SQLite file: table prefs(key, value) for the integers, table
// saved_hole(slot, record) for the records, table stats(name, value) for the statistics, WAL
// journal. Every value is read
// into memory when the store opens, so reads never touch the file and never wait. Each write outside
// a group, and each group, is one transaction.
//
// A write never makes its caller wait more than kFrameWaitMs for a file another process holds: what
// cannot be committed is held in memory (reads see it) and committed, all of it in one transaction,
// by a later RetryHeldWrites or by the destructor (which waits up to kLastChanceWaitMs).
//
// It never fails to construct: a file that is not a usable database is set aside as
// "<name>.corrupt-YYYYMMDD-HHMMSS" and a fresh one started; a good store in a folder that cannot be
// written (or on a full disk) is read and play goes on in memory from it; a folder that cannot hold
// the file at all makes it run in memory from nothing. Each of these logs one line and leaves one
// Notice() for the player that names the folder.
class SqlitePreferences : public Preferences {
public:
    // The schema version this build writes (`PRAGMA user_version`; files of the first builds read 0).
    // Opening creates every table of this version that is missing and raises the file's version to
    // it; a file of a newer build keeps its version, and its tables of ours are used as they are.
    static constexpr int kSchemaVersion = 3;

    // Where the file lives when it is not an ordinary file of the operating system.
    struct Location {
        std::string vfs;    // the SQLite VFS that holds it (a rollback journal, no WAL); empty: the system's
        std::string place;  // how the player's notices name where progress is kept; empty: the folder
    };

    SqlitePreferences(const std::string& path, DebugLog& log, Location location = {});
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    using Preferences::GetInt;
    // A stored value outside int32 reads clamped; a non-numeric one reads as the default.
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
    SaveState GetSaveState() const override;
    bool RetryHeldWrites(int waitMs) override;
    std::string Notice() const override { return notice_; }

    // False when values cannot reach the file this session (it could not be opened for writing).
    bool IsPersistent() const { return persistent_; }
    // The open connection, for other tables kept in the same file. In memory when not persistent;
    // null only if SQLite could not even open an in-memory database.
    sqlite3* Handle() { return db_; }
    const std::string& Path() const { return path_; }
    // How many writes are held back (records and statistics included).
    size_t HeldWrites() const { return held_.size() + heldRecords_.size() + heldStats_.size(); }
    // How many 1 ms waits for a lock there have been in all; each attempt makes at most its budget of them.
    long BusyWaits() const { return busyWaits_; }

private:
    enum class OpenResult { Ok, Unusable, Unavailable };
    // A stored value; a non-numeric one reads as each caller's default.
    struct Stored {
        bool numeric = true;
        int32_t value = 0;
    };

    OpenResult Open(const std::string& target, bool readOnly, std::string& why);
    OpenResult OpenReadOnly(std::string& why);
    bool ReadRows(const char* select, const std::function<void(sqlite3_stmt*)>& row, std::string& why);
    bool LoadValues(std::string& why);
    bool LoadRecords(std::string& why);
    bool LoadStats(std::string& why);
    int UpgradeSchema();
    void Close();
    std::string SetAside(std::string& why);
    void Hold(const std::string& key, int32_t value);
    // A record or statistic write: joins the open group, or is held and committed at once.
    template <class Map>
    void Queue(Map& group, Map& held, const typename Map::key_type& key, const typename Map::mapped_type& value);
    bool CommitHeld(int waitMs);
    static int BusyHandler(void* self, int count);

    bool FileExists(const std::string& path) const;
    bool MoveFile(const std::string& from, const std::string& to) const;
    void RemoveFile(const std::string& path) const;

    std::string path_;
    std::string folder_;
    DebugLog& _log;
    Location location_;
    std::string place_;  // where progress is kept, as the notices name it
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* setRecord_ = nullptr;
    sqlite3_stmt* eraseRecord_ = nullptr;
    sqlite3_stmt* setStat_ = nullptr;
    bool persistent_ = false;
    std::string notice_;
    std::map<std::string, Stored> values_;
    // Writes of the open group, in order; they join held_ when the outermost group ends.
    std::vector<std::pair<std::string, int32_t>> group_;
    int depth_ = 0;
    // Writes not yet committed: the latest value of each key, keys in the order first held.
    std::vector<std::pair<std::string, int32_t>> held_;
    std::map<std::string, size_t> heldAt_;
    std::map<Record, std::string> records_;       // every record kept, none empty
    std::map<Record, std::string> groupRecords_;  // record writes of the open group
    std::map<Record, std::string> heldRecords_;   // latest record writes not yet committed ("" erases)
    // The statistics (table stats), as the values: all in memory, group writes, held writes.
    std::map<std::string, int32_t> stats_;
    std::map<std::string, int32_t> groupStats_;
    std::map<std::string, int32_t> heldStats_;
    bool diskFull_ = false;  // opening for writing failed for want of space
    bool waiting_ = false;   // a commit has failed and not yet succeeded since
    int busyBudget_ = 0;
    long busyWaits_ = 0;
    std::chrono::steady_clock::time_point busySince_;
};

}  // namespace platform
