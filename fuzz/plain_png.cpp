// The game's quick PNG reader: any bytes are read or refused without a fault, and rows inflated
// into memory that was handed to it are the rows it inflates into its own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "engine/render/PlainPng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlainPng own(data, size);
    if (own.kind() != engine::PlainPng::Kind::Plain) {
        FUZZ_CHECK(!own.decode(nullptr, 0));
        return 0;
    }
    FUZZ_CHECK(own.width() > 0 && own.height() > 0);
    // The header may claim far more rows than any real input holds; those are not worth memory.
    const size_t bytes = own.stride() * static_cast<size_t>(own.height());
    if (bytes > (size_t{64} << 20)) {
        return 0;
    }
    const bool decoded = own.decode(nullptr, 0);
    engine::PlainPng given(data, size);
    std::vector<uint8_t> memory(bytes + 16);
    FUZZ_CHECK(given.decode(memory.data(), memory.size()) == decoded);
    if (!decoded) {
        return 0;
    }
    FUZZ_CHECK(given.inPlace() && !own.inPlace());
    const size_t rowBytes = own.rowBytes();
    for (int y = 0; y < own.height(); ++y) {
        FUZZ_CHECK(std::memcmp(own.row(y), given.row(y), rowBytes) == 0);
    }
    return 0;
}
