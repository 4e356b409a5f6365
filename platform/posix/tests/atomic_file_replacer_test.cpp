/*
 * Checks that replacing a file is all or nothing, by looking at the folder after the call as well
 * as at the returned status. The table covers a first save, a later save and a missing folder; a
 * separate test passes in a writer that breaks off halfway, to reach the failure path without a
 * full disk.
 */
#include "wrenhold/posix/atomic_file_replacer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "test_support.hpp"

namespace wrenhold::posix {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

struct ReplaceCase {
    const char* name;
    std::optional<std::string> existing;  // the target's contents before; nullopt: no file
    bool folder_exists = true;
    bool replaced = true;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

// Whatever happens, the folder ends up holding the target alone (old or new),
// readable by others like any settings file, and no temporary file.
TEST_P(ReplaceTest, LeavesTheOldFileOrTheNewOneAndNothingElse) {
    const ReplaceCase& c = GetParam();
    TempDir dir;
    const auto folder = dir.path() / "app";
    const auto target = folder / "settings.json";
    if (c.folder_exists) std::filesystem::create_directories(folder);
    if (c.existing) write_file(target, *c.existing);

    // The new text is 14 bytes, so writing it over the 4096-byte old file without cutting that
    // short would leave 4082 old bytes behind.
    auto status = AtomicFileReplacer().replace(target, "{\"new\": true}\n");

    ASSERT_EQ(status.ok(), c.replaced) << (status ? "" : status.error().message);
    if (!c.replaced) {
        // The message must name the target, and the missing folder must not have been created on
        // the way.
        EXPECT_NE(status.error().message.find(target.string()), std::string::npos) << status.error().message;
        EXPECT_FALSE(std::filesystem::exists(folder));
        return;
    }
    EXPECT_EQ(read_file(target), "{\"new\": true}\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions alone.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // Counts the folder's entries; a leftover temporary file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ReplaceTest,
    ::testing::Values(ReplaceCase{"first_save_creates_the_file", std::nullopt},
                      ReplaceCase{"later_save_replaces_the_whole_file", std::string(4096, 'x')},
                      ReplaceCase{"missing_folder_fails_and_names_the_file", std::nullopt, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFailureTest, AWriteThatFailsHalfwayKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto target = dir.path() / "settings.json";
    write_file(target, "old contents\n");
    AtomicFileReplacer failing([](int fd, std::string_view bytes) -> Status {
        // Half of the 29 bytes, 14, really are written before the error, so the replacer has a
        // partly filled file to clean up.
        if (auto written = AtomicFileReplacer::write_all(fd, bytes.substr(0, bytes.size() / 2)); !written) {
            return written;
        }
        return fail("No space left on device");
    });

    auto status = failing.replace(target, "new contents that never land\n");

    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().message.find("No space left on device"), std::string::npos);
    EXPECT_EQ(read_file(target), "old contents\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace wrenhold::posix
