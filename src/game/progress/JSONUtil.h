#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/progress/Int32Text.h"

// A cloud text that is not the record's JSON form; nothing read from it is used.
class CloudFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The cloud copy of the progress: a JSON object with one array of decimal texts under a key. The
// written text is fixed to the character because copies from earlier installations are read back.
class JSONUtil final {
  public:
    JSONUtil() = delete;

    // {"<jsonKey>":["<text of arr[0]>",...]} with no blanks; each element in its default text form.
    template <class T>
    static std::string CollectionToJsonString(const std::vector<T>& arr,
                                              const std::string& jsonKey) {
        std::vector<std::string> texts;
        texts.reserve(arr.size());
        for (const T& value : arr) {
            texts.push_back(textOf(value));
        }
        return TextsToJsonString(texts, jsonKey);
    }

    // Reads the array of strings under jsonKey and turns each with parser, which throws (best a
    // CloudFormatError) for a text it refuses. Fails as a whole: there is no partial result.
    template <class Parser>
    static auto JsonStringToArray(const std::string& jsonString, const std::string& jsonKey,
                                  Parser parser)
        -> std::vector<std::invoke_result_t<Parser&, const std::string&>> {
        std::vector<std::invoke_result_t<Parser&, const std::string&>> result;
        const std::vector<std::string> texts = JsonStringToTexts(jsonString, jsonKey);
        result.reserve(texts.size());
        for (const std::string& text : texts) {
            try {
                result.push_back(parser(text));
            } catch (const CloudFormatError& e) {
                throw CloudFormatError("element " + std::to_string(result.size()) + " of \"" +
                                       jsonKey + "\": " + e.what());
            }
        }
        return result;
    }

    static std::vector<int32_t> JsonStringToArray(const std::string& jsonString,
                                                  const std::string& jsonKey) {
        return JsonStringToArray(jsonString, jsonKey, ParseInt32);
    }

    // The standard 32-bit integer reading of an element's text.
    static int32_t ParseInt32(const std::string& text);

    static std::string TextsToJsonString(const std::vector<std::string>& texts,
                                         const std::string& jsonKey);
    static std::vector<std::string> JsonStringToTexts(const std::string& jsonString,
                                                      const std::string& jsonKey);

  private:
    static std::string textOf(const std::string& value) { return value; }
    template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    static std::string textOf(T value) {
        return std::to_string(value);
    }
};
