#pragma once

#include <httplib.h>

namespace wrenhold::overlay {

// Socket options for the listening socket: a quick rebind after a stop, but no
// sharing of the port with another program. (The HTTP library's own default
// adds SO_REUSEPORT on Linux, which lets a second program of the same user bind
// the port too and take some of our connections.)
void set_listening_options(socket_t socket);

// Closes a listening socket the HTTP library never got to serve on.
void close_listening_socket(socket_t socket);

}  // namespace wrenhold::overlay
