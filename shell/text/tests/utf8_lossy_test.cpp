/*
 * Checks that utf8_lossy keeps well-formed UTF-8 unchanged and puts U+FFFD in place of malformed
 * bytes. One parametrised test compares output with expected text, and the rows cover whole
 * characters, cut-off ones and sequences that can never be valid.
 */
#include "shell/text/utf8_lossy.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wrenhold::shell {
namespace {

using namespace std::string_literals;

const std::string R = "\xef\xbf\xbd";  // U+FFFD

// The fields are std::string and the rows use the s suffix, so a NUL counts as text: "nul\0byte"s
// has 8 bytes, where a plain literal would stop after 3.
struct Utf8Case {
    std::string name;
    std::string bytes;
    std::string text;
};
// Prints the name, since the bytes of many rows are not valid text.
void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }

class Utf8Lossy : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Lossy, ReplacesEachMaximalInvalidSubpartOnce) {
    EXPECT_EQ(utf8_lossy(GetParam().bytes), GetParam().text);
}

// A cut-off but so far valid start gives one mark: E2 82 becomes a single R. Where the second byte
// already rules the sequence out, the lead stands alone: in ED A0 80, A0 may not follow ED, so
// three marks result. In E2 ( A1 the bracket ends the first sequence and is then read again as
// text, giving R, "(", R. Some literals are split because a following letter such as b would be
// read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Lossy,
    ::testing::Values(Utf8Case{"Empty", ""s, ""s},
                      Utf8Case{"AsciiWithLineEnds", "info: capture started\r\nwarn: x\r\n"s,
                               "info: capture started\r\nwarn: x\r\n"s},
                      Utf8Case{"NulIsText", "nul\0byte"s, "nul\0byte"s},
                      Utf8Case{"TwoThreeAndFourByteCharacters", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"s,
                               "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"s},
                      Utf8Case{"LargestCodePoint", "\xf4\x8f\xbf\xbf"s, "\xf4\x8f\xbf\xbf"s},
                      // A read that ends inside a character.
                      Utf8Case{"TruncatedTwoByteAtEnd", "end \xc3"s, "end " + R},
                      Utf8Case{"TruncatedThreeByteAtEnd", "end \xe2\x82"s, "end " + R},
                      Utf8Case{"TruncatedFourByteAtEnd", "end \xf0\x9f\x98"s, "end " + R},
                      Utf8Case{"TruncatedFourByteAfterOneByte", "\xf0\x9f"s, R},
                      Utf8Case{"TruncatedThreeByteBeforeText",
                               "a\xe2\x82"
                               "b"s,
                               "a" + R + "b"},
                      Utf8Case{"TruncatedBeforeAWholeCharacter", "\xe2\x82\xe2\x82\xac"s, R + "\xe2\x82\xac"},
                      Utf8Case{"TruncatedFourByteBeforeText",
                               "\xf0\x9f\x98"
                               "A"s,
                               R + "A"},
                      // Overlong forms: the lead byte cannot start them, so every byte is its own subpart.
                      Utf8Case{"OverlongTwoByte", "\xc0\xaf"s, R + R},
                      Utf8Case{"OverlongThreeByte", "\xe0\x80\xaf"s, R + R + R},
                      Utf8Case{"OverlongFourByte", "\xf0\x80\x80\xaf"s, R + R + R + R},
                      // UTF-16 surrogates are not characters.
                      Utf8Case{"EncodedSurrogate", "\xed\xa0\x80"s, R + R + R},
                      Utf8Case{"AboveTheLargestCodePoint", "\xf4\x90\x80\x80"s, R + R + R + R},
                      Utf8Case{"NeverALeadByte",
                               "a\xff"
                               "b"s,
                               "a" + R + "b"},
                      Utf8Case{"LeadBeyondTheLargestCodePoint", "\xf5\x80"s, R + R},
                      Utf8Case{"StrayContinuationBytes",
                               "\x80\xbf"
                               "x"s,
                               R + R + "x"},
                      Utf8Case{"BadSecondByteIsReadAgain", "\xe2(\xa1"s, R + "(" + R}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wrenhold::shell
