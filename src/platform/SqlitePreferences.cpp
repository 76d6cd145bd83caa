#include "platform/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/DataDir.h"

namespace platform {

namespace {

std::string SetAsideNotice(const std::string& folder) {
    return "Your saved progress in " + folder +
           " could not be read, so it was set aside there and a fresh save was started.";
}
std::string MemoryNotice(const std::string& folder) {
    return "Progress can't be saved in " + folder + ", so this session's progress will be lost when the game closes.";
}
std::string ReadOnlyNotice(const std::string& folder) {
    return "Your progress in " + folder + " can be read but not written, so new progress won't be kept.";
}
std::string DiskFullNotice(const std::string& folder) {
    return "The disk that holds " + folder + " is full, so your progress is shown but new progress won't be kept.";
}
std::string StoreFullNotice(const std::string& place) {
    return "There is no room left in " + place + ", so your progress is shown but new progress won't be kept.";
}

// Reads a stored value the way the game needs it: always an int32, whatever was put in the file.
bool ColumnAsInt(sqlite3_stmt* statement, int column, int32_t& out) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, column);
            out = value < kMin ? kMin : value > kMax ? kMax : static_cast<int32_t>(value);
            return true;
        }
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(statement, column);
            if (std::isnan(value)) return false;
            out = value <= kMin ? kMin : value >= kMax ? kMax : static_cast<int32_t>(value);
            return true;
        }
        default: return false;
    }
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// The store holds the player's own data: it and its journal files are readable by the owner only.
// A missing file is created empty (SQLite takes an empty file as a new database, and gives its
// journal files the database file's mode); a wider mode left by an older build is narrowed.
void PrepareFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string file = path + suffix;
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
            ::chmod(file.c_str(), info.st_mode & 0700);
        }
    }
}

// A path as an SQLite URI file name: everything but plain characters is percent-encoded, so no
// character of the path can be taken for a URI parameter.
std::string UriOf(const std::string& path, const char* parameters) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + parameters;
}

// Every table of the store, with the schema version that brought it. Tables are only ever added: a
// table whose shape has to change gets a new name and a new version. The first, prefs, is made
// before the others on its own, so a file whose prefs table has the wrong shape is left untouched.
struct Table {
    int version;
    const char* create;
};
constexpr Table kTables[] = {
    {1, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"},
    {2, "CREATE TABLE IF NOT EXISTS saved_hole(slot INTEGER PRIMARY KEY, record BLOB NOT NULL)"},
    {3, "CREATE TABLE IF NOT EXISTS stats(name TEXT PRIMARY KEY, value INTEGER NOT NULL)"},
};
static_assert(sizeof kTables / sizeof kTables[0] == SqlitePreferences::kSchemaVersion, "one table a version");

// Runs a statement to its end; SQLITE_OK on success, with the first row's text in firstRow.
int RunPragma(sqlite3* db, const char* sql, std::string& firstRow) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    firstRow.clear();
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            first = false;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SqlitePreferences::SqlitePreferences(const std::string& path, DebugLog& log, Location location)
    : path_(path),
      folder_(FolderOf(path)),
      _log(log),
      location_(std::move(location)),
      place_(location_.place.empty() ? folder_ : location_.place) {
    std::string why;
    OpenResult result = OpenResult::Unavailable;
    if (!location_.vfs.empty()) {
        result = Open(path_, false, why);  // the VFS has no folders, and no modes to set
    } else if (!EnsureDir(folder_)) {
        why = "cannot create folder " + folder_;
    } else {
        PrepareFile(path_);
        result = Open(path_, false, why);
    }

    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }

    if (result == OpenResult::Unusable) {
        const std::string aside = SetAside(why);
        if (!aside.empty()) {
            values_.clear();
            records_.clear();
            stats_.clear();
            if (location_.vfs.empty()) PrepareFile(path_);
            std::string freshWhy;
            if (Open(path_, false, freshWhy) == OpenResult::Ok) {
                _log.LogError("Preferences: " + path_ + " was not a usable store (" + why + "); set aside as " + aside +
                              ", started a fresh one");
                notice_ = SetAsideNotice(place_);
                persistent_ = true;
                return;
            }
            why += "; set aside as " + aside + ", but a fresh store failed too (" + freshWhy + ")";
        }
    } else if (FileExists(path_)) {
        // The folder or the disk will not take writes: what is stored is still the player's.
        const bool full = diskFull_;
        values_.clear();
        records_.clear();
        stats_.clear();
        std::string readWhy;
        if (OpenReadOnly(readWhy) == OpenResult::Ok) {
            Close();
            _log.LogError("Preferences: cannot write " + path_ + " (" + why + "); read " +
                          std::to_string(values_.size()) + " values from it, keeping new ones in memory");
            notice_ = !full                   ? ReadOnlyNotice(place_)
                      : location_.vfs.empty() ? DiskFullNotice(folder_)
                                              : StoreFullNotice(place_);
            std::string memoryWhy;
            Open(":memory:", false, memoryWhy);
            return;
        }
        why += "; reading it failed too (" + readWhy + ")";
    }

    values_.clear();
    records_.clear();
    stats_.clear();
    _log.LogError("Preferences: cannot use " + path_ + " (" + why + "); keeping values in memory for this session");
    notice_ = MemoryNotice(place_);
    std::string memoryWhy;
    // Without even an in-memory database the map of values serves every operation on its own.
    Open(":memory:", false, memoryWhy);
}

