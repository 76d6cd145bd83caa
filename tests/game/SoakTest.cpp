// Many holes in a row: nothing piles up between holes. QUILLORY_SOAK_HOLES sets the count
// (1000 for the long run under the sanitizers). Long play: whole courses of autoplay through the
// screens, with no growth of the heap once the app has settled; QUILLORY_SOAK_COURSES sets the
// count (2000 for the long run under AddressSanitizer and LeakSanitizer).
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#if defined(__SANITIZE_ADDRESS__)
#define QUILLORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLORY_ASAN 1
#endif
#endif
#ifdef QUILLORY_ASAN
// The sanitizer runtime's count of live heap bytes (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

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

class SoakTest : public GameTest {
protected:
    // Bytes the program holds on the heap right now.
    static size_t HeapInUse() {
#ifdef QUILLORY_ASAN
        return __sanitizer_get_current_allocated_bytes();
#else
        return mallinfo2().uordblks;
#endif
    }

    static engine::SceneObject* Named(engine::SceneObject* root, const std::string& name) {
        for (int i = 0; root && i < root->childCount(); ++i) {
            engine::SceneObject* c = root->GetChild(i);
            if (c->name() == name) return c;
            if (engine::SceneObject* d = Named(c, name)) return d;
        }
        return nullptr;
    }
    // Taps a shown button by name, as a finger would; false when it is not there to tap.
    bool Press(engine::SceneObject* panel, const std::string& name) {
        engine::SceneObject* b = Named(panel, name);
        if (!b || !b->activeInHierarchy()) return false;
        A().scene().TapNow(b);
        return true;
    }

    // One 9-hole course as a player goes through it: Play, 9 holes, each played by the greedy
    // player to its scorecard and continued, the end panel, Home.
    void PlayCourse(GreedyPlayer& player, int course) {
        const quillory::WiringContext& ctx = A().ctx();
        ASSERT_TRUE(Press(ctx.homePopup, "PlayBtn")) << "course " << course;
        P().StepFrame();
        ASSERT_TRUE(Press(ctx.gameSelectionPopup, "Holes9Btn")) << "course " << course;
        for (int hole = 0; hole < 9; ++hole) {
            ASSERT_TRUE(player.WaitForDeal()) << "course " << course << " hole " << hole;
            player.PlayHole();
            ASSERT_TRUE(ctx.holePopup && ctx.holePopup->activeInHierarchy()) << "course " << course << " hole " << hole;
            ASSERT_TRUE(Press(ctx.holePopup, "ContinueBtn"));
        }
        ASSERT_TRUE(ctx.endPopup && ctx.endPopup->activeInHierarchy()) << "course " << course;
        ASSERT_TRUE(Press(ctx.endPopup, "HomeBtn"));
        P().StepFrames(2);
    }
};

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

int SoakCourses() {
    const char* env = std::getenv("QUILLORY_SOAK_COURSES");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 12;
}

TEST_F(SoakTest, CoursesOfAutoplayDoNotGrowTheHeap) {
    // The recorder's and the analytics fake's rings are kept small, so they are full long before
    // the heap is first measured and what they hold stays the same size from there on. The
    // on-screen ad log keeps its own history of 1000 lines (one a hole, so more than 100 courses'
    // worth); it is cleared after each course, as its Clear button does, so the heap shows the rest.
    P().recorder().SetCapacity(2000);
    P().analytics().SetCapacity(500);
    // The par searches run in slices across frames and hold their tables while they run, so the
    // heap at a course's end depends on where a search stands; they keep their own bounds (the
    // solver's tests). The heap is measured with the Par setting off.
    Prefs().SetInt("Par", 0);
    P().Advance(1.6);  // past the splash
    GreedyPlayer player(A());
    const int courses = SoakCourses();
    // The heap is first measured once the app has settled: after the 100th course of a long run.
    const int settled = std::min(100, std::max(2, courses / 3));
    size_t baseline = 0, peak = 0, objects = 0;
    for (int course = 1; course <= courses; ++course) {
        PlayCourse(player, course);
        if (HasFatalFailure()) return;
        A().ctx().adManager->ClearLogs();
        P().StepFrame();  // the cleared lines are freed at the end of a frame
        const size_t heap = HeapInUse();
        if (course == settled) {
            baseline = peak = heap;
            objects = LiveObjects();
        } else if (course > settled) {
            peak = std::max(peak, heap);
            ASSERT_EQ(LiveObjects(), objects) << "course " << course;
        }
    }
    std::cout << courses << " courses (" << player.moves << " moves); heap after course " << settled << ": " << baseline
              << " bytes, at the end: " << HeapInUse() << ", highest since: " << peak << "\n";
    EXPECT_EQ(Prefs().GetInt("CurrHoles", -1), 9);
    // Nothing piles up from course to course: what the heap holds may move by a few strings'
    // worth (ring entries of different lengths), never by a course's worth.
    EXPECT_LE(peak, baseline + 64 * 1024);
}

}  // namespace
}  // namespace gametest
