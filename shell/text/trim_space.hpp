#pragma once

#include <string_view>

namespace wrenhold::shell {

// Without ASCII white space (space, tab, CR, LF, VT, FF) at either end.
std::string_view trim_space(std::string_view text);

}  // namespace wrenhold::shell