SqlitePreferences::~SqlitePreferences() {
    if (HeldWrites() != 0 && !CommitHeld(kLastChanceWaitMs)) {
        _log.LogError("Preferences: " + std::to_string(HeldWrites()) + " values could not be written to " + path_ +
                      " before closing");
    }
    Close();
}

SqlitePreferences::OpenResult SqlitePreferences::Open(const std::string& target, bool readOnly, std::string& why) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const char* vfs = location_.vfs.empty() || target == ":memory:" ? nullptr : location_.vfs.c_str();
    int rc = sqlite3_open_v2(target.c_str(), &db_, flags, vfs);
    if (rc != SQLITE_OK) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    busyBudget_ = kFrameWaitMs;
    sqlite3_busy_handler(db_, &SqlitePreferences::BusyHandler, this);
    // Until the file has passed its checks, closing must not checkpoint a leftover log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Classifies a failure: bad contents are set aside, a bad environment (locks, permissions, I/O,
    // a full disk) leaves the file alone so that nothing is lost to a passing problem.
    auto fail = [&](int code, bool badShape) {
        why = sqlite3_errmsg(db_);
        const int primary = code & 0xff;
        const int error = sqlite3_system_errno(db_);
        if (primary == SQLITE_FULL || error == ENOSPC || error == EDQUOT || error == EFBIG) diskFull_ = true;
        Close();
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (badShape && primary == SQLITE_ERROR)) {
            return OpenResult::Unusable;
        }
        return OpenResult::Unavailable;
    };

    std::string row;
    rc = RunPragma(db_, "PRAGMA quick_check", row);
    if (rc != SQLITE_OK) return fail(rc, false);
    if (row != "ok") {
        Close();
        why = "integrity check: " + row;
        return OpenResult::Unusable;
    }
    if (readOnly) {
        std::string loadWhy;
        if (!LoadValues(loadWhy) || !LoadRecords(loadWhy) || !LoadStats(loadWhy)) {
            why = loadWhy;
            Close();
            return OpenResult::Unavailable;
        }
        return OpenResult::Ok;
    }
    // SQLite opens a file it may not write read-only without saying so.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        why = "the file is read-only";
        return OpenResult::Unavailable;
    }
    // The table and its statement come first: a file of the wrong shape is set aside untouched.
    rc = sqlite3_exec(db_, kTables[0].create, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &set_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = UpgradeSchema();
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO saved_hole(slot, record) VALUES(?1, ?2) "
                            "ON CONFLICT(slot) DO UPDATE SET record = excluded.record",
                            -1, SQLITE_PREPARE_PERSISTENT, &setRecord_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = sqlite3_prepare_v3(db_, "DELETE FROM saved_hole WHERE slot = ?1", -1, SQLITE_PREPARE_PERSISTENT, &eraseRecord_,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO stats(name, value) VALUES(?1, ?2) "
                            "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &setStat_, nullptr);
    // A file of a newer build may keep its statistics elsewhere: they are then kept for this session only.
    if (rc != SQLITE_OK) {
        setStat_ = nullptr;
        _log.Log("Preferences: " + path_ + " has no statistics table this build knows; statistics are not saved");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A VFS without shared memory keeps a rollback journal; its syncs are what store each
    // transaction, so every one of them is made. The journal stays between transactions (its header
    // cleared at each commit), which spares the store a file made and removed at every move.
    if (target != ":memory:" && !location_.vfs.empty()) {
        rc = RunPragma(db_, "PRAGMA journal_mode=PERSIST", row);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // Temporary files (sorts, large statement journals) stay in memory, never in the store.
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, false);
    } else if (target != ":memory:") {
        rc = RunPragma(db_, "PRAGMA journal_mode=WAL", row);
        if (rc != SQLITE_OK) return fail(rc, false);
        if (row != "wal") _log.Log("Preferences: WAL journal not available, journal mode is " + row);
        rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, false);
    }
    std::string loadWhy;
    if (!LoadValues(loadWhy) || !LoadRecords(loadWhy) || !LoadStats(loadWhy)) {
        why = loadWhy;
        const int code = sqlite3_errcode(db_);
        return fail(code, false);
    }
    return OpenResult::Ok;
}

