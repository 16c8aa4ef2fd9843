#include "game/progress/Helper.h"

#include <cstring>

#include <pugixml.hpp>

#include "game/progress/Int32Text.h"

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-16\"?>";
constexpr const char* kRootOpen =
    "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";

// Escapes element text as the serializer's indented text writer does: &, < and > as entities,
// quotes, tabs and line breaks as they are, other characters XML cannot hold as hex references.
void appendEscaped(std::string& out, const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += "&#x";
            if (c >= 0x10) {
                out += kHex[c >> 4];
            }
            out += kHex[c & 0xF];
            out += ';';
        } else if (c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
                   (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            out += text[i + 2] == '\xBE' ? "&#xFFFE;" : "&#xFFFF;";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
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
    for (int32_t v : values) {
        out += "\n    <int>";
        out += std::to_string(v);
        out += "</int>";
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

std::vector<int32_t> readArray(const pugi::xml_node& node) {
    std::vector<int32_t> values;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "int") == 0 &&
            isUnqualified(child)) {
            values.push_back(readInt(
                child, std::string(node.name()) + " entry " + std::to_string(values.size())));
        }
    }
    return values;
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
    // A document copied from a file may still carry its byte order mark.
    size_t skip = 0;
    pugi::xml_document doc;
    // The declaration says utf-16 because it was written to an in-memory text; the bytes are UTF-8.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(toDeserialize.data() + skip, toDeserialize.size() - skip,
                        pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        throw SaveFormatError(std::string("not an XML document: ") + parsed.description() +
                              " at offset " + std::to_string(parsed.offset + skip));
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "SaveState") != 0 || !isUnqualified(root)) {
        throw SaveFormatError(std::string("the root element is <") + root.name() +
                              ">, not <SaveState>");
    }

    SaveState state;
    // Only the first element of each name counts; repeats are skipped like unknown elements.
    bool seen[7] = {};
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element || !isUnqualified(child)) {
            continue;
        }
        const std::string name = child.name();
        if (name == "numOfCompLevels" && !seen[0]) {
            state.numOfCompLevels = readInt(child, name);
            seen[0] = true;
        } else if (name == "overallScore" && !seen[1]) {
            state.overallScore = readInt(child, name);
            seen[1] = true;
        } else if (name == "scorePerLevel" && !seen[2]) {
            state.scorePerLevel = readArray(child);
            seen[2] = true;
        } else if (name == "numOfStarsPerLevel" && !seen[3]) {
            state.numOfStarsPerLevel = readArray(child);
            seen[3] = true;
        } else if (name == "musicOn" && !seen[4]) {
            state.musicOn = readBool(child);
            seen[4] = true;
        } else if (name == "sfxOn" && !seen[5]) {
            state.sfxOn = readBool(child);
            seen[5] = true;
        } else if (name == "previousTrack" && !seen[6]) {
            state.previousTrack = elementText(child);
            seen[6] = true;
        }
    }
    return state;
}
