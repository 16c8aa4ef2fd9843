#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/CachedLookup.h"

namespace engine {
class Text;
}
class Counter;

// The level's HUD texts, kept up to date every frame: progress towards the goal ("done/total"), the
// score, and the spare lives with a leading "0".
class TextCounter final : public engine::Component {
  public:
    void start() override;
    void update() override;

    int32_t getMaxCount() const { return maxCount; }

    // Scene fields.
    engine::Ref<engine::Text> textBricks;
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::Text> textLives;
    engine::Ref<Counter> count;

  private:
    bool isBossLevel() const { return strings.size() >= 3; }
    void writeScore(Counter& level);
    void writeLives(Counter& level);
    using Figures = std::pair<int32_t, int32_t>;
    Figures progress(Counter& level);
    template <class Write>
    static void show(engine::Text& text, std::string& shown, Figures& of, Figures now, Write write);

    std::string textString1;
    std::string textString2;
    std::string textString3;
    // What each text last showed, so an unchanged one is not built again.
    static constexpr Figures kNothingShown{INT32_MIN, INT32_MIN};
    Figures shownProgress = kNothingShown;
    Figures shownScore = kNothingShown;
    Figures shownLives = kNothingShown;
    int32_t maxCount = 0;
    std::vector<std::string> strings;
    core::CachedLookup<Counter> level_;
};
