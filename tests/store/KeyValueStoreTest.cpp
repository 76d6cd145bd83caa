#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/KeyValueFiles.h"
#include "platform/KeyValueVfs.h"
#include "platform/SqlitePreferences.h"
#include "store/RecordingLog.h"

using platform::KeyValueFiles;
using platform::KeyValueVfs;
using platform::SqlitePreferences;

namespace {

// localStorage as the tests need it: a map, a quota in characters, reads and writes that can be
// turned off as a browser does for a player who blocks site data.
class FakeStorage : public platform::KeyValueStore {
public:
    bool Get(const std::string& key, std::string& value) override {
        if (!readable) return false;
        const auto it = items.find(key);
        if (it == items.end()) return false;
        value = it->second;
        return true;
    }
    bool Set(const std::string& key, const std::string& value) override {
        if (!writable) return false;
        const auto it = items.find(key);
        const size_t old = it == items.end() ? 0 : it->first.size() + it->second.size();
        if (Used() - old + key.size() + value.size() > quota) return false;
        items[key] = value;
        ++sets;
        return true;
    }
    void Remove(const std::string& key) override {
        if (writable) items.erase(key);
    }
    size_t Used() const {
        size_t used = 0;
        for (const auto& [key, value] : items) used += key.size() + value.size();
        return used;
    }

    std::map<std::string, std::string> items;
    size_t quota = SIZE_MAX;
    bool readable = true, writable = true;
    long sets = 0;
};

std::string Bytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 255);
    return bytes;
}

std::string ReadAll(KeyValueFiles& files, const std::string& name) {
    std::string out(static_cast<size_t>(std::max<int64_t>(files.Size(name), 0)), '\0');
    EXPECT_EQ(files.Read(name, 0, out.data(), out.size()), out.size());
    return out;
}

}  // namespace

TEST(KeyValueFilesTest, Base64RoundTripsEveryLengthAndRejectsWhatIsNotBase64) {
    for (size_t length = 0; length < 8; ++length) {
        const std::string bytes = Bytes(length, static_cast<uint32_t>(length));
        std::string back;
        ASSERT_TRUE(KeyValueFiles::Decode(KeyValueFiles::Encode(bytes), back));
        EXPECT_EQ(back, bytes) << length;
    }
    EXPECT_EQ(KeyValueFiles::Encode("Man"), "TWFu");
    EXPECT_EQ(KeyValueFiles::Encode("Ma"), "TWE=");
    std::string out;
    for (const char* bad : {"TWF", "TW=u", "T=E=", "TW\xc3\xa9", "TWFu!!!!"})
        EXPECT_FALSE(KeyValueFiles::Decode(bad, out)) << bad;
}

// Each step is applied to the file and to a plain byte string; they must read the same after every step.
TEST(KeyValueFilesTest, ReadsWritesAndTruncationsMatchAPlainFile) {
    constexpr int64_t kB = KeyValueFiles::kBlockSize;
    struct Step {
        const char* what;
        int64_t offset;  // write: where; truncate: the new size
        size_t count;    // write: how many bytes; 0 truncates
    };
    const Step steps[] = {
        {"first bytes", 0, 10},
        {"inside the first block", 3, 4},
        {"across a block edge", kB - 5, 10},
        {"past the end, leaving a gap of whole blocks", 3 * kB + 7, 20},
        {"shrink into a block", kB + 1, 0},
        {"grow by truncation reads zeros", 2 * kB + 3, 0},
        {"write over the grown zeros", kB + 100, kB},
        {"shrink to nothing", 0, 0},
        {"write after emptying", 5, 3},
    };
    FakeStorage storage;
    KeyValueFiles files(storage, "t/");
    std::string model;
    ASSERT_TRUE(files.Create("f"));
    uint32_t seed = 1;
    for (const Step& step : steps) {
        if (step.count == 0) {
            ASSERT_TRUE(files.Truncate("f", step.offset)) << step.what;
            model.resize(static_cast<size_t>(step.offset), '\0');
        } else {
            const std::string bytes = Bytes(step.count, seed++);
            ASSERT_TRUE(files.Write("f", step.offset, bytes.data(), bytes.size())) << step.what;
            const auto at = static_cast<size_t>(step.offset);
            if (model.size() < at + bytes.size()) model.resize(at + bytes.size(), '\0');
            model.replace(at, bytes.size(), bytes);
        }
        EXPECT_EQ(files.Size("f"), static_cast<int64_t>(model.size())) << step.what;
        EXPECT_EQ(ReadAll(files, "f"), model) << step.what;
    }
    // A read past the end gives what there is; the file's keys are all under its prefix.
    char tail[8];
    EXPECT_EQ(files.Read("f", 6, tail, sizeof tail), 2u);
    for (const auto& [key, value] : storage.items) EXPECT_EQ(key.rfind("t/f", 0), 0u) << key;
    files.Remove("f");
    EXPECT_FALSE(files.Exists("f"));
    EXPECT_TRUE(storage.items.empty());
}

