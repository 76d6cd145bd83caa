#include "art/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Small deterministic generator for noise and timing jitter.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float Next() {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return static_cast<float>(s & 0xffffff) / 8388607.5f - 1.0f;
    }
};

// A 4096-entry sine table: synthesis of the music calls it many millions of times.
float FastSin(double phase) {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / 4096.0));
        return t;
    }();
    double p = phase - std::floor(phase);
    const double x = p * 4096.0;
    const size_t i = static_cast<size_t>(x);
    const float f = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Sine oscillator on a 32-bit phase accumulator over the same table: no floor, no division.
struct Osc {
    uint32_t phase = 0, inc = 0;
    Osc(double freq, int rate, double startPhase = 0)
        : phase(static_cast<uint32_t>((startPhase - std::floor(startPhase)) * 4294967296.0)),
          inc(static_cast<uint32_t>(freq / rate * 4294967296.0)) {}
    // Value at the current phase shifted by `offset` turns, then one step on.
    float Next(float offset = 0) {
        const uint32_t p =
            phase + static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(offset) * 4294967296.0));
        phase += inc;
        return Table(p);
    }
    static float Table(uint32_t p) {
        static const std::array<float, 4097> t = [] {
            std::array<float, 4097> v{};
            for (size_t i = 0; i < v.size(); ++i)
                v[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / 4096.0));
            return v;
        }();
        const uint32_t i = p >> 20;
        const float f = static_cast<float>(p & 0xfffff) * (1.0f / 1048576.0f);
        return t[i] + (t[i + 1] - t[i]) * f;
    }
};

// Resonant band-pass (state-variable filter) for shaping noise.
struct BandPass {
    float low = 0, band = 0, f, q;
    BandPass(float freq, float rate, float damping)
        : f(2 * std::sin(static_cast<float>(kTwoPi / 2) * freq / rate)), q(damping) {}
    float Step(float in) {
        low += f * band;
        const float high = in - low - q * band;
        band += f * high;
        return band;
    }
};

std::vector<int16_t> ToStereo16(const std::vector<float>& left, const std::vector<float>& right, float gain) {
    std::vector<int16_t> out(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        // Soft clipping keeps rare peaks round instead of cracking.
        auto conv = [gain](float v) {
            const float x = std::tanh(v * gain);
            return static_cast<int16_t>(std::lround(x * 32000.0f));
        };
        out[2 * i] = conv(left[i]);
        out[2 * i + 1] = conv(right[i]);
    }
    return out;
}

std::vector<int16_t> Mono(const std::vector<float>& v, float gain) { return ToStereo16(v, v, gain); }

size_t Samples(double seconds, int rate) { return static_cast<size_t>(seconds * rate); }

// A fade over the last few milliseconds so a clip never ends on a step.
void FadeTail(std::vector<float>& v, int rate, double seconds = 0.01) {
    const size_t n = std::min(v.size(), Samples(seconds, rate));
    for (size_t i = 0; i < n; ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// One card landing: a short band of noise and a soft low knock.
void AddSlap(std::vector<float>& out, size_t at, int rate, float amp, float tone, Noise& rng) {
    BandPass bp(tone, static_cast<float>(rate), 0.9f);
    const size_t n = Samples(0.045, rate);
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float env = (1 - std::exp(-t / 0.0015f)) * std::exp(-t / 0.011f);
        const float knock = FastSin(150.0 * t) * std::exp(-t / 0.008f) * 0.5f;
        out[at + i] += amp * (bp.Step(rng.Next()) * env * 1.6f + knock * env);
    }
}
}  // namespace

double SoundSynth::Length(const std::string& name) {
    if (name == "click") return 0.12;
    if (name == "card") return 0.25;
    if (name == "deal") return 1.5;
    if (name == "music") return 32.0;
    return 0;
}

