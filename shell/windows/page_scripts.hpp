#pragma once

#include <string_view>

namespace wrenhold::shell {

// Runs first in the wizard's page: marks the page as the standalone wizard
// and, when nothing rendered four seconds after the document loaded, covers
// the window with what is known about the failure.
std::string_view wizard_render_probe_script();

// Run in the wizard's page at each load stage: announces itself to the page
// and logs what the page shows so far.
std::string_view wizard_debug_probe_script();

}  // namespace wrenhold::shell
