// The Windows build's overlay server: the mingw build has no HTTP library
// (Debian's cpp-httplib is a compiled Linux library), so the feed cannot be
// switched on and says why. An MSVC build links the real server.
#include "overlay/overlay_server.hpp"

namespace wrenhold::overlay {

struct OverlayServer::Running {};

Result<std::shared_ptr<OverlayServer>> OverlayServer::start(
    std::uint16_t /*port*/, std::shared_ptr<shell::OverlaySharedState> /*document*/,
    ServerLimits /*limits*/) {
    return fail("the overlay server is not part of this build: it has no HTTP library");
}

OverlayServer::OverlayServer(std::shared_ptr<Running> running, std::uint16_t port)
    : running_(std::move(running)), port_(port) {}

OverlayServer::~OverlayServer() { stop(); }

void OverlayServer::stop() { running_.reset(); }

}  // namespace wrenhold::overlay