SqlitePreferences::OpenResult SqlitePreferences::OpenReadOnly(std::string& why) {
    // A WAL database is read through its shared-memory file; where that cannot be made, the file
    // alone is read as it stands.
    OpenResult result = Open(UriOf(path_, "mode=ro"), true, why);
    if (result == OpenResult::Ok) return result;
    values_.clear();
    records_.clear();
    stats_.clear();
    std::string immutableWhy;
    result = Open(UriOf(path_, "immutable=1"), true, immutableWhy);
    if (result != OpenResult::Ok) {
        values_.clear();
        records_.clear();
        stats_.clear();
        why += "; " + immutableWhy;
    }
    return result;
}

// Reads every row of `select` into `row`. A table the file does not have (a read-only store of an
// older build, or one that never got its tables) holds nothing yet.
bool SqlitePreferences::ReadRows(const char* select, const std::function<void(sqlite3_stmt*)>& row, std::string& why) {
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(db_, select, -1, &all, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR) return true;
        why = sqlite3_errmsg(db_);
        return false;
    }
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) row(all);
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_finalize(all);
    return rc == SQLITE_DONE;
}

bool SqlitePreferences::LoadValues(std::string& why) {
    return ReadRows(
        "SELECT key, value FROM prefs",
        [this](sqlite3_stmt* all) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            if (text == nullptr) return;
            const std::string key(text, static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            Stored stored;
            stored.numeric = ColumnAsInt(all, 1, stored.value);
            values_[key] = stored;
        },
        why);
}

// Creates the tables a file of an older build lacks and raises its version, in one transaction; a
// file of this build's version or a newer one is not written.
int SqlitePreferences::UpgradeSchema() {
    std::string row;
    int rc = RunPragma(db_, "PRAGMA user_version", row);
    if (rc != SQLITE_OK) return rc;
    const long version = std::strtol(row.c_str(), nullptr, 10);
    if (version > kSchemaVersion) {
        _log.Log("Preferences: " + path_ + " has schema " + std::to_string(version) + " of a newer build; using the " +
                 std::to_string(kSchemaVersion) + " this build knows");
    }
    if (version >= kSchemaVersion) return SQLITE_OK;
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const Table& table : kTables) {
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, table.create, nullptr, nullptr, nullptr);
    }
    const std::string raise = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, raise.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) {
        const int failed = sqlite3_extended_errcode(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
    }
    return rc;
}

bool SqlitePreferences::LoadStats(std::string& why) {
    return ReadRows(
        "SELECT name, value FROM stats",
        [this](sqlite3_stmt* all) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            int32_t value = 0;
            // A counter that is not a number counts as not kept.
            if (text != nullptr && ColumnAsInt(all, 1, value))
                stats_[std::string(text, static_cast<size_t>(sqlite3_column_bytes(all, 0)))] = value;
        },
        why);
}

bool SqlitePreferences::LoadRecords(std::string& why) {
    return ReadRows(
        "SELECT slot, record FROM saved_hole",
        [this](sqlite3_stmt* all) {
            const sqlite3_int64 slot = sqlite3_column_int64(all, 0);
            // Slots this build does not know (a newer build's) are left alone in the file.
            if (slot != static_cast<int>(Record::SavedHole) && slot != static_cast<int>(Record::SetAsideHole)) return;
            const void* bytes = sqlite3_column_blob(all, 1);
            const int size = sqlite3_column_bytes(all, 1);
            if (bytes == nullptr || size <= 0) return;
            records_[static_cast<Record>(slot)] =
                std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
        },
        why);
}

