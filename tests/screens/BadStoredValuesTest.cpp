// A store holding values the game never writes, key by key: the game launches and plays through
// the home screen, a hole, the scorecard, the finish screen and the end of the course without a
// crash, and no screen shows a value outside the range the game itself can produce. The
// sanitizer build runs it like every test.
#include <charconv>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "cards/ImageHolder.h"
#include "content/GameContent.h"
#include "game/StoredKeys.h"

namespace screenstest {
namespace {

using quillory::StoredKey;
namespace keys = quillory::keys;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// What a key should never hold: negative, zero, huge, the 32-bit extremes and one past each end
// of its range (and the values between the ends of a key that holds only its ends). The extremes
// are kept even for keys that may hold them.
std::vector<int32_t> BadValues(const StoredKey& key) {
    std::set<int64_t> candidates = {kMin,
                                    kMin + 1,
                                    -1,
                                    0,
                                    1,
                                    1000000,
                                    1000000000,
                                    kMax - 1,
                                    kMax,
                                    int64_t{key.min} - 1,
                                    int64_t{key.min} + 1,
                                    int64_t{key.max} - 1,
                                    int64_t{key.max} + 1};
    std::vector<int32_t> out;
    for (int64_t v : candidates) {
        if (v < kMin || v > kMax) continue;
        const auto value = static_cast<int32_t>(v);
        if (!key.Holds(value) || value == kMin || value == kMax) out.push_back(value);
    }
    return out;
}

bool ParseInt(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

// "mm:ss" with two-digit seconds, minutes of at least two digits.
bool ParseTime(const std::string& text, int32_t& out) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || text.size() != colon + 3) return false;
    int32_t minutes = 0, seconds = 0;
    if (!ParseInt(text.substr(0, colon), minutes) || !ParseInt(text.substr(colon + 1), seconds)) return false;
    if (minutes < 0 || seconds < 0 || seconds > 59 || minutes > kMax / 60) return false;
    out = minutes * 60 + seconds;
    return true;
}

class BadStoredValuesTest : public ScreensTest, public ::testing::WithParamInterface<const StoredKey*> {
protected:
    // A text shows a value of `key` in its range, or shows it absent.
    static void ExpectShows(const std::string& where, const std::string& text, const StoredKey& key) {
        if (text == quillory::kAbsentText) return;
        int32_t v = 0;
        const bool parsed = key.kind == quillory::KeyKind::Seconds ? ParseTime(text, v) : ParseInt(text, v);
        EXPECT_TRUE(parsed && key.Holds(v)) << where << " shows \"" << text << "\" for " << key.name;
    }

    static void ExpectPrefixed(const std::string& where, const std::string& text, const std::string& prefix,
                               const StoredKey& key) {
        ASSERT_EQ(text.rfind(prefix, 0), 0u) << where << ": " << text;
        ExpectShows(where, text.substr(prefix.size()), key);
    }

    void ExpectStats(const std::string& where) {
        const std::vector<std::string> s = Stats();
        const StoredKey* shown[6] = {&keys::CurrScore, &keys::HighScore, &keys::CurrTime,
                                     &keys::bTime,     &keys::CurrMoves, &keys::MinMoves};
        for (size_t i = 0; i < 6; ++i) ExpectShows(where + " statistics " + std::to_string(i), s[i], *shown[i]);
    }

    void OpenStatsFromHome(const std::string& where) {
        Tap(Ctx().homePopup, "StatsBtn");
        ASSERT_TRUE(Shown(Ctx().statsPanel));
        ExpectStats(where);
        Tap(Ctx().statsPanel, "CloseBtn");
    }

    void ExpectHeader(const std::string& where) {
        int32_t hole = 0;
        EXPECT_TRUE(ParseInt(G().holesTxt->text, hole) && hole >= 1 && hole <= keys::kMaxHoles)
            << where << " hole \"" << G().holesTxt->text << "\"";
        ExpectShows(where + " score", G().scoreTxt->text, keys::CurrScore);
        ExpectShows(where + " moves", G().movesTxt->text, keys::CurrMoves);
        ExpectShows(where + " time", G().timeTxt->text, keys::CurrTime);
    }

