/*
 * Checks the debug log from the text of one entry up to files on disk. Entries are turned into
 * single JSON lines and compared with exact text, the UTF-8 check is tried on nested values, and
 * the paths are compared with a made-up home folder. The appender tests write into temporary
 * folders with very small caps, so that a few short lines are enough to make a file move aside,
 * and read the current and the older file back.
 */
#include "diagnostics/debug_log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "shell/tests/fakes.hpp"

namespace wrenhold::diagnostics {
namespace {

using shell::testing::FakeFolders;
using shell::testing::TempDir;

// Binary mode keeps the bytes as written, so line feeds and file sizes can be compared exactly.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Splits at line feeds and leaves them out. Each line must end in one, as the appender's
// whole-line writes do; an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

struct LineCase {
    std::string name;
    Json entry;
    std::string line;  // without the line feed
};

// googletest finds this by argument-dependent lookup and shows the case name in place of the raw
// contents of the struct.
void PrintTo(const LineCase& param, std::ostream* out) { *out << param.name; }

class LogLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLine, IsOneLineOfCompactJson) {
    auto line = log_line(GetParam().entry);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(line, GetParam().line);
    // A raw line feed or carriage return inside the line would split the entry for a reader; the
    // escaped forms are a backslash and a letter and pass.
    for (char c : line) {
        EXPECT_NE(c, '\n');
        EXPECT_NE(c, '\r');
    }
    auto parsed = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(parsed.is_discarded()) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LogLine,
    ::testing::Values(
        LineCase{"a_text_keeps_its_quotes", "hello", R"("hello")"},
        LineCase{"an_object_in_its_key_order",
                 Json{{"scope", "livekit"}, {"at", 1700000000000}, {"details", {{"a", {1, 2}}}}},
                 R"({"scope":"livekit","at":1700000000000,"details":{"a":[1,2]}})"},
        LineCase{"null", nullptr, "null"}, LineCase{"a_number", 4.5, "4.5"},
        LineCase{"an_array", Json::array({true, "x", nullptr}), R"([true,"x",null])"},
        LineCase{"line_breaks_are_escaped", Json{{"message", "one\ntwo\r\nthree"}},
                 R"({"message":"one\ntwo\r\nthree"})"},
        LineCase{"unicode_line_breaks_are_escaped", "a\u2028b\u2029c\u0085d", R"("a\u2028b\u2029c\u0085d")"},
        LineCase{"other_unicode_stays_as_it_is", "zürich ☎", "\"zürich ☎\""},
        LineCase{"invalid_utf8_in_a_text_becomes_replacement_characters",
                 Json{{"message", std::string("bad \xFF\xFE end")}},
                 "{\"message\":\"bad \uFFFD\uFFFD end\"}"},
        LineCase{"invalid_utf8_in_a_key_too", Json{{std::string("k\xC3"), 1}}, "{\"k\uFFFD\":1}"},
        LineCase{"a_cut_off_character_at_the_end", std::string("ends in \xE2\x82"), "\"ends in \uFFFD\""}));

// Bad bytes are placed in a nested text, in a key and at the top level. C0 80 is an overlong form
// of U+0000, which UTF-8 forbids although its bits would decode.
TEST(HoldsInvalidUtf8, FindsBadTextAnywhereInTheValue) {
    EXPECT_FALSE(holds_invalid_utf8(Json{{"a", {1, "ok", {{"b", "zürich"}}}}}));
    EXPECT_TRUE(holds_invalid_utf8(Json{{"a", {1, "ok", {{"b", std::string("\xFF")}}}}}));
    EXPECT_TRUE(holds_invalid_utf8(Json{{std::string("\xFF"), 1}}));
    EXPECT_TRUE(holds_invalid_utf8(Json(std::string("\xC0\x80"))));
}

// log_paths only joins names and touches no disk, so the made-up home folder need not exist.
TEST(LogPathsTest, AreTheLogsFolderOfTheLocalApplicationData) {
    FakeFolders folders(std::filesystem::path("/home/ann/.local/state"));
    auto paths = log_paths(folders);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->logs_dir, "/home/ann/.local/state/app.wrenhold.desktop/logs");
    EXPECT_EQ(paths->voice_debug, "/home/ann/.local/state/app.wrenhold.desktop/logs/voice-debug.log");
    EXPECT_EQ(paths->client_debug, "/home/ann/.local/state/app.wrenhold.desktop/logs/client-debug.log");

