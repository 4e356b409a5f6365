/*
 * Pins where the helper is looked for and in which order. helper_candidates turns a platform
 * profile and the known folders into an ordered list of paths, and find_helper picks the first one
 * that is a regular file. The earlier tests compare path lists built from folders that need not
 * exist, while the last two work on a real temporary folder. Order matters because it decides
 * which helper is used when several are present.
 */
#include "appaudio/helper_search.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/tests/fakes.hpp"

namespace wrenhold::appaudio {
namespace {

namespace fs = std::filesystem;

TEST(AppAudioHelperSearch, WindowsCandidatesKeepTheBundleLayoutsInOrder) {
    // Only the resources folder is given, so the list holds the nine layouts of a single base.
    auto candidates = helper_candidates(windows_helper_profile(), {.resources = fs::path("R")});
    std::vector<fs::path> expected = {
        "R/WrenholdAppAudioCapture.exe",
        "R/native/win-app-audio/bin/WrenholdAppAudioCapture.exe",
        "R/native/win-app-audio/WrenholdAppAudioCapture.exe",
        "R/electron/native/win-app-audio/bin/WrenholdAppAudioCapture.exe",
        "R/electron/native/win-app-audio/WrenholdAppAudioCapture.exe",
        "R/Wrenhold-Client/electron/native/win-app-audio/bin/WrenholdAppAudioCapture.exe",
        "R/Wrenhold-Client/electron/native/win-app-audio/WrenholdAppAudioCapture.exe",
        "R/../Wrenhold-Client/electron/native/win-app-audio/bin/WrenholdAppAudioCapture.exe",
        "R/../Wrenhold-Client/electron/native/win-app-audio/WrenholdAppAudioCapture.exe",
    };
    EXPECT_EQ(candidates, expected);
}

TEST(AppAudioHelperSearch, BasesAreResourcesExecutableWorkingFolderAndItsTwoParents) {
    auto candidates = helper_candidates(linux_helper_profile(), {.resources = fs::path("/opt/app"),
                                                                 .executable = fs::path("/opt/app/bin"),
                                                                 .working = fs::path("/home/u/src/work")});
    // Five bases with nine layouts each, grouped by base, so the bases begin at 0, 9, 18, 27 and
    // 36. Index 10 is therefore the second layout of the executable folder.
    ASSERT_EQ(candidates.size(), 5u * 9u);
    EXPECT_EQ(candidates[0], fs::path("/opt/app/WrenholdAppAudioCapture"));
    EXPECT_EQ(candidates[9], fs::path("/opt/app/bin/WrenholdAppAudioCapture"));
    EXPECT_EQ(candidates[18], fs::path("/home/u/src/work/WrenholdAppAudioCapture"));
    EXPECT_EQ(candidates[27], fs::path("/home/u/src/WrenholdAppAudioCapture"));
    EXPECT_EQ(candidates[36], fs::path("/home/u/WrenholdAppAudioCapture"));
    EXPECT_EQ(candidates[10], fs::path("/opt/app/bin/native/linux-app-audio/bin/WrenholdAppAudioCapture"));
}

TEST(AppAudioHelperSearch, UnknownFoldersAreSkipped) {
    EXPECT_TRUE(helper_candidates(linux_helper_profile(), {}).empty());
    // A lone executable folder adds no parents; only the working folder brings those in.
    EXPECT_EQ(helper_candidates(linux_helper_profile(), {.executable = fs::path("/x")}).size(), 9u);
}

TEST(AppAudioHelperSearch, FindsTheFirstRegularFileAndPassesOverFoldersOfThatName) {
    shell::testing::TempDir temp;
    const auto base = temp.path() / "work";
    fs::create_directories(base / "WrenholdAppAudioCapture");  // a folder, not the helper
    // Within one base this is the third layout and the sibling below is the ninth, so the bundled
    // file must win once both exist.
    const auto bundled = base / "native" / "linux-app-audio" / "WrenholdAppAudioCapture";
    const auto sibling = temp.path() / "Wrenhold-Client" / "electron" / "native" / "linux-app-audio" /
                         "WrenholdAppAudioCapture";
    fs::create_directories(bundled.parent_path());
    fs::create_directories(sibling.parent_path());
    std::ofstream(sibling) << "x";
    // The path is returned with its ".." intact, so the expected value is built from base and not
    // from the sibling variable, which names the same file in another spelling.
    EXPECT_EQ(find_helper(linux_helper_profile(), {.working = base}),
              base / ".." / "Wrenhold-Client" / "electron" / "native" / "linux-app-audio" /
                  "WrenholdAppAudioCapture");
    // Until now only the parent folder of this path existed; the file takes over as soon as it is
    // there.
    std::ofstream(bundled) << "x";
    EXPECT_EQ(find_helper(linux_helper_profile(), {.working = base}), bundled);
}

TEST(AppAudioHelperSearch, NoHelperAnywhereFindsNothing) {
    shell::testing::TempDir temp;
    // The two parents of the working folder are searched as well, so this expects no helper to lie
    // above the temporary folder.
    EXPECT_EQ(find_helper(linux_helper_profile(), {.executable = temp.path(), .working = temp.path()}),
              std::nullopt);
}

}  // namespace
}  // namespace wrenhold::appaudio