TEST(KeyValueFilesTest, ARefusedWriteLeavesTheStoredFileAsItWasAndRenameKeepsTheSource) {
    FakeStorage storage;
    const std::string first = Bytes(100, 7);
    {
        KeyValueFiles files(storage, "");
        ASSERT_TRUE(files.Create("a"));
        ASSERT_TRUE(files.Append("a", first));
        storage.quota = storage.Used() + 6000;  // room for one more block, not for three
        EXPECT_FALSE(files.Append("a", Bytes(3 * KeyValueFiles::kBlockSize, 8)));
    }
    KeyValueFiles files(storage, "");  // the page again: only what the store kept
    EXPECT_EQ(files.Size("a"), 100);
    EXPECT_TRUE(ReadAll(files, "a") == first);
    storage.quota = storage.Used() + 20;
    EXPECT_FALSE(files.Rename("a", "b"));  // the copy does not fit beside the source
    EXPECT_TRUE(ReadAll(files, "a") == first);
    EXPECT_FALSE(files.Exists("b"));
    storage.quota = SIZE_MAX;
    EXPECT_TRUE(files.Rename("a", "b"));
    EXPECT_FALSE(files.Exists("a"));
    EXPECT_TRUE(ReadAll(files, "b") == first);
    EXPECT_TRUE(ReadAll(*std::make_unique<KeyValueFiles>(storage, ""), "b") == first);
}

// Buffered writes are read back at once, reach the store only at Flush, and a refused Flush keeps
// them for the next one.
TEST(KeyValueFilesTest, BufferedWritesReachTheStoreAtFlush) {
    FakeStorage storage;
    KeyValueFiles files(storage, "");
    const std::string bytes = Bytes(5000, 5);
    files.WriteBuffered("f", 0, bytes.data(), bytes.size());
    EXPECT_TRUE(ReadAll(files, "f") == bytes);
    EXPECT_TRUE(storage.items.empty());
    storage.writable = false;
    EXPECT_FALSE(files.Flush("f"));
    storage.writable = true;
    EXPECT_TRUE(files.Flush("f"));
    KeyValueFiles reloaded(storage, "");
    EXPECT_TRUE(ReadAll(reloaded, "f") == bytes);
    // Each block is fetched from the store once.
    const long sets = storage.sets;
    files.WriteBuffered("f", 10, "xy", 2);
    files.WriteBuffered("f", 12, "z", 1);
    EXPECT_TRUE(files.Flush("f"));
    EXPECT_EQ(storage.sets - sets, 1);  // one block, the size unchanged
}

namespace {

// The game's page: the files and the VFS over the browser's storage, and the store on them. A new
// Page over the same storage is a reload; two at once are two tabs.
struct Page {
    // `claim`: the page takes the storage over, as the game does when it loads.
    Page(platform::KeyValueStore& storage, RecordingLog& log, bool claim = true)
        : files(storage, "quillory/"), vfs(files, "test-kv-" + std::to_string(++pages)) {
        if (claim) files.Claim("tab " + std::to_string(pages));
        prefs = std::make_unique<SqlitePreferences>("quillory.db", log,
                                                    SqlitePreferences::Location{vfs.Name(), "this browser's storage"});
    }
    SqlitePreferences* operator->() { return prefs.get(); }
    SqlitePreferences& operator*() { return *prefs; }

