#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace core {

// The game's sound-effect routine: the clip is always set, and played only with sound effects on.
void playSfx(engine::AudioSource& source, const std::string& clipPath, bool sfxOn);
// The same on the audio source of a named scene object ("Slider" in levels), which must exist.
void playSfxOn(engine::World& world, const std::string& sourceObject, const std::string& clipPath,
               bool sfxOn);

}  // namespace core
