/*
 * Runs the cloud save as a chain of asynchronous steps. SaveData and LoadData check the sign-in,
 * note the direction in isSaving, open the panel and ask for the saved game; OnSavedGameOpened
 * reads that flag and goes on to SaveGame or LoadGame, whose callbacks finish in
 * OnSavedGameDataWritten or OnSavedGameDataRead. Progress travels as JSON text under kCloudKey,
 * converted from and to the save manager's array. The achievement, score and screen methods pass
 * straight on to GoogleEvents with this component's world.
 */
#include "game/services/GoogleManager.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/progress/JSONUtil.h"
#include "game/progress/SaveManager.h"
#include "game/services/GoogleEvents.h"
#include "game/services/PlatformServices.h"
#include "game/services/SaveLoadPanel.h"

GoogleManager* GoogleManager::instance_ = nullptr;

namespace {

// Seconds the closing message stays readable before the panel goes away.
constexpr float kPanelCloseDelay = 1.0f;

// True also implies that the world has a games service, which is why openSaveName can use the
// pointer without a check of its own.
bool signedIn(engine::World& world) {
    engine::GamesService* games = services::games(world);
    return games != nullptr && games->isSignedIn();
}

}  // namespace

void GoogleManager::start() {
    // A later manager replaces an earlier one here; neither object is removed.
    instance_ = this;
    world().dontDestroyOnLoad(gameObject());
    core::saveManager().Load();
}

void GoogleManager::onDestroy() {
    // Only the current manager clears the pointer. If A starts, then B, and A is destroyed, the
    // pointer must go on naming B.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void GoogleManager::SaveData() {
    engine::Log::write("entered saveData");
    if (!signedIn(world())) {
        return;
    }
    // Set before the request, because OnSavedGameOpened has no other way to tell a save from a
    // load.
    isSaving = true;
    saveLoadPanel::open(world());
    saveLoadPanel::setText(world(), "Saving...");
    openSaveName(engine::ConflictStrategy::UseUnmerged);
}

void GoogleManager::LoadData() {
    engine::Log::write("entered LoadData");
    if (!signedIn(world())) {
        return;
    }
    isSaving = false;
    saveLoadPanel::open(world());
    saveLoadPanel::setText(world(), "Loading...");
    openSaveName(engine::ConflictStrategy::UseOriginal);
}

// Call this only after signedIn has returned true, since the service is dereferenced directly.
void GoogleManager::openSaveName(engine::ConflictStrategy strategy) {
    // The answer may come after this component is gone, so the callback holds a Ref and does
    // nothing once it no longer resolves. SaveGame and LoadGame guard their callbacks in the same
    // way.
    engine::Ref<GoogleManager> self = ref<GoogleManager>();
    services::games(world())->openSavedGame(
        SAVE_NAME, engine::DataSource::ReadCacheOrNetwork, strategy,
        [self](engine::RequestStatus status, const engine::SavedGame& game) {
            if (GoogleManager* m = self.get()) {
                // The step runs through callHook under its own name, as the later callbacks do,
                // rather than being called directly from the service's callback.
                m->world().callHook(*m, "OnSavedGameOpened",
                                    [&] { m->OnSavedGameOpened(status, game); });
            }
        });
}

std::string GoogleManager::GameDataToString() const {
    return JSONUtil::CollectionToJsonString(core::saveManager().ConvertToArray(), kCloudKey);
}

// Parses the text first, then reloads the stored record, lays the cloud values over it and saves.
// Save is reached only when ConvertFromArray accepts the values, so a record that is too short
// never overwrites the stored one.
void GoogleManager::StringToGameData(const std::string& cloudData) {
    std::vector<int32_t> values = JSONUtil::JsonStringToArray(cloudData, kCloudKey);
    SaveManager& save = core::saveManager();
    // The record as stored, so the cloud's progress joins this device's own sound switches.
    save.Load();
    if (!save.ConvertFromArray(values)) {
        throw CloudFormatError("the cloud copy holds " + std::to_string(values.size()) +
                               " values, fewer than a progress record's 1002");
    }
    save.Save();
}

