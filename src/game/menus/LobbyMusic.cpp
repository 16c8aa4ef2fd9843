/*
 * Keeps one menu music player alive across scene loads and makes it follow the saved music switch.
 * awake decides whether this object is a surplus copy, and the later callbacks depend on that
 * answer.
 */
#include "game/menus/LobbyMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/SingleCopy.h"
#include "game/menus/MusicSwitch.h"
#include "game/progress/SaveManager.h"

void LobbyMusic::awake() {
    // Entering a menu while the music of an earlier one still plays keeps that one going.
    secondCopy = core::removeIfSecondCopy(*this);
    if (secondCopy) {
        core::requireComponent<engine::AudioSource>(gameObject()).stop();
        return;
    }
    SaveManager& save = core::saveManager();
    save.Load();
    if (!save.state.musicOn) {
        core::requireComponent<engine::AudioSource>(gameObject()).pause();
    }
}

void LobbyMusic::start() {
    // A surplus copy must not be made persistent, or it would outlive the scene beside the first
    // player.
    if (!secondCopy) {
        world().dontDestroyOnLoad(gameObject());
    }
}

void LobbyMusic::update() {
    if (!secondCopy) {
        menus::followMusicSwitch(gameObject(), musicOn);
    }
}

// musicOn starts false, so update keeps the source paused until this has run.
// OptionsHandler::MusicOnOff calls it after saving the switch.
void LobbyMusic::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    musicOn = save.state.musicOn;
}

TESS_REGISTER_COMPONENT(LobbyMusic, "LobbyMusic",
                        { b.method("LoadSaveManager", &LobbyMusic::LoadSaveManager); })
