/*
 * Tests the screenshare support report: which GStreamer elements it finds, how it words what is
 * missing, and how long it reuses an answer. Each fixture wires ScreenshareServices to fake
 * surroundings, and most name a launcher through WRENHOLD_GSTREAMER_BIN. Elements are then looked
 * up either by a scripted gst-inspect beside that launcher or by a probe that records each
 * question. The cache tests move a fake clock and read the number of recorded questions to tell a
 * cached answer from a new one.
 */
#include <gtest/gtest.h>

#include "screenshare/tests/screenshare_fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::screenshare {
namespace {

namespace fs = std::filesystem;
using testing::CountingProbe;
using testing::FakeClock;
using testing::MapEnvironment;
using testing::TempDir;
using testing::write_script;

// The nine elements the Windows profile demands apart from an encoder. A case that wants a good
// report has to add at least one encoder to them.
const std::vector<std::string> kWindowsElements = {
    "whipsink", "whipclientsink", "webrtcbin", "d3d11screencapturesrc", "mfvideosrc", "wasapi2src",
    "opusenc",  "rtph264pay",     "h264parse"};

// Works on its own copy and keeps the order of what remains, so the shared list is never altered.
std::vector<std::string> without(std::vector<std::string> all, const std::set<std::string>& gone) {
    std::erase_if(all, [&](const std::string& e) { return gone.contains(e); });
    return all;
}

// A Windows-named GStreamer folder whose gst-inspect "has" the given elements.
struct FakeGStreamer {
    explicit FakeGStreamer(const std::vector<std::string>& elements) {
        launcher = temp.path() / "gst" / "bin" / "gst-launch-1.0.exe";
        write_script(launcher, "exit 0\n");
        // The inspect tool has to lie in the launcher's folder, because only the launcher's path
        // is handed over through the environment.
        write_script(launcher.parent_path() / "gst-inspect-1.0.exe", testing::inspect_script(elements));
        environment.values["WRENHOLD_GSTREAMER_BIN"] = launcher.string();
        // The null probe makes the services ask the gst-inspect script instead, so these tests
        // cover the real lookup through a child process.
        services = std::make_unique<ScreenshareServices>(
            ScreenshareDeps{windows_profile(), processes, environment, clock, testing::no_folders(), nullptr,
                            std::make_unique<testing::FakeDesktop>()});
    }
    Json report() { return services->support().report(false); }

    TempDir temp;
    fs::path launcher;
    MapEnvironment environment;
    FakeClock clock;
    posix::PosixProcessLauncher processes;
    // Declared last so that it is destroyed before the environment, clock and process launcher it
    // was built on. It is also filled last, once the environment names the launcher.
    std::unique_ptr<ScreenshareServices> services;
};

struct ReportCase {
    std::string name;
    std::vector<std::string> elements;
    bool ok;
    // Null for a good report, otherwise the full sentence, so the wording and the order of the
    // missing names are fixed too.
    Json reason;
    std::vector<std::string> encoders;
};
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class ScreenshareSupportReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ScreenshareSupportReport, ProbesThroughTheInspectTool) {
    const auto& c = GetParam();
    FakeGStreamer gst(c.elements);
    Json report = gst.report();
    EXPECT_EQ(report["ok"], c.ok);
    EXPECT_EQ(report["reason"], c.reason);
    EXPECT_EQ(report["platform"], "win32");
    EXPECT_EQ(report["backend"], "gstreamer");
    EXPECT_EQ(report["gstPath"], gst.launcher.string());
    // With no encoder the report must hold an empty array, not null, because that is what an empty
    // vector converts to.
    EXPECT_EQ(report["features"]["h264Encoders"], Json(c.encoders));
    EXPECT_EQ(report["features"]["whipDtlsBackend"], c.ok);
    EXPECT_EQ(report["checkedAt"], gst.clock.now);
    // Expected in every case, even the one without a single element: openssl follows from a
    // launcher being found, not from the probes. With no launcher at all it is false, as
    // NoGStreamerAtAll shows.
    EXPECT_EQ(report["tlsBackends"], Json({{"gnutls", false}, {"openssl", true}, {"schannel", false}}));
}

