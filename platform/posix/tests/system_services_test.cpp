/*
 * Checks how configuration and state folders are chosen from environment variables, and that the
 * real environment and clock pass on what the system reports. The folder cases run against an
 * in-memory environment, so the variables of the machine running the tests have no influence. The
 * environment test changes a variable of the test process itself and removes it again at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>

#include "wrenhold/posix/process_environment.hpp"
#include "wrenhold/posix/system_clock.hpp"
#include "wrenhold/posix/xdg_folders.hpp"

namespace wrenhold::posix {
namespace {

// Answers from a fixed map. A name that is absent gives nullopt while a stored empty string is
// returned as such, so the cases can tell unset from empty.
class FakeEnvironment final : public platform::Environment {
public:
    explicit FakeEnvironment(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    std::optional<std::string> get(const std::string& name) const override {
        auto found = values_.find(name);
        return found == values_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<std::string, std::string> values_;
};

// One set of variables and the two folders it must lead to; nullopt means that no folder can be
// named.
struct FolderCase {
    std::string name;
    std::map<std::string, std::string> environment;
    std::optional<std::filesystem::path> roaming;
    std::optional<std::filesystem::path> local;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FolderCase& param, std::ostream* out) { *out << param.name; }

class posixXdgFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(posixXdgFolders, Resolve) {
    FakeEnvironment environment(GetParam().environment);
    XdgKnownFolders folders(environment);

    EXPECT_EQ(folders.roaming_app_data(), GetParam().roaming);
    EXPECT_EQ(folders.local_app_data(), GetParam().local);
}

// An XDG variable counts only when it holds an absolute path; cfg, ./state and an empty value all
// fall back to the folder under HOME. The two folders are resolved apart from each other: with
// only XDG_CONFIG_HOME set to /cfg, roaming is /cfg and local is nullopt. A relative HOME is no
// base either.
INSTANTIATE_TEST_SUITE_P(
    posix, posixXdgFolders,
    ::testing::Values(
        FolderCase{"home_defaults", {{"HOME", "/home/ann"}}, "/home/ann/.config", "/home/ann/.local/state"},
        FolderCase{"xdg_variables_win",
                   {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/state"}},
                   "/cfg",
                   "/state"},
        FolderCase{"relative_xdg_values_are_ignored",
                   {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_STATE_HOME", "./state"}},
                   "/home/ann/.config",
                   "/home/ann/.local/state"},
        FolderCase{"empty_xdg_values_are_ignored",
                   {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}},
                   "/home/ann/.config",
                   "/home/ann/.local/state"},
        FolderCase{"xdg_without_home", {{"XDG_CONFIG_HOME", "/cfg"}}, "/cfg", std::nullopt},
        FolderCase{"nothing_set", {}, std::nullopt, std::nullopt},
        FolderCase{"relative_home", {{"HOME", "home/ann"}}, std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// One object is asked before and after each change, so a value remembered from an earlier call
// would fail here.
TEST(posixSystemServices, ProcessEnvironmentReadsAtEachCall) {
    ProcessEnvironment environment;
    ::unsetenv("WRENHOLD_TEST_SWITCH");
    EXPECT_EQ(environment.get("WRENHOLD_TEST_SWITCH"), std::nullopt);

    ::setenv("WRENHOLD_TEST_SWITCH", "", 1);
    // A variable that is set but empty is an empty string, not nullopt.
    EXPECT_EQ(environment.get("WRENHOLD_TEST_SWITCH"), "");

    ::setenv("WRENHOLD_TEST_SWITCH", "On", 1);
    EXPECT_EQ(environment.get("WRENHOLD_TEST_SWITCH"), "On");
    ::unsetenv("WRENHOLD_TEST_SWITCH");
}

TEST(posixSystemServices, SystemClockGivesMillisecondsSince1970) {
    using namespace std::chrono;
    // The system clock is read on both sides of the call, so the result must lie between the two
    // readings without any guessed tolerance.
    auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    auto now = SystemClock().now_ms();
    auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();

    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace wrenhold::posix
