#include "game/services/GPGSIds.h"

#define TESS_GPGS_ID(name, value) const char* const GPGSIds::name = value;
#include "game/services/GPGSIdsValues.inc"
#undef TESS_GPGS_ID
