#pragma once

#include <string>

#include "engine/object/Ref.h"
#include "engine/services/AdvertService.h"

namespace engine {

class World;
class GameObject;

// Whether the desktop's adverts can be shown: players who want none, and tests, set "never"
// (nothing is ever ready) or "failing" (every advert reports a failure at once).
enum class AdvertAvailability { Ready, Never, Failing };

// Reads "ready", "never" or "failing"; false for any other text.
bool parseAdvertAvailability(const std::string& text, AdvertAvailability& out);

// What the desktop's advert card shows: resource paths of its pictures and its two lines.
struct AdvertLook {
    std::string cardSprite;
    std::string ballSprite;
    std::string buttonSprite;
    std::string dimSprite;
    std::string title;
    std::string tagline;
};

// The desktop's advert service: an advert is a screen of the game's own laid over the scene, an
// animated card that plays for five seconds of real time and can be skipped after two.
class LocalAdvertService final : public AdvertService {
  public:
    static constexpr float kLengthSeconds = 5.0f;
    static constexpr float kSkippableAfterSeconds = 2.0f;
    static constexpr const char* kScreenName = "Advert Screen";

    LocalAdvertService(World& world, AdvertAvailability availability, AdvertLook look);

    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, Done done) override;

    bool playing() const { return screen_.get() != nullptr; }
    const std::string& gameId() const { return gameId_; }

  private:
    World& world_;
    AdvertAvailability availability_;
    AdvertLook look_;
    std::string gameId_;
    bool initialized_ = false;
    Ref<GameObject> screen_;
};

}  // namespace engine
