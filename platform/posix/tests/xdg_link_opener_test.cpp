#include "wrenhold/posix/xdg_link_opener.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_support.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::posix {
namespace {

using ::testing::HasSubstr;
using testing::read_file;
using testing::TempDir;
using testing::write_script;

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
    EXPECT_EQ(read_file(record_), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "pwned"));
}

TEST_F(posixXdgLinkOpener, ANonZeroExitIsAnError) {
    XdgLinkOpener opener(launcher_, fake_opener("exit 4").string());

    auto opened = opener.open("mailto:someone@example.org");

    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, "xdg-open exited with status 4");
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
