#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace wrenhold::win32 {

// A process start time, in whole seconds since 1970-01-01 UTC, from the
// "CreationDate" text of the Windows process query: "/Date(<ms>)/" as its
// JSON conversion writes it, or the CIM form "yyyymmddHHMMSS.ffffff+UUU".
// Anything else is unknown.
std::optional<std::int64_t> creation_date_seconds(std::string_view text);

}  // namespace wrenhold::win32
