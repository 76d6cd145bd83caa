/*
 * Checks the synthesised game sounds and the SDL players that play them. The Sounds tests work
 * directly on interleaved stereo samples, covering length, loudness, quiet ends, the loop's seam
 * and repeatability. The AudioDevice tests choose an SDL driver through SDL_AUDIODRIVER before
 * building a device, drive its players, and judge the outcome from IsPlaying and a CountingLog.
 * The log is declared outside the device's block, so it outlives the device and is checked only
 * after the device is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/SoundSynth.h"
#include "backends/desktop/SdlAudioDevice.h"
#include "backends/headless/HeadlessDevices.h"

namespace {

// Keeps errors as a count and the last text, and ordinary messages only when they start with
// "sound: ", so unrelated log lines can't upset the exact comparison of what was heard.
class CountingLog : public platform::DebugLog {
public:
    void Log(const std::string& m) override {
        if (m.rfind("sound: ", 0) == 0) sounds.push_back(m);
    }
    void LogError(const std::string& m) override {
        ++errors;
        last = m;
    }
    int errors = 0;
    std::string last;
    std::vector<std::string> sounds;
};

constexpr int kRate = 44100;

TEST(Sounds, EveryClipLastsWhatTheHeadlessPlayersTimeItAt) {
    // The headless back end times "is it still playing" with these lengths; heard and tested
    // sounds must agree.
    for (const char* name : {"click", "card", "deal", "music"}) {
        const auto s = art::SoundSynth::Clip(name, kRate);
        // Samples alternate left and right, so half the size is the frame count: 88200 values at
        // 44100 Hz are 44100 frames, or one second. The tolerance below is one frame, which leaves
        // room for rounding to whole frames.
        const double seconds = static_cast<double>(s.size() / 2) / kRate;
        EXPECT_NEAR(seconds, art::SoundSynth::Length(name), 1.0 / kRate) << name;
        EXPECT_NEAR(seconds, headless::HeadlessAudioPlayer::ClipLength(name), 1.0 / kRate) << name;
    }
    EXPECT_TRUE(art::SoundSynth::Clip("fanfare", kRate).empty());
}

TEST(Sounds, ClipsAreAudibleNeverClipAndStartAndEndQuietly) {
    for (const char* name : {"click", "card", "deal", "music"}) {
        const auto s = art::SoundSynth::Clip(name, kRate);
        // A double, because squares of 16-bit samples reach 2^30 and two of those would already
        // overflow an int.
        double sum = 0;
        int peak = 0;
        for (int16_t v : s) {
            sum += static_cast<double>(v) * v;
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        const double rms = std::sqrt(sum / static_cast<double>(s.size()));
        EXPECT_GT(rms, 300) << name;
        EXPECT_LT(peak, 32700) << name;
        if (std::string(name) != "music") {
            // Effects fade in and out: no click at either end.
            EXPECT_LT(std::abs(s.front()), 200) << name;
            // The last frame sits at size - 2 and size - 1, so this is its left sample, the same
            // channel as front().
            EXPECT_LT(std::abs(s[s.size() - 2]), 200) << name;
        }
    }
}

TEST(Sounds, TheMusicLoopJoinsWithoutAStep) {
    const auto s = art::SoundSynth::Music(kRate);
    const size_t frames = s.size() / 2;
    for (int ch = 0; ch < 2; ++ch) {
        int largest = 0;
        for (size_t i = 1; i < frames; ++i) largest = std::max(largest, std::abs(s[i * 2 + ch] - s[(i - 1) * 2 + ch]));
        // The step heard when the loop wraps from the last frame to the first. It may be at most
        // half the largest step inside the music: if that is 900, the seam may be 450.
        const int seam = std::abs(s[ch] - s[(frames - 1) * 2 + ch]);
        EXPECT_LE(seam, largest / 2) << "channel " << ch;
    }
}

TEST(Sounds, SynthesisIsDeterministic) { EXPECT_EQ(art::SoundSynth::Deal(22050), art::SoundSynth::Deal(22050)); }

TEST(AudioDevice, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "quillory-no-such-driver", 1);
    CountingLog log;
    {
        desktop::SdlAudioDevice device(log);
        platform::AudioPlayer* click = device.CreatePlayer("SoundSource");
        platform::AudioPlayer* music = device.CreatePlayer("BgMusicSource");
        music->SetClip("music");
        music->SetLoop(true);
        // Before Open, IsPlaying answers true for a request that is merely pending; once Open
        // fails it must turn false.
        music->Play();  // asked before the device opened: remembered
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_FALSE(device.Open());
        EXPECT_TRUE(device.IsSilent());
        EXPECT_FALSE(music->IsPlaying());
        click->SetClip("click");
        click->Play();
        click->Play();
        EXPECT_FALSE(click->IsPlaying());
        click->Stop();
        EXPECT_FALSE(device.Open());
        // Asking again for a name already in use returns the same player, not a second one.
        EXPECT_EQ(device.CreatePlayer("SoundSource"), click);
    }
    // Two failed opens and several plays on a silent device add up to exactly one error.
    EXPECT_EQ(log.errors, 1);
    EXPECT_NE(log.last.find("silent"), std::string::npos);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, TheSoundLibrarysOwnComplaintsGoToTheDebugLogNotTheTerminal) {
    // Where ALSA finds no card it prints a page of its own errors; the player is told once, in
    // the game's words. (Where a card is found, or ALSA is not built in, nothing is printed either.)
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    CountingLog log;
    testing::internal::CaptureStderr();
    {
        desktop::SdlAudioDevice device(log);
        // The result is ignored because it depends on the machine: the log may hold no error or
        // one, but stderr must stay free of ALSA's text either way.
        device.Open();
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_LE(log.errors, 1);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, EachPlayerHasItsOwnChannelAndTheMusicLoops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CountingLog log;
    {
        desktop::SdlAudioDevice device(log);
        platform::AudioPlayer* names[4];
        const char* players[] = {"BgMusicSource", "SoundSource", "SoundSourceReveal", "SoundSourceDist"};
        for (int i = 0; i < 4; ++i) names[i] = device.CreatePlayer(players[i]);
        ASSERT_TRUE(device.Open()) << log.last;
        std::vector<int> channels;
        for (const char* p : players) channels.push_back(device.Player(p)->channel());
        std::sort(channels.begin(), channels.end());
        // unique drops only neighbouring duplicates, hence the sort. With {0, 1, 1, 2} it would
        // return an iterator one short of the end and the check would fail.
        EXPECT_EQ(std::unique(channels.begin(), channels.end()), channels.end());
        names[0]->SetClip("music");
        names[0]->SetLoop(true);
        names[0]->Play();
        EXPECT_TRUE(names[0]->IsPlaying());
        names[2]->SetClip("card");
        names[2]->Play();
        names[2]->Stop();
        EXPECT_FALSE(names[2]->IsPlaying());
        // Stopping one player leaves the others alone.
        EXPECT_TRUE(names[0]->IsPlaying());
        names[0]->Stop();
        EXPECT_FALSE(names[0]->IsPlaying());
        names[1]->SetClip("no such clip");
        names[1]->Play();
        EXPECT_FALSE(names[1]->IsPlaying());
    }
    EXPECT_EQ(log.errors, 0);
    // What is heard can be told from the debug log alone: each start, a loop's stop, a missing clip.
    const std::vector<std::string> heard = {"sound: BgMusicSource plays music (looping)",
                                            "sound: SoundSourceReveal plays card", "sound: BgMusicSource stops music",
                                            "sound: SoundSource has no clip \"no such clip\" to play"};
    // Order and count must match exactly. The card's Stop leaves no entry because that player
    // wasn't looping, and the missing clip is logged as a message, not an error.
    EXPECT_EQ(log.sounds, heard);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
