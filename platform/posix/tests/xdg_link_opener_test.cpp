#include "wrenhold/posix/xdg_link_opener.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "test_support.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::posix {
namespace {

using ::testing::HasSubstr;
using testing::read_file;
using testing::TempDir;
using testing::write_script;
using namespace std::chrono_literals;

// Polls until the condition holds or the deadline passes.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds deadline = 5000ms) {
    auto until = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The state letter of /proc/<pid>/stat ('Z' for a zombie), or empty once the
// process is gone and reaped.
std::string process_state(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return "";
    }
    auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? "" : line.substr(close + 2, 1);
}

class posixXdgLinkOpener : public ::testing::Test {
protected:
    // A stand-in for xdg-open that records how many arguments it got and the first.
    std::filesystem::path fake_opener(const std::string& extra = "") {
        auto script = temp_.path() / "bin" / "xdg-open";
        write_script(script, "printf '%s\\n%s' \"$#\" \"$1\" > '" + record_.string() + "'\n" + extra);
        return script;
    }

    TempDir temp_;
    std::filesystem::path record_ = temp_.path() / "record";
    PosixProcessLauncher launcher_;
};

TEST_F(posixXdgLinkOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
    XdgLinkOpener opener(launcher_, fake_opener().string());
    std::string url = "https://example.org/a b?x=1&y=$(touch pwned);`id`|cat 'q'";

    auto opened = opener.open(url);

    ASSERT_TRUE(opened.ok()) << opened.error().message;
    ASSERT_TRUE(eventually([&] { return read_file(record_).size() > 2; }));
    EXPECT_EQ(read_file(record_), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "pwned"));
}

// Under a window manager xdg-open does not know, it runs the browser in the
// foreground: the call must not wait for it, and the opener must still reap it.
TEST_F(posixXdgLinkOpener, ReturnsAtOnceWhileTheOpenerRunsAndReapsItWhenItEnds) {
    auto pid_file = temp_.path() / "pid";
    XdgLinkOpener opener(launcher_,
                         fake_opener("echo $$ > '" + pid_file.string() + "'.tmp && mv '" + pid_file.string() +
                                     ".tmp' '" + pid_file.string() + "'\nexec sleep 60")
                             .string());

    auto opening = std::async(std::launch::async, [&] { return opener.open("https://example.org"); });
    const bool returned = opening.wait_for(2s) == std::future_status::ready;
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(pid_file); }));
    int pid = std::stoi(read_file(pid_file));
    ASSERT_GT(pid, 1);
    ::kill(pid, SIGKILL);  // also lets a waiting open() return, so that a failing run ends
    auto opened = opening.get();

    EXPECT_TRUE(returned) << "open waited for the opener to end";
    EXPECT_TRUE(opened.ok()) << opened.error().message;
    EXPECT_TRUE(eventually([&] { return process_state(pid).empty(); }))
        << "the ended opener was left as a zombie";
}

// The link was handed over; what the opener does later cannot change the answer.
TEST_F(posixXdgLinkOpener, ALateFailureOfTheOpenerIsNotTheCallersError) {
    XdgLinkOpener opener(launcher_, fake_opener("exit 4").string());

    EXPECT_TRUE(opener.open("mailto:someone@example.org").ok());
}

TEST_F(posixXdgLinkOpener, AMissingOpenerIsAnError) {
    XdgLinkOpener opener(launcher_, (temp_.path() / "no-such-opener").string());

    auto opened = opener.open("https://example.org");

    ASSERT_FALSE(opened.ok());
    EXPECT_THAT(opened.error().message, HasSubstr("no-such-opener"));
}

TEST_F(posixXdgLinkOpener, RefusesWhatTheOpenerWouldTakeForAnOption) {
    XdgLinkOpener opener(launcher_, fake_opener().string());

    EXPECT_FALSE(opener.open("--manual").ok());
    EXPECT_FALSE(opener.open("").ok());
    EXPECT_FALSE(std::filesystem::exists(record_));
}

}  // namespace
}  // namespace wrenhold::posix
