#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-thread web server on 127.0.0.1 for tests. It answers every request with the scripted
// reply (or, when silent, with nothing until the client gives up), records each request line,
// and stops by itself when it goes out of scope.
class LoopbackServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        bool silent = false;       // accept, read the request, and never answer
        size_t streamedBytes = 0;  // a body of this many bytes sent without a length
    };

    explicit LoopbackServer(Reply reply);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string baseAddress() const;
    std::vector<std::string> requestLines() const;
    size_t bytesSent() const { return sent_; }

  private:
    void serve();
    void answer(int client);

    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> sent_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
