#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Reads the decimal text of a 32-bit integer as the stored and cloud forms were first written:
// an optional sign, ASCII digits, surrounding white space allowed; nothing else, no overflow.
std::optional<int32_t> parseInt32(const std::string& text);
