#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "wrenhold/core/result.hpp"

namespace wrenhold::overlay {

// The few socket calls the overlay server needs, over POSIX sockets or
// Winsock. Every wait takes a bound; nothing here blocks without one.
#ifdef _WIN32
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};
#else
using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;
#endif

struct Listener {
    SocketHandle socket = kNoSocket;
    std::uint16_t port = 0;
};

// Binds 127.0.0.1 at the port (0: the system picks one) and listens, without
// letting another program share the port. Fails with the system's text.
Result<Listener> listen_on_loopback(std::uint16_t port);

enum class Readiness { Ready, TimedOut, Failed };

// Waits until the socket can be read (or accepted from) without blocking.
Readiness wait_readable(SocketHandle socket, std::chrono::milliseconds within);

// Takes the next connection; kNoSocket when there is none or it failed.
SocketHandle accept_connection(SocketHandle listener);

// Some bytes into the buffer: their count, 0 at the end of the stream, or -1.
long receive_some(SocketHandle socket, char* buffer, std::size_t size);

// Sends everything, each wait for room bounded by `each_wait`; false when the
// client went away or did not take the bytes in time.
bool send_all(SocketHandle socket, std::string_view bytes, std::chrono::milliseconds each_wait);

// Tells the client that nothing more comes; it may still send.
void shut_down_sending(SocketHandle socket);

// Ends both directions at once: a thread blocked on the socket wakes up.
void shut_down_socket(SocketHandle socket);

void close_socket(SocketHandle socket);

}  // namespace wrenhold::overlay
