/*
 * Writes the HUD's progress, score and lives. The first frame's setup takes the brick total that
 * later brick progress is measured against; after that, each update gathers current figures and
 * passes them to a shared helper that skips unchanged texts. Boss levels, told by a scene name of
 * three or more parts, get no progress text but still show score and lives.
 */
#include "game/variants/TextCounter.h"

#include <algorithm>
#include <string_view>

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

// The figures are compared before write runs, so the string is built only when needed. Both shown
// and of must be kept per text, since sharing them would make two texts overwrite each other's
// record.
template <class Write>
void TextCounter::show(engine::Text& text, std::string& shown, Figures& of, Figures now,
                       Write write) {
    // The text is written again only when its figures changed or something else wrote over it,
    // so a frame builds no strings.
    if (now != of || text.text() != shown) {
        shown = write();
        text.setText(shown);
        of = now;
    }
}

// A score is one number, so the second figure is a fixed 0 and has no part in the comparison.
void TextCounter::writeScore(Counter& level) {
    const int32_t score = level.getHighScore();
    show(core::requireRef(textScore, "TextCounter.textScore"), textString2, shownScore, {score, 0},
         [score] { return std::to_string(score); });
}

// The life in play is not counted as a spare: 3 lives show as "02".
void TextCounter::writeLives(Counter& level) {
    const int32_t lives = level.getLives();
    show(core::requireRef(textLives, "TextCounter.textLives"), textString3, shownLives, {lives, 0},
         [lives] { return "0" + std::to_string(lives - 1); });
}

void TextCounter::start() {
    strings = core::splitSceneName(world().activeSceneName());
    Counter& level = core::requireRef(count, "TextCounter.count");
    if (!isBossLevel()) {
        // Must be set before any brick progress is worked out: with 40 bricks at the start and 12
        // left on the counter, the text reads "28/40".
        maxCount = core::countBreakableBricks(world());
        textString1 = ratio(maxCount - level.getCounter(), maxCount);
        core::requireRef(textBricks, "TextCounter.textBricks").setText(textString1);
    }
    writeScore(core::requireOn<Counter>(world(), "Counter"));
    writeLives(level);
}

// The game type picks what is counted; a type other than "Brick" or "Diamonds" is treated as a
// switch level.
TextCounter::Figures TextCounter::progress(Counter& level) {
    using namespace std::string_view_literals;
    const std::string& type = level_.on(world(), "Counter").getGameType();
    if (type == "Brick"sv) {
        return {maxCount - level.getCounter(), maxCount};
    }
    if (type == "Diamonds"sv) {
        const int32_t target = level.getNumOfDiamonds();
        // Capped so that breaking more diamonds than needed, say 6 for a target of 5, still reads
        // "5/5".
        return {std::min(core::brokenDiamonds(world()), target), target};
    }
    return {core::switchesOn(world()), level.getNumOfSwitches()};
}

void TextCounter::update() {
    Counter& level = core::requireRef(count, "TextCounter.count");
    if (!isBossLevel()) {
        const Figures now = progress(level);
        show(core::requireRef(textBricks, "TextCounter.textBricks"), textString1, shownProgress,
             now, [now] { return ratio(now.first, now.second); });
    }
    // Written ahead of the lives check, so the score keeps updating after the last life is lost.
    writeScore(level);
    // Once the last life is gone the text keeps showing the spare lives it last had.
    if (level.getLives() <= 0) {
        // With 0 lives, writeLives would produce "0-1".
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
