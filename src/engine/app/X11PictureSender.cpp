#include "engine/app/X11PictureSender.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__) && __has_include(<X11/extensions/XShm.h>) && \
    __has_include(<SDL_syswm.h>)
#define TESSAROLL_X11_SENDER 1
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <type_traits>
#endif

#include <utility>

namespace engine {

#if TESSAROLL_X11_SENDER
namespace x11 {
// Xlib as SDL loaded it: the game links no X library of its own, and where SDL runs on another
// window system these are not there and the sender is not used.
struct Xlib {
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XCreateGC) createGC = nullptr;
    decltype(&XFreeGC) freeGC = nullptr;
    decltype(&XCreatePixmap) createPixmap = nullptr;
    decltype(&XFreePixmap) freePixmap = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XShmQueryExtension) shmQueryExtension = nullptr;
    decltype(&XShmCreateImage) shmCreateImage = nullptr;
    decltype(&XShmAttach) shmAttach = nullptr;
    decltype(&XShmDetach) shmDetach = nullptr;
    decltype(&XShmPutImage) shmPutImage = nullptr;

    bool load() {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        void* xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (x11 == nullptr || xext == nullptr) {
            return false;
        }
        auto find = [](void* library, const char* name, auto& function) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        // The handles stay open: SDL holds the libraries for as long as the video runs anyway.
        return find(x11, "XGetWindowAttributes", getWindowAttributes) &&
               find(x11, "XCreateGC", createGC) && find(x11, "XFreeGC", freeGC) &&
               find(x11, "XCreatePixmap", createPixmap) && find(x11, "XFreePixmap", freePixmap) &&
               find(x11, "XSync", sync) && find(x11, "XFlush", flush) &&
               find(x11, "XSetErrorHandler", setErrorHandler) &&
               find(xext, "XShmQueryExtension", shmQueryExtension) &&
               find(xext, "XShmCreateImage", shmCreateImage) &&
               find(xext, "XShmAttach", shmAttach) && find(xext, "XShmDetach", shmDetach) &&
               find(xext, "XShmPutImage", shmPutImage);
    }
};

// The System V segment mapped at exactly this address: the inode /proc shows for it is its id.
int segmentAt(const void* address) {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return -1;
    }
    int id = -1;
    char line[512];
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        unsigned long long inode = 0;
        char path[256] = "";
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %*s %*s %*s %llu %255s", &start, &end,
                        &inode, path) == 4 &&
            start == wanted && std::strncmp(path, "/SYSV", 5) == 0) {
            id = static_cast<int>(inode);
            break;
        }
    }
    std::fclose(maps);
    return id;
}

bool attachFailed = false;
int onAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}
}  // namespace x11

struct X11PictureSender::State {
    SDL_Window* window = nullptr;
    x11::Xlib x;
    Display* display = nullptr;
    Window xwindow = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    // The picture attached, and the surface it belongs to (SDL makes a new one on a resize).
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    // SDL made the window's picture anew since it was attached: a new picture of the same size
    // may be mapped at the old one's address, so the address alone does not tell.
    std::atomic<bool> remade{false};

    void detach() {
        if (image != nullptr) {
            x.shmDetach(display, &segment);
            XDestroyImage(image);
            image = nullptr;
        }
        pixels = nullptr;
    }