std::vector<int16_t> SoundSynth::Click(int rate) {
    std::vector<float> v(Samples(Length("click"), rate), 0.0f);
    Noise rng(17);
    BandPass bp(3200, static_cast<float>(rate), 1.2f);
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A wooden tick: two damped partials and a breath of noise at the onset.
        const float body =
            FastSin(1250.0 * t) * std::exp(-t / 0.012f) * 0.6f + FastSin(2630.0 * t) * std::exp(-t / 0.006f) * 0.3f;
        const float onset = bp.Step(rng.Next()) * std::exp(-t / 0.002f) * 0.8f;
        const float attack = std::min(1.0f, t / 0.0008f);
        v[i] = (body + onset) * attack;
    }
    FadeTail(v, rate);
    return Mono(v, 0.55f);
}

std::vector<int16_t> SoundSynth::Card(int rate) {
    std::vector<float> v(Samples(Length("card"), rate), 0.0f);
    Noise rng(29);
    // The swish: noise whose band sweeps down as the card turns through the air.
    BandPass bp(4000, static_cast<float>(rate), 1.1f);
    for (size_t i = 0; i < v.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float env = std::min(1.0f, t / 0.02f) * std::exp(-t / 0.05f);
        bp.f = 2 * std::sin(static_cast<float>(kTwoPi / 2) * (4200.0f - 9000.0f * std::min(t, 0.25f)) / rate);
        v[i] = bp.Step(rng.Next()) * env * 0.9f;
    }
    AddSlap(v, Samples(0.085, rate), rate, 0.8f, 2600, rng);
    FadeTail(v, rate, 0.03);
    return Mono(v, 0.6f);
}

std::vector<int16_t> SoundSynth::Deal(int rate) {
    std::vector<float> v(Samples(Length("deal"), rate), 0.0f);
    Noise rng(41);
    // Cards come fast at first, steady through the middle and slow at the end.
    double t = 0.02;
    int k = 0;
    while (t < 1.42) {
        const float amp = 0.55f + 0.35f * (0.5f + 0.5f * rng.Next());
        const float tone = 2200.0f + 900.0f * rng.Next();
        AddSlap(v, Samples(t, rate), rate, amp, tone, rng);
        const double base = t < 0.3 ? 0.045 : (t < 1.1 ? 0.055 : 0.075);
        t += base * (1.0 + 0.25 * rng.Next());
        ++k;
    }
    // A soft bed of friction under the slaps.
    BandPass bed(1800, static_cast<float>(rate), 1.4f);
    for (size_t i = 0; i < v.size(); ++i) {
        const float tt = static_cast<float>(i) / rate;
        const float env = std::min(1.0f, tt / 0.05f) * std::min(1.0f, (1.5f - tt) / 0.2f);
        v[i] += bed.Step(rng.Next()) * 0.08f * std::max(0.0f, env);
    }
    FadeTail(v, rate, 0.05);
    return Mono(v, 0.7f);
}

