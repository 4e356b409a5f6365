/*
 * Sends the screen share commands through a command table and checks the replies, and for the
 * encoding settings also the file they are stored in. The encoding tests use the shell harness
 * directly, while the support tests build a table of their own around a chosen element probe. A
 * setting takes the path from set to the file and back through get, so most of its checks look at
 * both ends.
 */
#include "screenshare/screenshare_commands.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "screenshare/tests/screenshare_fakes.hpp"

namespace wrenhold::screenshare {
namespace {

using shell::testing::ShellHarness;
using testing::TempDir;
using testing::write_script;

// A failed reply is recorded as a test failure and turned into null, so the comparison that
// follows fails too and the value of a failed reply is never read.
Json ok(const shell::Reply& reply) {
    EXPECT_TRUE(reply.ok()) << reply.error().message;
    return reply.ok() ? reply.value() : Json();
}

// Reads the file itself and not the command's answer, which shows what was really written,
// including keys that the command would leave out.
Json stored_encoding(const ShellHarness& shell) {
    std::ifstream in(shell.settings_file());
    return Json::parse(in)["screenShareVideoEncoding"];
}

// The choice appears twice, at the top level and under "applied", and the two are expected to
// agree.
Json report(bool hardware, const std::string& backend) {
    return {{"hardwareEncoding", hardware},
            {"encoderBackend", backend},
            {"applied", {{"hardwareEncoding", hardware}, {"encoderBackend", backend}}},
            {"diagnostics", nullptr},
            {"requiresRestart", false}};
}

// The set command answers with the same report as get, plus "ok".
Json with_ok(const Json& report) {
    Json out = {{"ok", true}};
    out.update(report);
    return out;
}

TEST(ScreenshareEncodingSettings, DefaultsWithoutASettingsFile) {
    ShellHarness shell;
    EXPECT_EQ(ok(shell.call("get_screen_share_video_encoding")), report(false, "auto"));
}

struct SetCase {
    std::string name;
    Json config;
    bool hardware;
    std::string backend;
};
void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

class ScreenshareEncodingSet : public ::testing::TestWithParam<SetCase> {};

// Three views must agree after one set: its reply, the file and a later get.
TEST_P(ScreenshareEncodingSet, StoresTheNormalizedObject) {
    const auto& c = GetParam();
    ShellHarness shell;
    EXPECT_EQ(ok(shell.call("set_screen_share_video_encoding", {{"config", c.config}})),
              with_ok(report(c.hardware, c.backend)));
    EXPECT_EQ(stored_encoding(shell),
              Json({{"hardwareEncoding", c.hardware}, {"encoderBackend", c.backend}}));
    EXPECT_EQ(ok(shell.call("get_screen_share_video_encoding")), report(c.hardware, c.backend));
}

// A bad field falls back by itself, to false or "auto", and the set still succeeds. Backend names
// must match exactly: "D3D11" and " d3d11" both become "auto". Null or an array in place of the
// object gives both defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshareEncodingSet,
    ::testing::Values(
        SetCase{"valid", {{"hardwareEncoding", true}, {"encoderBackend", "vulkan"}}, true, "vulkan"},
        SetCase{"wrongTypes", {{"hardwareEncoding", "yes"}, {"encoderBackend", "D3D11"}}, false, "auto"},
        SetCase{"paddedBackend", {{"encoderBackend", " d3d11"}}, false, "auto"},
        SetCase{"null", nullptr, false, "auto"},
        SetCase{"notAnObject", Json::array({true, "d3d11"}), false, "auto"}));

TEST(ScreenshareEncodingSettings, HandEditedValuesAreNormalizedOnReadAndKeptUntilTheNextSet) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "app.wrenhold.desktop");
    std::ofstream(dir.path() / "app.wrenhold.desktop" / "desktop-settings.json")
        << R"({"screenShareVideoEncoding": {"encoderBackend": "d3d11", "extra": 1}})";
    ShellHarness shell(dir.path());
    EXPECT_EQ(ok(shell.call("get_screen_share_video_encoding")), report(false, "d3d11"));
    EXPECT_EQ(stored_encoding(shell)["extra"], 1) << "reading does not rewrite the file";
    // The set replaces the stored object and does not merge into it: the config names no backend,
    // so the stored "d3d11" becomes "auto" and "extra" is gone.
    ok(shell.call("set_screen_share_video_encoding", {{"config", {{"hardwareEncoding", true}}}}));
    EXPECT_EQ(stored_encoding(shell), Json({{"hardwareEncoding", true}, {"encoderBackend", "auto"}}));
}

