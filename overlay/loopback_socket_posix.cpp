#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "overlay/loopback_socket.hpp"

namespace wrenhold::overlay {

namespace {

constexpr int kBacklog = 64;

std::string error_text(int error) { return std::generic_category().message(error); }

}  // namespace

Result<Listener> listen_on_loopback(std::uint16_t port) {
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return fail(error_text(errno));
    }
    // A quick rebind after a stop, but no SO_REUSEPORT: that would let another
    // program of the same user bind the port too and take some of our clients.
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(socket, kBacklog) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        int error = errno;
        ::close(socket);
        return fail(error_text(error));
    }
    return Listener{socket, ntohs(address.sin_port)};
}

Readiness wait_readable(SocketHandle socket, std::chrono::milliseconds within) {
    pollfd ready{socket, POLLIN, 0};
    int result = 0;
    do {
        result = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(0, within.count())));
    } while (result < 0 && errno == EINTR);
    if (result < 0) return Readiness::Failed;
    return result == 0 ? Readiness::TimedOut : Readiness::Ready;
}

SocketHandle accept_connection(SocketHandle listener) {
    int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return kNoSocket;
    // The head and the body leave in one write, but a small answer after a
    // small request must not wait for the client's delayed acknowledgement.
    int yes = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    return connection;
}

long receive_some(SocketHandle socket, char* buffer, std::size_t size) {
    ssize_t count = 0;
    do {
        count = ::recv(socket, buffer, size, 0);
    } while (count < 0 && errno == EINTR);
    return count < 0 ? -1 : static_cast<long>(count);
}

bool send_all(SocketHandle socket, std::string_view bytes, std::chrono::milliseconds each_wait) {
    while (!bytes.empty()) {
        pollfd room{socket, POLLOUT, 0};
        int ready = ::poll(&room, 1, static_cast<int>(each_wait.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // No SIGPIPE for a client that went away: the send just fails.
        ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void shut_down_sending(SocketHandle socket) { ::shutdown(socket, SHUT_WR); }

void shut_down_socket(SocketHandle socket) { ::shutdown(socket, SHUT_RDWR); }

void close_socket(SocketHandle socket) { ::close(socket); }

}  // namespace wrenhold::overlay
