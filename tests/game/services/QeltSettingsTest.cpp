/*
 * Checks the token service settings against a loopback HTTP server that gives one prepared reply
 * per case, counting the requests it receives and capturing the log. The tests cover loading, the
 * refusal of blank credentials, escaping, bad answers, time-out and connection state. RootObject,
 * the parsed form of the service's answer, is tested on its own at the end. Besides the return
 * values, several tests require that the key stays out of the log.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/services/QeltSettings.h"
#include "game/services/RootObject.h"
#include "support/LoopbackServer.h"

namespace {

// The defaults are non-empty, so a test that does not care about the credentials gets past the
// blank check and reaches the server.
QeltSettings settingsFor(const LoopbackServer& server, const std::string& id = "tessaroll",
                         const std::string& key = "k3y") {
    QeltSettings s;
    s.GameID = id;
    s.APIKey = key;
    s.tokenServiceAddress = server.baseAddress();
    return s;
}

TEST(QeltSettings, TheBuildsSettingsAreLoadedFromTheirResourcePath) {
    engine::Resources resources(TESSAROLL_CONTENT_DIR, "");
    auto settings = QeltSettings::Load(resources);
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->GameID.empty());
    EXPECT_FALSE(settings->APIKey.empty());
    EXPECT_TRUE(settings->developerMode);
    EXPECT_EQ(settings->tokenServiceAddress.back(), '/');
    EXPECT_FALSE(settings->isValidated);
}

TEST(QeltSettings, AnEmptyIdOrKeySendsNothing) {
    // The server would accept, so a false result can come only from the check made before sending.
    LoopbackServer server({200, R"({"statusCode":200})", false, 0});
    for (auto [id, key] : {std::pair{"", "k"}, std::pair{"id", ""}}) {
        QeltSettings s = settingsFor(server, id, key);
        EXPECT_FALSE(s.ValidateGameIDAndApiKey());
    }
    EXPECT_TRUE(server.requestLines().empty());
}

TEST(QeltSettings, AcceptedOnceItAsksNoMoreAndTheQueryIsEscaped) {
    LoopbackServer server(
        {200, R"({"response":{"URI":"u","expiresAT":"soon"},"statusCode":200})", false, 0});
    // The key holds characters with a meaning in a query: a raw & would end the parameter after
    // "a". Escaped, "a&b c" becomes "a%26b%20c".
    QeltSettings s = settingsFor(server, "tessaroll", "a&b c");
    engine::LogCapture log;
    EXPECT_TRUE(s.ValidateGameIDAndApiKey());
    // The second call must answer from the remembered result, which is why one request line is
    // expected below.
    EXPECT_TRUE(s.ValidateGameIDAndApiKey());
    ASSERT_EQ(server.requestLines().size(), 1u);
    EXPECT_EQ(server.requestLines()[0],
              "GET /gtoken?gameID=tessaroll&APIkey=a%26b%20c&version=v1 HTTP/1.1");
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("a&b c"), std::string::npos) << line;
    }
}

TEST(QeltSettings, RefusedUnreadableAndMissingAnswersLeaveItUnvalidated) {
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
    };
    // A refusing status, a body that is not JSON, valid JSON that is an array instead of an
    // object, and an oversized body of 10 x 1024 x 1024 = 10,485,760 bytes.
    const Case cases[] = {
        {"401", {401, R"({"statusCode":401})", false, 0}},
        {"not JSON", {200, "<html>gateway</html>", false, 0}},
        {"not a record", {200, "[200]", false, 0}},
        {"too large", {200, "", false, 10 * 1024 * 1024}},
    };
    for (const Case& c : cases) {
        LoopbackServer server(c.reply);
        QeltSettings s = settingsFor(server, "tessaroll", "secret-key");
        engine::LogCapture log;
        EXPECT_FALSE(s.ValidateGameIDAndApiKey()) << c.name;
        // Exactly one request each: a bad answer is not retried.
        EXPECT_EQ(server.requestLines().size(), 1u) << c.name;
        EXPECT_FALSE(log.contains("secret-key")) << c.name;
        // The request path is kept out of the log as well, since the query after it carries the
        // key.
        EXPECT_FALSE(log.contains("gtoken")) << c.name;
    }
}

TEST(QeltSettings, ASilentServerEndsTheCheckAtTheTimeOut) {
    LoopbackServer server({200, "", true, 0});
    QeltSettings s = settingsFor(server);
    engine::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.ValidateGameIDAndApiKey());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The test asserts the logged reason and merely records the elapsed time, so a slow machine
    // does not fail it.
    EXPECT_TRUE(log.contains("timed out")) << "after " << seconds << " s";
    RecordProperty("silent_server_seconds", std::to_string(seconds));
}

TEST(QeltSettings, ConnectRecordsWhetherTheExchangeWorked) {
    LoopbackServer server({404, "", false, 0});
    QeltSettings s = settingsFor(server);
    EXPECT_EQ(s.Connect(server.baseAddress()).status, 404);
    EXPECT_TRUE(s.hasConnection) << "a reply is a connection, whatever its status";
    std::string gone;
    {
        // Starting a server and letting it go yields a well-formed address on which it no longer
        // listens, so the exchange fails without any reply.
        LoopbackServer closed({200, "", false, 0});
        gone = closed.baseAddress();
    }
    s.Connect(gone);
    EXPECT_FALSE(s.hasConnection);
}

TEST(RootObject, ReadsTheRecordAndRefusesWhatIsNotOne) {
    auto root = RootObject::CreateFromJson(
        R"({"response":{"URI":"https://x","expiresAT":"2030"},"statusCode":200})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->statusCode, 200);
    EXPECT_EQ(root->response.URI, "https://x");
    EXPECT_EQ(root->response.expiresAT, "2030");
    // An empty object still counts as a record, with missing fields left at their defaults. The
    // bad inputs below fail instead: empty or unparsable text, JSON that is not an object, and a
    // status code given as a string.
    EXPECT_EQ(RootObject::CreateFromJson("{}")->statusCode, 0);
    for (const char* bad : {"", "nope", "[1]", "7", R"({"statusCode":"200"})"}) {
        EXPECT_FALSE(RootObject::CreateFromJson(bad)) << bad;
    }
}

}  // namespace
