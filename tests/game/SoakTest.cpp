// Many holes in a row: nothing piles up between holes. QUILLORY_SOAK_HOLES sets the count
// (1000 for the long run under the sanitizers).
#include <cstdlib>

#include "GameFixture.h"
#include "GreedyPlayer.h"
#include "engine/Tween.h"

namespace gametest {
namespace {

int SoakHoles() {
    const char* env = std::getenv("QUILLORY_SOAK_HOLES");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 60;
}

class SoakTest : public GameTest {};

TEST_F(SoakTest, HolesLeaveNothingBehind) {
    GreedyPlayer player(A());
    player.StartCourse(18);
    ASSERT_TRUE(player.WaitForDeal());
    const size_t objects = LiveObjects();
    int wins = 0, losses = 0;
    const int holes = SoakHoles();
    for (int hole = 0; hole < holes; ++hole) {
        player.PlayHole();
        ASSERT_TRUE(G().isGameCompleted) << "hole " << hole;
        const int score = Prefs().GetInt("ScoreHole" + std::to_string((Prefs().GetInt("CurrHoles") + 17) % 18));
        (score <= 0 ? wins : losses)++;
        player.Continue(18);
        ASSERT_TRUE(player.WaitForDeal()) << "hole " << hole;
        ASSERT_EQ(LiveObjects(), objects) << "hole " << hole;
        ASSERT_LE(A().scene().routines().RunningCount(), 12u) << "hole " << hole;
        ASSERT_LE(A().scene().tweens().RunningCount(), 60u) << "hole " << hole;
    }
    EXPECT_EQ(wins + losses, holes);
    EXPECT_GT(losses, 0);
    EXPECT_EQ(Prefs().GetInt("currentSeedValue"), holes + 1);
}

}  // namespace
}  // namespace gametest