    static inline int pages = 0;
    KeyValueFiles files;
    KeyValueVfs vfs;
    std::unique_ptr<SqlitePreferences> prefs;
};

// An open page, used as its store.
struct OpenPage {
    std::unique_ptr<Page> page;
    SqlitePreferences* operator->() { return page->prefs.get(); }
    SqlitePreferences& operator*() { return *page->prefs; }
};

struct BrowserStore {
    FakeStorage storage;
    RecordingLog log;
    OpenPage Open() { return OpenPage{std::make_unique<Page>(storage, log)}; }
};

}  // namespace

TEST(KeyValueVfsTest, EveryWriteThatReturnedIsThereAfterAReload) {
    BrowserStore browser;
    {
        auto prefs = browser.Open();
        ASSERT_TRUE(prefs.page->vfs.Registered());
        ASSERT_TRUE(prefs->IsPersistent());
        EXPECT_EQ(prefs->Notice(), "");
        prefs->SetInt("Music", 0);
        platform::WriteGroup group(*prefs);
        prefs->SetInt("CurrMoves", 12);
        prefs->SetRecord(platform::Preferences::Record::SavedHole, Bytes(5000, 3));
        prefs->SetStat("HolesWon", 4);
    }
    // The page goes away without closing the store: only what SQLite has already written counts.
    auto reloaded = browser.Open();
    EXPECT_EQ(reloaded->GetInt("Music", 1), 0);
    EXPECT_EQ(reloaded->GetInt("CurrMoves", 0), 12);
    EXPECT_EQ(reloaded->GetRecord(platform::Preferences::Record::SavedHole), Bytes(5000, 3));
    EXPECT_EQ(reloaded->GetStat("HolesWon", 0), 4);
    EXPECT_TRUE(browser.log.errors.empty());
    // Between transactions the journal left in the store is not a hot one: nothing rolls back.
    browser.Open()->SetInt("Music", 2);
    EXPECT_EQ(browser.Open()->GetInt("Music", 1), 2);
}

// The group of a move either reaches the store whole or not at all, even when the quota runs out
// in the middle of writing it; it is held and written once there is room.
TEST(KeyValueVfsTest, AGroupRefusedPartWayIsHeldAndNeverHalfWritten) {
    BrowserStore browser;
    {
        auto prefs = browser.Open();
        prefs->SetInt("CurrMoves", 1);
        prefs->SetInt("CurrTime", 10);
        browser.storage.quota = browser.storage.Used() + 6000;  // the journal fits, the pages do not
        {
            platform::WriteGroup group(*prefs);
            prefs->SetInt("CurrMoves", 2);
            prefs->SetInt("CurrTime", 20);
            prefs->SetRecord(platform::Preferences::Record::SavedHole, Bytes(9000, 4));
        }
        EXPECT_EQ(prefs->GetSaveState(), platform::Preferences::SaveState::Waiting);
        EXPECT_EQ(prefs->GetInt("CurrMoves", 0), 2);
        EXPECT_EQ(browser.log.errors.size(), 1u);
        {
            RecordingLog other;
            Page meanwhile(browser.storage, other, false);  // a load now rolls back
            EXPECT_EQ(meanwhile->GetInt("CurrMoves", 0), 1);
            EXPECT_EQ(meanwhile->GetInt("CurrTime", 0), 10);
            EXPECT_EQ(meanwhile->GetRecord(platform::Preferences::Record::SavedHole), "");
        }
        browser.storage.quota = SIZE_MAX;
        EXPECT_TRUE(prefs->RetryHeldWrites(0));
    }
    auto reloaded = browser.Open();
    EXPECT_EQ(reloaded->GetInt("CurrMoves", 0), 2);
    EXPECT_EQ(reloaded->GetInt("CurrTime", 0), 20);
    EXPECT_EQ(reloaded->GetRecord(platform::Preferences::Record::SavedHole), Bytes(9000, 4));
}

