/*
 * Answers HTTP requests on a loopback port with one scripted reply, from a single background
 * thread. The constructor has the socket listening before it starts the thread, which then takes
 * one client at a time, reads its request, records the first line and replies. The request list is
 * shared with the test's thread under a mutex; the stop flag and the byte count are atomics.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace {

bool waitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace

LoopbackServer::LoopbackServer(Reply reply) : reply_(std::move(reply)) {
    // A client that hangs up mid-reply must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0) {
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    // Port 0 lets the system pick a free port, so the real number has to be read back after the
    // bind.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    // Set before the join, or serve() would not leave its loop; the socket is closed only once the
    // thread has stopped using it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::baseAddress() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<std::string> LoopbackServer::requestLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::serve() {
    while (!stop_) {
        // The short wait brings the loop back to stop_ about every 50 ms instead of blocking in
        // accept().
        if (!waitReadable(listener_, 50)) {
            continue;
        }
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) {
            answer(client);
            ::close(client);
        }
    }
}

void LoopbackServer::answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && waitReadable(client, 2000)) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(n));
    }
    {
        // Recorded before the reply goes out, so a client that has its answer finds its request in
        // requestLines().
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request.substr(0, request.find("\r\n")));
    }
    if (reply_.silent) {
        // Hold the connection until the client hangs up or the server stops.
        while (!stop_) {
            if (waitReadable(client, 50) && ::recv(client, buffer, sizeof buffer, 0) <= 0) {
                return;
            }
        }
        return;
    }
    auto send = [&](const std::string& bytes) {
        const ssize_t n = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            sent_ += static_cast<size_t>(n);
        }
        return n == static_cast<ssize_t>(bytes.size());
    };
    const std::string status = "HTTP/1.1 " + std::to_string(reply_.status) + " Status\r\n";
    if (reply_.streamedBytes > 0) {
        if (!send(status + "Content-Type: application/json\r\nConnection: close\r\n\r\n")) {
            return;
        }
        const std::string chunk(16 * 1024, 'x');
        // Whole chunks are sent, so the total rounds up: 20000 bytes asked for become two chunks,
        // 32768 bytes. Closing the connection marks the end of the body.
        for (size_t sent = 0; sent < reply_.streamedBytes && !stop_; sent += chunk.size()) {
            if (!send(chunk)) {
                return;  // the client stopped reading
            }
        }
        return;
    }
    send(status + "Content-Type: application/json\r\nContent-Length: " +
         std::to_string(reply_.body.size()) + "\r\nConnection: close\r\n\r\n" + reply_.body);
}
