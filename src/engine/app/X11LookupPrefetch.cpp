#include "engine/app/X11LookupPrefetch.h"

#if defined(__linux__) && !defined(__ANDROID__)
// Xlib's own header, so that the definitions below are checked against its declarations; its
// macros (None, Bool, Status) are why this file is compiled alone.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace {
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

// The extensions SDL's X11 video looks up as it starts (the input one three times) and as its
// software renderer makes the window's picture.
const char* const kSdlX11Extensions[] = {"RANDR",  "Generic Event Extension", "XInputExtension",
                                         "XFIXES", "MIT-SCREEN-SAVER",        "MIT-SHM"};

struct ExtensionAnswer {
    bool known = false;
    bool present = false;
    int majorOpcode = 0;
    int firstEvent = 0;
    int firstError = 0;
};

struct PrefetchState {
    std::mutex mutex;
    // A prefetch lives and its batch has not gone out yet.
    bool armed = false;
    // The display the extension answers are for, while the prefetch that asked lives.
    Display* answered = nullptr;
    ExtensionAnswer answers[std::size(kSdlX11Extensions)];
    // The modifier keys' keycodes, which SDL reads twice each time it looks at the keyboard's
    // state: as the video starts and on the window's first events. None when not asked.
    int keysPerModifier = 0;
    std::vector<unsigned char> modifierKeys;
};

PrefetchState& prefetchState() {
    static PrefetchState state;
    return state;
}

