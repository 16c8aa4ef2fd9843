#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The few lines a player sees about the progress itself: a save that fails, a damaged record or
// store that was mended. One line a notice, in the order they came; empty when all is well.
std::string progressNoticeText(const std::vector<std::string>& notices);

// Shows the progress notices of the SaveManager on a small panel and hides it while there are
// none; placed by the "Progress Notice" template in the menus and the levels.
class ProgressNotice final : public engine::Component {
  public:
    void update() override;

    // Scene fields: the panel shown while there is something to tell, and its text.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> text;

  private:
    std::string shown_;
};
