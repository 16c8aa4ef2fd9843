/*
 * Converts between UTF-8 bytes and UTF-16 units by hand, going through one code point at a time in
 * both directions. Lengths are passed explicitly, so a NUL inside a text does not end it.
 */
#include "engine/android/jni/JniText.h"

#include <vector>

namespace engine {

jstring toJavaString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    // An upper bound: no character needs more UTF-16 units than it has UTF-8 bytes.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The replacement character stands unless decoding succeeds, so a stray continuation byte
        // yields one U+FFFD and moves on one byte.
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (c < 0x80) {
            code = c;
        } else if ((c >> 5) == 0x6) {
            length = 2;
        } else if ((c >> 4) == 0xE) {
            length = 3;
        } else if ((c >> 3) == 0x1E) {
            length = 4;
        }
        if (length > 1) {
            if (i + length > utf8.size()) {
                // A sequence cut off by the end of the text gives one replacement character for
                // all its remaining bytes.
                length = utf8.size() - i;
            } else {
                // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, giving
                // 2, then 0x82, then 0x20AC.
                code = c & (0xFF >> (length + 1));
                for (size_t k = 1; k < length; ++k) {
                    const auto next = static_cast<unsigned char>(utf8[i + k]);
                    if ((next >> 6) != 0x2) {
                        code = 0xFFFD;
                        // Resumes at the offending byte, so C3 41 becomes U+FFFD followed by "A".
                        length = k;
                        break;
                    }
                    code = (code << 6) | (next & 0x3F);
                }
            }
        }
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            code -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            // Four bytes can encode values beyond the last code point, U+10FFFF; these are
            // replaced.
            units.push_back(static_cast<jchar>(code > 0x10FFFF ? 0xFFFD : code));
        }
        i += length;
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    for (jsize i = 0; i < length; ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // Reverses the split above: D83D DE00 gives 0x1F600. The extra step of `i` skips the
            // second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        // One byte holds 7 bits, two hold 11, three hold 16 and four hold 21. U+20AC takes the
        // third branch and becomes E2 82 AC.
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