void SqlitePreferences::Close() {
    sqlite3_finalize(set_);
    set_ = nullptr;
    sqlite3_finalize(setRecord_);
    setRecord_ = nullptr;
    sqlite3_finalize(eraseRecord_);
    eraseRecord_ = nullptr;
    sqlite3_finalize(setStat_);
    setStat_ = nullptr;
    // close_v2 waits for statements that another user of Handle() may still hold.
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string SqlitePreferences::SetAside(std::string& why) {
    Close();
    const std::string base = path_ + ".corrupt-" + TimeStamp();
    std::string aside = base;
    for (int counter = 2; FileExists(aside) && counter < 10000; ++counter) {
        aside = base + "-" + std::to_string(counter);
    }
    if (FileExists(aside) || !MoveFile(path_, aside)) {
        why += "; could not set it aside as " + aside;
        return std::string();
    }
    // A journal left beside the bad file holds part of its contents: it goes aside with it, never next to
    // the fresh file.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (FileExists(path_ + suffix)) MoveFile(path_ + suffix, aside + suffix);
    }
    RemoveFile(path_ + "-shm");
    return aside;
}

bool SqlitePreferences::FileExists(const std::string& path) const {
    if (location_.vfs.empty()) return Exists(path);
    sqlite3_vfs* vfs = sqlite3_vfs_find(location_.vfs.c_str());
    int exists = 0;
    return vfs != nullptr && vfs->xAccess(vfs, path.c_str(), SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists != 0;
}

void SqlitePreferences::RemoveFile(const std::string& path) const {
    if (location_.vfs.empty()) {
        std::error_code error;
        std::filesystem::remove(path, error);
        return;
    }
    sqlite3_vfs* vfs = sqlite3_vfs_find(location_.vfs.c_str());
    if (vfs != nullptr) vfs->xDelete(vfs, path.c_str(), 0);
}

// A VFS has no rename: the file is copied through the VFS itself, then removed.
bool SqlitePreferences::MoveFile(const std::string& from, const std::string& to) const {
    if (location_.vfs.empty()) return std::rename(from.c_str(), to.c_str()) == 0;
    sqlite3_vfs* vfs = sqlite3_vfs_find(location_.vfs.c_str());
    if (vfs == nullptr) return false;
    const auto size = static_cast<size_t>(vfs->szOsFile);
    std::vector<char> source(size), target(size);
    auto* in = reinterpret_cast<sqlite3_file*>(source.data());
    auto* out = reinterpret_cast<sqlite3_file*>(target.data());
    const int readFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
    const int writeFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB;
    if (vfs->xOpen(vfs, from.c_str(), in, readFlags, nullptr) != SQLITE_OK) return false;
    bool copied = false;
    if (vfs->xOpen(vfs, to.c_str(), out, writeFlags, nullptr) == SQLITE_OK) {
        sqlite3_int64 length = 0;
        copied = in->pMethods->xFileSize(in, &length) == SQLITE_OK && out->pMethods->xTruncate(out, 0) == SQLITE_OK;
        std::vector<char> chunk(1 << 16);
        for (sqlite3_int64 at = 0; copied && at < length; at += static_cast<sqlite3_int64>(chunk.size())) {
            const int n =
                static_cast<int>(std::min<sqlite3_int64>(length - at, static_cast<sqlite3_int64>(chunk.size())));
            copied = in->pMethods->xRead(in, chunk.data(), n, at) == SQLITE_OK &&
                     out->pMethods->xWrite(out, chunk.data(), n, at) == SQLITE_OK;
        }
        out->pMethods->xClose(out);
    }
    in->pMethods->xClose(in);
    vfs->xDelete(vfs, (copied ? from : to).c_str(), 0);
    return copied;
}

int32_t SqlitePreferences::GetInt(const std::string& key, int32_t defaultValue) {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second.numeric) return defaultValue;
    return it->second.value;
}

bool SqlitePreferences::HasKey(const std::string& key) { return values_.count(key) != 0; }

void SqlitePreferences::SetInt(const std::string& key, int32_t value) {
    values_[key] = Stored{true, value};
    if (!persistent_) return;
    if (depth_ > 0) {
        group_.emplace_back(key, value);
        return;
    }
    Hold(key, value);
    if (!waiting_) CommitHeld(kFrameWaitMs);
}

void SqlitePreferences::BeginGroup() { ++depth_; }

void SqlitePreferences::EndGroup() {
    if (depth_ == 0) return;  // an unmatched end has nothing to commit
    if (--depth_ > 0) return;
    if (group_.empty() && groupRecords_.empty() && groupStats_.empty()) return;
    for (const auto& [name, value] : groupStats_) heldStats_[name] = value;
    groupStats_.clear();
    for (const auto& [key, value] : group_) Hold(key, value);
    for (const auto& [which, data] : groupRecords_) heldRecords_[which] = data;
    group_.clear();
    groupRecords_.clear();
    if (!waiting_) CommitHeld(kFrameWaitMs);
}

