#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Text;
}
class Counter;

// The level's HUD texts, rewritten every frame: progress towards the goal ("done/total"), the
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
    std::string progressText(Counter& level);

    std::string textString1;
    std::string textString2;
    std::string textString3;
    int32_t maxCount = 0;
    std::vector<std::string> strings;
};