std::vector<int16_t> SoundSynth::Music(int rate) {
    // Eight bars of four beats at 60 beats a minute: 32 s. Fmaj7 Dm9 Bbmaj7 C6sus, twice, the
    // second time with the melody answered an octave higher.
    const double beat = 1.0;
    const size_t n = Samples(Length("music"), rate);
    std::vector<float> L(n, 0.0f), R(n, 0.0f);
    auto hz = [](double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); };
    // Notes are written wrapping round the loop's end, so tails fall into its beginning.
    auto add = [&](size_t at, float l, float r) {
        const size_t i = at < n ? at : at % n;
        L[i] += l;
        R[i] += r;
    };
    const int chords[4][4] = {{53, 57, 60, 64}, {50, 57, 60, 64}, {46, 53, 57, 62}, {48, 55, 57, 62}};
    const int bass[4] = {41, 38, 34, 36};
    // Pads: detuned pairs with slow swells, one chord a bar.
    for (int bar = 0; bar < 8; ++bar) {
        const auto& ch = chords[bar % 4];
        const size_t start = Samples(bar * 4 * beat, rate);
        const double len = 4 * beat + 1.5;  // rings on under the next chord
        const size_t m = Samples(len, rate);
        for (int k = 0; k < 4; ++k) {
            const double f = hz(ch[k] + 12);
            const float pan = 0.5f + 0.3f * (k - 1.5f) / 1.5f;
            Osc a(f * 1.0018, rate), b(f * 0.9982, rate, 0.3), c(2 * f, rate);
            for (size_t i = 0; i < m; ++i) {
                const double t = static_cast<double>(i) / rate;
                const float env = static_cast<float>(std::min(1.0, t / 1.2) * std::min(1.0, (len - t) / 1.6));
                const float s = (a.Next() + b.Next() + 0.25f * c.Next()) * env * 0.028f;
                add(start + i, s * (1 - pan), s * pan);
            }
        }
        // Bass: the root on beats one and three.
        for (int b = 0; b < 2; ++b) {
            const double f = hz(bass[bar % 4]);
            const size_t at = start + Samples(b * 2 * beat, rate);
            const size_t bm = Samples(2.2, rate);
            const float decay = std::exp(-1.0f / (0.9f * rate));
            float fall = 1;
            Osc o1(f, rate), o2(2 * f, rate);
            for (size_t i = 0; i < bm; ++i) {
                const double t = static_cast<double>(i) / rate;
                const float env = static_cast<float>(std::min(1.0, t / 0.02)) * fall;
                fall *= decay;
                const float s = (o1.Next() + 0.3f * o2.Next()) * env * 0.16f;
                add(at + i, s, s);
            }
        }
    }
    // Melody on an electric-piano voice (two-operator FM), beats as (beat, midi, length).
    struct Note {
        double at;
        int midi;
        double len;
    };
    const Note phrase[] = {{0, 72, 1.5}, {1.5, 69, 0.5}, {2, 67, 2},  {4, 69, 1},  {5, 72, 1},  {6, 74, 2},
                           {8, 72, 1.5}, {9.5, 70, 0.5}, {10, 69, 2}, {12, 67, 1}, {13, 69, 1}, {14, 72, 2}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const Note& nt : phrase) {
            const int midi = nt.midi + (pass == 1 && nt.at >= 8 ? 12 : 0);
            const double f = hz(midi);
            const size_t at = Samples((pass * 16 + nt.at) * beat, rate);
            const double len = nt.len + 1.8;
            const size_t m = Samples(len, rate);
            // Exponential decays as running products: exp() per sample is the slow part.
            const float indexDecay = std::exp(-1.0f / (0.35f * rate)), ampDecay = std::exp(-1.0f / (1.1f * rate));
            float index = 1.4f, fall = 1;
            Osc modulator(f, rate), carrier(f, rate);
            for (size_t i = 0; i < m; ++i) {
                const double t = static_cast<double>(i) / rate;
                const float mod = modulator.Next();
                const float env = static_cast<float>(std::min(1.0, t / 0.006) * std::min(1.0, (len - t) / 0.3)) * fall;
                const float s = carrier.Next(index * mod / static_cast<float>(kTwoPi)) * env * 0.11f;
                index *= indexDecay;
                fall *= ampDecay;
                add(at + i, s * 0.42f, s * 0.58f);
            }
        }
    }
    // A gentle room: a few feedback combs per side, run over the loop twice so the second
    // pass starts with the tail of the first and the loop joins cleanly.
    auto reverb = [&](std::vector<float>& ch, const std::array<int, 4>& delaysMs) {
        std::vector<float> wet(n, 0.0f);
        for (int d : delaysMs) {
            const size_t dl = Samples(d / 1000.0, rate);
            std::vector<float> buf(dl, 0.0f);
            size_t pos = 0;
            for (int pass = 0; pass < 2; ++pass)
                for (size_t i = 0; i < n; ++i) {
                    const float out = buf[pos];
                    buf[pos] = ch[i] + out * 0.78f;
                    if (++pos == dl) pos = 0;
                    if (pass == 1) wet[i] += out * 0.12f;
                }
        }
        for (size_t i = 0; i < n; ++i) ch[i] += wet[i];
    };
    reverb(L, {29, 37, 41, 44});
    reverb(R, {31, 36, 40, 47});
    return ToStereo16(L, R, 1.0f);
}

std::vector<int16_t> SoundSynth::Clip(const std::string& name, int rate) {
    if (name == "click") return Click(rate);
    if (name == "card") return Card(rate);
    if (name == "deal") return Deal(rate);
    if (name == "music") return Music(rate);
    return {};
}

}  // namespace art
