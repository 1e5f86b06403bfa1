#pragma once

#include <string>

namespace Engine {

// The shortest decimal text that reads back as the same float: "0.1", "3", "1e+10", "nan".
std::string FormatFloat(float value);

}  // namespace Engine
