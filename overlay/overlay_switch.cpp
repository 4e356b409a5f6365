/*
 * Turns the feed on and off through a shared slot and swaps the document it serves, with one mutex
 * for the slot and another for the document.
 */
#include "overlay/overlay_switch.hpp"

#include <mutex>
#include <utility>

namespace wrenhold::overlay {

Status set_overlay_enabled(shell::OverlayServerSlot& slot,
                           std::shared_ptr<shell::OverlaySharedState> document, bool enabled,
                           std::uint16_t port, ServerLimits limits) {
    // Held across the bind so that two enables cannot both start a server.
    std::lock_guard lock(slot.mutex);
    if (!enabled) {
        // The slot is emptied and the server stopped under the same lock, so an enable on another
        // thread waits until the stop is done.
        if (auto running = std::exchange(slot.server, nullptr)) {
            running->stop();
        }
        return Ok{};
    }
    if (slot.server) {
        return Ok{};
    }
    auto started = OverlayServer::start(port, std::move(document), limits);
    if (!started) {
        return started.error();
    }
    slot.server = std::move(started.value());
    return Ok{};
}

void replace_overlay_document(shell::OverlaySharedState& shared, nlohmann::ordered_json document) {
    std::lock_guard lock(shared.mutex);
    shared.document = std::move(document);
}

}  // namespace wrenhold::overlay
