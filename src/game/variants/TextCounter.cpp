#include "game/variants/TextCounter.h"

#include <algorithm>

#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/LevelName.h"
#include "game/core/SceneAccess.h"
#include "game/core/Tags.h"
#include "game/core/TargetCount.h"
#include "game/level/Counter.h"

namespace {

std::string ratio(int32_t done, int32_t total) {
    return std::to_string(done) + "/" + std::to_string(total);
}

}  // namespace

void TextCounter::writeScore(Counter& level) {
    textString2 = std::to_string(level.getHighScore());
    core::requireRef(textScore, "TextCounter.textScore").setText(textString2);
}

void TextCounter::writeLives(Counter& level) {
    textString3 = "0" + std::to_string(level.getLives() - 1);
    core::requireRef(textLives, "TextCounter.textLives").setText(textString3);
}

void TextCounter::start() {
    strings = core::splitSceneName(world().activeSceneName());
    Counter& level = core::requireRef(count, "TextCounter.count");
    if (!isBossLevel()) {
        maxCount = core::countBreakableBricks(world());
        textString1 = ratio(maxCount - level.getCounter(), maxCount);
        core::requireRef(textBricks, "TextCounter.textBricks").setText(textString1);
    }
    writeScore(core::requireOn<Counter>(world(), "Counter"));
    writeLives(level);
}

std::string TextCounter::progressText(Counter& level) {
    const std::string& type = core::requireOn<Counter>(world(), "Counter").getGameType();
    if (type == "Brick") {
        return ratio(maxCount - level.getCounter(), maxCount);
    }
    if (type == "Diamonds") {
        const int32_t target = level.getNumOfDiamonds();
        return ratio(std::min(core::brokenDiamonds(world()), target), target);
    }
    return ratio(core::switchesOn(world()), level.getNumOfSwitches());
}

void TextCounter::update() {
    Counter& level = core::requireRef(count, "TextCounter.count");
    if (!isBossLevel()) {
        textString1 = progressText(level);
        core::requireRef(textBricks, "TextCounter.textBricks").setText(textString1);
    }
    writeScore(level);
    // Once the last life is gone the text keeps showing the spare lives it last had.
    if (level.getLives() <= 0) {
        return;
    }
    writeLives(level);
}

TESS_REGISTER_COMPONENT(TextCounter, "TextCounter", {
    b.field("textBricks", &TextCounter::textBricks)
        .field("textScore", &TextCounter::textScore)
        .field("textLives", &TextCounter::textLives)
        .field("count", &TextCounter::count);
})
