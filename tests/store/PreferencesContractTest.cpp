#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/MemoryPreferences.h"
#include "platform/SqlitePreferences.h"
#include "store/RecordingLog.h"
#include "store/TempDir.h"

// Both store kinds meet one contract, so tests written against the memory store hold for the real one.
// The kinds live in a named namespace because CTest names each case after its type
// ("...<stores::SqliteStore>").
namespace stores {

struct MemoryStore {
    RecordingLog log;
    platform::MemoryPreferences prefs;
};

struct SqliteStore {
    TempDir dir;
    RecordingLog log;
    platform::SqlitePreferences prefs{dir.File("prefs.db"), log};
};

}  // namespace stores

namespace {

template <typename Store>
class PreferencesContractTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(store_.log.errors.empty()) << store_.log.errors.front(); }
    platform::Preferences& Prefs() { return store_.prefs; }
    Store store_;
};

using StoreKinds = ::testing::Types<stores::MemoryStore, stores::SqliteStore>;

TYPED_TEST_SUITE(PreferencesContractTest, StoreKinds);

}  // namespace

TYPED_TEST(PreferencesContractTest, MissingKeyReadsTheDefaultAndIsNotCreatedByReading) {
    auto& prefs = this->Prefs();
    EXPECT_EQ(prefs.GetInt("TotalHoles", 9), 9);
    EXPECT_EQ(prefs.GetInt("HighScore", 1000000), 1000000);
    EXPECT_EQ(prefs.GetInt("TotalHoles"), 0);
    EXPECT_FALSE(prefs.HasKey("TotalHoles"));
    EXPECT_FALSE(prefs.HasKey("HighScore"));
}

TYPED_TEST(PreferencesContractTest, StoredValueWinsOverAnyDefaultIncludingZero) {
    auto& prefs = this->Prefs();
    prefs.SetInt("Sound", 0);
    EXPECT_TRUE(prefs.HasKey("Sound"));
    EXPECT_EQ(prefs.GetInt("Sound", 1), 0);

    prefs.SetInt("TotalHoles", 18);
    prefs.SetInt("TotalHoles", 9);
    EXPECT_EQ(prefs.GetInt("TotalHoles", 18), 9);
    EXPECT_EQ(prefs.GetInt("TotalHoles"), 9);
}

TYPED_TEST(PreferencesContractTest, HoldsTheWholeInt32Range) {
    auto& prefs = this->Prefs();
    const std::vector<int32_t> values = {0,
                                         1,
                                         -1,
                                         -1000,
                                         1000000,
                                         std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min() + 1};
    for (size_t i = 0; i < values.size(); ++i) prefs.SetInt("v" + std::to_string(i), values[i]);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(prefs.GetInt("v" + std::to_string(i), 12345), values[i]) << values[i];
    }
}

TYPED_TEST(PreferencesContractTest, KeysAreExactCaseSensitiveText) {
    auto& prefs = this->Prefs();
    const std::vector<std::string> keys = {
        "Card Face", "Card Back", "it's",    "say \"hi\"", "x'); DROP TABLE prefs; --", "", "ScoreHole0", "ScoreHole17",
        "currScore", "CurrScore", "Thème ü", "100% _?*",
    };
    for (size_t i = 0; i < keys.size(); ++i) prefs.SetInt(keys[i], static_cast<int32_t>(i) * 10 - 7);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(prefs.HasKey(keys[i])) << keys[i];
        EXPECT_EQ(prefs.GetInt(keys[i], -99), static_cast<int32_t>(i) * 10 - 7) << keys[i];
    }
    // Near-misses of stored keys are other keys; a LIKE or trimming comparison would find them.
    for (const std::string missing : {"CardFace", "Card Face ", "card face", "it", "ScoreHole1", "100% _?"}) {
        EXPECT_FALSE(prefs.HasKey(missing)) << missing;
        EXPECT_EQ(prefs.GetInt(missing, -99), -99) << missing;
    }
}

