/*
 * Shows a video advert before a level and opens the level afterwards. Callers store the level's
 * name first and then call ShowVideoAd; both of its paths, advert shown or none ready, end in
 * loadPendingLevel, which hands the name to the scene's SceneLoader. The scene counter is only
 * kept here: nothing in these methods acts on it.
 */
#include "game/services/MonetizationManager.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/core/SingleCopy.h"
#include "game/scenes/SceneLoader.h"
#include "game/services/AdvertIds.h"

namespace {

engine::AdvertService* adverts(engine::World& world) {
    engine::Services* services = world.services();
    return services != nullptr ? services->adverts : nullptr;
}

}  // namespace

void MonetizationManager::awake() {
    // Remembered because start has to skip a copy, which must neither be kept across scenes nor
    // initialize the adverts a second time.
    secondCopy = core::removeIfSecondCopy(*this);
}

void MonetizationManager::start() {
    if (secondCopy) {
        return;
    }
    world().dontDestroyOnLoad(gameObject());
    if (engine::AdvertService* service = adverts(world())) {
        service->initialize(AdvertIds::betweenLevelGameId(world()));
    }
}

void MonetizationManager::ShowVideoAd() {
    engine::AdvertService* service = adverts(world());
    if (service != nullptr && service->isReady(kPlacement)) {
        // The component may be gone when the advert ends; the Ref then yields null and no level is
        // loaded from here.
        auto self = ref<MonetizationManager>();
        service->show(kPlacement, [self](engine::AdvertResult result) {
            if (MonetizationManager* m = self.get()) {
                m->HandleShowResult(result);
            }
        });
        // The level must wait for HandleShowResult; falling through would load it while the advert
        // is still showing.
        return;
    }
    loadPendingLevel();
}

void MonetizationManager::HandleShowResult(engine::AdvertResult /*result*/) {
    // The player gets the level whether the advert was watched, skipped or failed.
    loadPendingLevel();
}

void MonetizationManager::loadPendingLevel() {
    // Looked up on each call because this object outlives scenes, so a stored pointer could refer
    // to a loader from an earlier one.
    engine::GameObject* loaderObject = world().find("SceneLoader");
    SceneLoader* loader =
        loaderObject != nullptr ? loaderObject->getComponent<SceneLoader>() : nullptr;
    if (loader == nullptr) {
        engine::Log::write("adverts: no \"SceneLoader\" in the scene; the level is not loaded");
        return;
    }
    loader->LoadNextLevel2(levelThatShouldBePlayed.value_or(""));
}

TESS_REGISTER_COMPONENT(MonetizationManager, "MonetizationManager", {
    b.method("ShowVideoAd", &MonetizationManager::ShowVideoAd)
        .method("IncreaseSceneCounter", &MonetizationManager::IncreaseSceneCounter)
        .method("ResetSceneCounter", &MonetizationManager::ResetSceneCounter);
})
