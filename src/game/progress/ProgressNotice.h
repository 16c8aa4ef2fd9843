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
// none; placed by the "Progress Notice" template in the menus and the levels. In a level the
// panel goes after a while or a tap on it, so that it does not stay over the play; a new notice
// brings it back.
class ProgressNotice final : public engine::Component {
  public:
    void update() override;

    // Scene fields: the panel shown while there is something to tell, and its text.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> text;
    // How many seconds of real time the panel stays up for each new notice; 0 keeps it up while
    // there is something to tell.
    float seconds = 0.0f;
    // Whether a press on the panel puts it away.
    bool tapDismisses = false;

  private:
    bool pressedOn(const engine::GameObject& panelObject) const;

    std::string shown_;
    bool dismissed_ = false;
    float left_ = 0.0f;
};