// Appends at the end, so the encoders keep the order in which a case names them.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One encoder of the three is enough, so their absence is reported once, as a single slash-joined
// entry, and amfh264enc alone satisfies it. Single elements are each named, in the order of the
// profile. whipclientsink is required here even when whipsink is present, unlike on Linux.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshareSupportReport,
    ::testing::Values(
        ReportCase{"everything",
                   plus(kWindowsElements, {"nvh264enc", "mfh264enc"}),
                   true,
                   nullptr,
                   {"nvh264enc", "mfh264enc"}},
        ReportCase{"noEncoders",
                   kWindowsElements,
                   false,
                   "gstreamer is missing: nvh264enc/amfh264enc/mfh264enc",
                   {}},
        ReportCase{"noWhipsinkNoOpus",
                   plus(without(kWindowsElements, {"whipsink", "opusenc"}), {"amfh264enc"}),
                   false,
                   "gstreamer is missing: whipsink, opusenc",
                   {"amfh264enc"}},
        ReportCase{"whipsinkWithoutClient",
                   plus(without(kWindowsElements, {"whipclientsink"}), {"mfh264enc"}),
                   false,
                   "gstreamer is missing: whipclientsink",
                   {"mfh264enc"}},
        ReportCase{
            "nothing",
            {},
            false,
            "gstreamer is missing: whipsink, whipclientsink, webrtcbin, d3d11screencapturesrc, mfvideosrc, "
            "wasapi2src, opusenc, rtph264pay, h264parse, nvh264enc/amfh264enc/mfh264enc",
            {}}));

TEST(ScreenshareSupportReportShape, FeaturesInTheirOrder) {
    FakeGStreamer gst(plus(without(kWindowsElements, {"mfvideosrc"}), {"nvh264enc"}));
    // Copies the object out, since the report it belongs to is a temporary that ends with this
    // statement.
    Json features = gst.report()["features"];
    std::vector<std::string> keys;
    for (auto& [key, value] : features.items()) keys.push_back(key);
    // Holds only while Json keeps insertion order. A type that sorts its keys would start with
    // d3d11ScreenCapture.
    EXPECT_EQ(keys, (std::vector<std::string>{"whipMuxer", "whipClient", "webrtc", "d3d11ScreenCapture",
                                              "mediaFoundationCapture", "wasapi2", "h264Encoder",
                                              "h264Encoders", "ddagrab", "gfxcapture", "dshowInput",
                                              "h264Nvenc", "libopus", "whipDtlsBackend"}));
    // mfvideosrc was taken out above and nvh264enc put in, so this flag must be off and the next
    // one on.
    EXPECT_EQ(features["mediaFoundationCapture"], false);
    EXPECT_EQ(features["h264Nvenc"], true);
    EXPECT_EQ(features["ddagrab"], false);
}

TEST(ScreenshareSupportReportShape, NoGStreamerAtAll) {
    MapEnvironment environment;
    FakeClock clock;
    // The services take ownership below. This raw pointer only reads the record of questions and
    // is valid as long as they live.
    CountingProbe* probe = new CountingProbe({});
    posix::PosixProcessLauncher processes;
    // No variable names a launcher and the only folder offered is the root, so the search comes
    // back with nothing.
    SearchFolders nowhere{nullptr, [] { return std::optional<fs::path>("/"); }};
    ScreenshareServices services(ScreenshareDeps{windows_profile(), processes, environment, clock, nowhere,
                                                 std::unique_ptr<ElementProbe>(probe),
                                                 std::make_unique<testing::FakeDesktop>()});
    Json report = services.support().report(false);
    // Compares the whole document, because this report has a shape of its own: seven feature flags
    // instead of fourteen, and no h264Encoders list.
    EXPECT_EQ(report, Json::parse(R"({"ok":false,"platform":"win32",
        "reason":"WrenholdStreamer.exe or gst-launch-1.0.exe was not found.","backend":"gstreamer",
        "features":{"whipMuxer":false,"ddagrab":false,"gfxcapture":false,"dshowInput":false,"h264Nvenc":false,
        "libopus":false,"whipDtlsBackend":false},
        "tlsBackends":{"gnutls":false,"openssl":false,"schannel":false},"checkedAt":1700000000000})"));
    // Without a launcher there is nothing to ask, so not one element may be probed.
    EXPECT_TRUE(probe->asked.empty());
}

