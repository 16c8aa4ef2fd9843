#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Renders a sound-effect recipe (.sound) to mono samples in [-1, 1], normalised to its peak.
//
//   peak 0.7                                    loudest sample of the result (default 0.7)
//   echo time=0.09 feedback=0.3 taps=3 tone=3500
//   voice NAME key=value ...                    an instrument (see voice.h for the keys)
//   note NAME at=SECONDS len=SECONDS pitch=C5|HZ [to=G4|HZ] [vel=1]
//
// A note with `to` glides over its whole length. The clip ends when the last note (and its echo)
// has died away.
std::vector<float> renderSound(const std::string& path);

}  // namespace soundgen
