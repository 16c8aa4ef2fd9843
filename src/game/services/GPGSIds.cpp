/*
 * Expands one list of values twice: first to define the constants, then to compare a name with
 * each of them.
 */
#include "game/services/GPGSIds.h"

#include <cstring>

#define TESS_GPGS_ID(name, value) const char* const GPGSIds::name = value;
#include "game/services/GPGSIdsValues.inc"
#undef TESS_GPGS_ID

const char* GPGSIds::byName(const std::string& constant) {
#define TESS_GPGS_ID(name, value) \
    if (constant == #name) {      \
        return GPGSIds::name;     \
    }
#include "game/services/GPGSIdsValues.inc"
#undef TESS_GPGS_ID
    return nullptr;
}
