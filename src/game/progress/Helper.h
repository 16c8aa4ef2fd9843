#pragma once

#include <string>

#include "game/progress/SaveFormatError.h"
#include "game/progress/SaveState.h"

// The stored XML document of the progress record, in exactly the bytes that earlier installations
// wrote, so that their documents stay readable and ours stay readable to them.
class Helper final {
  public:
    Helper() = delete;

    static std::string Serilaize(const SaveState& toSerilaize);

    // Elements may come in any order; unknown ones are skipped, missing ones keep the defaults and
    // arrays hold exactly their int entries (the manager fits them to the level count). Throws
    // SaveFormatError for anything that is not such a document.
    static SaveState Deserialize(const std::string& toDeserialize);
};
