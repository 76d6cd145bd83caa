/*
 * Mixes by adding every playing channel into a 32-bit buffer and narrowing the total to 16 bits at
 * the end. A channel plays exactly while its clip pointer is set, so stopping one only clears that
 * pointer, and its volume carries over to the next clip.
 */
#include "backends/desktop/ChannelMixer.h"

#include <algorithm>

namespace desktop {

void ChannelMixer::Resize(int channels) { channels_.resize(static_cast<size_t>(std::max(0, channels))); }

ChannelMixer::Channel* ChannelMixer::At(int channel) {
    if (channel < 0 || channel >= channels()) return nullptr;
    return &channels_[static_cast<size_t>(channel)];
}

void ChannelMixer::Play(int channel, const std::vector<int16_t>* clip, bool loop) {
    Channel* c = At(channel);
    if (!c) return;
    // An empty clip counts as none: in Mix a looping one would add no samples and never leave the
    // loop.
    c->clip = clip && !clip->empty() ? clip : nullptr;
    c->position = 0;
    c->loop = loop;
}

void ChannelMixer::Halt(int channel) {
    if (Channel* c = At(channel)) c->clip = nullptr;
}

void ChannelMixer::HaltAll() {
    for (Channel& c : channels_) c.clip = nullptr;
}

bool ChannelMixer::Playing(int channel) const {
    return channel >= 0 && channel < channels() && channels_[static_cast<size_t>(channel)].clip != nullptr;
}

void ChannelMixer::SetVolume(int channel, int volume) {
    if (Channel* c = At(channel)) c->volume = std::clamp(volume, 0, kFullVolume);
}

void ChannelMixer::Mix(int16_t* out, size_t count) {
    // The 32-bit sums leave room above one sample's range: 30000 and 10000 add up to 40000, which
    // is cut to 32767 below instead of wrapping.
    sum_.assign(count, 0);
    for (Channel& c : channels_) {
        size_t i = 0;
        while (c.clip && i < count) {
            const std::vector<int16_t>& s = *c.clip;
            const size_t n = std::min(count - i, s.size() - c.position);
            for (size_t k = 0; k < n; ++k) sum_[i + k] += s[c.position + k] * c.volume / kFullVolume;
            i += n;
            c.position += n;
            if (c.position >= s.size()) {
                c.position = 0;
                // A loop starts over at once, with no gap; a clip played once ends its channel.
                if (!c.loop) c.clip = nullptr;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp(sum_[i], -32768, 32767));
}

}  // namespace desktop
