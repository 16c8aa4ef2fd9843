#include "game/services/GoogleManager.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/SceneAccess.h"
#include "game/progress/SaveManager.h"
#include "game/services/GoogleEvents.h"

GoogleManager* GoogleManager::instance_ = nullptr;

void GoogleManager::start() {
    instance_ = this;
    world().dontDestroyOnLoad(gameObject());
    core::saveManager().Load();
}

void GoogleManager::onDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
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

void GoogleManager::SaveData() {
    engine::Log::write("games service: this build keeps no saved games; nothing was copied");
}

void GoogleManager::LoadData() {
    engine::Log::write("games service: this build keeps no saved games; nothing was restored");
}

TESS_REGISTER_COMPONENT(GoogleManager, "GoogleManager", {
    b.method("ShowAchievementUI", &GoogleManager::ShowAchievementUI);
    b.method("ShowLeaderboardUI", &GoogleManager::ShowLeaderboardUI);
})
