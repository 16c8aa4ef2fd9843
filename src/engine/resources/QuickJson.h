#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses well-formed JSON into the same document nlohmann::json::parse builds (the same value
// types, the last of two equal keys kept), at a fraction of its cost: every level start reads a
// few dozen kilobytes of scenes and animations. Anything it cannot vouch for (a syntax error,
// nesting deeper than `maxDepth`, a \u escape, a number out of range, invalid UTF-8) gives
// nothing, and the caller parses the text the slow way, which also says what is wrong.
// It is hand-written on purpose: RapidJSON's SAX reader building the same document was tried and
// read the content a fifth slower (it copies every string twice) and made a first level boot a
// tenth slower.
std::optional<nlohmann::json> parseJsonQuickly(std::string_view text, int maxDepth);

// Parses the text, quickly where it can; throws what nlohmann::json::parse throws for a text that
// is not JSON.
nlohmann::json parseJsonText(const std::string& text);

}  // namespace engine