int32_t SqlitePreferences::GetStat(const std::string& name, int32_t defaultValue) {
    const auto it = stats_.find(name);
    return it == stats_.end() ? defaultValue : it->second;
}

bool SqlitePreferences::HasStat(const std::string& name) { return stats_.count(name) != 0; }

template <class Map>
void SqlitePreferences::Queue(Map& group, Map& held, const typename Map::key_type& key,
                              const typename Map::mapped_type& value) {
    if (!persistent_) return;
    if (depth_ > 0) {
        group[key] = value;
        return;
    }
    held[key] = value;
    if (!waiting_) CommitHeld(kFrameWaitMs);
}

void SqlitePreferences::SetStat(const std::string& name, int32_t value) {
    stats_[name] = value;
    Queue(groupStats_, heldStats_, name, value);
}

std::string SqlitePreferences::GetRecord(Record which) {
    const auto it = records_.find(which);
    return it == records_.end() ? std::string() : it->second;
}

void SqlitePreferences::SetRecord(Record which, const std::string& data) {
    if (GetRecord(which) == data) return;  // nothing to commit
    if (data.empty())
        records_.erase(which);
    else
        records_[which] = data;
    Queue(groupRecords_, heldRecords_, which, data);
}

Preferences::SaveState SqlitePreferences::GetSaveState() const {
    return waiting_ ? SaveState::Waiting : SaveState::Saved;
}

bool SqlitePreferences::RetryHeldWrites(int waitMs) { return HeldWrites() == 0 || CommitHeld(waitMs); }

void SqlitePreferences::Hold(const std::string& key, int32_t value) {
    const auto at = heldAt_.find(key);
    if (at != heldAt_.end()) {
        held_[at->second].second = value;
        return;
    }
    heldAt_.emplace(key, held_.size());
    held_.emplace_back(key, value);
}

// Everything held goes in one transaction: the file moves from the state before the first held
// write to the state after the last, so a group inside is never cut apart.
bool SqlitePreferences::CommitHeld(int waitMs) {
    if (HeldWrites() == 0) return true;
    if (set_ == nullptr || setRecord_ == nullptr || eraseRecord_ == nullptr) return false;
    if (setStat_ == nullptr) heldStats_.clear();
    busyBudget_ = waitMs;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        for (const auto& [key, value] : held_) {
            sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(set_, 2, value);
            rc = sqlite3_step(set_);
            sqlite3_reset(set_);
            sqlite3_clear_bindings(set_);
            if (rc != SQLITE_DONE) break;
            rc = SQLITE_OK;
        }
        for (const auto& [which, data] : heldRecords_) {
            if (rc != SQLITE_OK) break;
            sqlite3_stmt* statement = data.empty() ? eraseRecord_ : setRecord_;
            sqlite3_bind_int(statement, 1, static_cast<int>(which));
            if (!data.empty())
                sqlite3_bind_blob(statement, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
            rc = sqlite3_step(statement);
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        for (auto it = heldStats_.begin(); rc == SQLITE_OK && it != heldStats_.end(); ++it) {
            sqlite3_bind_text(setStat_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            sqlite3_bind_int(setStat_, 2, it->second);
            rc = sqlite3_step(setStat_);
            sqlite3_reset(setStat_);
            sqlite3_clear_bindings(setStat_);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    const std::string error = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Other tables on the shared connection wait no longer than a write during play.
    busyBudget_ = kFrameWaitMs;
    if (rc != SQLITE_OK) {
        if (!waiting_) {
            waiting_ = true;
            _log.LogError("Preferences: cannot write to " + path_ + " (" + error +
                          "); holding the values in memory and trying again");
        }
        return false;
    }
    held_.clear();
    heldAt_.clear();
    heldRecords_.clear();
    heldStats_.clear();
    if (waiting_) {
        waiting_ = false;
        _log.Log("Preferences: the values held in memory are written to " + path_);
    }
    return true;
}

// Waits in steps of 1 ms, no more steps than the budget's milliseconds and no longer than the budget
// by the clock: on a busy machine a 1 ms sleep can take several.
int SqlitePreferences::BusyHandler(void* self, int count) {
    auto* store = static_cast<SqlitePreferences*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) store->busySince_ = now;
    if (count >= store->busyBudget_ || now - store->busySince_ >= std::chrono::milliseconds(store->busyBudget_))
        return 0;
    ++store->busyWaits_;
    sqlite3_sleep(1);
    return 1;
}

}  // namespace platform
