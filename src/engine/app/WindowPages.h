#pragma once

#include <thread>

struct SDL_Window;

namespace engine {

// The software renderer draws into the window's picture, megabytes of shared memory whose pages
// the system maps in one fault at a time on first touch: at 1080x1920 that cost most of the first
// frame. A worker maps them in while the first frame is being prepared; the contents are left
// alone, so it may run while the picture is drawn. Joined on destruction.
class WindowPages {
  public:
    WindowPages() = default;
    ~WindowPages();
    WindowPages(const WindowPages&) = delete;
    WindowPages& operator=(const WindowPages&) = delete;

    // Starts mapping in the window's current software picture; does nothing where the system
    // cannot do that without writing.
    void mapIn(SDL_Window* window);

  private:
    std::thread worker_;
};

}  // namespace engine