// The support and encoder caches, with a counting probe and a fake clock.
struct CachedReports {
    // Two elements are far too few for a good report, but the cache tests only need answers that
    // can be counted and compared. The body hands the probe over to the services.
    CachedReports() : probe(new CountingProbe({"whipsink", "nvh264enc"})) {
        write_script(launcher.path() / "bin" / "gst-launch-1.0.exe", "exit 0\n");
        environment.values["WRENHOLD_GSTREAMER_BIN"] =
            (launcher.path() / "bin" / "gst-launch-1.0.exe").string();
        services = std::make_unique<ScreenshareServices>(
            ScreenshareDeps{windows_profile(), processes, environment, clock, testing::no_folders(),
                            std::unique_ptr<ElementProbe>(probe), std::make_unique<testing::FakeDesktop>()});
    }
    TempDir launcher;
    MapEnvironment environment;
    FakeClock clock;
    // Owned by services. Kept here so that tests can count the questions and change which elements
    // are present.
    CountingProbe* probe;
    posix::PosixProcessLauncher processes;
    std::unique_ptr<ScreenshareServices> services;
};

TEST(ScreenshareSupportCache, ThirteenProbesThenNoneFor30Seconds) {
    CachedReports fixture;
    auto& support = fixture.services->support();
    Json first = support.report(false);
    // Ten questions belong to the report itself and three to the encoder list. nvh264enc is in
    // both groups, hence its count of two.
    EXPECT_EQ(fixture.probe->asked.size(), 13u);
    EXPECT_EQ(fixture.probe->count("nvh264enc"), 2u);

    // One millisecond short of the limit. An equal report, checkedAt included, shows that the
    // stored one was returned.
    fixture.clock.now += 29'999;
    EXPECT_EQ(support.report(false), first);
    EXPECT_EQ(fixture.probe->asked.size(), 13u);

    // At exactly 30,000 ms the report is stale, so fresh means an age strictly below the limit.
    // The encoder list lives longer and adds no questions, which leaves ten.
    fixture.clock.now += 1;
    Json third = support.report(false);
    EXPECT_EQ(third["checkedAt"], fixture.clock.now);
    EXPECT_EQ(fixture.probe->asked.size(), 13u + 10u) << "the encoder list is still fresh";
}

TEST(ScreenshareSupportCache, ForceRefreshProbesAgainAndReplacesTheCache) {
    CachedReports fixture;
    auto& support = fixture.services->support();
    support.report(false);
    // Changes the installation behind the cache's back. Only a report that really probes again can
    // see opusenc.
    fixture.probe->present_.insert("opusenc");
    fixture.clock.now += 1000;
    Json forced = support.report(true);
    // 13 + 10: forcing renews the report but not the encoder list, which is one second old and
    // still fresh.
    EXPECT_EQ(fixture.probe->asked.size(), 23u);
    EXPECT_EQ(forced["features"]["libopus"], true);
    EXPECT_EQ(support.report(false), forced) << "a forced report is cached too";
    EXPECT_EQ(fixture.probe->asked.size(), 23u);
}

TEST(ScreenshareSupportCache, AClockThatWentBackCountsAsFresh) {
    CachedReports fixture;
    auto& support = fixture.services->support();
    support.report(false);
    // With steady left unset, ages follow now, so the stored report gets an age of minus one hour.
    // A negative age has to count as fresh.
    fixture.clock.now -= 3'600'000;
    support.report(false);
    // The same launcher path as in the report, so this asks for the very list the report stored,
    // and the count stays at 13.
    fixture.services->encoders().encoders(fixture.environment.values["WRENHOLD_GSTREAMER_BIN"]);
    EXPECT_EQ(fixture.probe->asked.size(), 13u);
}

