#pragma once

#include <string>

namespace core {

// The shortest decimal text that reads back as the same float ("6", "9.5", "11.25"), the way the
// game's diagnostic lines print reals.
std::string floatText(float value);

}  // namespace core