TYPED_TEST(PreferencesContractTest, WritesOfAGroupAreReadBackAtOnceAndNestedGroupsCommitAtTheOuterEnd) {
    auto& prefs = this->Prefs();
    prefs.SetInt("CurrHoles", 2);
    {
        platform::WriteGroup outer(prefs);
        prefs.SetInt("ScoreHole2", -4);
        {
            platform::WriteGroup inner(prefs);
            prefs.SetInt("CurrHoles", 3);
        }
        EXPECT_EQ(prefs.GetInt("CurrHoles"), 3);
        EXPECT_TRUE(prefs.HasKey("ScoreHole2"));
        prefs.SetInt("CurrHoles", 4);  // a key written twice in a group keeps its last value
    }
    EXPECT_EQ(prefs.GetInt("CurrHoles"), 4);
    EXPECT_EQ(prefs.GetInt("ScoreHole2", -1000), -4);
    prefs.EndGroup();  // an unmatched end is harmless
    prefs.SetInt("CurrTime", 7);
    EXPECT_EQ(prefs.GetInt("CurrTime"), 7);
    EXPECT_EQ(prefs.GetSaveState(), platform::Preferences::SaveState::Saved);
}

// Records are bytes, any bytes; an empty one is none. Inside a group they read back at once and
// commit with the group's integers.
TYPED_TEST(PreferencesContractTest, RecordsHoldAnyBytesAndJoinTheOpenGroup) {
    using Record = platform::Preferences::Record;
    auto& prefs = this->Prefs();
    EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "");
    const std::string bytes = std::string("v1\n\0\xff'); DROP TABLE prefs; --", 30) + std::string(5000, 'x');
    prefs.SetRecord(Record::SavedHole, bytes);
    prefs.SetRecord(Record::SetAsideHole, "old");
    EXPECT_EQ(prefs.GetRecord(Record::SavedHole), bytes);
    {
        platform::WriteGroup move(prefs);
        prefs.SetInt("CurrMoves", 3);
        prefs.SetRecord(Record::SavedHole, "moved");
        EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "moved");
    }
    EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "moved");
    EXPECT_EQ(prefs.GetRecord(Record::SetAsideHole), "old");
    prefs.SetRecord(Record::SavedHole, "");
    EXPECT_EQ(prefs.GetRecord(Record::SavedHole), "");
    EXPECT_EQ(prefs.GetInt("CurrMoves"), 3);
}

// The memory store commits a group's record with its integers, and a write that changes nothing is
// no commit, as in the file store (the kill tests count commits in both).
TEST(MemoryPreferencesTest, ARecordCommitsWithItsGroupAndAnUnchangedOneNotAtAll) {
    using Record = platform::Preferences::Record;
    platform::MemoryPreferences prefs;
    int commits = 0;
    std::string seen;
    prefs.onCommit = [&](const std::map<std::string, int32_t>&) {
        ++commits;
        seen = prefs.GetRecord(Record::SavedHole);
    };
    prefs.BeginGroup();
    prefs.SetRecord(Record::SavedHole, "deal");
    prefs.SetInt("currentSeedValue", 4);
    EXPECT_EQ(commits, 0);
    prefs.EndGroup();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(seen, "deal");
    prefs.SetRecord(Record::SavedHole, "deal");
    prefs.SetRecord(Record::SetAsideHole, "");
    EXPECT_EQ(commits, 1);
    prefs.SetRecord(Record::SavedHole, "");
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(seen, "");
}
// Statistics live apart from the integers under the same names, and commit with their group.
TYPED_TEST(PreferencesContractTest, StatisticsAreKeptApartAndCommitWithTheirGroup) {
    auto& prefs = this->Prefs();
    EXPECT_EQ(prefs.GetStat("HolesPlayed", -1), -1);
    EXPECT_FALSE(prefs.HasStat("HolesPlayed"));
    prefs.SetInt("HolesPlayed", 7);
    EXPECT_FALSE(prefs.HasStat("HolesPlayed"));
    prefs.SetStat("HolesPlayed", 3);
    EXPECT_EQ(prefs.GetStat("HolesPlayed", 0), 3);
    EXPECT_EQ(prefs.GetInt("HolesPlayed"), 7);
    {
        platform::WriteGroup group(prefs);
        prefs.SetInt("CurrHoles", 4);
        prefs.SetStat("HolesPlayed", 4);
        prefs.SetStat("HolesWon", 1);
        EXPECT_EQ(prefs.GetStat("HolesPlayed", 0), 4);  // read back before the group ends
        EXPECT_TRUE(prefs.HasStat("HolesWon"));
    }
    EXPECT_EQ(prefs.GetStat("HolesPlayed", 0), 4);
    EXPECT_EQ(prefs.GetStat("HolesWon", 0), 1);
    EXPECT_EQ(prefs.GetInt("CurrHoles"), 4);
}
