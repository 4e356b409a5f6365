#pragma once

#include <string_view>

namespace wrenhold::shell {

// The script that builds window.electron in a page before the page's own code.
std::string_view bridge_script();

}  // namespace wrenhold::shell
