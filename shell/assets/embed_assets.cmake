# Writes a C++ file that embeds every file under ASSET_DIR into the executable.
# The bytes go in through the assembler's .incbin, so large bundles cost the
# compiler nothing; the table lists path, MIME type and bytes of each file.
# Inputs: ASSET_DIR, OUTPUT.
file(GLOB_RECURSE files RELATIVE "${ASSET_DIR}" "${ASSET_DIR}/*")
list(SORT files)

set(asm "")
set(table "")
set(index 0)
foreach(relative IN LISTS files)
  set(absolute "${ASSET_DIR}/${relative}")
  string(REPLACE "\\" "\\\\" quoted "${absolute}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(APPEND asm
    "    \".section .rodata\\n\"\n"
    "    \".balign 16\\n\"\n"
    "    \"wrenhold_asset_${index}_begin:\\n\"\n"
    "    \".incbin \\\"${quoted}\\\"\\n\"\n"
    "    \"wrenhold_asset_${index}_end:\\n\"\n"
    "    \".byte 0\\n\"\n")
  string(APPEND table
    "    {\"${relative}\", mime_type_for(\"${relative}\"), bytes_between(wrenhold_asset_${index}_begin, wrenhold_asset_${index}_end)},\n")
  string(APPEND externs
    "extern const unsigned char wrenhold_asset_${index}_begin[];\nextern const unsigned char wrenhold_asset_${index}_end[];\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated at build time from the web client's files; do not edit.
#include \"shell/assets/asset_table.hpp\"

#include <vector>

__asm__(
${asm}    \".text\\n\");

extern \"C\" {
${externs}}

namespace wrenhold::shell {
namespace {
std::span<const unsigned char> bytes_between(const unsigned char* begin, const unsigned char* end) {
    return {begin, static_cast<std::size_t>(end - begin)};
}
}  // namespace

std::span<const Asset> embedded_assets() {
    static const std::vector<Asset> assets{
${table}    };
    return assets;
}

}  // namespace wrenhold::shell
")
file(WRITE "${OUTPUT}.new" "${content}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
