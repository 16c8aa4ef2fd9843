/*
 * Paces the result panel after a win, driven by one resultDisplayStep call per won frame. The
 * first call schedules the star animation, the score then counts up on screen, and playScore
 * finally saves, clears the panel and marks the display finished.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"
#include "game/level/Counter.h"
#include "game/progress/SaveManager.h"

namespace {

constexpr float kResultDelay = 2.0f;
constexpr float kCountStart = 2.5f;
constexpr float kRemovalDelay = 2.0f;

}  // namespace

void Counter::resultDisplayStep() {
    const float dt = world().time().deltaTime();
    if (!isResultShown) {
        isResultShown = true;
        invoke("playResult", kResultDelay);
        countTime = true;
        timeTillScore += dt;
    } else if (countTime) {
        timeTillScore += dt;
    }
    if (isResultShown && !isFinnished && timeTillScore >= kCountStart) {
        scoreText = " " + std::to_string(highScoreCounter) + " ";
        // The step is 500 while more than 1000 points remain, then 100. For a score of 1500 the
        // text runs 100, 600, 700 and on to 1500; the next value, 1600, exceeds the score and ends
        // the count.
        highScoreCounter += highScoreCounter < highScore - 1000 ? 500 : 100;
        core::requireOn<engine::Text>(world(), "scoreText").setText(scoreText);
        if (highScore < highScoreCounter) {
            removeResult = true;
            countTime = false;
            timeTillScore = 0.0f;
        }
    }
    if (removeResult && !textGone) {
        // Requested in each won frame until textGone is set, so playScore has to bear running
        // again; it accepts that Result is already gone.
        invoke("playScore", kRemovalDelay);
    }
}

void Counter::playResult() {
    core::requireOn<engine::SkeletonAnimation>(world(), "Result")
        .setAnimation(0, resultStars, false);
}

void Counter::playScore() {
    // A regular win has so far changed the record only in memory; this call saves it.
    core::saveManager().Save();
    if (engine::GameObject* result = world().find("Result")) {
        world().destroy(*result);
    }
    core::requireOn<engine::Text>(world(), "scoreText").setText(" ");
    textGone = true;
    isFinnished = true;
    core::requireOn<engine::Image>(world(), "Holder").setColor({0.0f, 0.0f, 0.0f, 0.4f});
}
