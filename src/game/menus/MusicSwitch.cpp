/*
 * Brings an object's AudioSource into line with a switch value that the caller supplies.
 */
#include "game/menus/MusicSwitch.h"

#include "engine/audio/AudioSource.h"
#include "game/core/SceneAccess.h"

namespace menus {

void followMusicSwitch(engine::GameObject& player, bool musicOn) {
    auto& source = core::requireComponent<engine::AudioSource>(player);
    if (!musicOn) {
        source.pause();
        return;
    }
    // A track already playing is left alone; otherwise play would be called every frame.
    if (!source.isPlaying()) {
        source.play();
    }
}

}  // namespace menus
