#include "../src/proc_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_support.hpp"

namespace wrenhold::posix::detail {
namespace {

std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

struct ReadCase {
    const char* label;
    std::size_t file_size;
    std::size_t limit;
};

void PrintTo(const ReadCase& param, std::ostream* out) { *out << param.label; }

class ProcFileRead : public ::testing::TestWithParam<ReadCase> {};

// The buffer starts small and grows: every size around and well past the
// first read comes back whole, and a file past the limit is cut at it.
TEST_P(ProcFileRead, ReadsTheWholeFileUpToTheLimit) {
    testing::TempDir dir;
    const auto path = dir.path() / "stat";
    const std::string content = pattern(GetParam().file_size);
    std::ofstream(path, std::ios::binary) << content;
    auto text = read_proc_file(path, GetParam().limit);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, content.substr(0, GetParam().limit));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProcFileRead,
                         ::testing::Values(ReadCase{"empty", 0, 65536}, ReadCase{"one_line", 80, 65536},
                                           ReadCase{"just_past_the_first_read", 513, 65536},
                                           ReadCase{"several_doublings", 20000, 65536},
                                           ReadCase{"cut_at_the_limit", 70000, 65536},
                                           ReadCase{"limit_below_the_first_read", 300, 100}));

// A scan reads thousands of one-line files: none may cost a large buffer.
TEST(ProcFileRead, AShortFileHoldsNoLargeBuffer) {
    testing::TempDir dir;
    const auto path = dir.path() / "statm";
    std::ofstream(path) << "1234 567 89 1 0 200 0\n";
    auto text = read_proc_file(path, 65536);
    ASSERT_TRUE(text);
    EXPECT_LT(text->capacity(), 4096u);
}

TEST(ProcFileRead, AMissingFileIsNothing) {
    testing::TempDir dir;
    EXPECT_FALSE(read_proc_file(dir.path() / "gone", 4096));
}

}  // namespace
}  // namespace wrenhold::posix::detail