    // Every card shows a listed face or back, and the table a listed theme's background.
    void ExpectListedPictures(const std::string& where) {
        for (const auto& obj : D().cardsList) {
            const std::string sprite = TextOfSprite(obj.get());
            bool listed = false;
            for (int b = 0; b < content::kBackCount; ++b) listed |= sprite == content::BackSprite(b);
            for (int s = 0; s < content::kFaceSetCount; ++s)
                for (int v = 0; v < content::kFacesPerSet; ++v) listed |= sprite == content::FaceSprite(s, v);
            EXPECT_TRUE(listed) << where << ": a card shows \"" << sprite << "\"";
        }
        engine::SceneObject* background = Find(Ctx().gamePopup, "Background");
        auto* img = background ? background->GetComponent<engine::Image>() : nullptr;
        ASSERT_NE(img, nullptr);
        EXPECT_GE(content::BackgroundTheme(img->sprite), 0) << where << ": the table shows \"" << img->sprite << "\"";
    }

    static std::string TextOfSprite(const quillory::Card* card) {
        const quillory::ImageHolder* holder = card ? card->GetImageHolder() : nullptr;
        return holder && holder->overrideImage ? holder->overrideImage->sprite : std::string("<no picture>");
    }

    void ExpectScorecard(const std::string& where) {
        const bool eighteen = Shown(Find(Ctx().holePopup, "Holes18"));
        const std::vector<std::string> cells = Cells(eighteen);
        const size_t holes = eighteen ? 18 : 9;
        ASSERT_EQ(cells.size(), holes + 1);
        for (size_t i = 0; i < holes; ++i)
            if (cells[i] != "-") ExpectShows(where + " hole " + std::to_string(i), cells[i], keys::kHoleScores[i]);
        ExpectShows(where + " total", cells[holes], keys::CurrScore);
    }

    void ExpectFinish(const std::string& where) {
        ExpectPrefixed(where, TextOf(Find(Ctx().finishPanel, "ScoreTxt")), "Score : ", keys::CurrScore);
        ExpectPrefixed(where, TextOf(Find(Ctx().finishPanel, "HighScoreTxt")), "High Score : ", keys::HighScore);
    }

    // From the home screen with the stored course: a hole, its scorecard and the finish screen,
    // the next hole, then (skipped to) the last hole and the end of the course, and home again.
    void PlayThrough(const std::string& where) {
        Launch();
        OpenStatsFromHome(where + " home");
        // Continue where it is offered; otherwise the game panel plays the stored course all the
        // same, as it does when shown.
        if (Shown(Find(Ctx().homePopup, "ContinueBtn")))
            Tap(Ctx().homePopup, "ContinueBtn");
        else
            Ctx().overview->ShowGamePanel();
        WaitForDeal();
        ExpectHeader(where + " deal");
        ExpectListedPictures(where + " deal");
        Ctx().statsPanel->SetActive(true);  // as the settings' statistics button does
        ExpectStats(where + " over the game");
        Ctx().statsPanel->SetActive(false);
        PlayHoleGreedily();
        ExpectHeader(where + " hole end");
        ExpectListedPictures(where + " hole end");
        ExpectScorecard(where + " scorecard");
        Tap(Ctx().holePopup, "SummaryBtn");
        ASSERT_TRUE(Shown(Ctx().finishPanel));
        ExpectFinish(where + " finish screen");
        Tap(Ctx().finishPanel, "ContinueBtn");
        WaitForDeal();
        ExpectHeader(where + " next hole");

        const int32_t last = keys::TotalHoles.ReadChecked(Prefs()) - 1;
        keys::CurrHoles.Write(Prefs(), last);
        PlayHoleGreedily();
        ExpectScorecard(where + " last scorecard");
        Tap(Ctx().holePopup, "ContinueBtn");
        ASSERT_TRUE(Shown(Ctx().endPopup)) << where;
        Tap(Ctx().endPopup, "HomeBtn");
        ASSERT_TRUE(Shown(Ctx().homePopup)) << where;
        OpenStatsFromHome(where + " after the course");
    }
};

TEST_P(BadStoredValuesTest, PlayThroughShowsNothingOutsideItsRange) {
    const StoredKey& key = *GetParam();
    for (int32_t value : BadValues(key)) {
        const std::string where = std::string(key.name) + "=" + std::to_string(value);
        SCOPED_TRACE(where);
        NewApp();
        Prefs().SetInt(key.name, value);
        PlayThrough(where);
        if (HasFatalFailure()) return;
    }
}

std::string KeyName(const ::testing::TestParamInfo<const StoredKey*>& info) {
    std::string name;
    for (const char* c = info.param->name; *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, BadStoredValuesTest, ::testing::ValuesIn(keys::kAll), KeyName);

}  // namespace
}  // namespace screenstest
