#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// The game's sounds, synthesised by our own code: interleaved stereo 16-bit samples at the
// given rate. Deterministic: the same rate gives the same samples.
//   click  0.12 s  a soft UI tick
//   card   0.25 s  a card turning over: a swish and a light tap
//   deal   1.5 s   cards riffled out onto the table
//   music  32 s    a calm loop that joins seamlessly end to start
class SoundSynth {
public:
    static std::vector<int16_t> Click(int rate);
    static std::vector<int16_t> Card(int rate);
    static std::vector<int16_t> Deal(int rate);
    static std::vector<int16_t> Music(int rate);
    // By clip name; empty for an unknown name.
    static std::vector<int16_t> Clip(const std::string& name, int rate);
    static double Length(const std::string& name);
};

}  // namespace art
