/*
 * Exercises the cleanup of leftover publisher launchers at three levels. A table of altered
 * process snapshots drives the predicate that decides whether one process counts as stale. Real
 * child processes, told apart by an environment marker, then go through a whole cleanup run on the
 * Linux profile. The PowerShell counterpart is checked as text only and is never run here.
 */
#include "screenshare/stale_publishers.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "screenshare/tests/publisher_fixtures.hpp"

namespace wrenhold::screenshare {
namespace {

using namespace testing;

constexpr unsigned kOwnUid = 1000;

// The baseline that the predicate accepts as it stands. A case expecting false therefore owes that
// result to its own change, not to some other sign that was absent from the start.
ProcessSnapshot ours() {
    return {4242,
            kOwnUid,
            "gst-launch-1.0",
            {"/opt/gst/bin/gst-launch-1.0", "ximagesrc", "!", "whipsink", "whip-endpoint=\"https://h/w\""},
            {"PATH=/usr/bin", "WRENHOLD_PUBLISHER_MARKER=mark"}};
}

struct StaleCase {
    std::string name;
    // Edits a fresh copy of the baseline in place, so no case sees what another one did.
    std::function<void(ProcessSnapshot&)> change;
    bool stale;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.name; }

class ScreenshareStaleLauncher : public ::testing::TestWithParam<StaleCase> {};

TEST_P(ScreenshareStaleLauncher, IsOursOnlyWithEverySign) {
    auto process = ours();
    GetParam().change(process);
    EXPECT_EQ(is_stale_launcher(process, kOwnUid, linux_profile(), "mark"), GetParam().stale);
}

// Owner, program name, marker and WHIP sink must all fit. The name "WrenholdStreame" has 15
// characters, the most that Linux keeps of a process name, so the 16-character WrenholdStreamer
// has to be recognised without its last letter.
INSTANTIATE_TEST_SUITE_P(
    Snapshots, ScreenshareStaleLauncher,
    ::testing::Values(
        StaleCase{"Ours", [](ProcessSnapshot&) {}, true},
        StaleCase{"ProductLauncherNameCutByProc", [](ProcessSnapshot& p) { p.name = "WrenholdStreame"; },
                  true},
        StaleCase{"ClientSinkOnly",
                  [](ProcessSnapshot& p) {
                      // The mixed case is deliberate input: the sink has to be recognised whatever
                      // its letter case, and with neither whipsink nor whip-endpoint on the line.
                      p.command = {"gst-launch-1.0", "WHIPClientSink", "name=s"};
                  },
                  true},
        StaleCase{"AnotherUsersMarkedLauncher", [](ProcessSnapshot& p) { p.uid = 0; }, false},
        StaleCase{"Unmarked", [](ProcessSnapshot& p) { p.environment = {"PATH=/usr/bin"}; }, false},
        StaleCase{"MarkedByAnotherValue",
                  [](ProcessSnapshot& p) { p.environment = {"WRENHOLD_PUBLISHER_MARKER=other"}; }, false},
        StaleCase{"MarkerOnlyInTheCommandLine",
                  [](ProcessSnapshot& p) {
                      // The same text that would count in the environment is moved to the
                      // arguments, where it must carry no weight.
                      p.environment = {};
                      p.command.push_back("WRENHOLD_PUBLISHER_MARKER=mark");
                  },
                  false},
        StaleCase{"AnotherProgram", [](ProcessSnapshot& p) { p.name = "obs"; }, false},
        StaleCase{"NoWhipSink",
                  [](ProcessSnapshot& p) {
                      // Owner, name and marker still fit here, so the absent WHIP sink alone makes
                      // the answer false.
                      p.command = {"gst-launch-1.0", "fakesink"};
                  },
                  false}),
    [](const auto& info) { return info.param.name; });

// Launchers that wait on a fifo: no child process, no CPU, until killed.
class FifoLaunchers {
public:
    FifoLaunchers() {
        fifo = temp.path() / "hold";
        ::mkfifo(fifo.c_str(), 0600);
        // Opening the fifo with <> gives the shell a write end of its own, so the read never meets
        // end of file and blocks until a signal comes. Being a shell builtin, read also starts no
        // further process.
        write_script(temp.path() / "bin" / "gst-launch-1.0", "read x <> \"" + fifo.string() + "\"\n");
    }
    // Returns the child's pid, or 0 when the spawn failed, which is what the test's combined
    // assertion relies on. The handle stays in children so that ended() and the destructor can
    // still wait on it.
    int start(const std::map<std::string, std::string>& env) {
        platform::ProcessSpec spec;
        spec.program = (temp.path() / "bin" / "gst-launch-1.0").string();
        spec.args = {"ximagesrc", "!", "whipsink", "whip-endpoint=\"https://h/w\""};
        spec.env_set = env;
        spec.stdout_mode = platform::StreamMode::Null;
        spec.stderr_mode = platform::StreamMode::Null;
        auto child = processes.spawn(spec);
        if (!child) return 0;
        children.push_back(std::move(*child));
        return children.back()->pid();
    }
    // Polls for at most 50 × 20 ms, about one second, since a signalled process needs a moment to
    // exit. A pid that was not started here gives false at once.
    bool ended(int pid) {
        for (auto& child : children) {
            if (child->pid() != pid) continue;
            for (int i = 0; i < 50; ++i) {
                if (child->try_wait()) return true;
                std::this_thread::sleep_for(20ms);
            }
        }
        return false;
    }
    // Ends the launchers that the cleanup spared, which would otherwise block on the fifo for
    // good. The wait after each terminate collects the child before the temporary folder goes
    // away.
    ~FifoLaunchers() {
        for (auto& child : children) {
            (void)child->terminate();
            child->wait();
        }
    }
    TempDir temp;
    std::filesystem::path fifo;
    posix::PosixProcessLauncher processes;
    // Declared last and so destroyed first, ahead of the process launcher that made these
    // children.
    std::vector<std::unique_ptr<platform::ChildProcess>> children;
};

TEST(ScreenshareStaleCleanup, EndsMarkedLaunchersAndSparesTheRest) {
    FifoLaunchers launchers;
    // The pid keeps test runs going on at the same time from ending each other's launchers.
    const std::string mark = "stale-test-" + std::to_string(::getpid());
    const int marked = launchers.start({{kPublisherMarkerVariable, mark}});
    const int kept = launchers.start({{kPublisherMarkerVariable, mark}});
    const int unmarked = launchers.start({});
    // Begins with the full mark, so comparing only a prefix would wrongly end this one.
    const int other_mark = launchers.start({{kPublisherMarkerVariable, mark + "-elsewhere"}});
    ASSERT_TRUE(marked && kept && unmarked && other_mark);
    std::this_thread::sleep_for(100ms);  // let the scripts exec

    posix::PosixProcessLauncher processes;
    // kept carries the same mark as marked, so nothing but its place in this list protects it.
    stale_publisher_cleanup(linux_profile(), processes, mark)->run({kept});

    EXPECT_TRUE(launchers.ended(marked));
    EXPECT_TRUE(process_alive(kept)) << "our own live launcher is spared";
    EXPECT_TRUE(process_alive(unmarked));
    EXPECT_TRUE(process_alive(other_mark));
}

TEST(ScreenshareStaleCleanupScript, MatchesOurLaunchersAndEscapesTheServiceHost) {
    const std::string plain = stale_publisher_script("");
    EXPECT_NE(plain.find("Get-CimInstance Win32_Process"), std::string::npos);
    EXPECT_NE(plain.find("-match 'whipsink|whipclientsink|whip-endpoint='"), std::string::npos);
    // The closing quote right after the name matters: a trailing | would add an empty alternative,
    // and that matches every string.
    EXPECT_NE(plain.find("-match 'Wrenhold'"), std::string::npos);
    EXPECT_NE(plain.find("Stop-Process -Id $_.ProcessId -Force -ErrorAction SilentlyContinue"),
              std::string::npos);
    EXPECT_EQ(plain.find("__OWNER_PATTERN__"), std::string::npos);

    const std::string hosted = stale_publisher_script("chat.example.org");
    // The dots arrive escaped for the regular expression, so a host such as chatXexample.org does
    // not match.
    EXPECT_NE(hosted.find("-match 'Wrenhold|chat\\.example\\.org'"), std::string::npos);
    // A quote in the setting cannot end the PowerShell string.
    EXPECT_NE(stale_publisher_script("a'b").find("'Wrenhold|a''b'"), std::string::npos);
}

}  // namespace
}  // namespace wrenhold::screenshare
