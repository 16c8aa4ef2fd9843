#pragma once

#include <set>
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
// none; placed by the "Progress Notice" template in the menus and the levels. Over a menu every
// notice stands while it lasts. In a level, where the panel must not stay over the play, the
// notices come one at a time, each for a few seconds or until a press on the panel, and each only
// once.
class ProgressNotice final : public engine::Component {
  public:
    void update() override;

    // Scene fields: the panel shown while there is something to tell, and its text.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> text;
    // How many seconds of real time each notice stays up, one at a time; 0 shows them all for as
    // long as they last.
    float seconds = 0.0f;

  private:
    std::string oneAtATime(const std::vector<std::string>& notices,
                           const engine::GameObject& panelObject);
    bool pressedOn(const engine::GameObject& panelObject) const;

    std::string shown_;
    std::set<std::string> told_;
    float left_ = 0.0f;
};
