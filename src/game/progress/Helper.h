#pragma once

#include <string>
#include <vector>

#include "game/progress/SaveFormatError.h"
#include "game/progress/SaveState.h"

// The stored XML document of the progress record, in exactly the bytes that earlier installations
// wrote, so that their documents stay readable and ours stay readable to them.
// What a salvaging read could not read: the fields, once each, and every reason.
struct SaveDamage {
    std::vector<std::string> fields;
    std::vector<std::string> reasons;
    bool empty() const { return fields.empty(); }
};

class Helper final {
  public:
    Helper() = delete;

    static std::string Serilaize(const SaveState& toSerilaize);

    // Elements may come in any order; unknown ones are skipped, missing ones keep the defaults and
    // arrays hold exactly their int entries (the manager fits them to the level count). Throws
    // SaveFormatError for anything that is not such a document.
    static SaveState Deserialize(const std::string& toDeserialize);

    // Reads the same document but keeps every value that reads: one that does not keeps the
    // default (an array entry becomes 0, so later entries keep their levels) and is listed in
    // damage. Throws SaveFormatError only for a text that is no progress document at all.
    static SaveState DeserializeSalvaging(const std::string& toDeserialize, SaveDamage& damage);
};
