#pragma once

namespace engine {

// SDL's X11 video asks the X server, one round trip each, for some forty atoms and a handful of
// extensions as it starts and opens its window, and the first frame waits for every answer.
// While an X11LookupPrefetch lives, the program's first atom lookup on a display asks for all of
// them in one batch: the atoms go into Xlib's own cache, so later lookups of them need no round
// trip, and the extensions' answers are given from the batch while the prefetch lives. It changes
// nothing but the number of round trips: every answer is the server's.
class X11LookupPrefetch {
  public:
    X11LookupPrefetch();
    ~X11LookupPrefetch();
    X11LookupPrefetch(const X11LookupPrefetch&) = delete;
    X11LookupPrefetch& operator=(const X11LookupPrefetch&) = delete;
};

}  // namespace engine
