#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

// The outcome of a finished web request: an error text (empty when the exchange worked, whatever
// the HTTP status), the HTTP status and the body.
struct HttpReply {
    std::string error;
    long status = 0;
    std::string body;
    bool ok() const { return error.empty(); }
};

struct HttpLimits {
    std::chrono::milliseconds timeout{3000};
    size_t maxBodyBytes = 64 * 1024;
};

// A web GET that the caller waits for. Implementations never wait longer than the time-out and
// never keep more than the body limit.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual HttpReply get(const std::string& url) = 0;
};

// The value percent-encoded for a URL's query: letters, digits and "-._~" stay as they are.
std::string escapeQueryValue(const std::string& value);

// The scheme, host and port of an address, without path or query: what a log line may show of it.
std::string addressOrigin(const std::string& url);

}  // namespace engine
