/*
 * Performs one blocking web GET per call through a libcurl that is loaded at run time, and
 * prepares addresses for queries and logs. The first get() loads the library through curl(), whose
 * table of function pointers later calls share. Each request then has its own handle, body buffer
 * and error text, so nothing carries over between requests but the table. Failures come back as
 * text in the reply rather than as exceptions of this code.
 */
#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>
#include <mutex>

namespace engine {

namespace {

// libcurl and the two dozen libraries it brings (TLS, Kerberos, LDAP, ...) are loaded with the
// first request rather than with the game, whose start they would slow for a rare web request.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    // Variadic, so the compiler converts nothing: each argument must already have the type curl
    // expects for its option, hence 1L and the casts in get().
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    std::string error;  // why the library is not there; empty when it is
};

// F is deduced from the table's field, so the symbol takes that field's signature; dlsym itself
// cannot check that it matches.
template <typename F>
bool find(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const Curl& curl() {
    // A function-local static: the loading runs once even when threads race to the first call, and
    // a failure is remembered rather than retried. The library is never closed, so the pointers
    // stay valid.
    static const Curl loaded = [] {
        Curl c;
        // RTLD_NOW makes unresolved symbols fail here, where they can be reported, instead of in
        // the middle of a request.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            // dlerror() clears its message when read, so it is called once and kept; it may also
            // return null.
            const char* why = dlerror();
            c.error = std::string("the web library cannot be loaded: ") + (why ? why : "libcurl");
            return c;
        }
        if (!find(library, "curl_global_init", c.globalInit) ||
            !find(library, "curl_easy_init", c.easyInit) ||
            !find(library, "curl_easy_setopt", c.easySetopt) ||
            !find(library, "curl_easy_perform", c.easyPerform) ||
            !find(library, "curl_easy_getinfo", c.easyGetinfo) ||
            !find(library, "curl_easy_strerror", c.easyStrerror) ||
            !find(library, "curl_easy_cleanup", c.easyCleanup)) {
            // Some pointers may be null now. The error text is what makes get() return before
            // using them.
            c.error = "the web library lacks a function it should have";
            return c;
        }
        c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return loaded;
}

struct Body {
    std::string text;
    size_t limit = 0;
    bool overLimit = false;
};

// Called for each piece as it arrives. A piece that would pass the limit is refused whole: with a
// limit of 65536 and 60000 bytes held, 6000 more are rejected, while 5536 more just fit.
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
    void operator()(CURL* handle) const { curl().easyCleanup(handle); }
};

}  // namespace

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {}

HttpReply CurlHttpClient::get(const std::string& url) {
    HttpReply reply;
    const Curl& lib = curl();
    if (!lib.error.empty()) {
        reply.error = lib.error;
        return reply;
    }
    std::unique_ptr<CURL, CurlDeleter> handle(lib.easyInit());
    if (!handle) {
        reply.error = "the web library could not start a request";
        return reply;
    }
    Body body;
    body.limit = limits_.maxBodyBytes;
    // Starts empty, so an empty first character after the transfer means curl wrote no details and
    // the general text for the code is used.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = handle.get();
    lib.easySetopt(c, CURLOPT_URL, url.c_str());
    lib.easySetopt(c, CURLOPT_HTTPGET, 1L);
    lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    lib.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    lib.easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: the caller gets its 3xx status as a finished exchange.
    lib.easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Refuses a reply by its stated length before the body is read. That case never reaches
    // keepBody(), so its error is curl's own text.
    lib.easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    lib.easySetopt(c, CURLOPT_WRITEFUNCTION, keepBody);
    lib.easySetopt(c, CURLOPT_WRITEDATA, &body);
    lib.easySetopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = lib.easyPerform(c);
    lib.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    // Tested first, because curl reports the refused piece only as a write error.
    if (body.overLimit) {
        reply.error = "the reply is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (result != CURLE_OK) {
        reply.error = errorText[0] != '\0' ? errorText : lib.easyStrerror(result);
    }
    // A partly received body is dropped on failure. A 404 still counts as ok() and keeps its body.
    if (reply.ok()) {
        reply.body = std::move(body.text);
    }
    return reply;
}

std::string escapeQueryValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so bytes above 127 give a valid index into kHex. Encoding goes byte by byte: "a
    // b&c" becomes "a%20b%26c".
    for (unsigned char c : value) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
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
