#pragma once

// A deliberately small HTTP client on raw sockets, so that tests choose every
// byte a client sends (its Host, a half-sent request, nothing at all) and see
// every byte the server answers. Every wait has a deadline.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace wrenhold::overlay::testing {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;

    std::optional<std::string> header(const std::string& lower_name) const {
        auto it = headers.find(lower_name);
        return it == headers.end() ? std::nullopt : std::optional(it->second);
    }
};

inline std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class Connection {
public:
    // Connects to address:port; check connected() before use.
    Connection(std::uint16_t port, const char* address = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &to.sin_addr);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
            pending_ = std::move(other.pending_);
        }
        return *this;
    }

    bool connected() const { return fd_ >= 0; }

    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Reads one response; its body by Content-Length, or to the end of the
    // stream without one (HEAD answers carry a length but no body: pass false).
    std::optional<HttpReply> read_reply(Clock::duration within = 5s, bool body_expected = true) {
        auto deadline = Clock::now() + within;
        std::size_t head_end;
        while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
            if (!fill(deadline)) return std::nullopt;
        }
        HttpReply reply;
        std::string head = pending_.substr(0, head_end);
        pending_.erase(0, head_end + 4);
        auto line_end = head.find("\r\n");
        std::string status_line = head.substr(0, line_end);
        auto space = status_line.find(' ');
        if (space == std::string::npos) return std::nullopt;
        reply.status = std::stoi(status_line.substr(space + 1, 3));
        std::size_t at = line_end == std::string::npos ? head.size() : line_end + 2;
        while (at < head.size()) {
            auto end = head.find("\r\n", at);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(at, end - at);
            auto colon = line.find(':');
            if (colon != std::string::npos) {
                auto value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                reply.headers[lower(line.substr(0, colon))] = value;
            }
            at = end + 2;
        }
        if (!body_expected) return reply;
        if (auto length = reply.header("content-length")) {
            auto wanted = std::stoul(*length);
            while (pending_.size() < wanted) {
                if (!fill(deadline)) return std::nullopt;
            }
            reply.body = pending_.substr(0, wanted);
            pending_.erase(0, wanted);
        } else {
            while (fill(deadline)) {
            }
            reply.body = std::exchange(pending_, {});
        }
        return reply;
    }

    // Whether the server closes this connection before the deadline.
    bool closed_by_server_within(Clock::duration within) {
        auto deadline = Clock::now() + within;
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd ready{fd_, POLLIN, 0};
            if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
            char buffer[4096];
            if (::recv(fd_, buffer, sizeof(buffer), 0) <= 0) return true;  // end of stream or reset
        }
    }

private:
    // Appends what arrives before the deadline; false at the end of the stream,
    // on an error or when the deadline passes.
    bool fill(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[4096];
        auto n = ::recv(fd_, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string pending_;
};

inline std::string request(const std::string& method, const std::string& target, std::uint16_t port,
                           const std::string& extra_headers = "", const std::string& body = "") {
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                       "\r\n" + extra_headers;
    if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

// One request on a fresh connection.
inline std::optional<HttpReply> fetch(std::uint16_t port, const std::string& method = "GET",
                                      const std::string& target = "/", Clock::duration within = 5s) {
    Connection connection(port);
    if (!connection.connected() || !connection.send(request(method, target, port, "Connection: close\r\n"))) {
        return std::nullopt;
    }
    return connection.read_reply(within, method != "HEAD");
}

inline bool accepts_connections(std::uint16_t port, const char* address = "127.0.0.1") {
    return Connection(port, address).connected();
}

// A port nobody listens on right now, found by letting the system pick one.
inline std::uint16_t free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = 0;
    ::inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
    socklen_t size = sizeof(at);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    ::close(fd);
    return ntohs(at.sin_port);
}

// Another program holding a port: a listening socket bound as most servers
// bind, which also lets it take a port that recent connections left in TIME_WAIT.
class PortHolder {
public:
    explicit PortHolder(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
        holding_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0 && ::listen(fd_, 4) == 0;
    }
    ~PortHolder() { release(); }
    bool holding() const { return holding_; }
    void release() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
    bool holding_ = false;
};

}  // namespace wrenhold::overlay::testing
