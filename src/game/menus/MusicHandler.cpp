#include "game/menus/MusicHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/level/Counter.h"
#include "game/menus/MusicSwitch.h"
#include "game/progress/SaveManager.h"

std::string MusicHandler::trackFor(float r, bool bossLevel,
                                   const std::optional<std::string>& previous) {
    if (bossLevel) {
        if (r <= 10.0f) {
            return "track3";
        }
        if (r <= 20.0f) {
            return "track2";
        }
        if (r <= 30.0f) {
            return "track5";
        }
        return previous == std::string("track8") ? "track3" : "track8";
    }
    static const char* const kTracks[] = {"track1", "track2", "track3", "track4",
                                          "track5", "track6", "track7", "track8"};
    for (int i = 0; i < 8; ++i) {
        if (r <= 10.0f * static_cast<float>(i + 1)) {
            return kTracks[i];
        }
    }
    // Only the top range avoids playing the same track twice in a row.
    return previous == std::string("track9") ? "track1" : "track9";
}

void MusicHandler::awake() {
    SaveManager& save = core::saveManager();
    save.Load();
    track = save.state.previousTrack;
    bool boss = core::requireOnTagged<Counter>(world(), "Counter").getGameType() == "Boss";
    float r = world().random().range(0.0f, boss ? 40.0f : 90.0f);
    std::string bare = trackFor(r, boss, track);
    save.state.previousTrack = bare;
    musicTrack = "Sounds/Music/" + bare;
    auto& source = core::requireComponent<engine::AudioSource>(gameObject());
    source.setClip(world().resources().audioClip(musicTrack));
    // With the music switched off the first frame would pause it again; until then, which on a
    // desktop includes opening the window, it would be heard.
    if (save.state.musicOn) {
        source.play();
    }
}

void MusicHandler::start() {
    SaveManager& save = core::saveManager();
    // Other objects of the level reload the record during their creation, after this one drew
    // its track, which would drop the choice; it is put back so the save keeps it.
    save.state.previousTrack = musicTrack.substr(musicTrack.rfind('/') + 1);
    save.Save();
}

void MusicHandler::update() {
    menus::followMusicSwitch(gameObject(), musicOn);
}

void MusicHandler::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    musicOn = save.state.musicOn;
}

TESS_REGISTER_COMPONENT(MusicHandler, "MusicHandler",
                        { b.method("LoadSaveManager", &MusicHandler::LoadSaveManager); })