    FakeFolders unknown(std::nullopt);
    EXPECT_FALSE(log_paths(unknown));
}

TEST(LogAppenderTest, AppendsLinesAndCreatesMissingFolders) {
    TempDir temp;
    auto file = temp.path() / "a" / "b" / "voice-debug.log";
    LogAppender appender;
    ASSERT_TRUE(appender.append(file, "1\n"));
    ASSERT_TRUE(appender.append(file, "2\n"));
    EXPECT_EQ(read_file(file), "1\n2\n");

    // The folder removed while running: the next entry makes it again.
    std::filesystem::remove_all(temp.path() / "a");
    ASSERT_TRUE(appender.append(file, "3\n"));
    EXPECT_EQ(read_file(file), "3\n");
}

// With a cap of 10, the first two lines make 5 + 5 = 10 and stay together; the third would make 15
// and moves them aside. The 17-byte line is written whole although it exceeds the cap by itself,
// because a move happens before a write and a line is never cut.
TEST(LogAppenderTest, MovesAFullFileAsideAndKeepsOnlyOneOlderFile) {
    TempDir temp;
    auto file = temp.path() / "client-debug.log";
    LogAppender appender(10);  // bytes
    for (const char* line : {"aaaa\n", "bbbb\n", "cccc\n", "dd\n", "eeeeeeeeeeeeeeee\n", "f\n"}) {
        ASSERT_TRUE(appender.append(file, line));
    }
    // aaaa+bbbb fill the cap; cccc starts a new file; dd still fits; the long
    // line goes alone into a fresh file, which is past the cap for the next one.
    EXPECT_EQ(read_file(file), "f\n");
    // The third move leaves the long line here; the two earlier older files, aaaa with bbbb and
    // then cccc with dd, were replaced in turn.
    EXPECT_EQ(read_file(rotated_path(file)), "eeeeeeeeeeeeeeee\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "client-debug.log.2"));
}

TEST(LogAppenderTest, KeepsTheFileAtTheCapExactly) {
    TempDir temp;
    auto file = temp.path() / "voice-debug.log";
    LogAppender appender(10);
    ASSERT_TRUE(appender.append(file, "1234\n"));
    ASSERT_TRUE(appender.append(file, "5678\n"));  // exactly 10 bytes: no rotation yet
    EXPECT_EQ(read_file(file), "1234\n5678\n");
    EXPECT_FALSE(std::filesystem::exists(rotated_path(file)));
    // 10 + 2 is past the cap, so the full file moves first and this line starts a new one.
    ASSERT_TRUE(appender.append(file, "9\n"));
    EXPECT_EQ(read_file(file), "9\n");
    EXPECT_EQ(read_file(rotated_path(file)), "1234\n5678\n");
}

TEST(LogAppenderTest, AFolderThatCannotBeMadeIsAFailure) {
    TempDir temp;
    // A regular file stands where a folder is needed, so creating the parent folders fails and
    // append returns before opening anything.
    std::ofstream(temp.path() / "file") << "x";
    LogAppender appender;
    EXPECT_FALSE(appender.append(temp.path() / "file" / "logs" / "voice-debug.log", "1\n"));
}

// Each line is 5001 bytes, so 13 fit under the cap of 65536 and the 800 lines force many moves
// while the threads compete. Only the last two files remain to be checked: the older one and the
// current one.
TEST(LogAppenderTest, LinesFromManyThreadsNeverMix) {
    TempDir temp;
    auto file = temp.path() / "voice-debug.log";
    LogAppender appender(64 * 1024);
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            // Long lines, so that an unguarded writer would split them.
            std::string line = std::string(5000, static_cast<char>('a' + t)) + "\n";
            for (int i = 0; i < kLines; ++i) (void)appender.append(file, line);
        });
    }
    for (auto& writer : writers) writer.join();
    for (const auto& path : {file, rotated_path(file)}) {
        for (const auto& line : lines_of(read_file(path))) {
            // The length catches lines that were cut or joined, and stops the test before front()
            // could be called on an empty line; the next check catches letters of two threads in
            // one line.
            ASSERT_EQ(line.size(), 5000u);
            EXPECT_EQ(line.find_first_not_of(line.front()), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace wrenhold::diagnostics
