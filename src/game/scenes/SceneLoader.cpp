/*
 * Carries out the menu and level buttons: scene loads, resuming, animator flags and games service
 * calls. LoadNextLevel and ReloadLevel first count the load, and at a set count they hand the
 * level's name to the advert manager instead of loading a scene. Sounds follow the save manager's
 * live state, while musicOn and sfxOn are copies for the getters, refreshed by awake and
 * LoadSaveManager.
 */
#include "game/scenes/SceneLoader.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/level/Ball.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Pause.h"
#include "game/services/GoogleManager.h"
#include "game/services/MonetizationManager.h"

namespace {

// A missing object gives an empty reference instead of an error, so scenes without a pause panel
// can still use this component.
engine::Ref<engine::GameObject> refTo(engine::GameObject* o) {
    return o != nullptr ? o->ref() : engine::Ref<engine::GameObject>();
}

// The four games service buttons come through here, so a missing manager raises an error that
// names it.
GoogleManager& googleManager() {
    if (GoogleManager* m = GoogleManager::instance()) {
        return *m;
    }
    throw engine::MissingObjectError("no GoogleManager (the games service) in the running game");
}

}  // namespace

void SceneLoader::awake() {
    SaveManager& save = core::saveManager();
    save.Load();
    musicOn = save.state.musicOn;
    sfxOn = save.state.sfxOn;
}

void SceneLoader::start() {
    pause = refTo(world().find("Pause"));
    pausePanel = refTo(world().find("PauseMenu"));
    // awake has already loaded the record. With no completed level, star counts left in it are
    // cleared in memory; nothing is saved here.
    SaveState& state = core::saveManager().state;
    if (state.numOfCompLevels == 0) {
        std::fill(state.numOfStarsPerLevel.begin(), state.numOfStarsPerLevel.end(), 0);
    }
}

// Reads the live setting, not the sfxOn copy, so a change made since awake takes effect at once.
void SceneLoader::playYes() {
    if (core::saveManager().state.sfxOn) {
        core::playSfxOn(world(), "MusicHandler", "Sounds/Sfx/yes", true);
    }
}

void SceneLoader::playNo() {
    if (core::saveManager().state.sfxOn) {
        core::playSfxOn(world(), "MusicHandler", "Sounds/Sfx/no", true);
    }
}

void SceneLoader::destroyLobbyMusic() {
    // Having no such object is normal and does nothing.
    if (engine::GameObject* music = world().find("LobbyMusic")) {
        world().destroy(*music);
    }
}

// Sets manager on every path. The -1 returned without one matches neither count the callers test
// for, so they may use the pointer unchecked inside their advert branch.
int SceneLoader::countLoad(MonetizationManager*& manager) {
    engine::GameObject* object = world().find("MonetizationManager");
    manager = object != nullptr ? object->getComponent<MonetizationManager>() : nullptr;
    if (manager == nullptr) {
        return -1;
    }
    manager->IncreaseSceneCounter();
    engine::Log::write(std::to_string(manager->GetSceneCounter()));
    return manager->GetSceneCounter();
}

void SceneLoader::LoadFirstLevel() {
    playYes();
    world().loadScene("Level Menu");
}

void SceneLoader::LoadNextLevel(const std::string& k) {
    destroyLobbyMusic();
    MonetizationManager* manager = nullptr;
    // Equality, not "at least": a counter pushed past 3 by reloads never shows another advert.
    if (countLoad(manager) == 3) {
        // Reset first, so counting starts afresh after this advert. The level is left with the
        // manager as k, without the "Level " prefix, and this method loads no scene.
        manager->ResetSceneCounter();
        manager->SetLevelThatShouldBePlayed(k);
        manager->ShowVideoAd();
        return;
    }
    // Reached only without an advert, so the advert path stays silent.
    playYes();
    world().loadScene("Level " + k);
}

// The same load with no counting, advert or sound, so it can't be diverted to an advert.
void SceneLoader::LoadNextLevel2(const std::string& k) {
    destroyLobbyMusic();
    world().loadScene("Level " + k);
}

