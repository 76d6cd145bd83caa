// Which pictures a card shows, and the effects of its picture layers.
#include "GameFixture.h"
#include "cards/CardImageManager.h"

namespace gametest {
namespace {

// Checks which face and back pictures cards take from the stored keys, the theme or a choice made
// in mid-game, then the lookups behind them and the lift, fade and glow of a card's image layers.
// Tests that depend on stored keys write them before dealing. They compare two things: the front
// and back a card holds, and the sprite its image holder shows, which depends on the side turned
// up.
class CardArtTest : public GameTest {
protected:
    std::string Shown(int index) { return C(index)._imageHolder->overrideImage->sprite; }
    std::string Face(int set, int value) { return "face/" + std::to_string(set) + "/" + std::to_string(value); }
};

TEST_F(CardArtTest, PictureChoiceFromTheStoredKeys) {
    struct Case {
        const char* what;
        int face, back, theme;  // -100: key absent
        int wantFaceSet;
        const char* wantBack;
    } cases[] = {
        {"fresh install", -100, -100, -100, 0, "back/0"},
        {"theme 1 without a back", -100, -100, 1, 0, "back/1"},
        {"face set 2", 2, -100, -100, 2, "back/0"},
        {"face set 3", 3, -100, 1, 3, "back/1"},
        {"face set 7", 7, -100, -100, 0, "back/0"},
        {"face set -1", -1, -100, -100, 0, "back/0"},
        {"chosen back beats the theme", -100, 0, 1, 0, "back/0"},
        {"back 3", -100, 3, 0, 0, "back/3"},
        {"back with no picture", -100, 9, 1, 0, "back/0"},
        {"negative back", -100, -2, 1, 0, "back/0"},
        {"theme with no picture", -100, -100, 5, 0, "back/0"},
    };
    // Each row needs a new app, because an absent key is part of the case. A bad stored back does
    // not fall through to the theme: back 9 with theme 1 gives back/0, not back/1.
    for (const Case& c : cases) {
        NewApp();
        if (c.face != -100) Prefs().SetInt("Card Face", c.face);
        if (c.back != -100) Prefs().SetInt("Card Back", c.back);
        if (c.theme != -100) Prefs().SetInt("ThemeSelected", c.theme);
        Deal();
        // Card 0 lies face down in a column, 35 is the opening card and 40 is still in the stock;
        // each holds both pictures, whichever side is up.
        for (int i : {0, 35, 40}) {
            EXPECT_EQ(C(i).front, Face(c.wantFaceSet, C(i).imageSeq)) << c.what;
            EXPECT_EQ(C(i).back, c.wantBack) << c.what;
        }
        EXPECT_EQ(Shown(0), c.wantBack) << c.what;                            // face down
        EXPECT_EQ(Shown(35), Face(c.wantFaceSet, C(35).imageSeq)) << c.what;  // the opening card
    }
}

TEST_F(CardArtTest, TableBackgroundFollowsTheTheme) {
    struct Case {
        int theme;
        const char* sprite;
    } cases[] = {{0, "bg/0"}, {1, "bg/1"}, {2, "bg/0"}, {-3, "bg/0"}};
    for (const Case& c : cases) {
        NewApp();
        Prefs().SetInt("ThemeSelected", c.theme);
        StartCourse();
        // The background is found by position, so a new first child at either level breaks this
        // lookup.
        const engine::SceneObject* bg = A().ctx().gamePopup->GetChild(0)->GetChild(0);
        EXPECT_EQ(bg->GetComponent<engine::Image>()->sprite, c.sprite) << c.theme;
    }
}

TEST_F(CardArtTest, ChoosingABackForTheWholeTable) {
    // Theme 1 deals back/1, so the change to back/0 can be seen.
    Prefs().SetInt("ThemeSelected", 1);
    Deal();
    A().ctx().cardImages->SetCardBack(0);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(C(i).back, "back/0");
    EXPECT_EQ(Shown(40), "back/0");
    // The default of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs().GetInt("Card Back", 9), 0);
    G().RestartGame();
    FinishDeal();
    EXPECT_EQ(Shown(40), "back/0");  // later deals too, whatever the theme
    A().ctx().cardImages->SetCardFace(2);
    EXPECT_EQ(Shown(35), Face(2, C(35).imageSeq));
    EXPECT_EQ(Shown(40), "back/0");
}

TEST_F(CardArtTest, ChoosingArtWithNoDealStoresNothing) {
    A().ctx().cardImages->SetCardFace(2);
    A().ctx().cardImages->SetCardBack(1);
    EXPECT_FALSE(Prefs().HasKey("Card Face"));
    EXPECT_FALSE(Prefs().HasKey("Card Back"));
}

TEST_F(CardArtTest, FlipTurnsAndSounds) {
    Deal();
    // This lets the opening card finish turning, so its sound is already in the count taken next.
    P().Advance(1);
    const size_t reveals = Count("sound", "play SoundSourceReveal card");
    Card& c = C(40);
    c.Flip(c.object());
    EXPECT_TRUE(c.frontVisible);
    EXPECT_EQ(Shown(40), c.front);
    EXPECT_EQ(Count("sound", "play SoundSourceReveal card"), reveals + 1);
    c.Flip(c.object());
    EXPECT_EQ(Shown(40), c.back);
}

TEST_F(CardArtTest, ManagerLookups) {
    quillory::CardImageManager& art = *A().ctx().cardImages;
    using S = quillory::CardImageManager::Suites;
    EXPECT_EQ(art.GetCardWithIndex(2, 52), "face/2/52");
    EXPECT_EQ(art.GetCardWithIndex(-4, 7), "face/0/7");
    EXPECT_EQ(art.GetCardWithIndex(1, 99), "");
    EXPECT_EQ(art.GetCardBackWithIndex(2), "back/2");
    // The suit shifts the index: 5 of hearts reads entry 5 + heartIndex. A suit outside the enum
    // shifts nothing, so 5 gives face/0/5, and an index past the pictures gives an empty name.
    EXPECT_EQ(art.GetDefaultSprite(5, S::heart), art.FaceImages_SDCH_1[static_cast<size_t>(5 + art.heartIndex)]);
    EXPECT_EQ(art.GetDefaultSprite(1, S::club), "face/0/0");
    EXPECT_EQ(art.GetDefaultSprite(5, static_cast<S>(9)), "face/0/5");
    EXPECT_EQ(art.GetDefaultSprite(80, S::spade), "");
    // Each face picture shows its card's rank: blocks of thirteen from the ace.
    for (int d = 0; d <= 52; ++d) EXPECT_EQ(art.FaceImages_SDCH_4[static_cast<size_t>(d)], Face(3, d));
}

class ImageHolderTest : public GameTest {
protected:
    quillory::ImageHolder& H() { return *C(40)._imageHolder; }
    engine::SceneObject* O() { return headless::CardObject(A(), 40); }
};

TEST_F(ImageHolderTest, Lift) {
    Deal();
    P().Advance(1);
    engine::SceneObject* shadow = H().shadow->object();
    const engine::Vec3 rest = shadow->localPosition;
    H().Effects_LiftCard(false);  // not lifted: nothing, also not the shadow
    EXPECT_EQ(O()->localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(shadow->localPosition, rest);
    H().Effects_LiftCard(true);
    // A second lift must not multiply the scale to 1.69, and the single lowering below undoes both
    // calls.
    H().Effects_LiftCard(true);
    EXPECT_NEAR(O()->localScale.x, 1.3f, 1e-6);
    EXPECT_NEAR(O()->localScale.z, 1.3f, 1e-6);
    EXPECT_EQ(shadow->localPosition, (engine::Vec3{10, -30, 0}));
    H().Effects_LiftCard(false);
    EXPECT_NEAR(O()->localScale.x, 1.0f, 1e-6);
    EXPECT_EQ(shadow->localPosition, (engine::Vec3{0, 0, 0}));
}

// SetAlphaOne starts at 0 and adds 0.08 every 0.05 s until the value has passed 1. Twelve steps
// give only 0.96, so a thirteenth follows and the alpha rests at 1.04, unclamped.
TEST_F(ImageHolderTest, FadeInTakesThirteenSteps) {
    Deal();
    H().SetAlphaOne();
    EXPECT_FLOAT_EQ(H().overrideImage->color.a, 0);
    for (int step = 1; step <= 13; ++step) {
        P().StepFrames(3);  // 0.05 s
        EXPECT_NEAR(H().overrideImage->color.a, 0.08f * static_cast<float>(step), 1e-5) << step;
    }
    EXPECT_NEAR(H().overrideImage->color.a, 1.04f, 1e-5);
    P().Advance(1);
    EXPECT_NEAR(H().overrideImage->color.a, 1.04f, 1e-5);
    H().HideCard();
    EXPECT_FLOAT_EQ(H().overrideImage->color.a, 0);
}

TEST_F(ImageHolderTest, GlowKeepsItsTint) {
    Deal();
    // The tint is not plain white, so a call that rewrote the whole colour instead of the alpha
    // would fail here.
    H().glowImage->color = {1, 0.8f, 0, 0};
    H().ShowGlow();
    EXPECT_EQ(H().glowImage->color, (engine::Color{1, 0.8f, 0, 1}));
    H().HideGlow();
    EXPECT_EQ(H().glowImage->color, (engine::Color{1, 0.8f, 0, 0}));
}

}  // namespace
}  // namespace gametest
