/*
 * Drives SqlitePreferences against real files in a temporary folder and checks what a later store,
 * a plain SQLite query or a directory listing finds there. The usual path is to prepare or spoil a
 * file, open a store on it, write, let the store's scope end and open the same path again, because
 * a value read back from the same object could come from memory. Kills, dropped privileges and a
 * full disk are played out in forked children, so the test process itself goes on. Successive
 * stores often share one RecordingLog, whose error count then covers them together.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/SqlitePreferences.h"
#include "store/RecordingLog.h"
#include "store/TempDir.h"

using platform::SqlitePreferences;

namespace {

// Binary mode keeps the bytes exact, which the comparisons of damaged files with their set-aside
// copies need. A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file: trunc drops the old contents, so shorter bytes leave no tail of longer
// ones. The stream is flushed and closed when the function returns, so a store opened next sees
// the full contents.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of its own, as a hand edit or another program would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this function but not the test that called it; the caller carries on
    // with the failure recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    // The message comes from SQLite's own allocator, so sqlite3_free has to release it. It accepts
    // the null pointer that a successful run leaves.
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string PragmaText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The text has to be copied out before this, since finalizing the statement frees the buffer
    // of the column. After a failed prepare the statement is null, which finalize accepts.
    sqlite3_finalize(statement);
    return text;
}

// Looks at exactly count characters and ignores what follows them. A count of 0 is false, so that
// IsSetAsideName refuses a name ending in a bare dash.
bool Digits(const std::string& text, size_t from, size_t count) {
    if (text.size() < from + count || count == 0) return false;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// True for "<name>.corrupt-YYYYMMDD-HHMMSS", optionally followed by "-<counter>".
bool IsSetAsideName(const std::string& file, const std::string& name) {
    const std::string prefix = name + ".corrupt-";
    if (file.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t at = prefix.size();
    // The stamp takes 15 characters: 8 digits, a dash and 6 digits. For "prefs.db" the prefix has
    // 17 characters, so the dash is at index 25, the time starts at 26 and the stamp ends before
    // index 32.
    if (!Digits(file, at, 8) || file.size() < at + 15 || file[at + 8] != '-' || !Digits(file, at + 9, 6)) return false;
    if (file.size() == at + 15) return true;
    // The rest must be a dash and digits up to the end of the name. A stamp followed by "-2"
    // passes while one followed by "-wal" doesn't, so a log set aside beside its database isn't
    // counted as a second file.
    return file[at + 15] == '-' && Digits(file, at + 16, file.size() - at - 16);
}

// Files in the folder whose names mark them as set aside from the given store file.
std::vector<std::string> SetAsideFiles(const TempDir& dir, const std::string& name) {
    std::vector<std::string> found;
    // The order of a directory listing is unspecified, so a caller that gets several files can't
    // tell from the position which was set aside first.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (IsSetAsideName(entry.path().filename().string(), name)) found.push_back(entry.path().string());
    }
    return found;
}

// Writes in a child process that is then killed outright: no destructor, no close, no checkpoint.
void WriteThenGetKilled(const std::string& path, const std::function<void(SqlitePreferences&)>& writes) {
    // The store is opened in the child, after the fork, because an SQLite connection must not be
    // carried from one process into another.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // This log belongs to the child and is lost with it: errors reported there don't reach the
        // log of the test.
        RecordingLog log;
        SqlitePreferences prefs(path, log);
        writes(prefs);
        // SIGKILL can't be caught, so the destructor of prefs doesn't run and the write-ahead log
        // stays on disk. The exit below is reached only if raising the signal failed; its status 3
        // then fails the parent's check.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

}  // namespace

TEST(SqlitePreferencesTest, ValuesSurviveReopeningTheFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.Notice(), "");
        prefs.SetInt("TotalHoles", 18);
        prefs.SetInt("ScoreHole0", -1000);
        prefs.SetInt("Card Face", 3);
        prefs.SetInt("HighScore", std::numeric_limits<int32_t>::min());
        // The second write of this key has to replace the 18. The read after reopening passes 18
        // as its default, so neither a lost key nor the older value can pass for the expected 9.
        prefs.SetInt("TotalHoles", 9);
    }
    // The first store was closed at the end of the inner block, so these values have to come from
    // the file.
    SqlitePreferences reopened(path, log);
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetInt("TotalHoles", 18), 9);
    EXPECT_EQ(reopened.GetInt("ScoreHole0"), -1000);
    EXPECT_EQ(reopened.GetInt("Card Face"), 3);
    EXPECT_EQ(reopened.GetInt("HighScore", 1000000), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(reopened.HasKey("MinMoves"));
    EXPECT_TRUE(log.errors.empty());
}

TEST(SqlitePreferencesTest, OpensWithWalJournalAndNormalSync) {
    TempDir dir;
    RecordingLog log;
    SqlitePreferences prefs(dir.File("prefs.db"), log);
    ASSERT_NE(prefs.Handle(), nullptr);
    // WAL mode is stored in the file, but synchronous is a setting of the connection, so it has to
    // be asked through the store's own handle. SQLite reports NORMAL as 1.
    EXPECT_EQ(PragmaText(prefs.Handle(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(PragmaText(prefs.Handle(), "PRAGMA synchronous"), "1");
}

TEST(SqlitePreferencesTest, EveryWriteSurvivesTheProcessBeingKilled) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteThenGetKilled(path, [](SqlitePreferences& prefs) {
        for (int hole = 0; hole < 18; ++hole) prefs.SetInt("ScoreHole" + std::to_string(hole), hole - 9);
        prefs.SetInt("CurrTime", 41);
        prefs.SetInt("CurrTime", 42);
    });
    // The writes are only in the write-ahead log: reopening has to recover them from it.
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    // When the last connection closes normally, SQLite checkpoints the log and deletes it. A log
    // with bytes in it therefore also shows that the child died with its store open.
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);

    RecordingLog log;
    SqlitePreferences reopened(path, log);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(reopened.Notice(), "");
    for (int hole = 0; hole < 18; ++hole) {
        // The stored values run from -9 to 8, so the default of -1000 can't be mistaken for one of
        // them if a key is missing.
        EXPECT_EQ(reopened.GetInt("ScoreHole" + std::to_string(hole), -1000), hole - 9) << hole;
    }
    EXPECT_EQ(reopened.GetInt("CurrTime"), 42);
}

namespace {

// One way to spoil a store file. The function runs before a store has opened the path and must
// leave a non-empty file there, which the test then expects to find set aside byte for byte.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
};

// Repeats a fixed line and cuts it to exactly size bytes. The same size gives the same bytes each
// time, so a test can tell its files apart by length alone.
std::string Garbage(size_t size) {
    std::string bytes;
    while (bytes.size() < size) bytes += "this is not a database, just some bytes \x01\xfe\n";
    bytes.resize(size);
    return bytes;
}

// GoogleTest finds this overload through the namespace of the type and prints the name of the case
// in its messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class SqlitePreferencesDamageTest : public ::testing::TestWithParam<DamageCase> {};

// The cases go from a file that isn't SQLite at all, over one with the right first bytes and one
// with broken pages, to a sound database whose prefs table has other columns. The header case
// passes a length of 16 for a text of 15 characters, so that the closing null byte, which belongs
// to SQLite's header, is written too.
const DamageCase kDamageCases[] = {
    {"Garbage", [](const std::string& path) { WriteFile(path, Garbage(5000)); }},
    {"HeaderThenGarbage",
     [](const std::string& path) { WriteFile(path, std::string("SQLite format 3", 16) + Garbage(8192)); }},
    {"DamagedPage",
     [](const std::string& path) {
         // The page size is set because the offsets below count in pages of 4096 bytes. It has to
         // come before the first table, as it is fixed once the database has contents.
         std::string sql = "PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
         for (int i = 0; i < 400; ++i) {
             sql += "INSERT INTO prefs VALUES('key number " + std::to_string(i) + "', " + std::to_string(i) + ");";
         }
         RunSql(path, sql);
         std::string bytes = ReadFile(path);
         // The overwriting below stops at byte 12288. A file of more than 16384 bytes goes on well
         // past that, so the damage lies inside it and the length stays the same.
         ASSERT_GT(bytes.size(), 4u * 4096u);
         // Bytes 4096 to 12287 are pages 2 and 3. Page 1 with the header and the schema stays
         // whole, so the file still looks like a database and the damage shows only when the other
         // pages are read.
         for (size_t at = 4096; at < 3 * 4096; ++at) bytes[at] = '\xa5';
         WriteFile(path, bytes);
     }},
    {"WrongTableShape", [](const std::string& path) { RunSql(path, "CREATE TABLE prefs(name TEXT, amount REAL);"); }},
};

// The last argument makes the name of a case the suffix of its test. GoogleTest needs these to be
// unique and made of letters, digits or underscores, so a new case can't have a space or a dash in
// its name.
INSTANTIATE_TEST_SUITE_P(Files, SqlitePreferencesDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace

TEST_P(SqlitePreferencesDamageTest, FileIsSetAsideAndAFreshStoreStarted) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    GetParam().damage(path);
    // Read before the store opens the path, because afterwards a fresh file stands there. This is
    // the reference for the set-aside copy.
    const std::string damaged = ReadFile(path);
    ASSERT_FALSE(damaged.empty());

    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_FALSE(prefs.Notice().empty());

        const auto aside = SetAsideFiles(dir, "prefs.db");
        ASSERT_EQ(aside.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the message on
        // failure, which EXPECT_EQ would print.
        EXPECT_TRUE(ReadFile(aside[0]) == damaged) << "the set-aside file differs from the damaged one";

        // In the DamagedPage case the old file had this key with the value 7. The fresh store must
        // start empty and not carry over rows from the damaged file.
        EXPECT_FALSE(prefs.HasKey("key number 7"));
        prefs.SetInt("TotalHoles", 18);
        EXPECT_EQ(prefs.GetInt("TotalHoles", 9), 18);
    }
    SqlitePreferences reopened(path, log);
    // The log is shared with the first store, so a count still at 1 means that the second opening
    // found a good file and reported nothing.
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(reopened.Notice(), "");
    EXPECT_EQ(reopened.GetInt("TotalHoles", 9), 18);
}

TEST(SqlitePreferencesTest, SettingAsideAgainKeepsEveryEarlierFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    for (int round = 0; round < 3; ++round) {
        // The lengths are 3000, 3001 and 3002 bytes, which identifies the files later. Rounds may
        // fall within the same second and so get the same time stamp; the names must differ even
        // then, or one file would overwrite another.
        WriteFile(path, Garbage(3000 + round));
        SqlitePreferences prefs(path, log);
        EXPECT_FALSE(prefs.Notice().empty());
    }
    EXPECT_EQ(log.errors.size(), 3u);
    const auto aside = SetAsideFiles(dir, "prefs.db");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<size_t> sizes;
    for (const auto& file : aside) sizes.push_back(ReadFile(file).size());
    // Sorted because the listing has no fixed order; what counts is that each length is there
    // once.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{3000, 3001, 3002}));
}

// The damaged file's write-ahead log holds the latest writes: it goes aside with the file, unchanged
// by any checkpoint, and the fresh store starts clean beside it.
TEST(SqlitePreferencesTest, WriteAheadLogOfADamagedFileGoesAsideWithIt) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        for (int i = 0; i < 400; ++i) prefs.SetInt("key number " + std::to_string(i), i);
    }
    // The store above closed normally, so it is the killed child that leaves a log beside the
    // file.
    WriteThenGetKilled(path, [](SqlitePreferences& prefs) { prefs.SetInt("key number 3", -3); });
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    // Only the main file is spoiled, at its old length. The log beside it stays as SQLite wrote
    // it, the state in which it could still be replayed.
    const std::string garbage = Garbage(std::filesystem::file_size(path));
    WriteFile(path, garbage);
    // Has to be read before the next store opens, since opening may move, replay or reset the log.
    const std::string wal = ReadFile(path + "-wal");

    SqlitePreferences prefs(path, log);
    EXPECT_EQ(log.errors.size(), 1u);
    // A log left beside the fresh file could be replayed into it. The missing key and the "ok"
    // from quick_check show that nothing of the old log got in.
    EXPECT_FALSE(prefs.HasKey("key number 3"));
    EXPECT_EQ(PragmaText(prefs.Handle(), "PRAGMA quick_check"), "ok");
    const auto aside = SetAsideFiles(dir, "prefs.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(aside[0]) == garbage) << "the damaged file was changed";
    // SQLite looks for a log under the name of the database plus "-wal". The log must therefore
    // take on the new name of its file, or the two would no longer belong together.
    EXPECT_TRUE(ReadFile(aside[0] + "-wal") == wal) << "the damaged file's log was changed or lost";
    prefs.SetInt("TotalHoles", 18);
    EXPECT_EQ(prefs.GetInt("TotalHoles"), 18);
}

namespace {

// A path where no store file can be made, in contrast to DamageCase, where a file exists and can
// be moved out of the way.
struct UnwritableCase {
    const char* name;
    // Makes the path unusable as a store file and returns it.
    std::function<std::string(const TempDir&)> make;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class SqlitePreferencesUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {};

const UnwritableCase kUnwritableCases[] = {
    {"ParentIsAFile",
     [](const TempDir& dir) {
         // A plain file stands where a folder would be needed, so nothing can be created below it.
         // This stops root as well, which taking away permissions would not.
         WriteFile(dir.File("blocker"), "a plain file");
         return dir.File("blocker") + "/quillory/prefs.db";
     }},
    {"PathIsAFolder",
     [](const TempDir& dir) {
         // The inner folder is a witness: the last check of the test looks for it, so a folder
         // that was moved or cleared away would be noticed.
         std::filesystem::create_directories(dir.File("prefs.db") + "/inside");
         return dir.File("prefs.db");
     }},
};

INSTANTIATE_TEST_SUITE_P(Paths, SqlitePreferencesUnwritableTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

}  // namespace

TEST_P(SqlitePreferencesUnwritableTest, RunsInMemoryAndSaysSoOnce) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    RecordingLog log;
    SqlitePreferences prefs(path, log);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_FALSE(prefs.Notice().empty());
    // Components that keep tables through Handle() need a connection in this state too.
    EXPECT_NE(prefs.Handle(), nullptr);

    for (int i = 0; i < 50; ++i) prefs.SetInt("CurrTime", i);
    prefs.SetInt("Card Face", 2);
    EXPECT_EQ(prefs.GetInt("CurrTime"), 49);
    EXPECT_EQ(prefs.GetInt("Card Face", 0), 2);
    EXPECT_TRUE(prefs.HasKey("Card Face"));
    EXPECT_FALSE(prefs.HasKey("Card Back"));
    // Opening and 51 writes leave a single line: a store in memory must not report each write as a
    // failure.
    EXPECT_EQ(log.errors.size(), 1u);
    // An unusable path is not a damaged file, so nothing may be renamed.
    EXPECT_TRUE(SetAsideFiles(dir, "prefs.db").empty());
    // Whatever stood in the way is left as it was.
    EXPECT_TRUE(std::filesystem::exists(dir.File("blocker")) || std::filesystem::is_directory(path + "/inside"));
}

TEST(SqlitePreferencesTest, StoredValuesOutsideInt32ReadAsSafeValues) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    { SqlitePreferences create(path, log); }
    // The store opened and closed above is there to create the table. The values go in through a
    // separate connection because SetInt takes int32 values. 1099511627776 is 2 to the power of
    // 40, far outside that range, while 2147483647 and 2147483648 are its upper limit and one
    // more.
    RunSql(path,
           "INSERT INTO prefs VALUES('big', 1099511627776), ('small', -1099511627776), ('max', 2147483647),"
           "('justOver', 2147483648), ('real', 2.75), ('hugeReal', 1e300), ('tinyReal', -1e300),"
           "('text', 'abc'), ('numericText', '12'), ('blob', x'00ff');");
    struct Case {
        const char* key;
        int32_t expected;
    };
    // Differs from 0 and from both limits, so a fallback to the default can be told from a
    // converted or clamped value.
    constexpr int32_t kDefault = -55;
    // Numbers outside the range come back as the nearest limit, 2.75 loses its fraction, and text
    // or a blob that is no number gives the default.
    const Case cases[] = {
        {"big", std::numeric_limits<int32_t>::max()},
        {"small", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"justOver", std::numeric_limits<int32_t>::max()},
        {"real", 2},
        {"hugeReal", std::numeric_limits<int32_t>::max()},
        {"tinyReal", std::numeric_limits<int32_t>::min()},
        {"text", kDefault},
        {"numericText", 12},  // the column's integer affinity turns it into a number
        {"blob", kDefault},
    };
    SqlitePreferences prefs(path, log);
    for (const Case& c : cases) {
        // A key counts as present even when its value can't be used and GetInt falls back to the
        // default.
        EXPECT_TRUE(prefs.HasKey(c.key)) << c.key;
        EXPECT_EQ(prefs.GetInt(c.key, kDefault), c.expected) << c.key;
    }
    EXPECT_TRUE(log.errors.empty());
}

// A file that refuses writes for a while: the values are held in memory in order, read back, reported
// once, and all written when the file takes writes again.
TEST(SqlitePreferencesTest, RefusedWritesAreHeldReadableAndWrittenLater) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        prefs.SetInt("TotalHoles", 9);
        // With query_only SQLite refuses changes on this connection but still answers reads, so
        // refusals can be switched on and off without touching the file.
        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
        prefs.SetInt("TotalHoles", 18);
        prefs.SetInt("CurrTime", 5);
        {
            platform::WriteGroup group(prefs);
            prefs.SetInt("ScoreHole0", -3);
            prefs.SetInt("CurrHoles", 1);
        }
        prefs.SetInt("CurrTime", 6);
        // The file still has 9 for this key, so a held value has to take precedence over the
        // stored one.
        EXPECT_EQ(prefs.GetInt("TotalHoles"), 18);
        EXPECT_EQ(prefs.GetInt("CurrTime"), 6);
        EXPECT_TRUE(prefs.HasKey("CurrHoles"));
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.GetSaveState(), platform::Preferences::SaveState::Waiting);
        // Five writes were refused, for TotalHoles, CurrTime, ScoreHole0, CurrHoles and CurrTime
        // again. The 6 replaces the held 5, which leaves four entries.
        EXPECT_EQ(prefs.HeldWrites(), 4u);  // the latest value of each key
        // The file still refuses, so the retry fails, and it must do so without adding a second
        // error line.
        EXPECT_FALSE(prefs.RetryHeldWrites(0));
        EXPECT_EQ(log.errors.size(), 1u);

        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(prefs.RetryHeldWrites(0));
        EXPECT_EQ(prefs.GetSaveState(), platform::Preferences::SaveState::Saved);
        EXPECT_EQ(prefs.HeldWrites(), 0u);
        EXPECT_EQ(log.errors.size(), 1u);
    }
    SqlitePreferences reopened(path, log);
    EXPECT_EQ(reopened.GetInt("TotalHoles"), 18);
    EXPECT_EQ(reopened.GetInt("CurrTime"), 6);
    EXPECT_EQ(reopened.GetInt("ScoreHole0"), -3);
    EXPECT_EQ(reopened.GetInt("CurrHoles"), 1);
}

// What is still held when the store closes gets a last, longer attempt.
TEST(SqlitePreferencesTest, HeldWritesAreWrittenWhenTheStoreCloses) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
        prefs.SetInt("CurrMoves", 12);
        ASSERT_EQ(prefs.HeldWrites(), 1u);
        // Writes are allowed again but no retry is called, so it falls to the closing of the store
        // at the end of this block to bring the value to the file.
        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    SqlitePreferences reopened(path, log);
    EXPECT_EQ(reopened.GetInt("CurrMoves"), 12);
}

// Other components keep their own tables in the same file through Handle().
TEST(SqlitePreferencesTest, OtherTablesShareTheFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        ASSERT_EQ(sqlite3_exec(prefs.Handle(),
                               "CREATE TABLE scores(id INTEGER PRIMARY KEY, score INTEGER);"
                               "INSERT INTO scores(score) VALUES(-4);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        prefs.SetInt("HighScore", -4);
    }
    SqlitePreferences reopened(path, log);
    // Opening the file again must leave a table alone that the store itself didn't create.
    EXPECT_EQ(PragmaText(reopened.Handle(), "SELECT score FROM scores"), "-4");
    EXPECT_EQ(reopened.GetInt("HighScore"), -4);
    EXPECT_TRUE(log.errors.empty());
}

// A group is one transaction: a process killed inside it leaves nothing of it in the file.
TEST(SqlitePreferencesTest, AGroupKilledBeforeItsEndLeavesNothingOfIt) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteThenGetKilled(path, [](SqlitePreferences& prefs) {
        // Written before the group, so it is committed on its own and has to survive. The 2
        // written inside the group must not replace it.
        prefs.SetInt("CurrHoles", 1);
        // Begun by hand and without an end, so that the kill falls inside the open transaction.
        prefs.BeginGroup();
        prefs.SetInt("ScoreHole1", 5);
        prefs.SetInt("CurrHoles", 2);
    });
    RecordingLog log;
    SqlitePreferences reopened(path, log);
    EXPECT_EQ(reopened.GetInt("CurrHoles"), 1);
    EXPECT_FALSE(reopened.HasKey("ScoreHole1"));
}

TEST(SqlitePreferencesTest, FoldersAndFilesAreTheOwnersAlone) {
    TempDir dir;
    const std::string folder = dir.File("a/b/quillory");
    const std::string path = folder + "/prefs.db";
    const mode_t old = umask(0);  // even a permissive umask gives nobody else access
    {
        RecordingLog log;
        SqlitePreferences prefs(path, log);
        prefs.SetInt("CurrTime", 3);
        // None of these three folders existed, so the store had to create the whole chain, and the
        // parents must be as private as the last one.
        for (const std::string& f : {dir.File("a"), dir.File("a/b"), folder}) {
            EXPECT_EQ(std::filesystem::status(f).permissions(), std::filesystem::perms::owner_all) << f;
        }
        // The -wal and -shm files are there while the store is open and go away with a normal
        // close, so they have to be checked inside this block.
        for (const std::string& f : {path, path + "-wal", path + "-shm"}) {
            ASSERT_TRUE(std::filesystem::exists(f)) << f;
            EXPECT_EQ(std::filesystem::status(f).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << f;
        }
    }
    // The umask belongs to the whole process, so it is put back before later tests create files.
    umask(old);
    // A store left readable by others by an older build is narrowed when it is next opened.
    std::filesystem::permissions(path, std::filesystem::perms::others_read | std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    RecordingLog log;
    SqlitePreferences reopened(path, log);
    // The two added bits turned 0600 into 0644; opening has to take them off again and still read
    // the stored value.
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(reopened.GetInt("CurrTime"), 3);
}

namespace {

// Runs `check` in a child process, which may first give up root or limit file sizes, and returns its
// report: "" when all was as expected.
std::string InChild(const std::function<std::string()>& check) {
    int report[2];
    if (pipe(report) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // A failed EXPECT in the child would be counted in the child's copy of GoogleTest and
        // lost, so the check hands its findings over as text.
        const std::string message = check();
        const ssize_t written = write(report[1], message.data(), message.size());
        // The child must end here. If it returned, it would run the rest of the test a second
        // time, and its copy of TempDir would delete the folder under the parent.
        _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    // The parent has to close its copy of the write end: read reports the end of the data once no
    // writer is left, and would otherwise wait forever.
    close(report[1]);
    std::string message;
    char buffer[256];
    // The pipe is emptied before waiting for the child, since a child blocked on a full pipe would
    // not end. Longer reports arrive in pieces of up to 256 bytes.
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
    return message;
}

// What a store opened on a good file that it cannot write must show: the stored progress, kept
// in memory from then on, and a notice that names the folder and says new progress won't be kept.
std::string CheckReadOnlyStore(const std::string& path, const std::string& folder, const char* says) {
    RecordingLog log;
    SqlitePreferences prefs(path, log);
    std::string problems;
    if (prefs.IsPersistent()) problems += "persistent; ";
    // These are the values that StoreAGoodCourse writes, so the two functions have to change
    // together.
    if (prefs.GetInt("CurrHoles") != 3 || prefs.GetInt("ScoreHole2", -1000) != -5 || prefs.GetInt("CurrTime") != 77)
        problems += "the stored progress was not read; ";
    if (prefs.Notice().find(folder) == std::string::npos || prefs.Notice().find(says) == std::string::npos)
        problems += "notice \"" + prefs.Notice() + "\"; ";
    prefs.SetInt("CurrHoles", 4);
    if (prefs.GetInt("CurrHoles") != 4) problems += "a new value is not read back; ";
    if (log.errors.size() != 1) problems += std::to_string(log.errors.size()) + " error lines; ";
    return problems;
}

// Writes the progress that CheckReadOnlyStore expects. With leaveLog the writer is killed and the
// values stay in the write-ahead log; without it the store closes normally at the end of the
// function.
void StoreAGoodCourse(const std::string& path, bool leaveLog) {
    auto writes = [](SqlitePreferences& prefs) {
        // The group ends when the lambda returns, which is before WriteThenGetKilled raises the
        // signal, so its values are committed in both variants.
        platform::WriteGroup group(prefs);
        for (int i = 0; i < 3; ++i) prefs.SetInt("ScoreHole" + std::to_string(i), -5);
        prefs.SetInt("CurrHoles", 3);
        prefs.SetInt("CurrTime", 77);
    };
    if (leaveLog) {
        WriteThenGetKilled(path, writes);
        return;
    }
    RecordingLog log;
    SqlitePreferences prefs(path, log);
    writes(prefs);
}

}  // namespace

// A data folder that can be read but not written (as another user, when the tests run as root).
TEST(SqlitePreferencesTest, AGoodStoreInAReadOnlyFolderIsShownAndPlayGoesOnInMemory) {
    for (const bool leaveLog : {false, true}) {
        SCOPED_TRACE(leaveLog ? "with an unmerged write-ahead log" : "closed cleanly");
        TempDir dir;
        const std::string folder = dir.File("quillory");
        const std::string path = folder + "/prefs.db";
        StoreAGoodCourse(path, leaveLog);
        // Permission bits don't hold root back. As root the files are therefore made readable for
        // others and the child changes to another user; otherwise the test takes away its own
        // right to write.
        const bool root = geteuid() == 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            chmod(entry.path().c_str(), root ? 0644 : 0400);
        chmod(folder.c_str(), root ? 0755 : 0500);
        // mkdtemp creates its folder for the owner alone, so the other user could not reach the
        // store below it without this.
        chmod(dir.Path().c_str(), 0755);
        EXPECT_EQ(InChild([&] {
                      // The group has to change first, because after setuid the process no longer
                      // has the right to do it. The parent stays root, as this happens in the
                      // child.
                      if (root && (setgid(65534) != 0 || setuid(65534) != 0)) return std::string("cannot drop root");
                      return CheckReadOnlyStore(path, folder, "won't be kept");
                  }),
                  "");
        // The right to write is needed again by the store opened next and by TempDir, which
        // couldn't delete the contents of the folder without it.
        chmod(folder.c_str(), 0700);
        RecordingLog log;
        SqlitePreferences reopened(path, log);
        // The child set this key to 4, but in memory, so the file must still give 3.
        EXPECT_EQ(reopened.GetInt("CurrHoles"), 3);
    }
}

// A disk too full for the store's journal files: the progress is shown all the same.
TEST(SqlitePreferencesTest, AGoodStoreOnAFullDiskIsShownAndPlayGoesOnInMemory) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    StoreAGoodCourse(path, false);
    EXPECT_EQ(InChild([&] {
                  // Growing a file beyond the limit raises SIGXFSZ, which ends the process by
                  // default. Ignored, it becomes an ordinary write error that the store can
                  // handle. The limit doesn't apply to the pipe, so the report still gets through.
                  signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{0, 0};  // no file may grow: as good as a full disk
                  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
                  return CheckReadOnlyStore(path, dir.Path(), "is full");
              }),
              "");
}

// A record commits with the integers of its group: a kill inside the group leaves the record and the
// integers as they were, and one after it leaves both new, in the file.
TEST(SqlitePreferencesTest, ARecordCommitsWithItsGroupOrNotAtAll) {
    using Record = platform::Preferences::Record;
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteThenGetKilled(path, [](SqlitePreferences& prefs) {
        {
            platform::WriteGroup move(prefs);
            prefs.SetInt("CurrMoves", 1);
            prefs.SetRecord(Record::SavedHole, "after move 1");
        }
        // The first group has ended and is committed. This one is still open when the child is
        // killed, so both the 2 and its record have to vanish together.
        prefs.BeginGroup();
        prefs.SetInt("CurrMoves", 2);
        prefs.SetRecord(Record::SavedHole, "after move 2");
    });
    RecordingLog log;
    {
        SqlitePreferences reopened(path, log);
        EXPECT_EQ(reopened.GetInt("CurrMoves"), 1);
        EXPECT_EQ(reopened.GetRecord(Record::SavedHole), "after move 1");
        reopened.SetRecord(Record::SavedHole, "");
    }
    SqlitePreferences again(path, log);
    EXPECT_EQ(again.GetRecord(Record::SavedHole), "");
    // Setting an empty record removes the row instead of storing an empty one, so reading "" and
    // having no record are the same thing.
    EXPECT_EQ(PragmaText(again.Handle(), "SELECT count(*) FROM saved_hole"), "0");
    EXPECT_TRUE(log.errors.empty());
}

// A file of an older build (prefs only, schema 0) gains the tables of this build and its version,
// keeping its values; a file of a newer build keeps its version and serves what this build knows.
TEST(SqlitePreferencesTest, OpeningRaisesAnOlderSchemaAndLeavesANewerOne) {
    using Record = platform::Preferences::Record;
    TempDir dir;
    const std::string older = dir.File("older.db");
    RunSql(
        older,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES('CurrHoles', 4);");
    RecordingLog log;
    {
        SqlitePreferences prefs(older, log);
        EXPECT_EQ(prefs.Notice(), "");
        EXPECT_EQ(prefs.GetInt("CurrHoles"), 4);
        EXPECT_EQ(PragmaText(prefs.Handle(), "PRAGMA user_version"), std::to_string(SqlitePreferences::kSchemaVersion));
        EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "");
        prefs.SetRecord(Record::SavedHole, "hole");
    }
    {
        SqlitePreferences reopened(older, log);
        EXPECT_EQ(reopened.GetRecord(Record::SavedHole), "hole");
    }

    const std::string newer = dir.File("newer.db");
    // Slot 0 is the row read and replaced as SavedHole below. Slot 9 isn't touched through the
    // store and must come through that write unchanged.
    RunSql(newer,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
           "CREATE TABLE saved_hole(slot INTEGER PRIMARY KEY, record BLOB NOT NULL);"
           "INSERT INTO saved_hole VALUES(0, 'hole'), (9, 'a newer slot'); PRAGMA user_version=99;");
    {
        SqlitePreferences prefs(newer, log);
        EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "hole");
        prefs.SetRecord(Record::SavedHole, "played on");
        EXPECT_EQ(PragmaText(prefs.Handle(), "PRAGMA user_version"), "99");
        EXPECT_EQ(PragmaText(prefs.Handle(), "SELECT record FROM saved_hole WHERE slot = 9"), "a newer slot");
    }
    EXPECT_TRUE(log.errors.empty());
}

// A record refused by a busy file is held with the integers and written with them later.
TEST(SqlitePreferencesTest, ARefusedRecordIsHeldAndWrittenLater) {
    using Record = platform::Preferences::Record;
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            platform::WriteGroup move(prefs);
            prefs.SetInt("CurrMoves", 5);
            prefs.SetRecord(Record::SavedHole, "five");
        }
        prefs.SetRecord(Record::SetAsideHole, "bad");
        EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "five");
        // The integer and the two records count alike, and records of different kinds are held
        // side by side.
        EXPECT_EQ(prefs.HeldWrites(), 3u);
        EXPECT_EQ(prefs.GetSaveState(), platform::Preferences::SaveState::Waiting);
        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(prefs.RetryHeldWrites(0));
        EXPECT_EQ(prefs.HeldWrites(), 0u);
    }
    SqlitePreferences reopened(path, log);
    EXPECT_EQ(reopened.GetRecord(Record::SavedHole), "five");
    EXPECT_EQ(reopened.GetRecord(Record::SetAsideHole), "bad");
    EXPECT_EQ(reopened.GetInt("CurrMoves"), 5);
}

// The statistics have their table in the file: they survive reopening, wait with the integers
// when the file is busy, and a group killed before its end leaves neither of them.
TEST(SqlitePreferencesTest, StatisticsShareTheFileTheGroupsAndTheHeldWrites) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    RecordingLog log;
    {
        SqlitePreferences prefs(path, log);
        prefs.SetStat("HolesPlayed", 2);
        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            platform::WriteGroup group(prefs);
            prefs.SetInt("CurrHoles", 3);
            prefs.SetStat("HolesPlayed", 3);
        }
        EXPECT_EQ(prefs.HeldWrites(), 2u);
        EXPECT_EQ(prefs.GetStat("HolesPlayed", 0), 3);
        // The query sees the table in the file, which still has 2, while GetStat answers with the
        // held 3. After the retry both agree.
        EXPECT_EQ(PragmaText(prefs.Handle(), "SELECT value FROM stats WHERE name = 'HolesPlayed'"), "2");
        ASSERT_EQ(sqlite3_exec(prefs.Handle(), "PRAGMA query_only=0", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(prefs.RetryHeldWrites(0));
        EXPECT_EQ(PragmaText(prefs.Handle(), "SELECT value FROM stats WHERE name = 'HolesPlayed'"), "3");
    }
    {
        SqlitePreferences reopened(path, log);
        EXPECT_EQ(reopened.GetStat("HolesPlayed", 0), 3);
        // Statistics and preferences have separate sets of names, so a statistic must not turn up
        // as a preference key.
        EXPECT_FALSE(reopened.HasKey("HolesPlayed"));
    }
    WriteThenGetKilled(path, [](SqlitePreferences& prefs) {
        prefs.BeginGroup();
        prefs.SetInt("CurrHoles", 4);
        prefs.SetStat("HolesPlayed", 4);
    });
    SqlitePreferences afterKill(path, log);
    EXPECT_EQ(afterKill.GetInt("CurrHoles"), 3);
    EXPECT_EQ(afterKill.GetStat("HolesPlayed", 0), 3);
    EXPECT_TRUE(log.errors.size() <= 1u);  // the refused write's one line
}
