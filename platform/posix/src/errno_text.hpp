#pragma once

#include <string>
#include <system_error>

namespace wrenhold::posix::detail {

// strerror() is not thread-safe; the generic category gives the same text safely.
inline std::string errno_text(int error_number) { return std::generic_category().message(error_number); }

}  // namespace wrenhold::posix::detail
