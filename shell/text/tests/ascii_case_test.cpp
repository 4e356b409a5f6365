#include "shell/text/ascii_case.hpp"

#include <gtest/gtest.h>

namespace wrenhold::shell {
namespace {

TEST(AsciiCase, LowersOnlyTheLettersAToZ) {
    EXPECT_EQ(ascii_lower("MiNeCrAfT.EXE @[`{"), "minecraft.exe @[`{");
    // Bytes of other scripts stay as they are, whatever the locale.
    EXPECT_EQ(ascii_lower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");
    EXPECT_TRUE(ascii_equals_ignoring_case("Host", "hOST"));
    EXPECT_FALSE(ascii_equals_ignoring_case("Host", "Hosts"));
    EXPECT_FALSE(ascii_equals_ignoring_case("\xC3\x89", "\xC3\xA9"));
}

}  // namespace
}  // namespace wrenhold::shell
