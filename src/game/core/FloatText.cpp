/*
 * Tries one more significant digit at a time until the text parses back to the same value, with
 * NaN and the infinities spelt out first.
 */
#include "game/core/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

std::string floatText(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char text[32];
    // Nine significant digits identify every finite float, so the last try always matches; 11.25
    // stops at four.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

}  // namespace core