// Ages run on the steady clock: moving the wall clock back an hour must not
// keep a report (or an encoder list) alive for that hour, and moving it
// forward must not expire one early.
TEST(ScreenshareSupportCache, AgesIgnoreTheWallClock) {
    CachedReports fixture;
    auto& support = fixture.services->support();
    // Set before the first report, since that is when the stored answers get their time stamp,
    // here 5,000.
    fixture.clock.steady = 5'000;
    support.report(false);
    fixture.clock.now += 7'200'000;
    support.report(false);
    EXPECT_EQ(fixture.probe->asked.size(), 13u) << "a wall clock set forward expires nothing";

    // Two hours forward and three back leave the wall clock an hour behind the first report, so
    // only the 30,000 ms added to steady can expire it.
    fixture.clock.now -= 3 * 3'600'000;
    *fixture.clock.steady += 30'000;
    Json fresh = support.report(false);
    EXPECT_EQ(fixture.probe->asked.size(), 23u) << "30 s passed, whatever the wall clock says";
    EXPECT_EQ(fresh["checkedAt"], fixture.clock.now) << "the report still says when, by the wall clock";
    *fixture.clock.steady += 30'000;
    // steady stands at 65,000 now. The report is 30 s old and the encoder list 60 s, so both are
    // renewed: 23 + 10 + 3 = 36.
    support.report(false);
    EXPECT_EQ(fixture.probe->asked.size(), 36u) << "the encoder list expired after 60 s as well";
}

TEST(ScreenshareSupportCache, EncoderListIsKeptPerLauncher) {
    CachedReports fixture;
    auto& encoders = fixture.services->encoders();
    EXPECT_EQ(encoders.encoders("/a/gst-launch-1.0.exe"), std::vector<std::string>{"nvh264enc"});
    EXPECT_EQ(encoders.encoders("/b/gst-launch-1.0.exe"), std::vector<std::string>{"nvh264enc"});
    encoders.encoders("/a/gst-launch-1.0.exe");
    // Three questions for each of the two paths and none for the repeat. Storing the second path's
    // list must not push out the first.
    EXPECT_EQ(fixture.probe->asked.size(), 6u);
}

TEST(ScreenshareSupportLinux, ReportsTheSessionAndWhatIsMissing) {
    TempDir temp;
    const auto launcher = temp.path() / "bin" / "gst-launch-1.0";
    write_script(launcher, "exit 0\n");
    MapEnvironment environment;
    environment.values["WRENHOLD_GSTREAMER_BIN"] = launcher.string();
    environment.values["DISPLAY"] = ":0";
    FakeClock clock;
    posix::PosixProcessLauncher processes;
    // No whipclientsink: Linux publishes through our whipsink and only reports it.
    auto* probe =
        new CountingProbe({"webrtcbin", "ximagesrc", "v4l2src", "pulsesrc", "opusenc", "rtph264pay",
                           "h264parse", "rtpopuspay", "nicesink", "dtlssrtpenc", "x264enc", "whipsink"});
    ScreenshareServices services(ScreenshareDeps{linux_profile(), processes, environment, clock,
                                                 testing::no_folders(), std::unique_ptr<ElementProbe>(probe),
                                                 std::make_unique<testing::FakeDesktop>()});
    // Good although whipclientsink is absent: on Linux it only shows up as whipClient being false,
    // while whipsink sets whipMuxer.
    Json report = services.support().report(false);
    EXPECT_EQ(report["ok"], true);
    EXPECT_EQ(report["platform"], "linux");
    EXPECT_EQ(report["displaySession"], "x11");
    EXPECT_EQ(report["features"]["h264Encoders"], Json::array({"x264enc"}));
    EXPECT_EQ(report["features"]["whipClient"], false);
    EXPECT_EQ(report["features"]["whipMuxer"], true);

    probe->present_.erase("nicesink");
    // The clock stands still in this test, so without forcing, the first report would simply be
    // returned again.
    report = services.support().report(true);
    EXPECT_EQ(report["reason"], "gstreamer is missing: nicesink") << "webrtcbin cannot connect without it";
    // Put back before whipsink is removed, or the next reason would name both.
    probe->present_.insert("nicesink");

    probe->present_.erase("whipsink");
    // DISPLAY is still set, so this also shows that the Wayland variable wins when both are
    // present. The two problems are then joined into one reason with a semicolon.
    environment.values["WAYLAND_DISPLAY"] = "wayland-0";
    report = services.support().report(true);
    EXPECT_EQ(report["reason"],
              "gstreamer is missing: whipsink; native screen capture is not supported on a Wayland session");
    EXPECT_EQ(report["displaySession"], "wayland");
}

}  // namespace
}  // namespace wrenhold::screenshare
