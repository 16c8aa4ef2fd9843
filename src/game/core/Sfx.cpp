/*
 * Loads a clip through the resources of the source's own world, sets it on the source and then
 * plays it if effects are on.
 */
#include "game/core/Sfx.h"

#include "game/core/SceneAccess.h"

namespace core {

void playSfx(engine::AudioSource& source, const std::string& clipPath, bool sfxOn) {
    source.setClip(source.world().resources().audioClip(clipPath));
    if (sfxOn) {
        source.play();
    }
}

void playSfxOn(engine::World& world, const std::string& sourceObject, const std::string& clipPath,
               bool sfxOn) {
    playSfx(requireOn<engine::AudioSource>(world, sourceObject), clipPath, sfxOn);
}

}  // namespace core
