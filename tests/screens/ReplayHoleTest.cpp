// "Replay hole" on the scorecard: the same deal again, for practice, counted nowhere.
#include <map>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "leaderboard/PlayServicesScript.h"
#include "platform/MemoryPreferences.h"

namespace screenstest {
namespace {

class ReplayHoleTest : public ScreensTest {
protected:
    std::vector<int> DealtValues() {
        std::vector<int> v;
        for (int i = 0; i < 52; ++i) v.push_back(Card(i).imageSeq);
        return v;
    }
    std::map<std::string, int32_t> Stored() {
        std::map<std::string, int32_t> values = dynamic_cast<platform::MemoryPreferences&>(Prefs()).Values();
        values.erase("IsReplay");  // the request, used up by the replay's deal
        return values;
    }
    size_t Reports() {
        size_t n = 0;
        for (const auto& r : P().recorder().OfKind("sdk")) n += r.detail.rfind("gs.ReportScore ", 0) == 0 ? 1 : 0;
        return n;
    }
    std::string Note() { return TextOf(Find(Ctx().holePopup, "CourseNote")); }

    void Start(bool daily) {
        Launch();
        quillory::PlayServicesScript::Init();  // signed in: a counted course would be reported
        P().StepFrame();
        if (daily) {
            Tap(Ctx().homePopup, "DailyBtn");
            WaitForDeal();
        } else {
            StartCourseFromHome(9);
        }
    }
};

TEST_F(ReplayHoleTest, SameDealCardForCardAndNothingOfItIsKept) {
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily course" : "9-hole course");
        NewApp();
        Start(daily);
        const std::vector<int> deal = DealtValues();
        PlayHoleGreedily();
        const std::vector<std::string> cells = Cells(false);
        const std::map<std::string, int32_t> before = Stored();
        const size_t reports = Reports();
        ASSERT_TRUE(Shown(Find(Ctx().holePopup, "ReplayBtn")));

        Tap(Ctx().holePopup, "ReplayBtn");
        EXPECT_FALSE(Shown(Ctx().holePopup));
        WaitForDeal();
        EXPECT_EQ(DealtValues(), deal);
        EXPECT_TRUE(G().IsReplayHole());
        EXPECT_EQ(G().holesLabelTxt->text, "Replay of hole");
        EXPECT_EQ(G().movesLabelTxt->text, "Replay moves");
        EXPECT_EQ(G().holesTxt->text, "1");
        PlayHoleGreedily();

        // The scorecard says so, and shows the course as it was.
        EXPECT_EQ(Note().rfind("Replay of hole 1: " + std::to_string(*G().ReplayScore()) + ". Practice only", 0), 0u)
            << Note();
        EXPECT_EQ(Cells(false), cells);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Reports(), reports);

        // A second replay is the same deal still; Continue goes on with the course's next hole.
        Tap(Ctx().holePopup, "ReplayBtn");
        WaitForDeal();
        EXPECT_EQ(DealtValues(), deal);
        PlayHoleGreedily();
        Tap(Ctx().holePopup, "ContinueBtn");
        WaitForDeal();
        EXPECT_FALSE(G().IsReplayHole());
        EXPECT_NE(DealtValues(), deal);
        EXPECT_EQ(G().holesTxt->text, "2");
        EXPECT_EQ(Prefs().GetInt("CurrHoles"), 1);
        EXPECT_EQ(G().holesLabelTxt->text, daily ? "Daily hole" : "Hole");
        EXPECT_EQ(G().movesLabelTxt->text, "Course moves");
        // The normal seed counter took the replay back and moved on by one hole only.
        EXPECT_EQ(Prefs().GetInt("currentSeedValue"), daily ? 0 : 2);
    }
}

TEST_F(ReplayHoleTest, ReplayingTheLastHoleLeavesTheCourseResultAndBestsToTheCourse) {
    Start(false);
    Prefs().SetInt("CurrHoles", 8);  // the last hole of the course is on the table
    PlayHoleGreedily();
    const int32_t score = Prefs().GetInt("CurrScore");
    const int32_t moves = Prefs().GetInt("CurrMoves");
    Tap(Ctx().holePopup, "ReplayBtn");
    WaitForDeal();
    // Moves of the replay count on its own counter, from nothing.
    EXPECT_EQ(G().movesTxt->text, "1");
    PlayHoleGreedily();
    EXPECT_EQ(Reports(), 0u);
    Tap(Ctx().holePopup, "ContinueBtn");
    ASSERT_TRUE(Shown(Ctx().endPopup));
    EXPECT_EQ(Prefs().GetInt("HighScore"), score);
    EXPECT_EQ(Prefs().GetInt("MinMoves"), moves);
    EXPECT_EQ(Prefs().GetInt("CurrHoles"), 9);
    P().StepFrame();
    EXPECT_EQ(P().recorder().Count("sdk", "gs.ReportScore " + std::to_string(score) + " CgkQuillory0Course"), 1u);
}

}  // namespace
}  // namespace screenstest
