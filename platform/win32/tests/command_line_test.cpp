/*
 * Checks the quoting of command lines and the UTF-8 to UTF-16 conversion beneath it. A line made
 * by build_command_line is split again with CommandLineToArgvW and must give back the same
 * arguments, while quote_argument is also compared with exact text. The splitter goes through
 * to_wide and to_utf8 itself, so a fault in either conversion can show up as a quoting failure.
 */
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "wrenhold/win32/command_line.hpp"
#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::win32 {
namespace {

// What a child's C runtime would hand to main: the command line as Windows splits it.
std::vector<std::string> split_as_windows_does(const std::string& line) {
    int count = 0;
    const std::wstring wide = to_wide(line);
    wchar_t** argv = ::CommandLineToArgvW(wide.c_str(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(to_utf8(argv[i]));
    ::LocalFree(argv);
    return args;
}

TEST(CommandLine, EveryArgumentArrivesAsItWasGiven) {
    const std::vector<std::string> args{
        "plain",
        "",
        "two words",
        "tab\there",
        "say \"hi\"",
        "trailing\\",
        "trailing space and backslash \\",
        "C:\\Program Files\\gstreamer\\",
        "\\\\server\\share",
        "back\\\\\"quote",
        "\"",
        "name=value with spaces",
        "location=\"C:\\a b\\file.txt\"",
        "ünïcödé ✓",
    };
    const auto line = build_command_line("C:\\Program Files\\Wrenhold\\tool.exe", args);
    auto split = split_as_windows_does(line);
    // The program comes first, so the 14 arguments must split into 15 parts. This is an ASSERT
    // because front() and erase() below need a part to work on.
    ASSERT_EQ(split.size(), args.size() + 1) << line;
    EXPECT_EQ(split.front(), "C:\\Program Files\\Wrenhold\\tool.exe");
    split.erase(split.begin());
    EXPECT_EQ(split, args) << line;
}

TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(quote_argument("videotestsrc"), "videotestsrc");
    // Backslashes are special just before a quote, so without spaces a trailing one can stay as it
    // is.
    EXPECT_EQ(quote_argument("C:\\path\\"), "C:\\path\\");
    EXPECT_EQ(quote_argument(""), "\"\"");
    EXPECT_EQ(quote_argument("a b\\"), "\"a b\\\\\"");
    EXPECT_EQ(quote_argument("a\"b"), "\"a\\\"b\"");
}

TEST(Utf16, RoundTripsAndReplacesBrokenBytes) {
    EXPECT_EQ(to_utf8(to_wide("Wrenhold ✓ 𝄞")), "Wrenhold ✓ 𝄞");
    EXPECT_EQ(to_wide("𝄞").size(), 2U);  // one code point outside the BMP, two UTF-16 units
    // The byte 0xFF never occurs in UTF-8 and comes back as U+FFFD, the bytes EF BF BD. The
    // literals are split because "b" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(to_utf8(to_wide("a\xff"
                              "b")),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(to_wide(""), L"");
}

}  // namespace
}  // namespace wrenhold::win32
