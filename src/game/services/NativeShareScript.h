#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

// Shares a screenshot of the game with a challenge: shows the share overlay, captures the screen
// at twice its resolution into "screenshot.png" in the data folder, hands it to the platform's
// share sheet, and hides the overlay once the player is back. Presses during a share are ignored.
class NativeShareScript final : public engine::Component {
  public:
    static constexpr const char* kFileName = "screenshot.png";
    static constexpr const char* kMimeType = "image/png";
    static constexpr const char* kText = "Can you beat my score?";
    static constexpr const char* kChooserTitle = "Share your new score!";

    void ShareButtonPress();
    void onApplicationFocus(bool focused) override { isFocus = focused; }

    engine::Ref<engine::GameObject> CanvasShareObj;
    bool isProcessing = false;
    // The scene runs in the app in front, so it starts with the focus; the platform reports each
    // change.
    bool isFocus = true;

  private:
    void ShareScreenshot();
    void shareFile(const std::string& path);
    std::string screenshotPath() const;
};
