#pragma once

#include <cmath>
#include <cstdint>

namespace Engine {

// How a tween's progress is shaped over its duration. Every ease maps 0 to 0;
// all but the flash family map 1 to 1 and never go back.
// Flash eases swing start -> end -> start ... once per flash, so an even count
// ends on the start value and an odd count on the end value. IN_FLASH starts
// at full strength and fades, OUT_FLASH grows, IN_OUT_FLASH grows then fades.
enum class Ease : std::uint8_t {
    LINEAR,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    FLASH,
    IN_FLASH,
    OUT_FLASH,
    IN_OUT_FLASH,
};

inline constexpr Ease kDefaultEase = Ease::OUT_QUAD;
inline constexpr float kDefaultFlashCount = 2.0f;

inline constexpr bool IsFlash(Ease ease) { return ease >= Ease::FLASH; }

namespace detail {
float FlashEase(Ease ease, float t, float flashCount);
}

// Eased progress for t in [0, 1] (clamped). flashCount matters to flash eases
// only and is rounded to a whole count of at least one.
inline float EaseValue(Ease ease, float t, float flashCount = kDefaultFlashCount) {
    constexpr float kHalfPi = 1.57079632679489662f;
    constexpr float kPi = 3.14159265358979324f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::IN_SINE:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OUT_SINE:
            return std::sin(t * kHalfPi);
        case Ease::IN_OUT_SINE:
            return 0.5f - 0.5f * std::cos(t * kPi);
        case Ease::IN_QUAD:
            return t * t;
        case Ease::OUT_QUAD: {
            const float u = 1.0f - t;
            return 1.0f - u * u;
        }
        case Ease::IN_OUT_QUAD: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - 0.5f * u * u;
        }
        case Ease::IN_CUBIC:
            return t * t * t;
        case Ease::OUT_CUBIC: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::IN_OUT_CUBIC: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - 0.5f * u * u * u;
        }
        default:
            return detail::FlashEase(ease, t, flashCount);
    }
}

}  // namespace Engine
