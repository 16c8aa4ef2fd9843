#pragma once

#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/services/AdvertService.h"

// The rewarded advert of a level's game-over panel: watched to the end, it gives one more life;
// it can be watched twice in one run of the level.
class AdsManager final : public engine::Component {
  public:
    static constexpr const char* kPlacement = "rewardedVideo";

    void start() override;

    void ShowRewardedAd();
    void HandleShowResult(engine::AdvertResult result);
    int32_t getAdCounter() const { return adCounter; }

  private:
    void continueGame();

    engine::Vec3 gameOverStartPos{};
    int32_t adCounter = 0;
};
