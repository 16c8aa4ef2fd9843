// The cloud copy's JSON text: any text reads as a whole or fails as a whole with
// CloudFormatError, and what reads is written back as the same integers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "game/progress/JSONUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<int32_t> values = JSONUtil::JsonStringToArray(text, "myKey");
        const std::string written = JSONUtil::CollectionToJsonString(values, "myKey");
        FUZZ_CHECK(JSONUtil::JsonStringToArray(written, "myKey") == values);
    } catch (const CloudFormatError&) {
    }
    return 0;
}