template <typename Fn>
Fn nextDefinition(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

template <typename Fn>
Fn loadedDefinition(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

using InternAtomFn = decltype(&XInternAtom);
using InternAtomsFn = decltype(&XInternAtoms);
using QueryExtensionFn = decltype(&XQueryExtension);
using XcbConnectionFn = xcb_connection_t* (*)(Display*);
using XcbQueryFn = decltype(&xcb_query_extension);
using XcbReplyFn = decltype(&xcb_query_extension_reply);
using XcbModifiersFn = decltype(&xcb_get_modifier_mapping);
using XcbModifiersReplyFn = decltype(&xcb_get_modifier_mapping_reply);
using GetModifierMappingFn = decltype(&XGetModifierMapping);

// One round trip for everything: the extension and modifier queries go out first, and their
// answers are in by the time the atoms' have come back. They are asked through the display's own
// XCB connection, which Xlib shares with its other users.
void sendBatch(Display* display) {
    static const auto internAtoms = nextDefinition<InternAtomsFn>("XInternAtoms");
    static const auto connectionOf = loadedDefinition<XcbConnectionFn>("XGetXCBConnection");
    static const auto query = loadedDefinition<XcbQueryFn>("xcb_query_extension");
    static const auto reply = loadedDefinition<XcbReplyFn>("xcb_query_extension_reply");
    static const auto modifiers = loadedDefinition<XcbModifiersFn>("xcb_get_modifier_mapping");
    static const auto modifiersReply =
        loadedDefinition<XcbModifiersReplyFn>("xcb_get_modifier_mapping_reply");
    const bool xcb = connectionOf != nullptr && query != nullptr && reply != nullptr &&
                     modifiers != nullptr && modifiersReply != nullptr;
    xcb_connection_t* connection = xcb ? connectionOf(display) : nullptr;
    xcb_query_extension_cookie_t cookies[std::size(kSdlX11Extensions)];
    xcb_get_modifier_mapping_cookie_t modifierCookie{};
    if (connection != nullptr) {
        for (size_t i = 0; i < std::size(kSdlX11Extensions); ++i) {
            const char* name = kSdlX11Extensions[i];
            cookies[i] = query(connection, static_cast<uint16_t>(std::strlen(name)), name);
        }
        modifierCookie = modifiers(connection);
    }
    if (internAtoms != nullptr) {
        unsigned long atoms[std::size(kSdlX11Atoms)];
        internAtoms(display, const_cast<char**>(kSdlX11Atoms),
                    static_cast<int>(std::size(kSdlX11Atoms)), 0, atoms);
    }
    if (connection == nullptr) {
        return;
    }
    ExtensionAnswer answers[std::size(kSdlX11Extensions)];
    for (size_t i = 0; i < std::size(kSdlX11Extensions); ++i) {
        if (xcb_query_extension_reply_t* r = reply(connection, cookies[i], nullptr)) {
            answers[i] = {true, r->present != 0, r->major_opcode, r->first_event, r->first_error};
            std::free(r);
        }
    }
    int keysPerModifier = 0;
    std::vector<unsigned char> modifierKeys;
    if (xcb_get_modifier_mapping_reply_t* r = modifiersReply(connection, modifierCookie, nullptr)) {
        // The keycodes follow the reply's fixed part: 8 modifiers by keycodes_per_modifier.
        const auto* keys = reinterpret_cast<const unsigned char*>(r + 1);
        keysPerModifier = r->keycodes_per_modifier;
        modifierKeys.assign(keys, keys + 8 * keysPerModifier);
        std::free(r);
    }
    PrefetchState& state = prefetchState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.answered = display;
    std::copy(std::begin(answers), std::end(answers), std::begin(state.answers));
    state.keysPerModifier = keysPerModifier;
    state.modifierKeys = std::move(modifierKeys);
}
}  // namespace

// These definitions come ahead of Xlib's in the program's symbol search, so SDL's lookups come
// here first; each is answered by Xlib's own unless the prefetch already holds the answer.
extern "C" Atom XInternAtom(Display* display, const char* name, Bool onlyIfExists) {
    static const auto xlibInternAtom = nextDefinition<InternAtomFn>("XInternAtom");
    if (xlibInternAtom == nullptr) {
        return 0;
    }
    bool batch = false;
    if (display != nullptr && onlyIfExists == 0) {
        PrefetchState& state = prefetchState();
        std::lock_guard<std::mutex> lock(state.mutex);
        batch = state.armed;
        state.armed = false;
    }
    if (batch) {
        sendBatch(display);
    }
    return xlibInternAtom(display, name, onlyIfExists);
}

extern "C" Bool XQueryExtension(Display* display, const char* name, int* majorOpcode,
                                int* firstEvent, int* firstError) {
    static const auto xlibQueryExtension = nextDefinition<QueryExtensionFn>("XQueryExtension");
    {
        PrefetchState& state = prefetchState();
        std::lock_guard<std::mutex> lock(state.mutex);
        const bool answered = display != nullptr && display == state.answered && name != nullptr;
        for (size_t i = 0; answered && i < std::size(kSdlX11Extensions); ++i) {
            const ExtensionAnswer& a = state.answers[i];
            if (a.known && std::strcmp(name, kSdlX11Extensions[i]) == 0) {
                *majorOpcode = a.majorOpcode;
                *firstEvent = a.firstEvent;
                *firstError = a.firstError;
                return a.present ? 1 : 0;
            }
        }
    }
    return xlibQueryExtension != nullptr
               ? xlibQueryExtension(display, name, majorOpcode, firstEvent, firstError)
               : 0;
}

// The caller frees the map with XFreeModifiermap, which hands both parts to free().
extern "C" XModifierKeymap* XGetModifierMapping(Display* display) {
    static const auto xlibGetModifierMapping =
        nextDefinition<GetModifierMappingFn>("XGetModifierMapping");
    {
        PrefetchState& state = prefetchState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (display != nullptr && display == state.answered && state.keysPerModifier > 0) {
            auto* map = static_cast<XModifierKeymap*>(std::malloc(sizeof(XModifierKeymap)));
            auto* keys = static_cast<unsigned char*>(std::malloc(state.modifierKeys.size()));
            if (map != nullptr && keys != nullptr) {
                std::memcpy(keys, state.modifierKeys.data(), state.modifierKeys.size());
                map->max_keypermod = state.keysPerModifier;
                map->modifiermap = keys;
                return map;
            }
            std::free(map);
            std::free(keys);
        }
    }
    return xlibGetModifierMapping != nullptr ? xlibGetModifierMapping(display) : nullptr;
}

namespace engine {
X11LookupPrefetch::X11LookupPrefetch() {
    PrefetchState& state = prefetchState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.armed = true;
}
X11LookupPrefetch::~X11LookupPrefetch() {
    // A display may be closed and another opened at the same address later: the answers go now.
    PrefetchState& state = prefetchState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.armed = false;
    state.answered = nullptr;
    state.keysPerModifier = 0;
    state.modifierKeys.clear();
}
}  // namespace engine

#else

namespace engine {
X11LookupPrefetch::X11LookupPrefetch() {}
X11LookupPrefetch::~X11LookupPrefetch() {}
}  // namespace engine

#endif
