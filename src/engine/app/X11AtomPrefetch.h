#pragma once

namespace engine {

// SDL's X11 video asks the X server for some forty atoms as it starts and opens its window, one
// round trip each, and the first frame waits for every one of them. While an X11AtomPrefetch
// lives, the program's first atom lookup on a display asks for all of those names in one batch,
// which fills Xlib's atom cache, so that the lookups after it are answered without a round trip.
// It changes nothing but the number of round trips: every lookup still returns Xlib's answer.
class X11AtomPrefetch {
  public:
    X11AtomPrefetch();
    ~X11AtomPrefetch();
    X11AtomPrefetch(const X11AtomPrefetch&) = delete;
    X11AtomPrefetch& operator=(const X11AtomPrefetch&) = delete;
};

}  // namespace engine
