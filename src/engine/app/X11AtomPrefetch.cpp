#include "engine/app/X11AtomPrefetch.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>

#include <atomic>
#include <iterator>

// Xlib's own declarations, written out: its header's macros (None, Bool, Status) would reach the
// other sources compiled together with this one.
extern "C" {
struct _XDisplay;
unsigned long XInternAtom(_XDisplay* display, const char* name, int onlyIfExists);
}

namespace {
std::atomic<bool> atomPrefetchArmed{false};

// The names SDL's X11 video interns while it starts, then while it opens a window. A name that
// SDL only looks for (only if it exists) is left out: asking for it here would create it.
const char* const kSdlX11Atoms[] = {"WM_PROTOCOLS",
                                    "WM_DELETE_WINDOW",
                                    "WM_TAKE_FOCUS",
                                    "WM_NAME",
                                    "_NET_WM_STATE",
                                    "_NET_WM_STATE_HIDDEN",
                                    "_NET_WM_STATE_FOCUSED",
                                    "_NET_WM_STATE_MAXIMIZED_VERT",
                                    "_NET_WM_STATE_MAXIMIZED_HORZ",
                                    "_NET_WM_STATE_FULLSCREEN",
                                    "_NET_WM_STATE_ABOVE",
                                    "_NET_WM_STATE_SKIP_TASKBAR",
                                    "_NET_WM_STATE_SKIP_PAGER",
                                    "_NET_WM_ALLOWED_ACTIONS",
                                    "_NET_WM_ACTION_FULLSCREEN",
                                    "_NET_WM_NAME",
                                    "_NET_WM_ICON_NAME",
                                    "_NET_WM_ICON",
                                    "_NET_WM_PING",
                                    "_NET_WM_WINDOW_OPACITY",
                                    "_NET_WM_USER_TIME",
                                    "_NET_ACTIVE_WINDOW",
                                    "_NET_FRAME_EXTENTS",
                                    "_SDL_WAKEUP",
                                    "UTF8_STRING",
                                    "PRIMARY",
                                    "XdndEnter",
                                    "XdndPosition",
                                    "XdndStatus",
                                    "XdndTypeList",
                                    "XdndActionCopy",
                                    "XdndDrop",
                                    "XdndFinished",
                                    "XdndSelection",
                                    "XKLAVIER_STATE",
                                    "_NET_SUPPORTING_WM_CHECK",
                                    "EDID",
                                    "WM_LOCALE_NAME",
                                    "_NET_WM_PID",
                                    "_NET_WM_WINDOW_TYPE",
                                    "_NET_WM_WINDOW_TYPE_NORMAL",
                                    "_NET_WM_BYPASS_COMPOSITOR",
                                    "STRING",
                                    "XdndAware"};

using InternAtomFn = unsigned long (*)(_XDisplay*, const char*, int);
using InternAtomsFn = int (*)(_XDisplay*, char**, int, int, unsigned long*);
}  // namespace

// This definition comes ahead of Xlib's in the program's symbol search, so SDL's lookups come here
// first; each one is handed on to Xlib's, after the batch when the prefetch is armed.
extern "C" unsigned long XInternAtom(_XDisplay* display, const char* name, int onlyIfExists) {
    static const auto xlibInternAtom =
        reinterpret_cast<InternAtomFn>(dlsym(RTLD_NEXT, "XInternAtom"));
    static const auto xlibInternAtoms =
        reinterpret_cast<InternAtomsFn>(dlsym(RTLD_NEXT, "XInternAtoms"));
    if (xlibInternAtom == nullptr) {
        return 0;
    }
    if (display != nullptr && onlyIfExists == 0 && xlibInternAtoms != nullptr &&
        atomPrefetchArmed.exchange(false)) {
        unsigned long atoms[std::size(kSdlX11Atoms)];
        xlibInternAtoms(display, const_cast<char**>(kSdlX11Atoms),
                        static_cast<int>(std::size(kSdlX11Atoms)), 0, atoms);
    }
    return xlibInternAtom(display, name, onlyIfExists);
}

namespace engine {
X11AtomPrefetch::X11AtomPrefetch() {
    atomPrefetchArmed.store(true);
}
X11AtomPrefetch::~X11AtomPrefetch() {
    atomPrefetchArmed.store(false);
}
}  // namespace engine

#else

namespace engine {
X11AtomPrefetch::X11AtomPrefetch() {}
X11AtomPrefetch::~X11AtomPrefetch() {}
}  // namespace engine

#endif
