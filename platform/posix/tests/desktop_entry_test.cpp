/*
 * Pins down how a program path is written into a desktop entry's Exec line and how entries are
 * read back. The table drives quote_exec_argument and exec_program as a pair, each undoing the
 * other, while the two plain tests cover command lines and files that other programs may have
 * written.
 */
#include "wrenhold/posix/desktop_entry.hpp"

#include <gtest/gtest.h>

namespace wrenhold::posix {
namespace {

struct QuoteCase {
    std::string name;
    std::string argument;
    std::string in_file;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const QuoteCase& param, std::ostream* out) { *out << param.name; }

// Each case runs both ways: argument must turn into in_file, and in_file must give argument back.
class posixDesktopEntryExec : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(posixDesktopEntryExec, QuotesAndReadsBack) {
    EXPECT_EQ(quote_exec_argument(GetParam().argument), GetParam().in_file);
    EXPECT_EQ(exec_program(GetParam().in_file), GetParam().argument);
}

// The raw strings show the text as it stands in the file. Two layers of escaping add up there: a
// dollar sign gets a backslash for the quoting, and that backslash is doubled for the string
// value, so one backslash in the path ends up as four.
INSTANTIATE_TEST_SUITE_P(
    posix, posixDesktopEntryExec,
    ::testing::Values(QuoteCase{"plain_path", "/usr/bin/wrenhold-desktop", "/usr/bin/wrenhold-desktop"},
                      QuoteCase{"path_with_spaces", "/opt/Wrenhold Lantern/wrenhold",
                                R"("/opt/Wrenhold Lantern/wrenhold")"},
                      QuoteCase{"percent_is_doubled_without_quotes", "/opt/100%/app", "/opt/100%%/app"},
                      QuoteCase{"dollar_and_backtick", "/opt/$x`y`/app", R"("/opt/\\$x\\`y\\`/app")"},
                      QuoteCase{"double_quote", R"(/opt/a"b/app)", R"("/opt/a\\"b/app")"},
                      QuoteCase{"backslash_becomes_four", R"(/opt/a\b/app)", R"("/opt/a\\\\b/app")"},
                      QuoteCase{"newline", "/opt/a\nb/app", R"("/opt/a\nb/app")"},
                      QuoteCase{"single_quote_and_percent", "/opt/it's 50%/app", R"("/opt/it's 50%%/app")"}),
    [](const auto& info) { return info.param.name; });

TEST(posixDesktopEntry, ExecProgramIgnoresArgumentsAndRejectsAnOpenQuote) {
    EXPECT_EQ(exec_program("/usr/bin/app --hidden %U"), "/usr/bin/app");
    EXPECT_EQ(exec_program(R"(  "/opt/my app/run" --flag)"), "/opt/my app/run");
    EXPECT_EQ(exec_program(R"("/opt/my app/run)"), std::nullopt);
    EXPECT_EQ(exec_program("   "), std::nullopt);
}

// The translated name and the other group's Exec must both be left out, and the spaces around the
// equals sign and the carriage return must be gone from the name.
TEST(posixDesktopEntry, KeysComeFromTheDesktopEntryGroupOnly) {
    auto keys = desktop_entry_keys(
        "# comment\n"
        "[Desktop Entry]\n"
        "Name = Wrenhold Lantern\r\n"
        "Name[de]=Laterne\n"
        "Hidden=false\n"
        "[Desktop Action quit]\n"
        "Exec=/bin/false\n");

    EXPECT_EQ(keys, (std::map<std::string, std::string>{{"Name", "Wrenhold Lantern"}, {"Hidden", "false"}}));
}

}  // namespace
}  // namespace wrenhold::posix
