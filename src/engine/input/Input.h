#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

// Pointer and keyboard state of the current frame. The window feeds it from real events; tests and
// the headless runner inject the same calls.
class Input {
  public:
    // Where the game sees the pointer: where it really is, unless the user interface has pinned
    // it while a gesture on a control lasts.
    Vec2 pointerPosition() const { return pinned_ ? pinnedAt_ : pointer_; }
    // Where the pointer really is, for the user interface.
    Vec2 rawPointerPosition() const { return pointer_; }
    float screenWidth() const { return screenWidth_; }
    float screenHeight() const { return screenHeight_; }
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    // A release counts for the game only when its press was its own: a press that began in the
    // scene before a load, or that a control of the user interface took, ends without one.
    bool pointerReleasedThisFrame() const { return released_ && !releaseStale_; }
    // Every release, stale or not, for the user interface that follows gestures itself.
    bool rawPointerReleasedThisFrame() const { return released_; }
    // Most frames press no key, so the look-up is skipped, and a literal builds no string.
    bool keyPressedThisFrame(std::string_view key) const {
        return !keys_.empty() && keys_.find(key) != keys_.end();
    }

    void setScreenSize(float width, float height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    void setPointerPosition(Vec2 pixels) { pointer_ = pixels; }
    void pressPointer() {
        held_ = true;
        pressed_ = true;
        pressStale_ = false;
    }
    void releasePointer() {
        held_ = false;
        released_ = true;
        releaseStale_ = pressStale_;
        pressStale_ = false;
    }
    // Called when a scene has been loaded: the press still held belongs to the scene that went.
    void sceneLoaded() {
        if (held_) {
            pressStale_ = true;
        }
    }
    void pressKey(const std::string& key) { keys_.insert(key); }
    // While a finger works a control, the paddle must not follow it onto the control.
    void pinGamePointer(Vec2 at) {
        pinned_ = true;
        pinnedAt_ = at;
    }
    void unpinGamePointer() { pinned_ = false; }
    // The user interface takes a press that lands on one of its controls, so the game does not
    // see it as a touch of the playfield.
    void consumePointer() {
        if (pressed_ && held_) {
            pressStale_ = true;
        }
        pressed_ = false;
        released_ = false;
    }

    // Clears what happened "this frame"; the engine calls it at the end of every frame.
    void endFrame() {
        pressed_ = false;
        released_ = false;
        releaseStale_ = false;
        keys_.clear();
    }

  private:
    Vec2 pointer_{540.0f, 0.0f};
    Vec2 pinnedAt_{};
    bool pinned_ = false;
    float screenWidth_ = 1080.0f;
    float screenHeight_ = 1920.0f;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool pressStale_ = false;
    bool releaseStale_ = false;
    std::set<std::string, std::less<>> keys_;
};

}  // namespace engine
