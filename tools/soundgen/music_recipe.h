#pragma once

#include <string>

#include "voice.h"

namespace soundgen {

// Renders a music recipe (.music) to a stereo loop of whole bars, normalised to its peak. The
// sound that rings past the last bar wraps onto the first, so the loop has no seam.
//
//   tempo 128                      beats per minute
//   key A minor                    root and mode (major, minor, dorian, mixolydian, ...)
//   steps 16                       pattern steps per bar (default 16); `beats 4` per bar
//   swing 0.1                      delay of every second step, as a fraction of a step
//   peak 0.85                      loudest sample (default 0.85; 0 keeps raw voice levels)
//   echo steps=3 feedback=0.35 taps=4
//   voice NAME key=value ...       see voice.h; `play` picks how pattern tokens read
//   chords SECTION i VI III VII    one Roman numeral per bar, "i,VI" splits a bar
//   form A A B A                   the order of sections
//   pattern VOICE[,..] SECTION[,..] [@N] : TOKENS
//                                  `*` for every section without its own pattern; @N writes N
//                                  tokens a bar instead of one token a step
//
// Tokens: '.' rest, '-' hold the previous note, '|' only marks bars. By `play`:
//   scale  scale degrees 1..7 (8 is the octave), prefixes 'v'/'^' move an octave, '#'/'b' a
//          semitone, a trailing '!' accents;
//   chord  tones of the bar's chord, 1 root, 2 third, 3 fifth, 4 the next tone up, ...;
//   stack  'x' (or 'X' accented) plays the whole chord;
//   hit    'x', 'X' accented, 'o' ghost, at the voice's pitch.
Mix renderMusic(const std::string& path);

}  // namespace soundgen
