#pragma once

// The manager's storage. Internal to the tween library.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine::detail {

// Frame times are floats summed in double: "within this of the end" is the end,
// so that 8 steps of 0.05 s finish a 0.4 s tween.
inline constexpr double kEndEpsilon = 1e-5;

enum class TweenKind : std::uint8_t {
    POSITION,
    LOCAL_POSITION,
    POSITION_Y,
    ROTATION,        // world, shortest way
    LOCAL_ROTATION,  // local, shortest way
    EULER,           // world, through the Euler angles
    LOCAL_EULER,
    LOCAL_SCALE,
    SHAKE_ROTATION,
    COLOR,
    NUMBER,
    SEQUENCE,
};

enum class SlotState : std::uint8_t {
    FREE,
    PENDING,  // made this frame or earlier; has not taken its first step
    RUNNING,  // stepped by the manager each frame
    NESTED,   // owned by a sequence, which steps it
    DEAD,     // ended; its callbacks are released once none is running
};

namespace SlotFlag {
inline constexpr std::uint8_t REALTIME = 1;
inline constexpr std::uint8_t PAUSED = 2;
inline constexpr std::uint8_t STARTED = 4;  // start values captured (a sequence: its layout is fixed)
inline constexpr std::uint8_t HAS_UPDATE = 8;
inline constexpr std::uint8_t REVERSED = 16;  // on a backward yoyo leg
}  // namespace SlotFlag

// What a step of a running tween touches, one cache line per tween.
struct alignas(64) TweenHot {
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};     // ROTATION kinds: the turn's axis (xyz) and angle (w)
    double position = 0.0;  // time into the current loop
    Object* target = nullptr;
    LifeToken* token = nullptr;  // watched for as long as the slot holds the target
    float duration = 0.0f;
    TweenKind kind = TweenKind::NUMBER;
    SlotState state = SlotState::FREE;
    Ease ease = kDefaultEase;
    std::uint8_t flags = 0;
};

struct TweenCold {
    glm::vec4 end{0.0f};  // ROTATION kinds: the target orientation (x, y, z, w)
    long long createdFrame = 0;
    double delayElapsed = 0.0;
    float delay = 0.0f;
    float flashCount = kDefaultFlashCount;
    int loops = 1;
    int loopsDone = 0;
    std::uint32_t generation = 1;
    std::uint32_t parent = 0;  // the owning sequence's slot, while NESTED
    LoopType loopType = LoopType::RESTART;
};

// One entry of a sequence's timeline: a child tween or a callback. Kept small
// and free of callables: a sequence's step walks its entries.
struct SequenceItem {
    double start = 0.0;
    double length = 0.0;
    std::uint32_t index = 0;  // the child's slot, or the callback's place in TweenExtras::callbacks
    float delay = 0.0f;       // the child's delay and loops, fixed when it was placed
    int loops = 1;
    bool isCallback : 1 = false;
    bool yoyo : 1 = false;
    bool done : 1 = false;  // reached its end in the current loop
    bool gone : 1 = false;  // the child ended on its own (its target was destroyed)
};
static_assert(sizeof(SequenceItem) == 32, "two entries to a cache line");

using ColorReader = glm::vec4 (*)(const Object&);
using ColorWriter = void (*)(Object&, const glm::vec4&);

// Rarely touched: callbacks and per-kind data. Containers keep their capacity
// when the slot is recycled.
struct TweenExtras {
    std::vector<SequenceItem> items;  // sorted by start time, ties in insertion order
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void()> onUpdate;
    std::function<void(float)> onValue;
    ColorReader readColor = nullptr;
    ColorWriter writeColor = nullptr;
    std::vector<std::function<void()>> callbacks;  // a sequence's callback entries
    std::vector<glm::vec3> shakeOffsets;           // Euler offsets, first and last are zero
    double length = 0.0;                           // a sequence's loop, summed in double
    double lastStart = 0.0;                        // where Join places its tween
};

// Grows in fixed blocks so that elements never move: a callback may create
// tweens while one of them is being read or run.
template <class T>
class StableArray {
public:
    static constexpr std::size_t kBlockBits = 10;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

    T& operator[](std::size_t i) { return blocks[i >> kBlockBits][i & (kBlockSize - 1)]; }
    const T& operator[](std::size_t i) const { return blocks[i >> kBlockBits][i & (kBlockSize - 1)]; }
    T* Block(std::size_t b) { return blocks[b].get(); }
    std::size_t Capacity() const { return blocks.size() * kBlockSize; }
    void EnsureCapacity(std::size_t count) {
        while (Capacity() < count) blocks.push_back(std::make_unique<T[]>(kBlockSize));
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks;
};

}  // namespace Engine::detail
