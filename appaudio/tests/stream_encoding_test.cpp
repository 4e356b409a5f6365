/*
 * Covers the two steps that audio bytes pass through before they are sent as text: FrameChunker
 * cuts reads into whole frames and holds back the rest, and base64_encode turns bytes into a
 * single line of text. Both are tested on plain strings, without a session or a helper.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "appaudio/base64.hpp"
#include "appaudio/frame_chunker.hpp"

namespace wrenhold::appaudio {
namespace {

using namespace std::string_literals;

TEST(AppAudioFrameChunker, SendsWholeFramesAndCarriesTheRestToTheNextRead) {
    FrameChunker chunker(8);
    std::string first(3843, 'a');
    // 480 frames of 8 bytes make 3840, leaving 3 that must come out ahead of the next read.
    EXPECT_EQ(chunker.take(first).size(), 3840u);
    EXPECT_EQ(chunker.kept(), 3u);
    std::string second = "bbbbb";
    EXPECT_EQ(chunker.take(second), "aaabbbbb");
    EXPECT_EQ(chunker.kept(), 0u);
}

TEST(AppAudioFrameChunker, ReadsShorterThanAFrameWaitUntilOneIsComplete) {
    FrameChunker chunker(8);
    EXPECT_EQ(chunker.take(std::string("1234")), "");
    EXPECT_EQ(chunker.take(std::string("567")), "");
    // 4 and 3 bytes make 7, one short of a frame; these two make 9, so one frame goes out and the
    // "9" is kept.
    EXPECT_EQ(chunker.take(std::string("89")), "12345678");
    EXPECT_EQ(chunker.kept(), 1u);
}

struct Base64Case {
    std::string bytes;
    std::string text;
};

void PrintTo(const Base64Case& c, std::ostream* out) { *out << (c.text.empty() ? "empty" : c.text); }

class AppAudioBase64 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(AppAudioBase64, EncodesStandardAlphabetWithPadding) {
    EXPECT_EQ(base64_encode(GetParam().bytes), GetParam().text);
}

// The lengths cover each padding case: one spare byte gives two signs, two give one, and none
// gives no padding. The s suffix keeps the zero bytes, which would otherwise end the string at
// once.
INSTANTIATE_TEST_SUITE_P(Vectors, AppAudioBase64,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{"\xfb\xff\xbf"s, "+/+/"},
                                           Base64Case{"\0\0\0\0\0\0\0\0"s, "AAAAAAAAAAA="}));

TEST(AppAudioBase64, LongInputHasNoLineBreaks) {
    std::string bytes(32768, '\x7f');
    auto text = base64_encode(bytes);
    // Every started group of three bytes gives four characters: 32768 bytes make 10923 groups and
    // 43692 characters.
    EXPECT_EQ(text.size(), (32768u + 2) / 3 * 4);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace wrenhold::appaudio
