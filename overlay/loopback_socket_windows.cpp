/*
 * Carries the overlay server's TCP traffic over Winsock, with blocking sockets and time-limited
 * polls. Listening comes first, because that call starts Winsock for the process and the other
 * functions rely on it. Failures while listening come back as text; later ones are reduced to
 * kNoSocket, -1, false or Failed, without the error code.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

#include "overlay/loopback_socket.hpp"

namespace wrenhold::overlay {

namespace {

constexpr int kBacklog = 64;

// Winsock's codes for the failures a caller acts on carry the same texts as
// on Linux, so that the page sees "Address already in use" on both.
std::string error_text(int error) {
    switch (error) {
        case WSAEADDRINUSE:
            return std::generic_category().message(EADDRINUSE);
        case WSAEACCES:
            return std::generic_category().message(EACCES);
        case WSAEADDRNOTAVAIL:
            return std::generic_category().message(EADDRNOTAVAIL);
        default:
            return std::system_category().message(error);
    }
}

// The static is initialised once even when several threads arrive together, and its result is
// kept, so a failed start is not tried again.
bool winsock_ready() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace

Result<Listener> listen_on_loopback(std::uint16_t port) {
    if (!winsock_ready()) {
        return fail("cannot start Winsock");
    }
    // A child process that inherited the handle would keep the port in use after this program
    // closed it.
    SOCKET socket = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET) {
        return fail(error_text(::WSAGetLastError()));
    }
    // Windows lets a later SO_REUSEADDR socket take over a bound port unless
    // the first one claims it exclusively.
    BOOL yes = TRUE;
    ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    // With port 0 the system chooses at bind, so getsockname must follow to overwrite the 0 in
    // address with the real port.
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(socket, kBacklog) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Taken before closesocket, which may replace the thread's last error.
        int error = ::WSAGetLastError();
        ::closesocket(socket);
        return fail(error_text(error));
    }
    return Listener{static_cast<SocketHandle>(socket), ntohs(address.sin_port)};
}

Readiness wait_readable(SocketHandle socket, std::chrono::milliseconds within) {
    WSAPOLLFD ready{static_cast<SOCKET>(socket), POLLRDNORM, 0};
    // A negative time would make WSAPoll wait without end, so it is raised to 0. Ready also covers
    // a hang-up or socket error, which the next receive or accept then reports.
    int result = ::WSAPoll(&ready, 1, static_cast<INT>(std::max<std::int64_t>(0, within.count())));
    if (result == SOCKET_ERROR) return Readiness::Failed;
    return result == 0 ? Readiness::TimedOut : Readiness::Ready;
}

SocketHandle accept_connection(SocketHandle listener) {
    SOCKET connection = ::accept(static_cast<SOCKET>(listener), nullptr, nullptr);
    if (connection == INVALID_SOCKET) return kNoSocket;
    BOOL yes = TRUE;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof(yes));
    return static_cast<SocketHandle>(connection);
}

long receive_some(SocketHandle socket, char* buffer, std::size_t size) {
    // Winsock takes the length as an int, so one call handles at most 1 MiB; a larger size_t could
    // turn negative in the cast.
    int count = ::recv(static_cast<SOCKET>(socket), buffer,
                       static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
    return count == SOCKET_ERROR ? -1 : static_cast<long>(count);
}

bool send_all(SocketHandle socket, std::string_view bytes, std::chrono::milliseconds each_wait) {
    // send may take only part: of 3 MiB, the first call offers 1 MiB, and whatever it accepted is
    // cut from the front before the next wait.
    while (!bytes.empty()) {
        WSAPOLLFD room{static_cast<SOCKET>(socket), POLLWRNORM, 0};
        if (::WSAPoll(&room, 1, static_cast<INT>(each_wait.count())) <= 0) return false;
        int sent = ::send(static_cast<SOCKET>(socket), bytes.data(),
                          static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)), 0);
        if (sent == SOCKET_ERROR || sent == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void shut_down_sending(SocketHandle socket) { ::shutdown(static_cast<SOCKET>(socket), SD_SEND); }

void shut_down_socket(SocketHandle socket) { ::shutdown(static_cast<SOCKET>(socket), SD_BOTH); }

void close_socket(SocketHandle socket) { ::closesocket(static_cast<SOCKET>(socket)); }

}  // namespace wrenhold::overlay
