#pragma once

#include <memory>

struct SDL_Rect;
struct SDL_Window;

namespace engine {

// Sends a window's picture (the shared memory SDL draws the software renderer's frames into) to
// the X server through an attachment of that memory of its own. On the first frame the server has
// to map every page of the picture in before it can copy it, several milliseconds for a large
// window; with its own attachment it is asked to do that at once, while the frame is drawn, by a
// copy of one column into a picture nobody sees.
class X11PictureSender {
  public:
    // Null where it cannot serve: not X11, no shared memory, or the window's picture is not in a
    // shared segment. Call once the window's picture exists.
    static std::unique_ptr<X11PictureSender> attach(SDL_Window* window);
    ~X11PictureSender();
    X11PictureSender(const X11PictureSender&) = delete;
    X11PictureSender& operator=(const X11PictureSender&) = delete;

    // Sends the parts of the window's picture and waits until the server has them; false when it
    // cannot (the picture changed and cannot be attached anew), and then SDL's own way must do.
    bool send(const SDL_Rect* rects, int count);
    // Sends the whole of the window's picture, as send does.
    bool sendWhole();

    struct State;

  private:
    explicit X11PictureSender(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine
