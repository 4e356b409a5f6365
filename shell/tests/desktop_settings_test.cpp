/*
 * Tests how desktop settings are parsed, written as text and saved to disk. Parsing is all or
 * nothing: a file is taken as a whole, or the result is a default DesktopSettings. Serialising
 * must give a fixed key order and layout that parse back to an equal value. The store tests use
 * real files in a scratch folder and inject a write function that fails midway.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/settings/settings_store.hpp"
#include "shell/tests/fakes.hpp"
#include "wrenhold/posix/atomic_file_replacer.hpp"

namespace wrenhold::shell {
namespace {

// An expected value of {} stands for the defaults, meaning that the whole file was refused.
struct LoadCase {
    const char* name;
    std::string file;
    DesktopSettings expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Starts from the defaults, so a row spells out just the fields that its file changes.
DesktopSettings with(const std::function<void(DesktopSettings&)>& edit) {
    DesktopSettings s;
    edit(s);
    return s;
}

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, ParsesOrFallsBackToDefaultsAsAWhole) {
    EXPECT_EQ(parse_desktop_settings(GetParam().file), GetParam().expected) << GetParam().file;
}

// One bad known key discards the good ones too: with "minimizeToTray": "no", the valid
// gameActivityEnabled is lost as well. Unknown keys are skipped even when repeated, whereas a
// repeated known key spoils the file although both values agree. Text after the closing brace also
// spoils it, unless it is whitespace.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTest,
    ::testing::Values(
        LoadCase{"one_key", R"({"minimizeToTray": false})",
                 with([](auto& s) { s.minimize_to_tray = false; })},
        LoadCase{"all_keys",
                 R"({"minimizeToTray":false,"openLinksInApp":true,"updateChannel":"beta",
                     "screenShareVideoEncoding":{"hardwareEncoding":false},"gameActivityEnabled":true})",
                 with([](auto& s) {
                     s.minimize_to_tray = false;
                     s.open_links_in_app = true;
                     s.update_channel = "beta";
                     s.screen_share_video_encoding = {{"hardwareEncoding", false}};
                     s.game_activity_enabled = true;
                 })},
        LoadCase{
            "wrong_type_spoils_everything", R"({"minimizeToTray": "no", "gameActivityEnabled": true})", {}},
        LoadCase{"null_for_typed_key", R"({"updateChannel": null, "openLinksInApp": true})", {}},
        LoadCase{"extra_key_skipped", R"({"theme": "dark", "openLinksInApp": true})",
                 with([](auto& s) { s.open_links_in_app = true; })},
        LoadCase{"encoding_accepts_any_value", R"({"screenShareVideoEncoding": [1, "two"]})",
                 with([](auto& s) {
                     // This field takes any JSON value, so the type check that guards the other
                     // keys does not apply. Null is accepted as well and equals the default.
                     s.screen_share_video_encoding = nlohmann::ordered_json::array({1, "two"});
                 })},
        LoadCase{"encoding_null", R"({"screenShareVideoEncoding": null, "openLinksInApp": true})",
                 with([](auto& s) { s.open_links_in_app = true; })},
        LoadCase{"second_object_after_first", R"({"openLinksInApp": true} {"minimizeToTray": false})", {}},
        LoadCase{"trailing_garbage", R"({"openLinksInApp": true}x)", {}},
        LoadCase{"repeated_key", R"({"openLinksInApp": true, "openLinksInApp": true})", {}},
        LoadCase{"repeated_extra_key_is_fine", R"({"theme": 1, "theme": 2, "openLinksInApp": true})",
                 with([](auto& s) { s.open_links_in_app = true; })},
        LoadCase{"repeated_key_nested_is_fine",
                 R"({"screenShareVideoEncoding": {"minimizeToTray": 1}, "minimizeToTray": false})",
                 with([](auto& s) {
                     // The inner minimizeToTray belongs to the encoding value, so it is neither a
                     // repeat of the outer key nor checked as a Boolean.
                     s.minimize_to_tray = false;
                     s.screen_share_video_encoding = {{"minimizeToTray", 1}};
                 })},
        LoadCase{"array_not_object", R"([{"openLinksInApp": true}])", {}}, LoadCase{"empty_file", "", {}},
        LoadCase{"whitespace_around", " \n\t{\"openLinksInApp\": true}\r\n ",
                 with([](auto& s) { s.open_links_in_app = true; })},
        LoadCase{"truncated", R"({"openLinksInApp": tr)", {}},
        LoadCase{"empty_channel_kept", R"({"updateChannel": ""})",
                 with([](auto& s) { s.update_channel = ""; })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SerializeTest, WritesAllKeysInOrderTwoSpaceIndentedWithoutTrailingNewline) {
    DesktopSettings s;
    // Moves one field off its default; the expected text shows that the untouched fields are
    // written too.
    s.minimize_to_tray = false;
    EXPECT_EQ(serialize_desktop_settings(s),
              "{\n"
              "  \"minimizeToTray\": false,\n"
              "  \"openLinksInApp\": false,\n"
              "  \"updateChannel\": \"stable\",\n"
              "  \"screenShareVideoEncoding\": null,\n"
              "  \"gameActivityEnabled\": false\n"
              "}");
}

TEST(SerializeTest, RoundTripsNestedEncodingWithItsKeyOrder) {
    DesktopSettings s;
    s.screen_share_video_encoding =
        nlohmann::ordered_json::parse(R"({"z": 1, "a": {"y": [true], "b": null}})");
    EXPECT_EQ(parse_desktop_settings(serialize_desktop_settings(s)), s);
    // Pins "z" ahead of "a", which a sorted object would swap. The four spaces are two levels of
    // two-space indent.
    EXPECT_NE(serialize_desktop_settings(s).find("\"z\": 1,\n    \"a\""), std::string::npos);
}

// Binary mode keeps line ends as stored, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SettingsStoreTest, SaveFailingHalfwayLeavesTheOldFileWholeAndNoLeftovers) {
    testing::TempDir dir;
    auto path = dir.path() / "desktop-settings.json";
    DesktopSettings old_settings;
    old_settings.update_channel = "old";
    // Writes the old file with the real replacer, so that there is something to lose when the
    // later save fails.
    ASSERT_TRUE(posix::AtomicFileReplacer().replace(path, serialize_desktop_settings(old_settings)));
    const auto old_bytes = read_file(path);

    // Writes the first half of the file, then reports a full disk.
    posix::AtomicFileReplacer failing([](int fd, std::string_view bytes) -> Status {
        // Half of the bytes really reach the descriptor, so a partial file exists when the failure
        // is reported.
        auto first_half = bytes.substr(0, bytes.size() / 2);
        if (auto written = posix::AtomicFileReplacer::write_all(fd, first_half); !written) return written;
        return fail("No space left on device");
    });
    SettingsStore store(path, old_settings, failing);
    // Changes the value in memory and tries to save it; the failure shows up in last_save rather
    // than undoing the change.
    store.change([](DesktopSettings& s) { s.update_channel = "new"; });

    EXPECT_FALSE(store.last_save().ok());
    EXPECT_EQ(read_file(path), old_bytes);
    EXPECT_EQ(store.read(&DesktopSettings::update_channel), "new");
    // A single directory entry, the settings file itself, proves that the partly written file was
    // removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SettingsStoreTest, LoadOfMissingOrUnreadableFileGivesDefaults) {
    testing::TempDir dir;
    EXPECT_EQ(SettingsStore::load(dir.path() / "absent.json"), DesktopSettings{});
    EXPECT_EQ(SettingsStore::load(dir.path()), DesktopSettings{});  // a folder, not a file
}

}  // namespace
}  // namespace wrenhold::shell
