// The catalogue of stored keys: the names stored files hold, their defaults and ranges.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/StoredKeys.h"
#include "platform/MemoryPreferences.h"

namespace gametest {
namespace {

using quillory::StoredKey;
namespace keys = quillory::keys;

// Written out by hand: a renamed key or a changed default would lose what players have stored.
TEST(StoredKeys, NamesAndDefaultsAreThoseStoredFilesHold) {
    // Each row holds its key by reference, so the checks read the catalogue's own object and not a
    // copy of it.
    const struct {
        const StoredKey& key;
        const char* name;
        int32_t defaultValue;
    } cases[] = {
        {keys::TotalHoles, "TotalHoles", 9},
        {keys::CurrHoles, "CurrHoles", 0},
        {keys::CurrScore, "CurrScore", 0},
        {keys::CurrMoves, "CurrMoves", 0},
        {keys::CurrTime, "CurrTime", 0},
        {keys::IsNewGame, "IsNewGame", 0},
        {keys::GameState, "GameState", 0},
        {keys::kHoleScores[0], "ScoreHole0", -1000},
        {keys::kHoleScores[9], "ScoreHole9", -1000},
        {keys::kHoleScores[17], "ScoreHole17", -1000},
        {keys::HighScore, "HighScore", 1000000},
        {keys::MinMoves, "MinMoves", 1000000},
        {keys::bTime, "bTime", 1000000},
        {keys::currentSeedValue, "currentSeedValue", 0},
        {keys::IsReplay, "IsReplay", 0},
        {keys::LastMode, "LastMode", 1},
        {keys::DailySeed, "DailySeed", 0},
        {keys::currGame, "currGame", 0},
        {keys::DailyDate, "DailyDate", 0},
        {keys::DailyHighScore, "DailyHighScore", 1000000},
        {keys::Sound, "Sound", 1},
        {keys::Music, "Music", 0},
        {keys::Vib, "Vib", 1},
        {keys::Notif, "Notif", 1},
        {keys::Par, "Par", 1},
        {keys::ShowAds, "ShowAds", 1},
        {keys::ThemeSelected, "ThemeSelected", 0},
        {keys::CardFace, "Card Face", 0},
        {keys::CardBack, "Card Back", 0},
        {keys::RedThemeShowed, "RedThemeShowed", 1},
        {keys::IsFirstTimeGPGS, "IsFirstTimeGPGS", 0},
        {keys::ADSRemove, "ADSRemove", 0},
    };
    for (const auto& c : cases) {
        // EXPECT_STREQ compares the characters; comparing the two pointers would tell nothing
        // about the text.
        EXPECT_STREQ(c.key.name, c.name);
        EXPECT_EQ(c.key.defaultValue, c.defaultValue) << c.name;
    }
    // The table samples holes 0, 9 and 17. This loop covers the whole run of names, so a slip in
    // the numbering between them shows too.
    for (int hole = 0; hole < keys::kMaxHoles; ++hole)
        EXPECT_EQ(keys::HoleScore(hole)->name, "ScoreHole" + std::to_string(hole));
}

TEST(StoredKeys, EveryKeyIsListedOnceWithARangeThatHoldsSomething) {
    std::set<std::string> names;
    for (const StoredKey* key : keys::kAll) {
        // insert reports false in second when the name is already in the set, so two keys that
        // would share one stored value fail here by name.
        EXPECT_TRUE(names.insert(key->name).second) << key->name;
        EXPECT_LE(key->min, key->max) << key->name;
        EXPECT_TRUE(key->Holds(key->min) && key->Holds(key->max)) << key->name;
    }
    // 66 distinct names in total. A key added to kAll or taken out of it needs this sum changed as
    // well.
    EXPECT_EQ(
        names.size(),
        30u + 18u + 18u);  // with the hole scores and the hole pars  // the keys above, every hole score among them
}

TEST(StoredKeys, RangesAreWhatAHoleACourseAndTheArtAllow) {
    EXPECT_TRUE(keys::TotalHoles.Holds(9) && keys::TotalHoles.Holds(18));
    // 10 and 17 lie between the two course lengths and are still refused, so Holds must test more
    // than min and max for this key.
    for (int32_t v : {0, 8, 10, 17, 19, -9}) EXPECT_FALSE(keys::TotalHoles.Holds(v)) << v;
    EXPECT_TRUE(keys::kHoleScores[0].Holds(-16) && keys::kHoleScores[0].Holds(35));
    EXPECT_FALSE(keys::kHoleScores[0].Holds(-17) || keys::kHoleScores[0].Holds(36));
    // The marker for an unplayed hole has to stay outside the score range, or it could not be told
    // from a real result.
    EXPECT_FALSE(keys::kHoleScores[0].Holds(keys::kUnplayedHole));
    // The course limits are the hole limits times 18 holes: 18 * -16 = -288 and 18 * 35 = 630.
    // Changing a hole's range means changing these too.
    EXPECT_EQ(keys::CurrScore.min, -288);
    EXPECT_EQ(keys::CurrScore.max, 630);
    // Themes, face sets and backs are chosen by an index from zero, so the largest value is one
    // less than the count.
    EXPECT_EQ(keys::ThemeSelected.max, content::kThemeCount - 1);
    EXPECT_EQ(keys::CardFace.max, content::kFaceSetCount - 1);
    EXPECT_EQ(keys::CardBack.max, content::kBackCount - 1);
    // Everything a course can record is a best the "no best yet" default gives way to.
    EXPECT_LT(keys::MinMoves.max, keys::kNoBest);
    EXPECT_LT(keys::bTime.max, keys::kNoBest);
    // Holes run from 0 to 17. Outside that the lookup gives null, so a caller with an unchecked
    // number must test the pointer before using it.
    EXPECT_EQ(keys::HoleScore(-1), nullptr);
    EXPECT_EQ(keys::HoleScore(18), nullptr);
}

// Read hands back the stored number as it is, ReadChecked puts the default in place of one out of
// range, and ReadValid gives nullopt for it.
TEST(StoredKeys, ReadsGiveTheDefaultOrNothingForValuesOutsideTheRange) {
    platform::MemoryPreferences prefs;
    EXPECT_EQ(keys::TotalHoles.ReadChecked(prefs), 9);
    EXPECT_EQ(keys::CurrScore.ReadValid(prefs), 0);             // missing: the default, which is a score
    EXPECT_EQ(keys::HighScore.ReadValid(prefs), std::nullopt);  // missing: no best yet
    prefs.SetInt("TotalHoles", 27);
    // One below the lowest course score of -288, so this tests the edge itself; 630 further down
    // is the upper edge and is accepted.
    prefs.SetInt("CurrScore", -289);
    EXPECT_EQ(keys::TotalHoles.Read(prefs), 27);
    EXPECT_EQ(keys::TotalHoles.ReadChecked(prefs), 9);
    EXPECT_EQ(keys::CurrScore.ReadValid(prefs), std::nullopt);
    EXPECT_EQ(keys::CurrScore.ReadChecked(prefs), 0);
    prefs.SetInt("CurrScore", 630);
    EXPECT_EQ(keys::CurrScore.ReadValid(prefs), 630);
    EXPECT_EQ(quillory::NumberText(std::nullopt), "--");
    EXPECT_EQ(quillory::NumberText(-7), "-7");
}

}  // namespace
}  // namespace gametest
