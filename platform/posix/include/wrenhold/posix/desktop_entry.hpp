#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wrenhold::posix {

// Writing and reading the few parts of freedesktop.org Desktop Entry files
// that an autostart entry needs.

// Escapes a value of type string (backslash, newline, tab, carriage return).
std::string escape_desktop_string(std::string_view value);

// One argument of an Exec key, ready to be written into the file: "%" doubled
// for field codes, quoted when it holds a reserved character, and escaped
// again as a string value (so a literal backslash ends up as four).
std::string quote_exec_argument(std::string_view argument);

// The program (first argument) of an Exec value as found in a file: undoes
// the string escapes, the quoting and "%%". nullopt when there is no program
// or its quote is not closed.
std::optional<std::string> exec_program(std::string_view exec_value);

// The keys of the [Desktop Entry] group, with their raw values; localized
// keys ("Name[de]") and other groups are left out.
std::map<std::string, std::string> desktop_entry_keys(std::string_view file_text);

}  // namespace wrenhold::posix
