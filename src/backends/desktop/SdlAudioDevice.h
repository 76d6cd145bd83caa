#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/ChannelMixer.h"
#include "platform/Audio.h"
#include "platform/DebugLog.h"

namespace desktop {

class SdlAudioDevice;

// One player on its own channel of the device's mixer. Before the device is open (it opens after the first
// frame, to keep start-up short) a Play is remembered and started when it opens.
class SdlAudioPlayer : public platform::AudioPlayer {
public:
    SdlAudioPlayer(SdlAudioDevice& device, std::string name, int channel)
        : device_(device), name_(std::move(name)), channel_(channel) {}
    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& Clip() const override { return clip_; }
    void SetLoop(bool loop) override { loop_ = loop; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;
    const std::string& name() const { return name_; }
    int channel() const { return channel_; }
    bool loops() const { return loop_; }

private:
    friend class SdlAudioDevice;
    void Start();
    SdlAudioDevice& device_;
    std::string name_, clip_;
    int channel_;
    bool loop_ = false;
    bool pending_ = false;  // asked to play before the device opened
};

// The four players of the sound manager, mixed into one SDL audio stream. The clips are synthesised by the art code:
// the short ones when the device opens, the music on a worker thread (it takes a moment) that
// the first play of the music waits for. Without a sound device the game runs silent and says
// so once; with one, the debug log names each clip as it starts.
class SdlAudioDevice : public platform::AudioDevice {
public:
    explicit SdlAudioDevice(platform::DebugLog& log);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    platform::AudioPlayer* CreatePlayer(const std::string& name) override;
    // Opens the mixer (once); false and silent when there is no device.
    bool Open();
    bool IsOpen() const { return open_; }
    bool IsSilent() const { return silent_; }
    // The samples of a clip once the device is open; nullptr for an unknown one.
    const std::vector<int16_t>* Samples(const std::string& clip);
    SdlAudioPlayer* Player(const std::string& name) const;

    static constexpr int kRate = 44100;

private:
    friend class SdlAudioPlayer;
    static void Callback(void* self, uint8_t* stream, int bytes);
    void SetVolumes();
    platform::DebugLog& log_;
    std::map<std::string, std::unique_ptr<SdlAudioPlayer>> players_;
    std::map<std::string, std::vector<int16_t>> clips_;
    ChannelMixer mixer_;
    uint32_t deviceId_ = 0;
    std::thread musicThread_;
    std::vector<int16_t> musicSamples_;
    bool musicReady_ = false;
    bool open_ = false, tried_ = false, silent_ = false;
    bool ownsAudioInit_ = false;
};

}  // namespace desktop
