// When each sound plays, on which player, and what the settings change.
#include "GameFixture.h"
#include "cards/SoundManagerScript.h"

namespace gametest {
namespace {

class SoundTest : public GameTest {
protected:
    quillory::SoundManagerScript& S() { return *A().ctx().sound; }
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& e : P().recorder().OfKind("sound")) out.push_back(e.detail);
        return out;
    }
};

TEST_F(SoundTest, FirstLaunchDefaults) {
    EXPECT_EQ(Count("sound", "play BgMusicSource music"), 0u);
    S().PlayClickSound();
    EXPECT_EQ(Count("sound", "play SoundSource click"), 1u);
}

TEST_F(SoundTest, SoundSettingOffOrNotOne) {
    for (int value : {0, 2}) {
        NewApp();
        S().PlayDistribute();
        S().PlayCardReveal();
        P().recorder().Clear();
        Prefs().SetInt("Sound", value);
        S().PlayClickSound();
        S().PlayCardReveal();  // stops the running card sound, plays nothing
        S().StopDistribute();  // still stops the deal sound
        S().PlayDistribute();
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"stop SoundSourceReveal card", "stop SoundSourceDist deal"}))
            << value;
    }
}

TEST_F(SoundTest, ARepeatCutsTheSoundBefore) {
    S().PlayClickSound();
    P().StepFrame();
    S().PlayClickSound();
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"play SoundSource click", "stop SoundSource click", "play SoundSource click"}));
}

TEST_F(SoundTest, DealSoundCutsTheCardSound) {
    S().PlayCardReveal();
    S().PlayDistribute();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"play SoundSourceReveal card", "stop SoundSourceReveal card",
                                                  "play SoundSourceDist deal"}));
}

TEST_F(SoundTest, Music) {
    Prefs().SetInt("Music", 1);
    S().HandleBgMusic();
    S().HandleBgMusic();  // already playing: starts again from the beginning
    EXPECT_EQ(Count("sound", "play BgMusicSource music"), 2u);
    EXPECT_TRUE(P().audio().Player("BgMusicSource")->IsPlaying());
    P().Advance(60);
    EXPECT_TRUE(P().audio().Player("BgMusicSource")->IsPlaying());  // it loops
    Prefs().SetInt("Music", 0);
    S().HandleBgMusic();
    EXPECT_FALSE(P().audio().Player("BgMusicSource")->IsPlaying());
    // Created with music on: it starts at once.
    Prefs().SetInt("Music", 1);
    A().Relaunch();
    EXPECT_TRUE(P().audio().Player("BgMusicSource")->IsPlaying());
}

TEST_F(SoundTest, TheDealsSounds) {
    StartCourse();
    P().StepFrames(8);  // the deal has begun
    EXPECT_EQ(Count("sound", "play SoundSourceDist deal"), 1u);
    EXPECT_TRUE(P().audio().Player("SoundSourceDist")->IsPlaying());
    P().StepFrames(kFramesToOpeningDraw - 8);
    // The opening draw stops the deal sound; the column tops and the opening card turn with the card sound.
    EXPECT_FALSE(P().audio().Player("SoundSourceDist")->IsPlaying());
    P().StepFrames(9);
    EXPECT_EQ(Count("sound", "play SoundSourceReveal card"), 8u);
    EXPECT_EQ(Count("sound", "play SoundSource click"), 0u);
}

TEST_F(SoundTest, ClickingControls) {
    Deal();
    G().UndoFn();  // nothing to undo: silent
    EXPECT_EQ(Count("sound", "play SoundSource click"), 0u);
    G().BottomBtnFn(2);
    G().OpenLb();
    G().RestartBtnListener(0);
    EXPECT_EQ(Count("sound", "play SoundSource click"), 2u);
}

}  // namespace
}  // namespace gametest
