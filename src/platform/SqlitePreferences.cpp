#include "platform/SqlitePreferences.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/DataDir.h"

namespace platform {

namespace {

constexpr const char* kSetAsideNotice =
    "Your saved progress could not be read, so it was set aside and a fresh save was started.";
constexpr const char* kMemoryNotice =
    "Your progress can't be saved on this device, so it will be lost when the game closes.";

// Reads the stored value the way the game needs it: always an int32, whatever was put in the file.
int32_t ColumnAsInt(sqlite3_stmt* statement, int32_t defaultValue) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
            if (value < kMin) return kMin;
            if (value > kMax) return kMax;
            return static_cast<int32_t>(value);
        }
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(statement, 0);
            if (std::isnan(value)) return defaultValue;
            if (value <= kMin) return kMin;
            if (value >= kMax) return kMax;
            return static_cast<int32_t>(value);
        }
        default:
            return defaultValue;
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

SqlitePreferences::SqlitePreferences(const std::string& path, DebugLog& log) : path_(path), _log(log) {
    std::string why;
    OpenResult result = OpenResult::Unavailable;
    if (!EnsureDir(FolderOf(path_))) {
        why = "cannot create folder " + FolderOf(path_);
    } else {
        result = Open(path_, why);
    }

    if (result == OpenResult::Unusable) {
        const std::string aside = SetAside(why);
        if (!aside.empty()) {
            std::string freshWhy;
            result = Open(path_, freshWhy);
            if (result == OpenResult::Ok) {
                _log.LogError("Preferences: " + path_ + " was not a usable store (" + why + "); set aside as " +
                              aside + ", started a fresh one");
                notice_ = kSetAsideNotice;
                persistent_ = true;
                return;
            }
            why += "; set aside as " + aside + ", but a fresh store failed too (" + freshWhy + ")";
        }
        result = OpenResult::Unavailable;
    }

    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }

    _log.LogError("Preferences: cannot use " + path_ + " (" + why + "); keeping values in memory for this session");
    notice_ = kMemoryNotice;
    std::string memoryWhy;
    if (Open(":memory:", memoryWhy) != OpenResult::Ok) {
        // Nothing left but the map of unsaved values, which serves every operation on its own.
        _log.LogError("Preferences: in-memory database failed too (" + memoryWhy + ")");
    }
}

SqlitePreferences::~SqlitePreferences() { Close(); }

SqlitePreferences::OpenResult SqlitePreferences::Open(const std::string& target, std::string& why) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    // Until the file has passed its checks, closing must not checkpoint a leftover log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Classifies a failure: bad contents are set aside, a bad environment (locks, permissions, I/O)
    // leaves the file alone so that nothing is lost to a passing problem.
    auto fail = [&](int code, bool badShape) {
        why = sqlite3_errmsg(db_);
        const int primary = code & 0xff;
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
    // The table and its statements come first: a file of the wrong shape is set aside untouched.
    rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &get_,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &set_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (target != ":memory:") {
        rc = RunPragma(db_, "PRAGMA journal_mode=WAL", row);
        if (rc != SQLITE_OK) return fail(rc, false);
        if (row != "wal") _log.Log("Preferences: WAL journal not available, journal mode is " + row);
        rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, false);
    }
    return OpenResult::Ok;
}

void SqlitePreferences::Close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    get_ = nullptr;
    set_ = nullptr;
    // close_v2 waits for statements that another user of Handle() may still hold.
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string SqlitePreferences::SetAside(std::string& why) {
    Close();
    const std::string base = path_ + ".corrupt-" + TimeStamp();
    std::string aside = base;
    for (int counter = 2; Exists(aside) && counter < 10000; ++counter) {
        aside = base + "-" + std::to_string(counter);
    }
    if (Exists(aside) || std::rename(path_.c_str(), aside.c_str()) != 0) {
        why += "; could not set it aside as " + aside;
        return std::string();
    }
    // A journal left beside the bad file holds part of its contents: it goes aside with it, never next to
    // the fresh file.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (Exists(path_ + suffix)) std::rename((path_ + suffix).c_str(), (aside + suffix).c_str());
    }
    std::error_code error;
    std::filesystem::remove(path_ + "-shm", error);
    return aside;
}

int32_t SqlitePreferences::GetInt(const std::string& key, int32_t defaultValue) {
    if (!unsaved_.empty()) {
        const auto it = unsaved_.find(key);
        if (it != unsaved_.end()) return it->second;
    }
    if (get_ == nullptr) return defaultValue;
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int32_t value = defaultValue;
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) value = ColumnAsInt(get_, defaultValue);
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return value;
}

bool SqlitePreferences::HasKey(const std::string& key) {
    if (unsaved_.count(key) != 0) return true;
    if (get_ == nullptr) return false;
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(get_) == SQLITE_ROW;
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return found;
}

void SqlitePreferences::SetInt(const std::string& key, int32_t value) {
    if (set_ == nullptr) {
        unsaved_[key] = value;
        return;
    }
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(set_, 2, value);
    const int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    if (rc == SQLITE_DONE) {
        if (!unsaved_.empty()) unsaved_.erase(key);
        return;
    }
    unsaved_[key] = value;
    ReportWriteFailure(key);
}

void SqlitePreferences::ReportWriteFailure(const std::string& key) {
    persistent_ = false;
    if (notice_.empty()) notice_ = kMemoryNotice;
    if (writeFailureLogged_) return;
    writeFailureLogged_ = true;
    _log.LogError("Preferences: writing \"" + key + "\" to " + path_ + " failed (" + sqlite3_errmsg(db_) +
                  "); keeping unsaved values in memory");
}

}  // namespace platform
