#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Verifies built clips under `assetDir`: each exists and decodes; effects are mono 44.1 kHz 16-bit
// WAV that start and end at rest; clips under "Music/" last at least 60 s and loop without a
// jump or a fade. Every clip must be audible and barely clip. Prints one line per clip and
// returns the number of failures.
int checkClips(const std::string& assetDir, const std::vector<std::string>& clips);

}  // namespace soundgen
