/*
 * Checks the parsers for /proc text on fixed strings, then the process list and the detector
 * against real processes. GameLookalike starts a copy of `sleep` under a game's name, and the
 * tests find it by pid, since the list also holds whatever else the machine runs. A started
 * program shows up with a delay, so those tests poll with eventually() or wait for an event. The
 * last test joins the real list, the catalog and the poll thread.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "gameactivity/tests/detector_fixture.hpp"
#include "wrenhold/posix/posix_process.hpp"
#include "wrenhold/posix/proc_process_list.hpp"

namespace wrenhold::gameactivity {
namespace {

namespace fs = std::filesystem;
using namespace testing;

struct NameCase {
    std::string name;
    // The raw content of a cmdline file, in which a NUL ends each argument.
    std::string cmdline;
    std::string executable;
};

void PrintTo(const NameCase& param, std::ostream* out) { *out << param.name; }

class CommandLineName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CommandLineName, IsTheFirstArgumentsBaseName) {
    EXPECT_EQ(posix::command_line_name(GetParam().cmdline), GetParam().executable);
}

using namespace std::string_literals;

// The s suffix keeps the embedded NULs, at which a plain literal would be cut. The first case is
// split into two literals because "\030" would be read as one octal escape instead of a NUL
// followed by "30".
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineName,
    ::testing::Values(
        NameCase{"unix_path",
                 "/usr/bin/sleep\0"
                 "30\0"s,
                 "sleep"},
        NameCase{"bare_name", "sleep\0"s, "sleep"},
        NameCase{"wine_windows_path", "C:\\Program Files\\EA\\r5apex.exe\0-novid\0"s, "r5apex.exe"},
        NameCase{"windows_name_with_spaces", "Z:\\games\\Riot\\League of Legends.exe\0"s,
                 "League of Legends.exe"},
        NameCase{"mixed_separators", "/home/u/Games\\ELDEN RING/Game\\eldenring.exe\0"s, "eldenring.exe"},
        NameCase{"a_slash_in_a_later_argument_does_not_count", "cs2.exe\0/tmp/x\0"s, "cs2.exe"},
        NameCase{"kernel_thread", ""s, ""}, NameCase{"empty_first_argument", "\0next\0"s, ""},
        NameCase{"no_terminating_nul", "/opt/game/gta5.exe"s, "gta5.exe"}),
    [](const auto& info) { return info.param.name; });

struct StatCase {
    std::string name;
    std::string line;
    // Empty when the line has no usable start time.
    std::optional<std::uint64_t> ticks;
};

void PrintTo(const StatCase& param, std::ostream* out) { *out << param.name; }

class StatStartTicks : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatStartTicks, ReadsField22) {
    EXPECT_EQ(posix::stat_start_ticks(GetParam().line), GetParam().ticks);
}

// What follows the name in a stat line. "S" is field 3, so 987654 is field 22, the start time in
// clock ticks since boot.
const std::string kStatTail =
    " S 1 4242 4242 0 -1 4194560 97 0 0 0 0 0 0 0 20 0 1 0 987654 5603328 230 18446744073709551615 1 1 0 0 "
    "0 0 0 0 0 0 0 0 17 1 0 0 0 0 0\n";

// A name may itself hold spaces and parentheses, so fields can be counted only from the last ")".
// In "(a) b (c) d)", counting from the first one would take "b" for field 3 and read a wrong
// number as the start.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatStartTicks,
    ::testing::Values(StatCase{"plain_name", "4242 (sleep)" + kStatTail, 987654},
                      StatCase{"name_with_spaces_and_parentheses", "4242 (a) b (c) d)" + kStatTail, 987654},
                      StatCase{"cut_short", "4242 (sleep) S 1 4242 4242 0 -1", std::nullopt},
                      StatCase{"no_name", "4242 sleep S", std::nullopt},
                      StatCase{"not_a_number",
                               "4242 (x) S 1 4242 4242 0 -1 4194560 97 0 0 0 0 0 0 0 20 0 1 0 soon 1",
                               std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(BootTime, ComesFromTheBtimeLine) {
    EXPECT_EQ(posix::boot_time_seconds("cpu  1 2 3\nintr 5\nbtime 1765780000\nprocesses 9\n"), 1765780000);
    // "btimex" shares the first letters with "btime", so a bare prefix match would wrongly yield
    // 5.
    EXPECT_EQ(posix::boot_time_seconds("cpu  1 2 3\nbtimex 5\n"), std::nullopt);
    EXPECT_EQ(posix::boot_time_seconds("btime soon\n"), std::nullopt);
}

// A copy of `sleep` that the process list shows under a game's name.
class GameLookalike {
public:
    GameLookalike(const fs::path& folder, const std::string& file_name,
                  std::optional<std::string> argv0 = {}) {
        auto sleep = fs::exists("/usr/bin/sleep") ? fs::path("/usr/bin/sleep") : fs::path("/bin/sleep");
        auto copy = folder / file_name;
        fs::copy_file(sleep, copy, fs::copy_options::overwrite_existing);
        // The owner needs the execute right to start the copy, whatever rights came with the
        // original.
        fs::permissions(copy, fs::perms::owner_all);
        platform::ProcessSpec spec;
        if (argv0) {
            // bash's exec -a sets the first argument, as Wine does with the Windows path.
            spec.program = "bash";
            // After -c and its script, bash assigns the next arguments to $0 and $1, here the name
            // to show and the copy to run. exec replaces bash in the same process, so pid() is
            // also the pid of the copy.
            spec.args = {"-c", "exec -a \"$0\" \"$1\" 30", *argv0, copy.string()};
        } else {
            spec.program = copy.string();
            // Thirty seconds outlast the waits, and the process still ends by itself if nobody
            // terminates it.
            spec.args = {"30"};
        }
        spec.stdout_mode = platform::StreamMode::Null;
        spec.stderr_mode = platform::StreamMode::Null;
        child_ = std::move(launcher_.spawn(spec).value());
    }
    ~GameLookalike() { end(); }
    std::uint32_t pid() const { return static_cast<std::uint32_t>(child_->pid()); }
    // Can be called early and again by the destructor, because the reset child makes the second
    // call do nothing.
    void end() {
        if (child_) {
            (void)child_->terminate();
            // Reaps the process; until then it would stay in /proc as a zombie.
            child_->wait();
            child_.reset();
        }
    }

private:
    // Declared before the child, so it outlives it on destruction.
    posix::PosixProcessLauncher launcher_;
    std::unique_ptr<platform::ChildProcess> child_;
};

std::optional<platform::ListedProcess> find_pid(const std::vector<platform::ListedProcess>& list,
                                                std::uint32_t pid) {
    for (const auto& process : list) {
        if (process.pid == pid) return process;
    }
    return std::nullopt;
}

std::int64_t now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(ProcProcessList, ShowsARunningProcessByItsFileNameAndStartTime) {
    shell::testing::TempDir temp;
    auto before = now_seconds();
    GameLookalike game(temp.path(), "eldenring.exe");
    // The new process replaces the forked one with the copy; wait for its command line.
    posix::ProcProcessList processes;
    // Kept outside the lambda, so that the entry of the successful try can be examined below.
    std::optional<platform::ListedProcess> found;
    ASSERT_TRUE(eventually([&] {
        auto listed = processes.list({});
        // A failed listing counts as not found yet and is tried again.
        found = listed ? find_pid(*listed, game.pid()) : std::nullopt;
        return found && found->name == "eldenring.exe";
    }));
    ASSERT_TRUE(found->started_at);
    EXPECT_GE(*found->started_at, before - 2);  // the boot time is rounded to whole seconds
    // Start times are rebuilt from boot time and ticks, so a second of rounding is allowed here
    // too.
    EXPECT_LE(*found->started_at, now_seconds() + 1);

    auto self = find_pid(*processes.list({}), static_cast<std::uint32_t>(::getpid()));
    ASSERT_TRUE(self);
    // This is the file name of the test program, so renaming its build target breaks the check.
    EXPECT_EQ(self->name, "gameactivity_proc_tests");
}

TEST(ProcProcessList, NamesWineStyleProcessesByTheirExeFile) {
    shell::testing::TempDir temp;
    // The file itself has a name outside the catalog, so "r5apex.exe" can come from nothing but
    // the first argument.
    GameLookalike game(temp.path(), "sleep-copy",
                       "C:\\Program Files (x86)\\Steam\\steamapps\\Apex\\r5apex.exe");
    posix::ProcProcessList processes;
    EXPECT_TRUE(eventually([&] {
        auto listed = processes.list({});
        auto found = listed ? find_pid(*listed, game.pid()) : std::nullopt;
        return found && found->name == "r5apex.exe";
    }));
}

TEST(ProcProcessList, AMissingProcFolderIsAnError) {
    // The constructor accepts the missing folder; the error comes from list() and names the path.
    posix::ProcProcessList processes("/nonexistent/proc");
    auto listed = processes.list({});
    ASSERT_FALSE(listed.ok());
    EXPECT_NE(listed.error().message.find("/nonexistent/proc"), std::string::npos);
}

TEST(ProcProcessList, DetectorReportsTheGameAndIdleAfterItEnds) {
    shell::testing::TempDir temp;
    posix::ProcProcessList processes;
    DetectorHarness shell(&processes, {.poll_period = std::chrono::milliseconds(50)});
    Json first = shell.call("set_game_activity_enabled", {{"enabled", true}});
    // Not compared with "idle", as the machine's own processes are listed and one of them could
    // match the catalog.
    ASSERT_NE(first["status"], "error") << first.dump();

    // Declared after the harness, so the process is ended before the detector goes.
    GameLookalike game(temp.path(), "eldenring.exe");
    auto seen = shell.windows.wait_for([&](const Json& state) {
        // Compares the pid as well, so that another running game cannot satisfy the wait.
        return state["status"] == "active" && state["activity"]["processId"] == game.pid();
    });
    ASSERT_TRUE(seen) << "the poll thread finds the game; last: " << shell.windows.payloads().back().dump();
    EXPECT_EQ((*seen)["activity"]["activityText"], "Elden Ring");
    EXPECT_EQ((*seen)["activity"]["processName"], "eldenring.exe");
    EXPECT_TRUE((*seen)["activity"]["activityStartedAt"].is_number_integer());

    // The scans before the game started may have sent "idle" too. Skipping all events so far makes
    // the wait accept a later one.
    const auto events_while_running = shell.windows.payloads().size();
    game.end();
    EXPECT_TRUE(shell.windows.wait_for([](const Json& state) { return state["status"] == "idle"; },
                                       events_while_running))
        << "and reports idle once it has ended; last: " << shell.windows.payloads().back().dump();
    // Scans again within the call, so the answer does not depend on when the poll thread last ran.
    EXPECT_EQ(shell.call("invalidate_game_activity_catalog")["state"]["status"], "idle");
}

}  // namespace
}  // namespace wrenhold::gameactivity
