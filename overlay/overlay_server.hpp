#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "overlay/request_head.hpp"
#include "shell/state/app_state.hpp"
#include "wrenhold/core/result.hpp"

namespace wrenhold::overlay {

// What one client may take of the server. A client waits at most `idle_wait`
// for each read (before a request, and inside one), and all of one request,
// head and body, must arrive within `request_deadline`, so a client that drips
// a byte now and then cannot hold a request thread. Connections beyond the
// threads wait in a queue of `waiting_connections`; more are closed at once.
struct ServerLimits {
    std::chrono::milliseconds idle_wait{2000};
    std::chrono::milliseconds request_deadline{5000};
    std::size_t request_threads = 8;
    std::size_t waiting_connections = 32;
    HeadLimits head{};
    std::size_t max_body_bytes = 1024 * 1024;  // read and dropped: the feed takes no input
    int requests_per_connection = 5;
};

// The overlay feed on 127.0.0.1: every request whose Host names the loopback
// gets the current document, whatever its method, path or body.
class OverlayServer {
public:
    // Binds 127.0.0.1 at the port (0 lets the system choose one) and starts
    // answering. Fails with the system's text when the port cannot be bound.
    static Result<std::shared_ptr<OverlayServer>> start(std::uint16_t port,
                                                        std::shared_ptr<shell::OverlaySharedState> document,
                                                        ServerLimits limits = {});

    OverlayServer(const OverlayServer&) = delete;
    OverlayServer& operator=(const OverlayServer&) = delete;
    // Stops, as stop() does.
    ~OverlayServer();

    // The port it listens on.
    std::uint16_t port() const { return port_; }

    // Closes the listening socket and every open connection, and waits for the
    // server's threads to end: none outlives the server.
    void stop();

    struct Running;

private:
    OverlayServer(std::unique_ptr<Running> running, std::uint16_t port);

    std::unique_ptr<Running> running_;
    std::uint16_t port_;
};

}  // namespace wrenhold::overlay
