/*
 * Holds the callback of the latest shown advert until finish() passes it a result.
 */
#include "engine/services/ScriptedAdvertService.h"

#include <utility>

namespace engine {

bool ScriptedAdvertService::isReady(const std::string& /*placement*/) const {
    return ready && !initializedWith.empty();
}

void ScriptedAdvertService::show(const std::string& placement, Done done) {
    shown.push_back(placement);
    pending_ = std::move(done);
}

bool ScriptedAdvertService::finish(AdvertResult result) {
    if (!pending_) {
        return false;
    }
    Done done = std::move(pending_);
    // Cleared before the callback runs, so an advert it shows stays pending.
    pending_ = nullptr;
    done(result);
    return true;
}

}  // namespace engine
