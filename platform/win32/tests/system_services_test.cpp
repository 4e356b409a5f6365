/*
 * Checks the small Windows services against the running system: known folders, environment
 * variables, the clock, the program's own path and id, and thread names. Expected values come from
 * Windows or the standard library where they can, and from fixed names where Windows has them. The
 * environment test sets a variable in this process and removes it at its end, so no other test
 * should rely on that name.
 */
#include <windows.h>
// windows.h first.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "wrenhold/platform/executable_path.hpp"
#include "wrenhold/platform/process_memory.hpp"
#include "wrenhold/platform/thread_name.hpp"
#include "wrenhold/win32/system_services.hpp"
#include "wrenhold/win32/win32_services.hpp"

namespace wrenhold::win32 {
namespace {

// A program gets every service from the one object: a service left for each
// program to wire would answer the pages with its empty fallback.
TEST(Win32Services, ProvideEveryServiceTheCoreAsksFor) {
    Win32Services system("Wrenhold Lantern test", "C:\\nowhere\\WrenholdDesktop.exe");
    auto services = system.services();
    EXPECT_NE(services.process_list, nullptr);
    EXPECT_NE(services.process_memory, nullptr);
}

TEST(Win32KnownFolders, AreTheUsersAppDataFolders) {
    Win32KnownFolders folders;
    auto roaming = folders.roaming_app_data();
    auto local = folders.local_app_data();
    ASSERT_TRUE(roaming.has_value());
    ASSERT_TRUE(local.has_value());
    EXPECT_TRUE(roaming->is_absolute());
    EXPECT_EQ(roaming->filename(), "Roaming");
    EXPECT_EQ(local->filename(), "Local");
    // Both folders must sit side by side under the same AppData, so the two lookups cannot belong
    // to different users.
    EXPECT_EQ(roaming->parent_path(), local->parent_path());
    EXPECT_EQ(roaming->parent_path().filename(), "AppData");
}

TEST(Win32Environment, ReadsTheValueOfEachCall) {
    Win32Environment environment;
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_SWITCH", nullptr);
    // A missing variable gives nullopt and an empty one gives "". GetEnvironmentVariableW returns
    // 0 for both, so the two are easily confused.
    EXPECT_EQ(environment.get("WRENHOLD_TEST_SWITCH"), std::nullopt);
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_SWITCH", L"");
    EXPECT_EQ(environment.get("WRENHOLD_TEST_SWITCH"), "");
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_SWITCH", L"Ön ✓");
    // Set in upper case and read in lower case, since Windows ignores case in these names. The
    // text also checks the conversion to UTF-8.
    EXPECT_EQ(environment.get("wrenhold_test_switch"), "Ön ✓");
    // Long enough to overrun a small fixed buffer; the value must come back whole and not cut
    // short.
    const std::wstring long_value(5000, L'x');
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_SWITCH", long_value.c_str());
    EXPECT_EQ(environment.get("WRENHOLD_TEST_SWITCH"), std::string(5000, 'x'));
    ::SetEnvironmentVariableW(L"WRENHOLD_TEST_SWITCH", nullptr);
}

TEST(Win32Clock, ReadsMillisecondsSince1970) {
    Win32Clock clock;
    const auto expected = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // The two clocks are read one after the other, so five seconds of difference are allowed.
    // Millisecond counts of this size fit exactly in a double.
    EXPECT_NEAR(static_cast<double>(clock.now_ms()), static_cast<double>(expected), 5000.0);
}

TEST(Win32Program, KnowsItsOwnPathAndId) {
    auto path = platform::current_executable_path();
    ASSERT_TRUE(path.ok()) << path.error().message;
    // Tied to the name of the test program: renaming that program means changing this line.
    EXPECT_EQ(path->filename(), "platform_win32_tests.exe");
    EXPECT_TRUE(std::filesystem::exists(*path));
    EXPECT_EQ(platform::current_process_id(), ::GetCurrentProcessId());
}

TEST(Win32Program, NamesThreadsWithoutFailing) {
    // Runs on a thread of its own so that the test runner's thread keeps its name. Nothing is
    // compared: the test passes if the 35 characters, more than the 15 that Linux allows, are
    // taken without a crash or an exception, which would end the whole program.
    std::thread([] { platform::name_this_thread("a name well past fifteen characters"); }).join();
}

}  // namespace
}  // namespace wrenhold::win32
