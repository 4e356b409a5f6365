/*
 * Checks that switching autostart on and off writes and removes a desktop entry, and that the
 * state is read back from that file. The fixture gives each test its own configuration folder, so
 * the user's real entries are not touched. Some tests go through set_enabled, while others write
 * the entry by hand to see how is_enabled judges text from elsewhere. The last tests need no
 * fixture, as they cover a missing configuration folder and the making of the file name.
 */
#include "wrenhold/posix/xdg_autostart.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_support.hpp"

namespace wrenhold::posix {
namespace {

using ::testing::HasSubstr;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The space in the folder name matters: the path survives in an Exec line only when it is quoted.
const std::filesystem::path kExecutable = "/opt/Wrenhold Lantern/wrenhold-desktop";

class posixXdgAutostart : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and each path below is built from
    // the one before it, so this order must stay.
    TempDir temp_;
    std::filesystem::path config_ = temp_.path() / "config";
    std::filesystem::path entry_ = config_ / "autostart" / "wrenhold-lantern.desktop";
    XdgAutostart autostart_{config_, "Wrenhold Lantern", kExecutable};
};

TEST_F(posixXdgAutostart, EnableWritesAnEntryThatStartsTheExecutableWithoutArguments) {
    ASSERT_TRUE(autostart_.set_enabled(true).ok());

    // The whole text is compared, so any added, dropped or reordered key fails here.
    EXPECT_EQ(read_file(entry_),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Wrenhold Lantern\n"
              "Exec=\"/opt/Wrenhold Lantern/wrenhold-desktop\"\n"
              "X-GNOME-Autostart-enabled=true\n");
    // The owner may read and write the entry and others may only read it; it is not executable.
    EXPECT_EQ(std::filesystem::status(entry_).permissions(), std::filesystem::perms(0644));
    auto enabled = autostart_.is_enabled();
    ASSERT_TRUE(enabled.ok());
    EXPECT_TRUE(*enabled);
    // Only the entry itself: no temporary file left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(entry_.parent_path()), {}), 1);
}

TEST_F(posixXdgAutostart, DisableRemovesTheEntryAndAnAbsentEntryIsFine) {
    ASSERT_TRUE(autostart_.set_enabled(true).ok());

    ASSERT_TRUE(autostart_.set_enabled(false).ok());
    EXPECT_FALSE(std::filesystem::exists(entry_));
    EXPECT_FALSE(*autostart_.is_enabled());
    // The entry is already gone by now, so this second call shows that disabling twice is no
    // error.
    EXPECT_TRUE(autostart_.set_enabled(false).ok());
}

TEST_F(posixXdgAutostart, EnableReplacesAnEntryTheUserSwitchedOff) {
    // Hidden=true makes the entry count as disabled although its Exec line is right, so enabling
    // must rewrite the file and not just find it present.
    write_file(entry_, "[Desktop Entry]\nExec=\"/opt/Wrenhold Lantern/wrenhold-desktop\"\nHidden=true\n");
    ASSERT_FALSE(*autostart_.is_enabled());

    ASSERT_TRUE(autostart_.set_enabled(true).ok());

    EXPECT_TRUE(*autostart_.is_enabled());
}

// The text of one entry file and whether it must count as enabled.
struct EntryCase {
    std::string name;
    std::string file_text;
    bool enabled;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EntryCase& param, std::ostream* out) { *out << param.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class posixXdgAutostartEntries : public posixXdgAutostart, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(posixXdgAutostartEntries, IsEnabledReadsTheFile) {
    write_file(entry_, GetParam().file_text);

    auto enabled = autostart_.is_enabled();

    ASSERT_TRUE(enabled.ok()) << enabled.error().message;
    EXPECT_EQ(*enabled, GetParam().enabled);
}

// An entry counts as enabled only if Exec in the Desktop Entry group names this executable and no
// key switches it off. Without quotes, Exec=/opt/Wrenhold Lantern/wrenhold-desktop splits at the
// space and names the program /opt/Wrenhold. An empty file is a plain false, not an error.
INSTANTIATE_TEST_SUITE_P(
    posix, posixXdgAutostartEntries,
    ::testing::Values(
        EntryCase{"ours", "[Desktop Entry]\nExec=\"/opt/Wrenhold Lantern/wrenhold-desktop\"\n", true},
        EntryCase{"hidden", "[Desktop Entry]\nExec=\"/opt/Wrenhold Lantern/wrenhold-desktop\"\nHidden=true\n",
                  false},
        EntryCase{"gnome_switched_off",
                  "[Desktop Entry]\nExec=\"/opt/Wrenhold Lantern/wrenhold-desktop\"\n"
                  "X-GNOME-Autostart-enabled=false\n",
                  false},
        EntryCase{"another_program", "[Desktop Entry]\nExec=/usr/bin/other-program\n", false},
        EntryCase{"unquoted_path_with_space_names_another_program",
                  "[Desktop Entry]\nExec=/opt/Wrenhold Lantern/wrenhold-desktop\n", false},
        EntryCase{"no_exec", "[Desktop Entry]\nType=Application\n", false},
        EntryCase{"exec_outside_the_entry_group",
                  "[Other]\nExec=\"/opt/Wrenhold Lantern/wrenhold-desktop\"\n", false},
        EntryCase{"empty_file", "", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(posixXdgAutostart, FailuresNameThePathAndTheReason) {
    // A file where the configuration folder should be.
    write_file(config_, "not a folder");

    auto enabled = autostart_.set_enabled(true);

    ASSERT_FALSE(enabled.ok());
    // The message must name the folder that could not be made, not just the system's reason.
    EXPECT_THAT(enabled.error().message, HasSubstr((config_ / "autostart").string()));
    EXPECT_THAT(enabled.error().message, HasSubstr("Not a directory"));
    // Reading still succeeds here: an entry that cannot exist below a plain file counts as
    // disabled.
    EXPECT_FALSE(*autostart_.is_enabled());
}

// With no folder to look in, even reading the state is an error and not a false.
TEST(posixXdgAutostartSetup, WithoutAConfigFolderEveryOperationFails) {
    XdgAutostart autostart(std::nullopt, "Wrenhold Lantern", kExecutable);

    EXPECT_FALSE(autostart.is_enabled().ok());
    EXPECT_FALSE(autostart.set_enabled(true).ok());
    EXPECT_FALSE(autostart.set_enabled(false).ok());
}

TEST(posixXdgAutostartSetup, FileNameComesFromTheEntryName) {
    EXPECT_EQ(autostart_file_name("Wrenhold Lantern"), "wrenhold-lantern.desktop");
    // Letters become lower case and each dot, slash or space becomes a hyphen: the leading ../
    // turns into three hyphens, so the name cannot lead out of the autostart folder.
    EXPECT_EQ(autostart_file_name("../Odd/Name"), "---odd-name.desktop");
}

}  // namespace
}  // namespace wrenhold::posix
