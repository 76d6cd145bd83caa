#pragma once
#include <map>
#include <string>

#include "platform/DebugLog.h"
#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preferences store on one SQLite file: table prefs(key, value), WAL journal, every SetInt its own
// committed write. It never fails to construct: a file that is not a usable database is set aside as
// "<name>.corrupt-YYYYMMDD-HHMMSS" and a fresh one started; a folder that cannot hold the file makes it
// run in memory. Either way Notice() holds one sentence for the player and one error line is logged.
class SqlitePreferences : public Preferences {
public:
    SqlitePreferences(const std::string& path, DebugLog& log);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    using Preferences::GetInt;
    // A stored value outside int32 reads clamped; a non-numeric one reads as the default.
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    void SetInt(const std::string& key, int32_t value) override;
    bool HasKey(const std::string& key) override;

    // False when values are not reaching the file: it could not be opened, or writes have failed.
    bool IsPersistent() const { return persistent_; }
    // Empty while all is well; otherwise one short sentence to show the player once.
    const std::string& Notice() const { return notice_; }
    // The open connection, for other tables kept in the same file. In memory when not persistent;
    // null only if SQLite could not even open an in-memory database.
    sqlite3* Handle() { return db_; }
    const std::string& Path() const { return path_; }

private:
    enum class OpenResult { Ok, Unusable, Unavailable };

    OpenResult Open(const std::string& target, std::string& why);
    void Close();
    std::string SetAside(std::string& why);
    void ReportWriteFailure(const std::string& key);

    std::string path_;
    DebugLog& _log;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    bool persistent_ = false;
    bool writeFailureLogged_ = false;
    std::string notice_;
    // Values whose write did not reach the database, so that this session still reads them back.
    std::map<std::string, int32_t> unsaved_;
};

}  // namespace platform
