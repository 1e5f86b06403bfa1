// The watchers in the launch area: a cheer that swells and dies away, and
// the long "ooh" a big break draws. A crowd is many voices singing one vowel
// at scattered pitches, so the voices are summed first and the vowel is
// shaped once on the sum.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

namespace {

using namespace Synth;

struct Vowel {
    float f1, f2, f3;  // formant centres, Hz
};

struct CrowdTake {
    std::uint64_t seed;
    int voices;
    float lowHz, highHz;  // the spread of the voices' pitches
    float length;
    float swell;      // seconds to the loudest
    float tail;       // time constant of the fade after it
    float pitchFall;  // how far each voice slides down over the sound (ratio)
    Vowel from, to;   // the vowel moves from one to the other
    float claps;      // claps per second at the loudest; 0: none
    float breath;     // the noise of open mouths under the voices
};

Buffer Sing(const CrowdTake& take) {
    const int frames = Frames(take.length);
    Buffer voices(static_cast<std::size_t>(frames), 0.0f);
    Noise noise(take.seed);
    for (int v = 0; v < take.voices; ++v) {
        const float hz = take.lowHz * std::pow(take.highHz / take.lowHz, noise.Uniform());
        const float onset = noise.Range(0.0f, 0.35f);
        const float gain = noise.Range(0.4f, 1.0f);
        const float vibrato = noise.Range(4.0f, 6.5f);
        const float endAt = take.length * noise.Range(0.6f, 1.0f);
        Oscillator voice(noise.Uniform()), wobble(noise.Uniform());
        for (int i = Frames(onset); i < frames; ++i) {
            const float t = TimeOf(i);
            const float life = (t - onset) / std::max(0.01f, endAt - onset);
            if (life >= 1.0f) break;
            const float glide = std::pow(take.pitchFall, life);
            const float pitch = hz * glide * (1.0f + 0.012f * wobble.Sine(vibrato));
            const float shape = Smooth(t - onset, 0.0f, take.swell) * (1.0f - Smooth(life, 0.7f, 1.0f));
            voices[static_cast<std::size_t>(i)] += gain * shape * voice.Saw(pitch);
        }
    }
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Biquad f1(Biquad::Type::BAND_PASS, take.from.f1, 5.0f);
    Biquad f2(Biquad::Type::BAND_PASS, take.from.f2, 6.0f);
    Biquad f3(Biquad::Type::BAND_PASS, take.from.f3, 7.0f);
    Biquad hush(Biquad::Type::BAND_PASS, 1800.0f, 0.7f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        if (i % 64 == 0) {
            const float m = Smooth(t, 0.0f, take.length * 0.6f);
            f1.Set(take.from.f1 + (take.to.f1 - take.from.f1) * m);
            f2.Set(take.from.f2 + (take.to.f2 - take.from.f2) * m);
            f3.Set(take.from.f3 + (take.to.f3 - take.from.f3) * m);
        }
        const float x = voices[static_cast<std::size_t>(i)];
        const float level = Smooth(t, 0.0f, take.swell) * std::exp(-std::max(0.0f, t - take.swell) / take.tail);
        const float sung = 1.0f * f1.Process(x) + 0.6f * f2.Process(x) + 0.25f * f3.Process(x);
        out[static_cast<std::size_t>(i)] = sung + take.breath * level * hush.Process(noise.White());
    }
    if (take.claps > 0.0f) {
        // Claps: short, bright noise bursts, scattered and thickest at the swell.
        const int count = static_cast<int>(take.claps * take.length);
        for (int c = 0; c < count; ++c) {
            const float when = take.swell * 0.5f + noise.Uniform() * (take.length - take.swell) * 0.8f;
            const float level = std::exp(-std::max(0.0f, when - take.swell) / take.tail);
            Buffer clap(static_cast<std::size_t>(Frames(0.03f)), 0.0f);
            Biquad tone(Biquad::Type::BAND_PASS, noise.Range(1000.0f, 2500.0f), 1.5f);
            for (std::size_t k = 0; k < clap.size(); ++k)
                clap[k] = tone.Process(noise.White()) * AttackDecay(TimeOf(static_cast<int>(k)), 0.0005f, 0.006f);
            MixInto(out, clap, Frames(when), 0.5f * level * noise.Range(0.5f, 1.0f));
        }
        out.resize(static_cast<std::size_t>(frames), 0.0f);
    }
    Reverb(out, 0.6f, 0.5f, 0.2f);
    return out;
}

constexpr Vowel kAh{750.0f, 1200.0f, 2500.0f};
constexpr Vowel kEy{500.0f, 1800.0f, 2500.0f};
constexpr Vowel kOo{320.0f, 800.0f, 2300.0f};
constexpr Vowel kAw{600.0f, 950.0f, 2400.0f};

}  // namespace

// "Yay!": a quick swell of raised voices and some clapping.
Clip MakeCheer(int variant) {
    const CrowdTake takes[CHEER_VARIANTS] = {
        {301, 22, 190.0f, 420.0f, 2.6f, 0.35f, 0.7f, 0.8f, kAh, kEy, 9.0f, 0.3f},
        {302, 26, 170.0f, 380.0f, 2.8f, 0.4f, 0.8f, 0.75f, kEy, kAh, 12.0f, 0.35f},
        {303, 18, 210.0f, 460.0f, 2.4f, 0.3f, 0.6f, 0.85f, kAh, kAh, 6.0f, 0.25f},
    };
    const CrowdTake& take = takes[static_cast<std::size_t>(variant) % CHEER_VARIANTS];
    return FinishOneShot(std::string(CHEER) + std::to_string(variant), Sing(take), take.length, 0.6f, -6.0f);
}

// "Ooooh": a long, low, falling vowel that opens towards "aw".
Clip MakeOoh() {
    const CrowdTake take{310, 24, 150.0f, 300.0f, 2.2f, 0.45f, 0.9f, 0.7f, kOo, kAw, 0.0f, 0.15f};
    return FinishOneShot(std::string(OOH), Sing(take), take.length, 0.6f, -6.0f);
}

}  // namespace Fireworks::Content::Sounds
