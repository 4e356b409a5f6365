/*
 * Prepares and closes a POSIX listening socket, letting a restart bind while old connections
 * linger in TIME_WAIT.
 */
#include <sys/socket.h>
#include <unistd.h>

#include "overlay/listening_socket.hpp"

namespace wrenhold::overlay {

void set_listening_options(socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

void close_listening_socket(socket_t socket) { ::close(socket); }

}  // namespace wrenhold::overlay
