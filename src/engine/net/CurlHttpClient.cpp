#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace engine {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
    std::string text;
    size_t limit = 0;
    bool overLimit = false;
};

size_t keepBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body->text.size() + bytes > body->limit) {
        body->overLimit = true;
        return 0;  // a short count makes curl end the transfer with a write error
    }
    body->text.append(data, bytes);
    return bytes;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

// The web library (and its TLS library) starts with the first request, not with the game: most
// runs never make one.
CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {}

HttpReply CurlHttpClient::get(const std::string& url) {
    HttpReply reply;
    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        reply.error = "the web library could not start a request";
        return reply;
    }
    Body body;
    body.limit = limits_.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    if (body.overLimit) {
        reply.error = "the reply is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        reply.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    }
    if (reply.ok()) {
        reply.body = std::move(body.text);
    }
    return reply;
}

std::string escapeQueryValue(const std::string& value) {
    initialiseCurlOnce();
    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    char* escaped =
        curl ? curl_easy_escape(curl.get(), value.data(), static_cast<int>(value.size())) : nullptr;
    if (escaped == nullptr) {
        throw std::bad_alloc();
    }
    std::string out = escaped;
    curl_free(escaped);
    return out;
}

std::string addressOrigin(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of("/?#", hostStart);
    std::string origin = url.substr(0, end);
    // Credentials in the address are no one's business in a log.
    const size_t at = origin.find('@', hostStart);
    if (at != std::string::npos) {
        origin = origin.substr(0, hostStart) + origin.substr(at + 1);
    }
    return origin;
}

}  // namespace engine