void SceneLoader::ReloadLevel() {
    playNo();
    const std::string scene = world().activeSceneName();
    MonetizationManager* manager = nullptr;
    if (countLoad(manager) == 1) {
        manager->ResetSceneCounter();
        // Cuts at the first blank only: "Level 12 Boss" gives "12 Boss", the same form as the k
        // that LoadNextLevel takes.
        auto blank = scene.find(' ');
        manager->SetLevelThatShouldBePlayed(blank == std::string::npos ? ""
                                                                       : scene.substr(blank + 1));
        manager->ShowVideoAd();
        return;
    }
    playYes();
    world().loadScene(scene);
}

void SceneLoader::LoadMainMenu() {
    playNo();
    world().loadScene("Main Menu");
}

void SceneLoader::LoadQuitScene() {
    playNo();
    world().loadScene("Are you sure");
}

void SceneLoader::Resume() {
    if (core::saveManager().state.sfxOn) {
        core::playSfxOn(world(), "MusicHandler", "Sounds/Sfx/yes", true);
    }
    // Must be cleared for time to run again: while the flag is set, MainCam puts the time scale
    // back to 0 every frame. This method doesn't change the time scale itself.
    core::requireOn<Pause>(world(), "Pause").setIsPaused(false);
    auto& animator = core::requireComponent<engine::Animator>(
        core::requireRef(pausePanel, "SceneLoader.pausePanel (the object \"PauseMenu\")"));
    // Both flags are written, the reverse of what MainCam sets during a pause.
    animator.setBool("isUnPaused", true);
    animator.setBool("isPaused", false);
    // Undoes the call that pauseGame made on the ball.
    core::requireOnTagged<Ball>(world(), "Ball").changeIsPaused(false);
}

// The number picks the animator flag: "2" sets "GoRight2". The flag is only ever set here, not
// cleared.
void SceneLoader::AnimatorGoRight(const std::string& num) {
    core::requireComponent<engine::Animator>(core::requireObject(world(), "World Holder"))
        .setBool("GoRight" + num, true);
}

void SceneLoader::AnimatorGoLeft(const std::string& num) {
    core::requireComponent<engine::Animator>(core::requireObject(world(), "World Holder"))
        .setBool("GoLeft" + num, true);
}

void SceneLoader::OpenSettings() {
    engine::Log::write("open settings");
    // The panel is inactive while closed, so the look-up goes through every object.
    for (const auto& o : world().objects()) {
        // An object already being removed may still be listed under this name; it is skipped so
        // that a live one is opened.
        if (o->name() == "Options" && !o->isBeingRemoved()) {
            o->setActive(true);
            return;
        }
    }
    throw engine::MissingObjectError("no object named \"Options\"");
}

void SceneLoader::SaveGame() {
    googleManager().SaveData();
}

void SceneLoader::LoadGame() {
    googleManager().LoadData();
}

void SceneLoader::ShowAchievementUI() {
    googleManager().ShowAchievementUI();
}

void SceneLoader::ShowLeaderboardUI() {
    googleManager().ShowLeaderboardUI();
}

// Brings the getters' copies up to date after the settings have changed.
void SceneLoader::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
    musicOn = save.state.musicOn;
}

TESS_REGISTER_COMPONENT(SceneLoader, "SceneLoader", {
    b.method("LoadFirstLevel", &SceneLoader::LoadFirstLevel)
        .method("LoadNextLevel", &SceneLoader::LoadNextLevel)
        .method("LoadNextLevel2", &SceneLoader::LoadNextLevel2)
        .method("ReloadLevel", &SceneLoader::ReloadLevel)
        .method("LoadMainMenu", &SceneLoader::LoadMainMenu)
        .method("LoadQuitScene", &SceneLoader::LoadQuitScene)
        .method("Resume", &SceneLoader::Resume)
        .method("AnimatorGoRight", &SceneLoader::AnimatorGoRight)
        .method("AnimatorGoLeft", &SceneLoader::AnimatorGoLeft)
        .method("OpenSettings", &SceneLoader::OpenSettings)
        .method("CloseSettings", &SceneLoader::CloseSettings)
        .method("SaveGame", &SceneLoader::SaveGame)
        .method("LoadGame", &SceneLoader::LoadGame)
        .method("ShowAchievementUI", &SceneLoader::ShowAchievementUI)
        .method("ShowLeaderboardUI", &SceneLoader::ShowLeaderboardUI)
        .method("LoadSaveManager", &SceneLoader::LoadSaveManager);
})
