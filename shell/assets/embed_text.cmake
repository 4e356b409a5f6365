# Writes a C++ file that defines one function returning a text file's content.
# Inputs: INPUT, OUTPUT, FUNCTION (a name in namespace wrenhold::shell).
file(READ "${INPUT}" text)
set(content "// Generated at build time from ${INPUT}; do not edit.
#include <string_view>

namespace wrenhold::shell {
std::string_view ${FUNCTION}() {
    static constexpr std::string_view text = R\"WRENHOLD_TEXT(${text})WRENHOLD_TEXT\";
    return text;
}
}  // namespace wrenhold::shell
")
file(WRITE "${OUTPUT}.new" "${content}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
