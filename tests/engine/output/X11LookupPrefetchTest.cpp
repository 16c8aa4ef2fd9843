#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Xvfb.h"
#include "engine/app/X11LookupPrefetch.h"

// Last: Xlib's macros (None, Bool, Status) would break the engine's headers.
#include <X11/Xlib.h>

namespace {

class X11LookupPrefetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(xvfb.display().empty())
            << "Xvfb did not start (scripts/install-deps installs it)";
    }
    void TearDown() override {
        for (Display* d : opened) {
            XCloseDisplay(d);
        }
    }
    Display* connect() {
        Display* d = XOpenDisplay(xvfb.display().c_str());
        if (d != nullptr) {
            opened.push_back(d);
        }
        return d;
    }

    outputtest::Xvfb xvfb;
    std::vector<Display*> opened;
};

// Looks the name up, creating it if need be; true when that sent a request to the server.
bool askedTheServer(Display* d, const char* name, unsigned long& atom) {
    const unsigned long before = XNextRequest(d);
    atom = XInternAtom(d, name, 0);
    return XNextRequest(d) != before;
}

TEST_F(X11LookupPrefetchTest, AfterTheFirstLookupTheVideosOtherAtomsComeFromTheCache) {
    Display* video = connect();
    Display* other = connect();
    ASSERT_NE(video, nullptr);
    ASSERT_NE(other, nullptr);
    {
        engine::X11LookupPrefetch prefetch;
        XInternAtom(video, "WM_PROTOCOLS", 0);
    }
    struct Case {
        const char* name;
        bool fromCache;
    };
    const Case cases[] = {
        {"_NET_WM_STATE_FULLSCREEN", true},    // the video's start
        {"_SDL_WAKEUP", true},                 // the video's start
        {"_NET_WM_WINDOW_TYPE_NORMAL", true},  // the window's opening
        {"XdndAware", true},                   // the window's opening
        {"TESSAROLL_NOT_ASKED_FOR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned long atom = 0;
        EXPECT_EQ(askedTheServer(video, c.name, atom), !c.fromCache);
        // The server's own answer, on a connection with a cache of its own.
        EXPECT_NE(atom, 0u);
        EXPECT_EQ(atom, XInternAtom(other, c.name, 0));
    }
}

struct Extension {
    bool present = false;
    int majorOpcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    bool operator==(const Extension& o) const {
        return present == o.present && majorOpcode == o.majorOpcode && firstEvent == o.firstEvent &&
               firstError == o.firstError;
    }
};

// Looks the extension up; true when that sent a request to the server.
bool askedTheServer(Display* d, const char* name, Extension& e) {
    const unsigned long before = XNextRequest(d);
    e.present = XQueryExtension(d, name, &e.majorOpcode, &e.firstEvent, &e.firstError) != 0;
    return XNextRequest(d) != before;
}

TEST_F(X11LookupPrefetchTest, TheVideosExtensionsAreAnsweredFromTheBatchWhileThePrefetchLives) {
    Display* video = connect();
    Display* other = connect();
    ASSERT_NE(video, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* name;
        bool fromBatch;
    };
    const Case cases[] = {
        {"RANDR", true},
        {"XInputExtension", true},
        {"XFIXES", true},
        {"MIT-SHM", true},  // the window's picture
        {"TESSAROLL-NO-SUCH-EXTENSION", false},
    };
    {
        engine::X11LookupPrefetch prefetch;
        XInternAtom(video, "WM_PROTOCOLS", 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Extension batched;
            Extension server;
            EXPECT_EQ(askedTheServer(video, c.name, batched), !c.fromBatch);
            EXPECT_TRUE(askedTheServer(other, c.name, server));
            EXPECT_TRUE(batched == server);
        }
        Extension again;
        EXPECT_FALSE(askedTheServer(video, "XInputExtension", again));
    }
    Extension after;
    EXPECT_TRUE(askedTheServer(video, "RANDR", after));
    EXPECT_TRUE(after.present);
}

// The modifier keys' keycodes; sets asked to whether that sent a request to the server.
std::vector<unsigned char> modifierKeys(Display* d, bool& asked) {
    const unsigned long before = XNextRequest(d);
    XModifierKeymap* map = XGetModifierMapping(d);
    asked = XNextRequest(d) != before;
    std::vector<unsigned char> keys;
    if (map != nullptr) {
        keys.assign(map->modifiermap, map->modifiermap + 8 * map->max_keypermod);
        XFreeModifiermap(map);
    }
    return keys;
}

TEST_F(X11LookupPrefetchTest, TheModifierKeysComeFromTheBatchWhileThePrefetchLives) {
    Display* video = connect();
    Display* other = connect();
    ASSERT_NE(video, nullptr);
    ASSERT_NE(other, nullptr);
    bool asked = false;
    const std::vector<unsigned char> server = modifierKeys(other, asked);
    ASSERT_TRUE(asked);
    ASSERT_FALSE(server.empty());
    {
        engine::X11LookupPrefetch prefetch;
        XInternAtom(video, "WM_PROTOCOLS", 0);
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(modifierKeys(video, asked), server);
            EXPECT_FALSE(asked);
        }
    }
    EXPECT_EQ(modifierKeys(video, asked), server);
    EXPECT_TRUE(asked);
}

TEST_F(X11LookupPrefetchTest, OneBatchForTheFirstDisplayOnlyAndNoneUnarmed) {
    Display* unarmed = connect();
    Display* first = connect();
    Display* second = connect();
    ASSERT_NE(unarmed, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    unsigned long atom = 0;
    EXPECT_TRUE(askedTheServer(unarmed, "_NET_WM_PING", atom));
    EXPECT_TRUE(askedTheServer(unarmed, "_NET_WM_ICON", atom));
    engine::X11LookupPrefetch prefetch;
    // A lookup of a name only if it exists does not set the batch off.
    EXPECT_EQ(XInternAtom(first, "_MOTIF_WM_HINTS", 1), 0u);
    EXPECT_TRUE(askedTheServer(first, "_NET_WM_PID", atom));
    EXPECT_FALSE(askedTheServer(first, "_NET_WM_STATE_ABOVE", atom));
    EXPECT_TRUE(askedTheServer(second, "_NET_WM_STATE_ABOVE", atom));
}

TEST_F(X11LookupPrefetchTest, NamesTheVideoOnlyLooksForAreNotCreated) {
    Display* d = connect();
    ASSERT_NE(d, nullptr);
    {
        engine::X11LookupPrefetch prefetch;
        XInternAtom(d, "WM_PROTOCOLS", 0);
    }
    EXPECT_EQ(XInternAtom(d, "_MOTIF_WM_HINTS", 1), 0u);
}

}  // namespace
