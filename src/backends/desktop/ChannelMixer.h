#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

// A few channels of interleaved stereo 16-bit clips summed into one stream: each channel plays
// one clip once or in a loop at its own volume. The sound device's callback calls Mix; every
// other call is made with the device locked.
class ChannelMixer {
public:
    static constexpr int kFullVolume = 128;

    explicit ChannelMixer(int channels = 0) { Resize(channels); }
    void Resize(int channels);
    int channels() const { return static_cast<int>(channels_.size()); }

    // The clip is not copied: it lives as long as it plays.
    void Play(int channel, const std::vector<int16_t>* clip, bool loop);
    void Halt(int channel);
    void HaltAll();
    bool Playing(int channel) const;
    void SetVolume(int channel, int volume);

    // Fills `count` samples (both sides counted) with the sum of the playing channels.
    void Mix(int16_t* out, size_t count);

private:
    struct Channel {
        const std::vector<int16_t>* clip = nullptr;
        size_t position = 0;
        bool loop = false;
        int volume = kFullVolume;
    };
    Channel* At(int channel);
    std::vector<Channel> channels_;
    std::vector<int32_t> sum_;
};

}  // namespace desktop
