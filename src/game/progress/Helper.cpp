#include "game/progress/Helper.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

#include <pugixml.hpp>

#include "game/progress/Int32Text.h"

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-16\"?>";
constexpr const char* kRootOpen =
    "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";

// The length of the well-formed UTF-8 sequence at text[i] and its code point, or 0 for a byte that
// starts none (stray continuation, overlong form, surrogate, past U+10FFFF, cut short).
size_t utf8Sequence(const std::string& text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// A character that an XML 1.0 document may hold, literally or as a reference.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Escapes element text so that a conforming reader gives back exactly these characters: &, < and
// > as entities, a carriage return as a reference (a reader turns a literal one into a line feed),
// tabs, line feeds and blanks as they are. What no XML document can hold (control characters,
// U+FFFE, U+FFFF, bytes that are not UTF-8) becomes U+FFFD, since a reference to it would make the
// whole document unreadable to a strict reader.
void appendEscaped(std::string& out, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const size_t length = utf8Sequence(text, i, code);
        if (length == 0 || !isXmlChar(code)) {
            out += "\xEF\xBF\xBD";
            i += length == 0 ? 1 : length;
            continue;
        }
        if (code == '&') {
            out += "&amp;";
        } else if (code == '<') {
            out += "&lt;";
        } else if (code == '>') {
            out += "&gt;";
        } else if (code == '\r') {
            out += "&#xD;";
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
}

void appendInt(std::string& out, const char* name, int32_t value) {
    out += "\n  <";
    out += name;
    out += '>';
    out += std::to_string(value);
    out += "</";
    out += name;
    out += '>';
}

void appendBool(std::string& out, const char* name, bool value) {
    out += "\n  <";
    out += name;
    out += '>';
    out += value ? "true" : "false";
    out += "</";
    out += name;
    out += '>';
}

void appendArray(std::string& out, const char* name, const std::vector<int32_t>& values) {
    out += "\n  <";
    out += name;
    if (values.empty()) {
        out += " />";
        return;
    }
    out += '>';
    // A thousand entries in every save: each is written in one piece.
    static constexpr char kOpen[] = "\n    <int>";
    static constexpr char kClose[] = "</int>";
    char entry[sizeof kOpen + 16 + sizeof kClose];
    std::memcpy(entry, kOpen, sizeof kOpen - 1);
    for (int32_t v : values) {
        char* end = std::to_chars(entry + sizeof kOpen - 1, entry + sizeof entry, v).ptr;
        std::memcpy(end, kClose, sizeof kClose - 1);
        out.append(entry, static_cast<size_t>(end - entry) + sizeof kClose - 1);
    }
    out += "\n  </";
    out += name;
    out += '>';
}

void appendText(std::string& out, const char* name, const std::string& value) {
    out += "\n  <";
    out += name;
    if (value.empty()) {
        out += " />";
        return;
    }
    out += '>';
    appendEscaped(out, value);
    out += "</";
    out += name;
    out += '>';
}

// An element the serializer would match by name: no prefix and no default namespace in scope.
bool isUnqualified(const pugi::xml_node& node) {
    if (std::strchr(node.name(), ':') != nullptr) {
        return false;
    }
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        if (pugi::xml_attribute ns = n.attribute("xmlns")) {
            return ns.value()[0] == '\0';
        }
    }
    return true;
}

// The element's text, as a reader of a simple-valued element sees it: character data and CDATA
// joined, comments skipped, child elements refused.
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            throw SaveFormatError(std::string("<") + node.name() + "> holds the element <" +
                                  child.name() + "> where a plain value belongs");
        }
    }
    return text;
}

int32_t readInt(const pugi::xml_node& node, const std::string& where) {
    const std::string text = elementText(node);
    if (std::optional<int32_t> value = parseInt32(text)) {
        return *value;
    }
    throw SaveFormatError(where + ": \"" + text + "\" is not a 32-bit integer");
}

bool readBool(const pugi::xml_node& node) {
    std::string text = elementText(node);
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    text = first == std::string::npos
               ? ""
               : text.substr(first, text.find_last_not_of(blanks) + 1 - first);
    // The schema boolean also allows 1 and 0, and the serializer reads them.
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    throw SaveFormatError(std::string(node.name()) + ": \"" + text + "\" is not true or false");
}

// Where a salvaging read notes what did not read; a strict read has none and lets errors out.
class DamageNotes {
  public:
    explicit DamageNotes(SaveDamage* damage) : damage_(damage) {}

