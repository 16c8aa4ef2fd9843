#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdvertService.h"

namespace engine {

// An advert service for tests: readiness is set by hand, every call is recorded, and a shown
// advert stays pending until the test ends it with the outcome it wants.
class ScriptedAdvertService final : public AdvertService {
  public:
    void initialize(const std::string& gameId) override { initializedWith.push_back(gameId); }
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, Done done) override;

    // Ends the pending advert; false when none is pending.
    bool finish(AdvertResult result);
    bool pending() const { return static_cast<bool>(pending_); }

    bool ready = true;
    std::vector<std::string> initializedWith;
    std::vector<std::string> shown;

  private:
    Done pending_;
};

}  // namespace engine
