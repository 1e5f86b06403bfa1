#pragma once

#include <cstdint>

namespace Tamber::UI {

// The kind of a view; it selects the transition time (UIManager's timeAnimation… fields).
enum class EnTypeUI : std::int32_t { SCREEN = 0, WINDOW = 1, NOTIFICATION = 2 };

}  // namespace Tamber::UI