    // Runs read; true if it read. A failure is noted against field, or thrown when strict.
    template <class Read>
    bool attempt(const char* field, Read read) {
        if (damage_ == nullptr) {
            read();
            return true;
        }
        try {
            read();
            return true;
        } catch (const SaveFormatError& e) {
            if (std::find(damage_->fields.begin(), damage_->fields.end(), field) ==
                damage_->fields.end()) {
                damage_->fields.push_back(field);
            }
            damage_->reasons.push_back(e.what());
            return false;
        }
    }

  private:
    SaveDamage* damage_;
};

// An entry that does not read is 0 when salvaging, so the entries after it keep their levels.
std::vector<int32_t> readArray(const pugi::xml_node& node, DamageNotes& notes) {
    std::vector<int32_t> values;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "int") == 0 &&
            isUnqualified(child)) {
            int32_t value = 0;
            notes.attempt(node.name(), [&] {
                value = readInt(
                    child, std::string(node.name()) + " entry " + std::to_string(values.size()));
            });
            values.push_back(value);
        }
    }
    return values;
}

struct Field {
    const char* name;
    void (*read)(SaveState&, const pugi::xml_node&, DamageNotes&);
};

const Field kFields[] = {
    {"numOfCompLevels", [](SaveState& s, const pugi::xml_node& n,
                           DamageNotes&) { s.numOfCompLevels = readInt(n, n.name()); }},
    {"overallScore", [](SaveState& s, const pugi::xml_node& n,
                        DamageNotes&) { s.overallScore = readInt(n, n.name()); }},
    {"scorePerLevel", [](SaveState& s, const pugi::xml_node& n,
                         DamageNotes& d) { s.scorePerLevel = readArray(n, d); }},
    {"numOfStarsPerLevel", [](SaveState& s, const pugi::xml_node& n,
                              DamageNotes& d) { s.numOfStarsPerLevel = readArray(n, d); }},
    {"musicOn",
     [](SaveState& s, const pugi::xml_node& n, DamageNotes&) { s.musicOn = readBool(n); }},
    {"sfxOn", [](SaveState& s, const pugi::xml_node& n, DamageNotes&) { s.sfxOn = readBool(n); }},
    {"previousTrack",
     [](SaveState& s, const pugi::xml_node& n, DamageNotes&) { s.previousTrack = elementText(n); }},
};

SaveState read(const std::string& text, SaveDamage* damage) {
    // A value of blanks only is a value; the layout's blanks between elements are not kept.
    constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_document doc;
    // The declaration says utf-16 because it was written to an in-memory text; the bytes are
    // UTF-8. pugixml skips the byte order mark that a document copied from a file may carry.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        throw SaveFormatError(std::string("not an XML document: ") + parsed.description() +
                              " at offset " + std::to_string(parsed.offset));
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "SaveState") != 0 || !isUnqualified(root)) {
        throw SaveFormatError(std::string("the root element is <") + root.name() +
                              ">, not <SaveState>");
    }

    SaveState state;
    DamageNotes notes(damage);
    // Only the first element of each name counts; repeats are skipped like unknown elements.
    bool seen[std::size(kFields)] = {};
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element || !isUnqualified(child)) {
            continue;
        }
        for (size_t i = 0; i < std::size(kFields); ++i) {
            if (!seen[i] && std::strcmp(child.name(), kFields[i].name) == 0) {
                // A value that does not read is never assigned, so it keeps the default.
                notes.attempt(kFields[i].name, [&] { kFields[i].read(state, child, notes); });
                seen[i] = true;
                break;
            }
        }
    }
    return state;
}

}  // namespace

std::string Helper::Serilaize(const SaveState& toSerilaize) {
    std::string out;
    out.reserve(32 * 1024);
    out += kDeclaration;
    out += '\n';
    out += kRootOpen;
    appendInt(out, "numOfCompLevels", toSerilaize.numOfCompLevels);
    appendInt(out, "overallScore", toSerilaize.overallScore);
    appendArray(out, "scorePerLevel", toSerilaize.scorePerLevel);
    appendArray(out, "numOfStarsPerLevel", toSerilaize.numOfStarsPerLevel);
    appendBool(out, "musicOn", toSerilaize.musicOn);
    appendBool(out, "sfxOn", toSerilaize.sfxOn);
    if (toSerilaize.previousTrack) {
        appendText(out, "previousTrack", *toSerilaize.previousTrack);
    }
    out += "\n</SaveState>";
    return out;
}

SaveState Helper::Deserialize(const std::string& toDeserialize) {
    return read(toDeserialize, nullptr);
}

SaveState Helper::DeserializeSalvaging(const std::string& toDeserialize, SaveDamage& damage) {
    return read(toDeserialize, &damage);
}
