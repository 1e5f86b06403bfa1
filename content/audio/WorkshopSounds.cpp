// Sounds of the workbench: lifting an item off the strip, setting it down,
// unlocking one, and powder pouring from a cup.
#include <cmath>
#include <cstddef>

#include "content/audio/Instruments.h"
#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

namespace Fireworks::Content::Sounds {

namespace {

using namespace Synth;
using namespace Instruments;

// The wooden knock of an item meeting the table; `gain` < 1 for the small rebound.
void TableKnock(Buffer& out, float at, float gain, Noise& noise) {
    const int start = Frames(at);
    const int frames = Frames(0.3f);
    if (out.size() < static_cast<std::size_t>(start + frames))
        out.resize(static_cast<std::size_t>(start + frames), 0.0f);
    Oscillator thud;
    Biquad knock(Biquad::Type::LOW_PASS, 1800.0f, 0.7f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        const float body = thud.Sine(ExpSweep(t, 0.06f, 150.0f, 95.0f)) * AttackDecay(t, 0.001f, 0.045f);
        const float contact = knock.Process(noise.White()) * AttackDecay(t, 0.0005f, 0.008f);
        out[static_cast<std::size_t>(start + i)] += gain * (0.7f * body + 0.7f * contact);
    }
    // The table top's own ring is what a phone speaker can actually play.
    Strike(out, start, 420.0f, {{1.0f, 1.0f, 0.03f}, {1.86f, 0.5f, 0.018f}, {2.9f, 0.2f, 0.01f}}, 0.9f * gain, 0.001f);
}

}  // namespace

// A soft upward "fwip": air swept up with a little pop under it.
Clip MakeTake() {
    const int frames = Frames(0.2f);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Noise noise(31);
    Oscillator pop;
    Biquad air(Biquad::Type::BAND_PASS, 600.0f, 1.2f);
    OnePole soften(4500.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        if (i % 32 == 0) air.Set(ExpSweep(t, 0.12f, 600.0f, 2400.0f));
        const float whoosh = soften.LowPass(air.Process(noise.White())) * AttackDecay(t, 0.025f, 0.04f);
        const float body = pop.Sine(ExpSweep(t, 0.05f, 300.0f, 520.0f)) * AttackDecay(t, 0.003f, 0.03f);
        out[static_cast<std::size_t>(i)] = 0.5f * whoosh + 0.6f * body;
    }
    return FinishOneShot("Take", std::move(out), 0.2f, 0.05f, -4.0f);
}

// Set down on the wooden table: a knock and a small rebound.
Clip MakeDrop() {
    Buffer out;
    Noise noise(32);
    TableKnock(out, 0.0f, 1.0f, noise);
    TableKnock(out, 0.045f, 0.25f, noise);
    return FinishOneShot("Drop", std::move(out), 0.35f, 0.08f, -3.0f);
}

// An unlock: a coin's "cha" and a bright rising bell arpeggio.
Clip MakePurchase() {
    Buffer out(static_cast<std::size_t>(Frames(1.1f)), 0.0f);
    Noise noise(33);
    Coin(out, 0.0f, 2900.0f, 0.6f, noise, 0.7f);
    const float notes[] = {784.0f, 988.0f, 1175.0f, 1568.0f};
    for (int i = 0; i < 4; ++i)
        Bell(out, 0.03f + 0.07f * static_cast<float>(i), notes[i], 0.8f + 0.05f * static_cast<float>(i));
    out.resize(static_cast<std::size_t>(Frames(1.1f)), 0.0f);
    Reverb(out, 0.6f, 0.5f, 0.2f);
    return FinishOneShot("Purchase", std::move(out), 1.1f, 0.3f, -3.0f);
}

// Powder stirred and pouring: a gritty hiss that flutters, a slow swish,
// and hundreds of tiny grains. The grains are laid in circularly, so only
// the noise bed needs the crossfade at the loop point.
Clip MakePowder() {
    const int loopFrames = Frames(2.0f);
    const int frames = loopFrames + Frames(0.25f);
    Buffer bed(static_cast<std::size_t>(frames), 0.0f);
    Noise noise(34);
    Wander flutter(35, 6.0f, 0.0f, 1.0f);
    Biquad hiss(Biquad::Type::BAND_PASS, 2500.0f, 0.6f);
    Biquad dull(Biquad::Type::LOW_PASS, 8000.0f);
    Biquad swish(Biquad::Type::LOW_PASS, 700.0f, 0.7071f);
    for (int i = 0; i < frames; ++i) {
        const float t = TimeOf(i);
        // Three stirs a loop, so the stirring rhythm repeats exactly.
        const float stir = 0.5f + 0.5f * std::sin(kTwoPi * 1.5f * t);
        const float grit = dull.Process(hiss.Process(noise.White())) * (0.6f + 0.4f * flutter.Next());
        bed[static_cast<std::size_t>(i)] = 0.35f * grit + 0.5f * swish.Process(noise.White()) * stir;
    }
    Buffer loop = MakeLoop(bed, loopFrames);
    const int grains = 700;
    for (int g = 0; g < grains; ++g) {
        Buffer grain(static_cast<std::size_t>(Frames(noise.Range(0.001f, 0.003f))), 0.0f);
        Biquad tone(Biquad::Type::BAND_PASS, noise.Range(2500.0f, 6000.0f), 1.5f);
        // Takes the glassy top off each tick: sand, not static.
        OnePole soft(7000.0f);
        for (std::size_t i = 0; i < grain.size(); ++i)
            grain[i] =
                soft.LowPass(tone.Process(noise.White())) * AttackDecay(TimeOf(static_cast<int>(i)), 0.0002f, 0.0006f);
        const float level = noise.Uniform();
        MixIntoLoop(loop, grain, noise.Int(0, loopFrames), 0.6f * level * level * level);
    }
    RemoveMean(loop);
    // A steady hiss is loud for its peak: it sits well under the one-shots.
    Normalise(loop, -8.0f);
    return ToClip("Powder", loop);
}

}  // namespace Fireworks::Content::Sounds
