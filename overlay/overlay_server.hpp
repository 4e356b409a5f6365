#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "shell/state/app_state.hpp"
#include "wrenhold/core/result.hpp"

namespace wrenhold::overlay {

// How long one connection may keep a request thread waiting for its next
// request (or for the rest of one), and how many connections are served at
// once. An idle client holds one thread for at most `idle_wait`.
struct ServerLimits {
    std::chrono::seconds idle_wait{2};
    std::size_t request_threads = 8;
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

    // Closes the listening socket at once; the server's threads finish the
    // exchanges they are in (bounded by the idle wait) and end on their own.
    void stop();

    struct Running;

private:
    OverlayServer(std::shared_ptr<Running> running, std::uint16_t port);

    std::shared_ptr<Running> running_;
    std::uint16_t port_;
};

}  // namespace wrenhold::overlay