void GoogleManager::OnSavedGameOpened(engine::RequestStatus status, const engine::SavedGame& game) {
    if (status != engine::RequestStatus::Success) {
        // The close is scheduled here because a failed open ends the chain: neither the write nor
        // the read callback will follow to do it.
        invoke("CloseSaveLoadPanel", kPanelCloseDelay);
        saveLoadPanel::setText(world(), isSaving ? "Save Failed" : "Load Failed");
        return;
    }
    if (isSaving) {
        SaveGame(game);
    } else {
        LoadGame(game);
    }
}

void GoogleManager::SaveGame(const engine::SavedGame& game) {
    const std::string text = GameDataToString();
    // The service takes raw bytes, so the text is copied character by character, without a
    // terminating zero; OnSavedGameDataRead rebuilds the string from the same range.
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    engine::Ref<GoogleManager> self = ref<GoogleManager>();
    services::games(world())->commitSavedGame(
        game, engine::SavedGameMetadataUpdate{}, bytes,
        [self](engine::RequestStatus status, const engine::SavedGame& written) {
            if (GoogleManager* m = self.get()) {
                m->world().callHook(*m, "OnSavedGameDataWritten",
                                    [&] { m->OnSavedGameDataWritten(status, written); });
            }
        });
}

void GoogleManager::LoadGame(const engine::SavedGame& game) {
    engine::Ref<GoogleManager> self = ref<GoogleManager>();
    services::games(world())->readSavedGame(
        game, [self](engine::RequestStatus status, const std::vector<uint8_t>& data) {
            if (GoogleManager* m = self.get()) {
                m->world().callHook(*m, "OnSavedGameDataRead",
                                    [&] { m->OnSavedGameDataRead(status, data); });
            }
        });
}

void GoogleManager::OnSavedGameDataWritten(engine::RequestStatus status,
                                           const engine::SavedGame& /*game*/) {
    // Scheduled for success and failure alike, so the panel closes about one second after either
    // message. The string must stay the name of the method registered at the end of this file.
    invoke("CloseSaveLoadPanel", kPanelCloseDelay);
    saveLoadPanel::setText(
        world(), status == engine::RequestStatus::Success ? "Save Successfull" : "Save Failed");
}

void GoogleManager::OnSavedGameDataRead(engine::RequestStatus status,
                                        const std::vector<uint8_t>& savedData) {
    // Scheduled before the status and the data are examined, so each of the returns below still
    // leaves the panel due to close.
    invoke("CloseSaveLoadPanel", kPanelCloseDelay);
    if (status != engine::RequestStatus::Success) {
        saveLoadPanel::setText(world(), "Load Failed");
        return;
    }
    // A saved game never written holds no bytes: there is nothing to restore, and the progress on
    // this device stays as it is.
    if (!savedData.empty()) {
        try {
            StringToGameData(std::string(savedData.begin(), savedData.end()));
        } catch (const CloudFormatError& e) {
            // The log gets the detailed reason, while the player sees only the short failure text.
            engine::Log::write(std::string("cloud save: the saved game cannot be read: ") +
                               e.what());
            saveLoadPanel::setText(world(), "Load Failed");
            return;
        }
    }
    saveLoadPanel::setText(world(), "Load Successfull");
}

void GoogleManager::CloseSaveLoadPanel() {
    saveLoadPanel::close(world());
}

void GoogleManager::UnlockAchievement(const std::string& id) {
    GoogleEvents::UnlockAchievement(world(), id);
}

void GoogleManager::IncrementAchievement(const std::string& id, int32_t stepsToIncrement) {
    GoogleEvents::IncrementAchievement(world(), id, stepsToIncrement);
}

void GoogleManager::AddScoreToLeaderBoard(const std::string& leaderBoardId, int64_t score) {
    GoogleEvents::AddScoreToLeaderBoard(world(), leaderBoardId, score);
}

void GoogleManager::ShowAchievementUI() {
    GoogleEvents::ShowAchievementUI(world());
}

void GoogleManager::ShowLeaderboardUI() {
    GoogleEvents::ShowLeaderboardUI(world());
}

TESS_REGISTER_COMPONENT(GoogleManager, "GoogleManager", {
    b.method("SaveData", &GoogleManager::SaveData)
        .method("LoadData", &GoogleManager::LoadData)
        .method("CloseSaveLoadPanel", &GoogleManager::CloseSaveLoadPanel)
        .method("ShowAchievementUI", &GoogleManager::ShowAchievementUI)
        .method("ShowLeaderboardUI", &GoogleManager::ShowLeaderboardUI);
})
