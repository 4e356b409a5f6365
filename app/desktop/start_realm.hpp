#pragma once

#include <string>
#include <string_view>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::desktop {

// `./wrenhold run` hands the local realm's address to the client for that run
// only (WRENHOLD_START_REALM), so that a newcomer lands on its sign-in. The
// address rides on the entry page's query as `realm=`; nothing is stored.
// Anything but a plain http(s) address is ignored: the page is the app's own
// and must not be steered anywhere else by a stray variable.
std::string entry_page_with_start_realm(std::string_view entry_page,
                                        const platform::Environment& environment);

}  // namespace wrenhold::desktop
