/*
 * Writes and reads a JSON object that holds an array of strings under one key. The templates in
 * the header turn values into texts and back and leave the JSON itself to TextsToJsonString and
 * JsonStringToTexts. Reading checks the shape step by step and throws CloudFormatError at the
 * first mismatch, so a caller gets the whole array or nothing.
 */
#include "game/progress/JSONUtil.h"

#include <nlohmann/json.hpp>

int32_t JSONUtil::ParseInt32(const std::string& text) {
    if (std::optional<int32_t> value = parseInt32(text)) {
        return *value;
    }
    throw CloudFormatError("\"" + text + "\" is not a 32-bit integer");
}

std::string JSONUtil::TextsToJsonString(const std::vector<std::string>& texts,
                                        const std::string& jsonKey) {
    nlohmann::json object = nlohmann::json::object();
    // An empty vector is written as [], which reads back as an empty array rather than as a
    // missing member.
    object[jsonKey] = texts;
    return object.dump();
}

std::vector<std::string> JSONUtil::JsonStringToTexts(const std::string& jsonString,
                                                     const std::string& jsonKey) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(jsonString);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double is the library's range error, not its parse error; it
        // makes the text unreadable all the same.
        throw CloudFormatError(std::string("not a JSON text: ") + e.what());
    }
    // The parser accepts any JSON value at the top level, so a text such as [1] parses and is
    // refused only here.
    if (!parsed.is_object()) {
        throw CloudFormatError(std::string("the JSON text is ") + parsed.type_name() +
                               ", not an object");
    }
    const auto member = parsed.find(jsonKey);
    if (member == parsed.end()) {
        throw CloudFormatError("the JSON object has no member \"" + jsonKey + "\"");
    }
    if (!member->is_array()) {
        throw CloudFormatError("the member \"" + jsonKey + "\" is " + member->type_name() +
                               ", not an array");
    }
    std::vector<std::string> texts;
    texts.reserve(member->size());
    for (const nlohmann::json& element : *member) {
        // texts.size() is the index of the element at hand, since each earlier one was appended:
        // for ["3",4] the message names element 1.
        if (!element.is_string()) {
            throw CloudFormatError("element " + std::to_string(texts.size()) + " of \"" + jsonKey +
                                   "\" is " + element.type_name() + ", not a string");
        }
        texts.push_back(element.get<std::string>());
    }
    return texts;
}
