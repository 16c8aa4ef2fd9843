#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/services/AdvertService.h"
#include "engine/services/LocalAdvertService.h"

namespace engine {

class Button;
class Image;
class Text;
class RectTransform;

// The desktop advert as it plays: counts real time (the game below may be paused), animates its
// card, offers the skip button once skipping is allowed, and reports how it ended exactly once.
class AdvertScreen final : public Component {
  public:
    // Lays the screen over whatever scene is open and starts it.
    static GameObject& open(World& world, const AdvertLook& look, AdvertService::Done done);

    void update() override;
    void skip();
    float playedSeconds() const { return played_; }

  private:
    void end(AdvertResult result);

    AdvertService::Done done_;
    float played_ = 0.0f;
    bool ended_ = false;
    Ref<GameObject> card_;
    Ref<GameObject> ball_;
    Ref<GameObject> skipButton_;
    Ref<GameObject> countdown_;
    Ref<GameObject> bar_;
};

}  // namespace engine
