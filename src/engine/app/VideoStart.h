#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/X11LookupPrefetch.h"

namespace engine {

// SDL's video, started on the thread that will run the window but apart from the window, so that
// a program can start it while its game loads on another thread.
//
// Nothing in the game is typed, so the X input method needs no compose table, whose reading costs
// more than the rest of the window's set-up, and SDL needs no input-method service over D-Bus,
// whose connection (with no session bus, a dbus-launch child forked from the game) it would
// otherwise make as the video starts. Nor does the method need the user's locale, which SDL sets
// for the whole process while it opens the method: reading Xlib's and the C library's tables for
// it costs a millisecond and more, and a worker reading a number meanwhile would take the locale's
// decimal separator; the C locale stands in. Stand-ins for the variables that lead to them are set
// when this is made, which must be before the program starts other threads (setting a variable
// while another thread reads the environment is not safe), and the user's own come back with
// restoreEnvironment(), so programs the game opens later see them.
class VideoStart {
  public:
    VideoStart();
    // Restores the environment if that was not done, and lets go of the video it started.
    ~VideoStart();
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;

    // Starts SDL's video and events on this thread; false with the reason. A driver that shows
    // nothing (offscreen, dummy) counts as no video unless SDL_VIDEODRIVER names it.
    bool start(std::string& error);
    // Puts the user's own variables back, and ends the start's prefetch of X11 answers. Safe while
    // other threads read the environment: it only replaces or removes entries, never moves the
    // environment.
    void restoreEnvironment();

  private:
    static bool isSet(const char* name);
    // Sets the variable for the video's start, keeping the user's value (or its absence).
    void standIn(const char* name, const char* value);

    std::vector<std::pair<std::string, std::optional<std::string>>> before_;
    bool restored_ = false;
    bool started_ = false;
    std::optional<X11LookupPrefetch> prefetch_;
};

}  // namespace engine
