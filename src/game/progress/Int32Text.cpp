/*
 * Turns decimal text into an int32_t by trimming blanks at both ends, taking one optional sign and
 * adding up the digits, and gives nullopt as soon as a character or the value does not fit.
 */
#include "game/progress/Int32Text.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::optional<int32_t> parseInt32(const std::string& text) {
    size_t i = 0;
    size_t end = text.size();
    while (i < end && isBlank(text[i])) {
        ++i;
    }
    while (end > i && isBlank(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty, all-blank and sign-only texts stop here; without this they would read as 0.
    if (i == end) {
        return std::nullopt;
    }
    // Accumulated as a magnitude so that the most negative value needs no special case.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t magnitude = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so magnitude never nears the int64_t range: "-2147483648" just
        // passes, "2147483648" is refused.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
