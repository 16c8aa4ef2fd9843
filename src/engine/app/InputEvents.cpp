/*
 * Translates SDL mouse, touch and key events into calls on the game's single pointer and its keys.
 * Each event goes through apply(), which converts its position to pointer coordinates through the
 * view layout and then moves, presses or releases the pointer. The only state kept between events
 * is which finger is down, so that one finger alone steers the pointer until it lifts. Key presses
 * pass through keyName() to get the name the game uses.
 */
#include "engine/app/InputEvents.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/render/ViewLayout.h"

namespace engine {

// Copies at most size - 1 characters, lower-cased, and returns the buffer itself. The size must be
// at least 1, as the terminator is written even when nothing is copied; a key SDL has no name for
// gives an empty string.
const char* InputEvents::keyName(int32_t sdlKeycode, char* buffer, int size) {
    // Android's back button is the escape key to the game, as on other engines.
    const char* name = sdlKeycode == SDLK_AC_BACK
                           ? "Escape"
                           : SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    int i = 0;
    for (; name[i] != '\0' && i < size - 1; ++i) {
        // tolower() is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    buffer[i] = '\0';
    return buffer;
}

void InputEvents::apply(const SDL_Event& event, Input& input, const ViewLayout& layout,
                        Vec2 pixelScale) {
    // Mouse events count in window coordinates: with a pixelScale of 2, (100, 50) becomes output
    // pixel (200, 100) before the layout maps it.
    auto fromWindow = [&](float x, float y) {
        return layout.pixelToPointer({x * pixelScale.x, y * pixelScale.y});
    };
    // SDL gives finger positions as fractions of the window, so 0.5 on an output 1080 wide is
    // pixel 540, and pixelScale plays no part.
    auto fromFinger = [&](float x, float y) {
        return layout.pixelToPointer({x * layout.outputWidth(), y * layout.outputHeight()});
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Touches also arrive as made-up mouse events; the finger events already tell them.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.setPointerPosition(fromWindow(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            // The position goes in before the press or release, so that either one lands where the
            // click happened, even with no motion event before it.
            input.setPointerPosition(
                fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.pressPointer();
            } else {
                input.releasePointer();
            }
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored while one is down. When the first lifts, a finger
            // already resting on the screen does not take over; only a new touch does.
            if (!fingerDown_) {
                fingerDown_ = true;
                finger_ = event.tfinger.fingerId;
                input.setPointerPosition(fromFinger(event.tfinger.x, event.tfinger.y));
                input.pressPointer();
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                input.setPointerPosition(fromFinger(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                input.setPointerPosition(fromFinger(event.tfinger.x, event.tfinger.y));
                input.releasePointer();
            }
            break;
        case SDL_KEYDOWN:
            // A held key sends repeated key-down events, and only the first of them counts as a
            // press.
            if (event.key.repeat == 0) {
                char name[64];
                input.pressKey(keyName(event.key.keysym.sym, name, sizeof name));
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
