#pragma once
// Loopback ports with no game server behind them: one that accepts
// connections and never answers, and one that refuses every connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace qv::test {

inline int BoundSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// The kernel completes the connection; nobody ever reads the request.
class SilentPort {
public:
    SilentPort() : fd_(BoundSocket(port_)) { listen(fd_, 8); }
    ~SilentPort() { close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/quorvel/login"; }

private:
    int port_ = 0;
    int fd_;
};

// A port that was free a moment ago: connecting to it is refused.
inline std::string ClosedPortUrl() {
    int port = 0;
    close(BoundSocket(port));
    return "http://127.0.0.1:" + std::to_string(port) + "/quorvel/login";
}

}  // namespace qv::test
