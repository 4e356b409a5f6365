#pragma once

#include <string>
#include <string_view>

namespace wrenhold::win32 {

// Windows takes and gives text as UTF-16; everything inside the program is
// UTF-8. Invalid sequences become U+FFFD in either direction, so a stray byte
// in a path or a value never turns into a lost call.
std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

// The system's text for an error code from GetLastError, without the
// trailing line break, or "error <code>" when it has none.
std::string system_error_text(unsigned long code);

}  // namespace wrenhold::win32
