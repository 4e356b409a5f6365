/*
 * Exercises the system file replacer on real files in a temporary folder. Each test calls replace
 * and then looks at the disk: the content, the returned error, and the number of entries in the
 * folder, which reveals a helper file left behind. The entry counts depend on each test having a
 * fresh folder of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "test_support.hpp"
#include "wrenhold/platform/file_replacer.hpp"

namespace wrenhold::win32 {
namespace {

// Binary mode matters: text mode on Windows turns "\r\n" into "\n" and would hide an added "\r". A
// file that cannot be opened reads as empty text.
std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Win32FileReplacer, CreatesAndReplacesWithNothingLeftBeside) {
    testing::TempFolder folder;
    const auto target = folder.path() / "desktop-settings.json";
    const auto& replacer = platform::system_file_replacer();
    ASSERT_TRUE(replacer.replace(target, "{\n  \"a\": 1\n}").ok());
    EXPECT_EQ(read_all(target), "{\n  \"a\": 1\n}");  // no "\r" added
    // The target exists now, so this covers replacing where the first call covered creating.
    ASSERT_TRUE(replacer.replace(target, "second").ok());
    EXPECT_EQ(read_all(target), "second");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1U);
}

TEST(Win32FileReplacer, FailsInAMissingFolderAndLeavesTheOldFileAlone) {
    testing::TempFolder folder;
    const auto& replacer = platform::system_file_replacer();
    auto missing = replacer.replace(folder.path() / "no" / "such" / "file.json", "x");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("file.json"), std::string::npos);

    // A folder standing where the file should be: the move fails, the folder stays.
    std::filesystem::create_directory(folder.path() / "taken");
    EXPECT_FALSE(replacer.replace(folder.path() / "taken", "x").ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    // The one entry is "taken". A leftover helper file, or a folder "no" created by the first
    // call, would make it more.
    EXPECT_EQ(files, 1U);
}

}  // namespace
}  // namespace wrenhold::win32
