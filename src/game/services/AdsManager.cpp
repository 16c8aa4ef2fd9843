/*
 * Plays a rewarded advert on request and, if it was watched to the end, puts the level back into
 * play. ShowRewardedAd starts the advert with a callback; the callback passes the result to
 * HandleShowResult, which counts a finished view and runs continueGame. start must have recorded
 * the game-over panel's place before that, since continueGame returns the panel there.
 */
#include "game/services/AdsManager.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"
#include "game/level/Counter.h"
#include "game/playfield/LooseColider.h"
#include "game/scenes/Pause.h"
#include "game/services/AdvertIds.h"
#include "game/variants/RotationArrow.h"

namespace {

// The panel's place on the canvas, with the depth of its transform.
engine::Vec3 uiPosition(engine::GameObject& panel) {
    engine::Vec3 p = panel.transform().localPosition();
    if (auto* rect = panel.getComponent<engine::RectTransform>()) {
        // On a canvas the anchored position replaces x and y; z still comes from the transform.
        engine::Vec2 a = rect->anchoredPosition();
        p.x = a.x;
        p.y = a.y;
    }
    return p;
}

void setUiPosition(engine::GameObject& panel, engine::Vec3 p) {
    if (auto* rect = panel.getComponent<engine::RectTransform>()) {
        rect->setAnchoredPosition({p.x, p.y});
    }
    // Read after the anchor is set, so writing the depth keeps the x and y the transform has by
    // then.
    engine::Vec3 local = panel.transform().localPosition();
    panel.transform().setLocalPosition({local.x, local.y, p.z});
}

}  // namespace

void AdsManager::start() {
    // Taken at the start of the level, before a game over can move the panel.
    gameOverStartPos = uiPosition(core::requireObject(world(), "GameOver"));
}

void AdsManager::ShowRewardedAd() {
    engine::Log::write("Showing rewarded ad.");
    engine::Services* services = world().services();
    engine::AdvertService* service = services != nullptr ? services->adverts : nullptr;
    // Without an advert service the button does nothing.
    if (service == nullptr) {
        return;
    }
    // Done on every request, and before the readiness check, which asks the service about this
    // placement.
    service->initialize(AdvertIds::rewardedGameId(world()));
    if (!service->isReady(kPlacement)) {
        return;
    }
    engine::Log::write("Video ready");
    // The advert may end after this component is gone. The callback holds a reference it can test,
    // not a bare this, and a late result is dropped.
    auto self = ref<AdsManager>();
    service->show(kPlacement, [self](engine::AdvertResult result) {
        if (AdsManager* m = self.get()) {
            m->HandleShowResult(result);
        }
    });
}

void AdsManager::HandleShowResult(engine::AdvertResult result) {
    switch (result) {
        case engine::AdvertResult::Failed:
            engine::Log::write("The video failed.");
            return;
        case engine::AdvertResult::Skipped:
            engine::Log::write("Ad skipped");
            return;
        case engine::AdvertResult::Finished:
            engine::Log::write("Ad watched");
            // Counted before continueGame runs, because that method reads the total.
            ++adCounter;
            world().callHook(*this, "HandleShowResult", [this] { continueGame(); });
            return;
    }
}

void AdsManager::continueGame() {
    engine::GameObject& ball = core::requireTagged(world(), "Ball");
    core::requireComponent<RotationArrow>(core::requireChild(ball, "Arrows particle"))
        .ResetRotation();
    engine::GameObject& gameOver = core::requireObject(world(), "GameOver");
    // Puts the panel back at its starting place before the animator flags below change its state.
    setUiPosition(gameOver, gameOverStartPos);
    core::requireChild(ball, "Imploding circle").setActive(false);
    core::requireOn<Counter>(world(), "Counter").setLives();
    core::requireOn<LooseColider>(world(), "LoseColider").setIsFinn();
    auto& animator = core::requireComponent<engine::Animator>(gameOver);
    animator.setBool("isGameOver", false);
    animator.setBool("watchedAd", true);
    // Pausing is allowed again now that play goes on.
    core::requireOn<Pause>(world(), "Pause").ChangeCanBePausedToTrue();
    // After the first view the total is 1 and the button stays usable; after the second it is 2
    // and the button is disabled.
    if (adCounter >= 2) {
        core::requireComponent<engine::Button>(core::requireObject(world(), "WatchAd"))
            .setInteractable(false);
    }
}

TESS_REGISTER_COMPONENT(AdsManager, "AdsManager",
                        { b.method("ShowRewardedAd", &AdsManager::ShowRewardedAd); })