// Storage the browser will not give falls back as an unwritable folder does: one notice that names
// the browser's storage, and play goes on.
TEST(KeyValueVfsTest, StorageTheBrowserRefusesFallsBackWithOneNotice) {
    struct Case {
        const char* what;
        bool storedBefore, readable, writable;
        size_t quota;
        const char* notice;
        int32_t music;  // what Music reads after opening
    };
    const Case cases[] = {
        {"site data blocked", true, false, false, SIZE_MAX,
         "Progress can't be saved in this browser's storage, so this session's progress will be lost when the game "
         "closes.",
         1},
        {"private window with no quota, nothing stored", false, true, true, 0,
         "Progress can't be saved in this browser's storage, so this session's progress will be lost when the game "
         "closes.",
         1},
        {"writes refused over an earlier store", true, true, false, SIZE_MAX,
         "Your progress in this browser's storage can be read but not written, so new progress won't be kept.", 0},
    };
    for (const Case& c : cases) {
        BrowserStore browser;
        if (c.storedBefore) browser.Open()->SetInt("Music", 0);
        browser.storage.readable = c.readable;
        browser.storage.writable = c.writable;
        browser.storage.quota = c.quota;
        browser.log.errors.clear();
        auto prefs = browser.Open();
        EXPECT_FALSE(prefs->IsPersistent()) << c.what;
        EXPECT_EQ(prefs->Notice(), c.notice) << c.what;
        EXPECT_EQ(browser.log.errors.size(), 1u) << c.what;
        EXPECT_EQ(prefs->GetInt("Music", 1), c.music) << c.what;
        prefs->SetInt("Music", 5);  // play goes on in memory
        EXPECT_EQ(prefs->GetInt("Music", 1), 5) << c.what;
        EXPECT_EQ(prefs->GetSaveState(), platform::Preferences::SaveState::Saved) << c.what;
    }
}

TEST(KeyValueVfsTest, AStoreThatIsNotADatabaseIsSetAsideInTheStorage) {
    BrowserStore browser;
    const std::string garbage = Bytes(3000, 9);
    {
        KeyValueFiles files(browser.storage, "quillory/");
        ASSERT_TRUE(files.Create("quillory.db"));
        ASSERT_TRUE(files.Append("quillory.db", garbage));
    }
    auto prefs = browser.Open();
    EXPECT_TRUE(prefs->IsPersistent());
    EXPECT_EQ(prefs->Notice(),
              "Your saved progress in this browser's storage could not be read, so it was set aside there and a fresh "
              "save was started.");
    std::vector<std::string> aside;
    for (const auto& [key, value] : browser.storage.items)
        if (key.find(':') == std::string::npos && key.find(".corrupt-") != std::string::npos) aside.push_back(key);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(prefs.page->files, aside[0].substr(std::string("quillory/").size())), garbage);
    prefs->SetInt("Music", 0);
    EXPECT_EQ(browser.Open()->GetInt("Music", 1), 0);
}

// The leaderboard and the other tables on the store's connection are kept the same way.
TEST(KeyValueVfsTest, OtherTablesOnTheConnectionAreKept) {
    BrowserStore browser;
    {
        auto prefs = browser.Open();
        ASSERT_EQ(sqlite3_exec(prefs->Handle(), "CREATE TABLE scores(v INTEGER); INSERT INTO scores VALUES(-7)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    auto reloaded = browser.Open();
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reloaded->Handle(), "SELECT v FROM scores", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), -7);
    sqlite3_finalize(statement);
}

// The game opened in a second tab takes the storage over; the first one can no longer write (its
// writes are held, as for a busy file), so the two never mix their blocks.
TEST(KeyValueVfsTest, TheNewestTabOwnsTheStorageAndAnOlderOneHoldsItsWrites) {
    BrowserStore browser;
    auto older = browser.Open();
    older->SetInt("CurrMoves", 1);
    auto newer = browser.Open();
    EXPECT_EQ(newer->GetInt("CurrMoves", 0), 1);
    older->SetInt("CurrMoves", 5);
    older->SetRecord(platform::Preferences::Record::SavedHole, Bytes(6000, 6));
    EXPECT_EQ(older->GetSaveState(), platform::Preferences::SaveState::Waiting);
    newer->SetInt("CurrMoves", 2);
    EXPECT_EQ(newer->GetSaveState(), platform::Preferences::SaveState::Saved);
    older.page.reset();
    newer.page.reset();
    auto reloaded = browser.Open();
    EXPECT_EQ(reloaded->GetInt("CurrMoves", 0), 2);
    EXPECT_EQ(reloaded->GetRecord(platform::Preferences::Record::SavedHole), "");
    EXPECT_EQ(reloaded->Notice(), "");
}
