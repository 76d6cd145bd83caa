// Seeds, replays, deck compositions and jokers.
#include <algorithm>
#include <limits>
#include <map>

#include "GameFixture.h"
#include "game/RandomnessScript.h"

namespace gametest {
namespace {

// Runs the shuffler directly through R(), or through a full deal on the table, and checks which
// card values come out. Stored preferences link the two: LastMode, currentSeedValue, DailySeed and
// IsReplay settle the seed, and currGame settles the composition. Each is therefore written before
// the shuffle or deal it should affect, and the counter is read back afterwards to see which seed
// was taken.
class SeedTest : public GameTest {
protected:
    quillory::RandomnessScript& R() { return *A().ctx().randomness; }
    // The values are taken in card index order, so two equal snapshots mean the same deal card for
    // card, not just the same set of cards.
    std::vector<int> DealtValues() {
        std::vector<int> v;
        for (int i = 0; i < 52; ++i) v.push_back(C(i).imageSeq);
        return v;
    }
    void NextHole() {
        G().RestartGame();
        FinishDeal();
    }
};

TEST_F(SeedTest, SeedsCountOnAcrossHolesCoursesAndLaunches) {
    Deal();
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), 1);
    NextHole();
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), 2);
    G().RestartBtnListener(2);  // a restarted course takes the next seed too
    FinishDeal();
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), 3);
    // The count has to come from the stored preference, since 3 must carry on to 4 in the
    // relaunched app.
    A().Relaunch();
    Deal();
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), 4);
}

TEST_F(SeedTest, ReplayDealsTheSameHoleAgain) {
    Deal();
    const std::vector<int> first = DealtValues();
    // The flag works for one deal: that deal reuses seed 1 and resets the flag, so the following
    // hole moves on to seed 2.
    Prefs().SetInt("IsReplay", 1);
    NextHole();
    EXPECT_EQ(DealtValues(), first);
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), 1);
    // The default of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs().GetInt("IsReplay", 9), 0);
    NextHole();
    EXPECT_NE(DealtValues(), first);
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), 2);
}

TEST_F(SeedTest, SeedSources) {
    // Any mode other than 1 or 2 seeds with 0 and leaves the counter alone.
    Prefs().SetInt("LastMode", 3);
    // Equal lists from two calls in a row show that each shuffle starts again from its seed and
    // carries no random state over.
    const std::vector<int> a = R().GetShuffledDeckValues();
    const std::vector<int> b = R().GetShuffledDeckValues();
    EXPECT_EQ(a, b);
    EXPECT_FALSE(Prefs().HasKey("currentSeedValue"));
    // Daily challenge: the stored daily seed.
    Prefs().SetInt("LastMode", 2);
    Prefs().SetInt("DailySeed", 0);
    EXPECT_EQ(R().GetShuffledDeckValues(), a);
    Prefs().SetInt("DailySeed", 77);
    const std::vector<int> daily = R().GetShuffledDeckValues();
    EXPECT_NE(daily, a);
    EXPECT_EQ(R().GetShuffledDeckValues(), daily);
    EXPECT_EQ(R().GetDailyChallengeSeed(1), 77);
    // Normal mode, seed 77, gives the same list as the daily seed 77.
    Prefs().SetInt("LastMode", 1);
    // The counter goes up before it is used, so 76 gives a shuffle with seed 77.
    Prefs().SetInt("currentSeedValue", 76);
    EXPECT_EQ(R().GetShuffledDeckValues(), daily);
}

