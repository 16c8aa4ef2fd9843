#pragma once

#include <cstdlib>
#include <string>

// True when every character of the document, literal or by reference, is one that XML 1.0 allows;
// a strict reader refuses a document that breaks this anywhere. Checks characters only, not
// structure.
inline bool holdsOnlyXmlCharacters(const std::string& doc) {
    auto allowed = [](unsigned long c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    };
    for (size_t i = 0; i < doc.size();) {
        const auto lead = static_cast<unsigned char>(doc[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > doc.size()) {
            return false;
        }
        unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(doc[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!allowed(code)) {
            return false;
        }
        if (doc.compare(i, 2, "&#") == 0) {
            const bool hex = i + 2 < doc.size() && doc[i + 2] == 'x';
            char* end = nullptr;
            const unsigned long ref =
                std::strtoul(doc.c_str() + i + (hex ? 3 : 2), &end, hex ? 16 : 10);
            if (end == nullptr || *end != ';' || !allowed(ref)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}
