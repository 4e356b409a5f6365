#pragma once

#include <cstdint>
#include <memory>

#include "overlay/overlay_server.hpp"
#include "shell/state/app_state.hpp"
#include "wrenhold/core/result.hpp"

namespace wrenhold::overlay {

// Starts the server in the slot when it is empty, or empties it. A server that
// already runs stays on its port: moving it takes a disable and an enable. A
// failed bind leaves the slot empty, so a later enable tries again.
Status set_overlay_enabled(shell::OverlayServerSlot& slot,
                           std::shared_ptr<shell::OverlaySharedState> document, bool enabled,
                           std::uint16_t port, ServerLimits limits = {});

// Replaces the served document whole, whether or not the server runs.
void replace_overlay_document(shell::OverlaySharedState& shared, nlohmann::ordered_json document);

}  // namespace wrenhold::overlay
