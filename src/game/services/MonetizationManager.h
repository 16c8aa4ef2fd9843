#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/object/Component.h"
#include "engine/services/AdvertService.h"

// The between-level advert on the object "MonetizationManager", which survives scene changes: it
// keeps the load counter of the advert cadence and the level to open once the advert is over.
class MonetizationManager final : public engine::Component {
  public:
    static constexpr const char* kPlacement = "video";

    void awake() override;
    void start() override;

    void ShowVideoAd();
    void HandleShowResult(engine::AdvertResult result);
    void SetLevelThatShouldBePlayed(const std::string& level) { levelThatShouldBePlayed = level; }
    int32_t GetSceneCounter() const { return sceneCounter; }
    void IncreaseSceneCounter() { ++sceneCounter; }
    void ResetSceneCounter() { sceneCounter = 0; }
    const std::optional<std::string>& getLevelThatShouldBePlayed() const {
        return levelThatShouldBePlayed;
    }

  private:
    void loadPendingLevel();

    int32_t sceneCounter = 0;
    std::optional<std::string> levelThatShouldBePlayed;
    bool secondCopy = false;
};
