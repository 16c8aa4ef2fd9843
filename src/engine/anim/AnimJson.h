#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimClip.h"

// Small readers shared by the animation content parsers; every failure names where it happened.
namespace engine::animjson {

// Stands for a missing part. A reference that may fall back to it must not fall back to a
// temporary, which would make the other side a copy of the part it refers to.
inline const nlohmann::json kNothing;

void allowOnly(const nlohmann::json& doc, std::initializer_list<const char*> keys,
               const std::string& where);
float number(const nlohmann::json& v, const std::string& where);
// The text at `key`; empty when absent and not required.
std::string text(const nlohmann::json& doc, const char* key, const std::string& where,
                 bool required);

}  // namespace engine::animjson
