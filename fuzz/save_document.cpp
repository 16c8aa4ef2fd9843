// The stored progress document: any text either reads or is refused with SaveFormatError, and
// whatever reads is written back as a document that reads to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "game/progress/Helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        SaveDamage damage;
        const SaveState salvaged = Helper::DeserializeSalvaging(text, damage);
        const std::string written = Helper::Serilaize(salvaged);
        FUZZ_CHECK(Helper::Serilaize(Helper::Deserialize(written)) == written);
        try {
            const SaveState strict = Helper::Deserialize(text);
            // A document that reads strictly has nothing to salvage.
            FUZZ_CHECK(damage.empty() && strict == salvaged);
        } catch (const SaveFormatError&) {
            FUZZ_CHECK(!damage.empty());
        }
    } catch (const SaveFormatError&) {
    }
    return 0;
}
