/*
 * Prints a float with one more significant digit each time until strtof gives the same value back.
 */
#include "engine/core/Format.h"

#include <cstdio>
#include <cstdlib>

namespace Engine {

std::string FormatFloat(float value) {
    char buffer[32];
    // Nine digits are enough for any float; NaN equals nothing, so it runs through all nine.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace Engine