    // Attaches the window's current picture; false when it is not in a shared segment the server
    // takes.
    bool attach(SDL_Surface* picture) {
        detach();
        remade = false;
        const int id = picture != nullptr ? x11::segmentAt(picture->pixels) : -1;
        if (id < 0 || picture->format->BytesPerPixel != 4) {
            return false;
        }
        segment = {};
        segment.shmid = id;
        segment.shmaddr = static_cast<char*>(picture->pixels);
        segment.readOnly = True;
        image = x.shmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap,
                                 segment.shmaddr, &segment, static_cast<unsigned>(picture->w),
                                 static_cast<unsigned>(picture->h));
        if (image == nullptr) {
            return false;
        }
        const SDL_PixelFormat* f = picture->format;
        if (image->bytes_per_line != picture->pitch || image->bits_per_pixel != 32 ||
            image->red_mask != f->Rmask || image->green_mask != f->Gmask ||
            image->blue_mask != f->Bmask) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        x11::attachFailed = false;
        auto before = x.setErrorHandler(x11::onAttachError);
        x.shmAttach(display, &segment);
        x.sync(display, False);
        x.setErrorHandler(before);
        if (x11::attachFailed) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        pixels = picture->pixels;
        width = picture->w;
        height = picture->h;
        // One pixel of every row, copied into a picture nobody sees, has the server map the
        // picture's memory in now; two columns half a row apart reach every page. No waiting:
        // the server does it while the frame is drawn, before it takes the frame.
        Pixmap column = x.createPixmap(display, xwindow, 1, static_cast<unsigned>(height),
                                       static_cast<unsigned>(depth));
        for (int from : {0, width / 2}) {
            x.shmPutImage(display, column, gc, image, from, 0, 0, 0, 1,
                          static_cast<unsigned>(height), False);
        }
        x.freePixmap(display, column);
        x.flush(display);
        return true;
    }

    // Attaches the window's picture anew when SDL made it anew; false when there is none to send
    // or it cannot be attached.
    bool current() {
        SDL_Surface* picture = SDL_GetWindowSurface(window);
        if (picture == nullptr) {
            return false;
        }
        const bool attached =
            !remade && picture->pixels == pixels && picture->w == width && picture->h == height;
        return attached || attach(picture);
    }
};

X11PictureSender::X11PictureSender(std::unique_ptr<State> state) : state_(std::move(state)) {}

namespace {
// SDL lets go of the window's picture when the window's size changes, as its software renderer
// knows from this event; the next picture is made at the next look-up.
int noteRemadePicture(void* data, SDL_Event* event) {
    auto* state = static_cast<X11PictureSender::State*>(data);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        event->window.windowID == SDL_GetWindowID(state->window)) {
        state->remade = true;
    }
    return 0;
}
}  // namespace

X11PictureSender::~X11PictureSender() {
    SDL_DelEventWatch(noteRemadePicture, state_.get());
    state_->detach();
    state_->x.freeGC(state_->display, state_->gc);
}

std::unique_ptr<X11PictureSender> X11PictureSender::attach(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto state = std::make_unique<State>();
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        !state->x.load() || !state->x.shmQueryExtension(info.info.x11.display)) {
        return nullptr;
    }
    state->window = window;
    state->display = info.info.x11.display;
    state->xwindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (state->x.getWindowAttributes(state->display, state->xwindow, &attributes) == 0) {
        return nullptr;
    }
    state->visual = attributes.visual;
    state->depth = attributes.depth;
    state->gc = state->x.createGC(state->display, state->xwindow, 0, nullptr);
    if (state->gc == nullptr) {
        return nullptr;
    }
    if (!state->attach(SDL_GetWindowSurface(window))) {
        state->x.freeGC(state->display, state->gc);
        return nullptr;
    }
    SDL_AddEventWatch(noteRemadePicture, state.get());
    return std::unique_ptr<X11PictureSender>(new X11PictureSender(std::move(state)));
}

bool X11PictureSender::send(const SDL_Rect* rects, int count) {
    State& s = *state_;
    if (!s.current()) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Clipped to the picture, as SDL clips what it sends.
        SDL_Rect whole{0, 0, s.width, s.height};
        SDL_Rect part;
        if (SDL_IntersectRect(&rects[i], &whole, &part) == SDL_TRUE) {
            s.x.shmPutImage(s.display, s.xwindow, s.gc, s.image, part.x, part.y, part.x, part.y,
                            static_cast<unsigned>(part.w), static_cast<unsigned>(part.h), False);
        }
    }
    s.x.sync(s.display, False);
    return true;
}

bool X11PictureSender::sendWhole() {
    State& s = *state_;
    if (!s.current()) {
        return false;
    }
    s.x.shmPutImage(s.display, s.xwindow, s.gc, s.image, 0, 0, 0, 0, static_cast<unsigned>(s.width),
                    static_cast<unsigned>(s.height), False);
    s.x.sync(s.display, False);
    return true;
}

#else

struct X11PictureSender::State {};

X11PictureSender::X11PictureSender(std::unique_ptr<State> state) : state_(std::move(state)) {}
X11PictureSender::~X11PictureSender() = default;

std::unique_ptr<X11PictureSender> X11PictureSender::attach(SDL_Window*) {
    return nullptr;
}

bool X11PictureSender::send(const SDL_Rect*, int) {
    return false;
}

bool X11PictureSender::sendWhole() {
    return false;
}

#endif

}  // namespace engine
