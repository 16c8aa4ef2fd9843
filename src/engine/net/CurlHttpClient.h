#pragma once

#include "engine/net/HttpClient.h"

namespace engine {

// Web requests through libcurl: TLS peers verified, a total time-out, the body cut at its limit
// (counted as it arrives, so a reply that never states its length is cut too), and no signals,
// so a time-out is safe in a program with other threads.
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(HttpLimits limits = {});
    HttpReply get(const std::string& url) override;

  private:
    HttpLimits limits_;
};

}  // namespace engine
