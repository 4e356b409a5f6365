#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "appaudio/base64.hpp"
#include "appaudio/frame_chunker.hpp"
#include "appaudio/utf8_text.hpp"

namespace wrenhold::appaudio {
namespace {

using namespace std::string_literals;

TEST(AppAudioFrameChunker, SendsWholeFramesAndCarriesTheRestToTheNextRead) {
    FrameChunker chunker(8);
    std::string first(3843, 'a');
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

INSTANTIATE_TEST_SUITE_P(Vectors, AppAudioBase64,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{"\xfb\xff\xbf"s, "+/+/"},
                                           Base64Case{"\0\0\0\0\0\0\0\0"s, "AAAAAAAAAAA="}));

TEST(AppAudioBase64, LongInputHasNoLineBreaks) {
    std::string bytes(32768, '\x7f');
    auto text = base64_encode(bytes);
    EXPECT_EQ(text.size(), (32768u + 2) / 3 * 4);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(AppAudioUtf8Text, KeepsValidTextAndReplacesEachBrokenSequence) {
    EXPECT_EQ(utf8_lossy("info: capture started\r\nwarn: x\r\n"s), "info: capture started\r\nwarn: x\r\n");
    EXPECT_EQ(utf8_lossy("caf\xc3\xa9"s), "caf\xc3\xa9");
    EXPECT_EQ(utf8_lossy("a\xff"
                         "b"s),
              "a\xef\xbf\xbd"
              "b");
    EXPECT_EQ(utf8_lossy("end \xe2\x82"s), "end \xef\xbf\xbd");  // a character cut by the read
    EXPECT_EQ(utf8_lossy("a\xe2\x82"
                         "b"s),
              "a\xef\xbf\xbd"
              "b");
    EXPECT_EQ(utf8_lossy("\xc0\xaf"s), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(utf8_lossy("nul\0byte"s), "nul\0byte"s);
}

}  // namespace
}  // namespace wrenhold::appaudio
