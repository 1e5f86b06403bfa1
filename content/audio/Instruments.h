#pragma once

#include "content/audio/Synth.h"

// The few voices several sounds share. Each adds into `out` from `at`
// seconds, growing it as needed.
namespace Fireworks::Content::Instruments {

// One syllable of a dull "nope", held for `hold` seconds.
void NopeTone(Synth::Buffer& out, float at, float hz, float hold, float gain);
// A struck coin; `damping` below 1 shortens its ring (0.15: a dead coin).
void Coin(Synth::Buffer& out, float at, float hz, float gain, Synth::Noise& noise, float damping = 1.0f);
// A glass ting; `length` scales its ring.
void Glass(Synth::Buffer& out, float at, float hz, float gain, float length = 1.0f);
// A small bell with near-harmonic partials, for rewards.
void Bell(Synth::Buffer& out, float at, float hz, float gain);
// The whole buffer through a gentle low-pass.
void LowPassAll(Synth::Buffer& buffer, float hz);

}  // namespace Fireworks::Content::Instruments