TEST_F(SeedTest, TheSeedCounterWrapsInsteadOfOverflowing) {
    Prefs().SetInt("currentSeedValue", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(R().GetNormalGameSeed(0), std::numeric_limits<int32_t>::min());
    Prefs().SetInt("currentSeedValue", std::numeric_limits<int32_t>::min());
    // With argument 1 the stored seed comes back unchanged, while the call above with 0 advanced
    // it first.
    EXPECT_EQ(R().GetNormalGameSeed(1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Prefs().GetInt("IsReplay", 9), 0);
}

TEST_F(SeedTest, JokersAndTheDealtCards) {
    std::map<int, int> dealtJokers;
    for (int seed = 1; seed <= 3000; ++seed) {
        Prefs().SetInt("currentSeedValue", seed - 1);
        const std::vector<int> v = R().GetShuffledDeckValues();
        ASSERT_GE(v.size(), 55u);
        ASSERT_LE(v.size(), 57u);
        // Value 52 is the joker; 3 to 5 of them join the 52 ordinary cards, giving 55 to 57
        // values.
        EXPECT_EQ(std::count(v.begin(), v.end(), 52), static_cast<long>(v.size()) - 52);
        std::vector<int> seen(53, 0);
        // Only the first 52 values reach the table. With 57 values, five stay in the tail, so an
        // ordinary card may be missing but must not appear twice.
        for (size_t i = 0; i < 52; ++i) ++seen[static_cast<size_t>(v[i])];
        for (int d = 0; d < 52; ++d) ASSERT_LE(seen[static_cast<size_t>(d)], 1) << "seed " << seed;
        ++dealtJokers[seen[52]];
    }
    for (const auto& [jokers, n] : dealtJokers) EXPECT_LE(jokers, 5);
    // A joker count that never came up reads as 0 here and fails.
    for (int jokers = 1; jokers <= 5; ++jokers) EXPECT_GT(dealtJokers[jokers], 0) << jokers;
}

TEST_F(SeedTest, JokerCountOfADeal) {
    struct Case {
        int seed, jokers;
    } cases[] = {{1, 5}, {30609, 0}};  // seed 30609 drops all its jokers into the unused tail
    for (const Case& c : cases) {
        NewApp();
        Prefs().SetInt("currentSeedValue", c.seed - 1);
        Deal();
        int jokers = 0;
        std::vector<int> seen(53, 0);
        for (int i = 0; i < 52; ++i) {
            // A joker shows both as cardValue 14 and as imageSeq 52, and the two counts must
            // agree.
            if (C(i).cardValue == 14) ++jokers;
            ++seen[static_cast<size_t>(C(i).imageSeq)];
        }
        EXPECT_EQ(jokers, c.jokers) << c.seed;
        EXPECT_EQ(seen[52], c.jokers);
        for (int d = 0; d < 52; ++d) EXPECT_LE(seen[static_cast<size_t>(d)], 1);
    }
}

TEST_F(SeedTest, Compositions) {
    // Copies times the range gives the size: 13 to 38 is 26 values, and four of each make 104.
    struct Case {
        int currGame;
        size_t size;
        int low, high, copies;
    } cases[] = {{0, 52, 0, 51, 1}, {1, 104, 13, 38, 4}, {2, 104, 0, 51, 2}, {7, 52, 0, 51, 1}, {-1, 52, 0, 51, 1}};
    for (const Case& c : cases) {
        Prefs().SetInt("currGame", c.currGame);
        Prefs().SetInt("currentSeedValue", 10);
        const std::vector<int> v = R().GetShuffledDeckValues();
        ASSERT_GE(v.size(), c.size + 3) << c.currGame;
        ASSERT_LE(v.size(), c.size + 5) << c.currGame;
        for (int d = c.low; d <= c.high; ++d) EXPECT_EQ(std::count(v.begin(), v.end(), d), c.copies) << c.currGame;
        // With the counts above, this leaves no room for values outside the range.
        EXPECT_EQ(static_cast<size_t>(std::count(v.begin(), v.end(), 52)), v.size() - c.size);
    }
}

TEST_F(SeedTest, AnUnknownCompositionStillDealsAFullTable) {
    Prefs().SetInt("currGame", 99);
    Deal();
    EXPECT_EQ(D().cardsList.size(), 52u);
    EXPECT_EQ(D().dealerDeckArray.size(), 16u);
}

TEST_F(SeedTest, UnshuffledValues) {
    const std::vector<int> v = R().GetUnshuffledDeckValues();
    ASSERT_EQ(v.size(), 52u);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(v[static_cast<size_t>(i)], i);
}

}  // namespace
}  // namespace gametest
