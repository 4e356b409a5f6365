/*
 * Asks the GStreamer installed on the machine real questions through the launcher lookup, the
 * element probe and the support report. The launcher found first is handed to the probe, and the
 * probe's answers then serve as expected values for the report. That lets the same checks hold for
 * a launcher that has whipsink and for one that lacks it.
 */
#include <gtest/gtest.h>

#include "screenshare/tests/screenshare_fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"
#include "wrenhold/posix/process_environment.hpp"
#include "wrenhold/posix/system_clock.hpp"

namespace wrenhold::screenshare {
namespace {

// The installed GStreamer, found and asked the way the shell does it.
TEST(ScreenshareGStreamerIntegration, RealInspectToolAnswersForInstalledAndMissingElements) {
    posix::ProcessEnvironment environment;
    posix::PosixProcessLauncher processes;
    posix::SystemClock clock;
    auto launcher = find_launcher(linux_profile(), environment, process_search_folders());
    // Both the launcher and the inspect tool at this fixed path must exist, otherwise the test is
    // skipped rather than failed.
    if (!launcher || !std::filesystem::exists("/usr/bin/gst-inspect-1.0")) {
        GTEST_SKIP() << "GStreamer's tools are not installed";
    }
    InspectToolProbe probe(linux_profile(), processes, environment);
    EXPECT_TRUE(probe.has_element(*launcher, "videoconvert"));
    EXPECT_TRUE(probe.has_element(*launcher, "queue"));
    EXPECT_FALSE(probe.has_element(*launcher, "wrenhold-no-such-element"));

    // Processes, environment and clock are the real ones and the desktop is a fake, so no display
    // is needed.
    ScreenshareServices services(ScreenshareDeps{linux_profile(), processes, environment, clock,
                                                 process_search_folders(), nullptr,
                                                 std::make_unique<testing::FakeDesktop>()});
    Json report = services.support().report(true);
    EXPECT_EQ(report["platform"], "linux");
    EXPECT_EQ(report["gstPath"], launcher->string());
    // Our bundled launcher brings whipsink; a bare system GStreamer has none.
    // whipclientsink is reported but never required on Linux.
    const bool whipsink = probe.has_element(*launcher, "whipsink");
    EXPECT_EQ(report["features"]["whipMuxer"], whipsink);
    // The reason may be null, and get<std::string>() throws on a null value, hence the type check
    // first.
    const std::string reason = report["reason"].is_string() ? report["reason"].get<std::string>() : "";
    if (!whipsink) {
        EXPECT_EQ(report["ok"], false);
        EXPECT_TRUE(reason.starts_with("gstreamer is missing: whipsink")) << reason;
    }
    EXPECT_EQ(reason.find("whipclientsink"), std::string::npos) << reason;
    EXPECT_EQ(report["features"]["libopus"], probe.has_element(*launcher, "opusenc"));
}

}  // namespace
}  // namespace wrenhold::screenshare
