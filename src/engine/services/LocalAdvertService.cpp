/*
 * Plays a desktop advert as a screen in the world, and keeps a reference to that screen as the
 * sole record of whether one is playing. A show request goes through the readiness test, which
 * needs initialize to have run, and then either reports a failure at once or hands the callback
 * over to the screen.
 */
#include "engine/services/LocalAdvertService.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/AdvertScreen.h"

namespace engine {

bool parseAdvertAvailability(const std::string& text, AdvertAvailability& out) {
    if (text == "ready") {
        out = AdvertAvailability::Ready;
    } else if (text == "never") {
        out = AdvertAvailability::Never;
    } else if (text == "failing") {
        out = AdvertAvailability::Failing;
    } else {
        return false;
    }
    return true;
}

LocalAdvertService::LocalAdvertService(World& world, AdvertAvailability availability,
                                       AdvertLook look)
    : world_(world), availability_(availability), look_(std::move(look)) {}

void LocalAdvertService::initialize(const std::string& gameId) {
    gameId_ = gameId;
    initialized_ = true;
}

bool LocalAdvertService::isReady(const std::string& placement) const {
    return initialized_ && availability_ != AdvertAvailability::Never && !playing() &&
           (placement == "video" || placement == "rewardedVideo");
}

void LocalAdvertService::show(const std::string& placement, Done done) {
    // Failing is tested apart because isReady still answers true for it, so the game is offered an
    // advert and then gets the failure.
    if (availability_ == AdvertAvailability::Failing || !isReady(placement)) {
        Log::write("adverts: \"" + placement + "\" could not be shown");
        if (done) {
            done(AdvertResult::Failed);
        }
        return;
    }
    Log::write("adverts: showing \"" + placement + "\"");
    screen_ = AdvertScreen::open(world_, look_, std::move(done)).ref();
}

}  // namespace engine
