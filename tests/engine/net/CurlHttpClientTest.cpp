/*
 * Checks the HTTP client and its address helpers without an outside network: each request goes to
 * a small server on this machine. The server's settings are a status, a body, whether to stay
 * silent and how many bytes to send without a stated length. The loading test comes before the
 * other requests because a library, once loaded, would spoil it.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/net/CurlHttpClient.h"
#include "support/LoopbackServer.h"

namespace {

TEST(EscapeQueryValue, LeavesOrdinaryIdsAndEscapesTheRest) {
    EXPECT_EQ(engine::escapeQueryValue("tessaroll-2024_v1.0~x"), "tessaroll-2024_v1.0~x");
    EXPECT_EQ(engine::escapeQueryValue("a&b=c d/?#"), "a%26b%3Dc%20d%2F%3F%23");
    // Escaping goes byte by byte, so one two-byte UTF-8 letter gives two escapes.
    EXPECT_EQ(engine::escapeQueryValue(std::string("\xc3\xa9", 2)), "%C3%A9");
}

TEST(AddressOrigin, ShowsNeitherPathNorQueryNorCredentials) {
    EXPECT_EQ(engine::addressOrigin("https://user:pw@api.example.com:8443/gtoken?APIkey=secret"),
              "https://api.example.com:8443");
    EXPECT_EQ(engine::addressOrigin("http://127.0.0.1:99/"), "http://127.0.0.1:99");
}

// libcurl and its two dozen libraries stay out of the program until a request is made.
TEST(CurlHttpClient, LoadsTheWebLibraryWithTheFirstRequest) {
    auto loaded = [] {
        // RTLD_NOLOAD only asks whether the library is already in the process. A handle it returns
        // still counts as a reference, which dlclose gives back.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
        if (library != nullptr) {
            dlclose(library);
        }
        return library != nullptr;
    };
    if (loaded()) {
        GTEST_SKIP() << "an earlier request in this process loaded it";
    }
    engine::CurlHttpClient client;
    EXPECT_EQ(engine::escapeQueryValue("a b"), "a%20b");
    EXPECT_FALSE(loaded()) << "a client and an escaped address need no web library";
    LoopbackServer server({200, "ok", false, 0});
    EXPECT_TRUE(client.get(server.baseAddress()).ok());
    EXPECT_TRUE(loaded());
}

TEST(CurlHttpClient, ReadsTheStatusAndBodyOfAReply) {
    LoopbackServer server({401, "{\"statusCode\":401}", false, 0});
    engine::CurlHttpClient client;
    engine::HttpReply reply = client.get(server.baseAddress() + "path?q=1");
    // A reply is ok when it arrived whole, whatever its status, so a 401 still brings its body.
    EXPECT_TRUE(reply.ok()) << reply.error;
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.body, "{\"statusCode\":401}");
    ASSERT_EQ(server.requestLines().size(), 1u);
    EXPECT_EQ(server.requestLines()[0], "GET /path?q=1 HTTP/1.1");
}

TEST(CurlHttpClient, CutsAReplyWithoutALengthAtTheLimit) {
    LoopbackServer server({200, "", false, 10 * 1024 * 1024});
    // The options are a time limit and the largest body taken, here 64 KiB or 65536 bytes.
    engine::CurlHttpClient client({std::chrono::milliseconds(10000), 64 * 1024});
    engine::HttpReply reply = client.get(server.baseAddress());
    EXPECT_FALSE(reply.ok());
    EXPECT_NE(reply.error.find("larger than 65536 bytes"), std::string::npos) << reply.error;
    // The part read before the cut is not handed on.
    EXPECT_TRUE(reply.body.empty());
    // The client hung up instead of reading on: the server could not send it all.
    EXPECT_LT(server.bytesSent(), 10u * 1024 * 1024);
    RecordProperty("bytes_sent", std::to_string(server.bytesSent()));
}

TEST(CurlHttpClient, RefusesAReplyWhoseStatedLengthIsOverTheLimit) {
    // The client below keeps its default limit, so this body must stay larger than that default.
    LoopbackServer server({200, std::string(70 * 1024, 'x'), false, 0});
    engine::CurlHttpClient client;
    engine::HttpReply reply = client.get(server.baseAddress());
    EXPECT_FALSE(reply.ok());
    EXPECT_TRUE(reply.body.empty());
}

TEST(CurlHttpClient, GivesUpOnASilentServer) {
    LoopbackServer server({200, "", true, 0});
    engine::CurlHttpClient client({std::chrono::milliseconds(300), 64 * 1024});
    engine::HttpReply reply = client.get(server.baseAddress());
    EXPECT_FALSE(reply.ok());
    // The first letter is left out so that either case of it matches.
    EXPECT_NE(reply.error.find("imed out"), std::string::npos) << reply.error;
}

TEST(CurlHttpClient, ReportsARefusedConnection) {
    std::string address;
    {
        // Started only for its address: once the block ends, nothing listens there any more.
        LoopbackServer gone({200, "", false, 0});
        address = gone.baseAddress();
    }
    engine::CurlHttpClient client;
    EXPECT_FALSE(client.get(address).ok());
}

}  // namespace