TEST(ScreenshareEncodingSettings, SurvivesARestart) {
    TempDir dir;
    {
        // The inner block destroys the first shell before the second opens the same folder, so the
        // value can only come from disk.
        ShellHarness shell(dir.path());
        ok(shell.call("set_screen_share_video_encoding",
                      {{"config", {{"hardwareEncoding", true}, {"encoderBackend", "d3d11"}}}}));
    }
    ShellHarness again(dir.path());
    EXPECT_EQ(ok(again.call("get_screen_share_video_encoding")), report(true, "d3d11"));
}

TEST(ScreenshareEncodingSettings, ConfigKeyIsRequired) {
    ShellHarness shell;
    EXPECT_FALSE(shell.call("set_screen_share_video_encoding", Json::object()).ok());
}

// A probe that breaks the worker it runs on.
class ThrowingProbe : public ElementProbe {
public:
    bool has_element(const std::filesystem::path&, const std::string&) override {
        throw std::runtime_error("probe thread died");
    }
};

// The commands are registered in a table of this struct's own, because the services need the given
// probe. The table is declared last and so destroyed first, while the shell and environment still
// exist.
struct SupportTable {
    explicit SupportTable(std::unique_ptr<ElementProbe> probe) {
        write_script(temp.path() / "bin" / "gst-launch-1.0.exe", "exit 0\n");
        environment.values["WRENHOLD_GSTREAMER_BIN"] = (temp.path() / "bin" / "gst-launch-1.0.exe").string();
        auto services = std::make_shared<ScreenshareServices>(ScreenshareDeps{
            windows_profile(), shell.processes, environment, shell.clock, testing::no_folders(),
            std::move(probe), std::make_unique<testing::FakeDesktop>()});
        register_screenshare_commands(table, services, shell.context);
    }
    shell::Reply call(const Json& args) {
        std::optional<shell::Reply> reply;
        table.dispatch(
            "native_whip_publisher_support", args,
            shell::Responder("native_whip_publisher_support", [&](const shell::Reply& r) { reply = r; }),
            shell.workers);
        // The reply is read as soon as dispatch returns, so the harness's workers must have
        // finished the job by then; an empty optional here would be undefined behaviour.
        return std::move(*reply);
    }
    TempDir temp;
    ShellHarness shell;
    testing::MapEnvironment environment;
    shell::CommandTable table;
};

TEST(ScreenshareSupportCommand, AFailedWorkerStillAnswers) {
    SupportTable support(std::make_unique<ThrowingProbe>());
    // The answer is a normal reply with a fixed reason, and the text of the exception does not
    // show up in it.
    EXPECT_EQ(ok(support.call({{"opts", nullptr}})),
              Json({{"ok", false}, {"reason", "Native publisher support probe failed."}}));
}

TEST(ScreenshareSupportCommand, OnlyABooleanTrueForcesARefresh) {
    // The services own the probe; this plain pointer only reads its record and is good for as long
    // as the support object lives.
    auto* probe = new testing::CountingProbe({});
    SupportTable support{std::unique_ptr<ElementProbe>(probe)};
    ok(support.call({{"opts", nullptr}}));
    ASSERT_EQ(probe->asked.size(), 13u);
    for (Json opts : {Json("forceRefresh"), Json({{"forceRefresh", "true"}}), Json({{"forceRefresh", 1}}),
                      Json({{"forceRefresh", false}})}) {
        EXPECT_EQ(ok(support.call({{"opts", opts}}))["platform"], "win32");
    }
    // None of the four values forces a refresh, not even the text "true" or the number 1, so the
    // earlier result is used and the count stays at 13.
    EXPECT_EQ(probe->asked.size(), 13u);
    ok(support.call({{"opts", {{"forceRefresh", true}}}}));
    // The forced refresh asks ten more questions, 13 to 23, which is fewer than the first round.
    EXPECT_EQ(probe->asked.size(), 23u);
    EXPECT_FALSE(support.call(Json::object()).ok()) << "opts is a required key";
}

}  // namespace
}  // namespace wrenhold::screenshare
