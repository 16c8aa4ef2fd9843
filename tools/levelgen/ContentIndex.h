#pragma once

#include <string>

namespace levelgen {

// Writes, under out, a "scenes.index" for each folder of the content's hand-made scenes and levels,
// so the game lists them at start without opening a file. A file that is not a well-formed scene or
// template is left out: the game reads such a file itself and reports its fault.
void writeContentIndex(const std::string& content, const std::string& out);

}  // namespace levelgen
