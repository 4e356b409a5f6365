/*
 * Checks the process tree reader from its line parsers up to real processes. Table tests feed
 * single stat and statm lines to the parsers. A fixture then starts a real shell with two sleeps
 * and compares the rows for that tree with the ids the shell printed. The remaining tests point
 * the reader at a temporary folder laid out like /proc, or at a path that does not exist, to build
 * states that are hard to get from a live system, such as a parent loop.
 */
#include "wrenhold/posix/proc_process_tree_memory.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "test_support.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::posix {
namespace {

using testing::shell;

// One stat line and the fields it must parse to; nullopt means the line must be refused.
struct StatCase {
    const char* label;
    const char* line;
    std::optional<StatFields> expected;
};

class StatFieldsTable : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatFieldsTable, ReadsNameAndParent) {
    auto fields = stat_fields(GetParam().line);
    // Asserted first because the checks below read through expected, which must hold a value
    // whenever the parse gave one.
    ASSERT_EQ(fields.has_value(), GetParam().expected.has_value());
    if (fields) {
        EXPECT_EQ(fields->name, GetParam().expected->name);
        EXPECT_EQ(fields->parent_pid, GetParam().expected->parent_pid);
    }
}

// The name runs from the first opening parenthesis to the last closing one, so 77 (a) b (c)) R 1
// gives the name a) b (c), and the parent 1 is read after the state letter R. A missing or
// non-numeric parent refuses the whole line.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatFieldsTable,
    ::testing::Values(StatCase{"plain", "4242 (QtWebEngineProc) S 4100 4242 4242 0 -1 4194560 1 0 0 0",
                               StatFields{"QtWebEngineProc", 4100}},
                      StatCase{"name_with_spaces_and_parens", "77 (a) b (c)) R 1 77 77 0",
                               StatFields{"a) b (c)", 1}},
                      StatCase{"trailing_line_feed", "9 (sh) S 3\n", StatFields{"sh", 3}},
                      StatCase{"no_parent", "9 (sh) S", std::nullopt},
                      StatCase{"parent_not_a_number", "9 (sh) S x1 2", std::nullopt},
                      StatCase{"no_parentheses", "9 sh S 3", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// Of 5000 1234 300 the answer is 1234, counted in pages; a lone field, or a second field that is
// no number, gives nullopt.
TEST(StatmResidentPages, IsTheSecondField) {
    EXPECT_EQ(statm_resident_pages("5000 1234 300 10 0 900 0\n"), 1234u);
    EXPECT_EQ(statm_resident_pages("5000"), std::nullopt);
    EXPECT_EQ(statm_resident_pages("5000 x 1"), std::nullopt);
}

// A shell with two children of its own; it prints their ids, then waits.
class ChildTree : public ::testing::Test {
protected:
    void SetUp() override {
        auto spawned = launcher_.spawn(shell("sleep 30 & echo $!; sleep 30 & echo $!; wait"));
        ASSERT_TRUE(spawned) << spawned.error().message;
        child_ = std::move(spawned.value());
        std::string out;
        std::array<char, 256> buffer{};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A read may return any part of the output, so text is gathered until both line feeds are
        // there; stopping sooner could cut the second id short.
        while (std::count(out.begin(), out.end(), '\n') < 2 && std::chrono::steady_clock::now() < deadline) {
            auto count = child_->read_stdout(buffer);
            // A count of zero means the end of the stream, after which no further id can come.
            ASSERT_TRUE(count && *count > 0) << "the shell ended early";
            out.append(buffer.data(), *count);
        }
        std::size_t at = 0;
        // For the ids 101 and 102, the first pass takes 101 and moves to offset 4, the second
        // takes 102 and moves to 8, the size of the text, which ends the loop.
        while (at < out.size()) {
            auto end = out.find('\n', at);
            grandchildren_.insert(static_cast<std::uint32_t>(std::stoul(out.substr(at, end - at))));
            at = end + 1;
        }
        ASSERT_EQ(grandchildren_.size(), 2u);
        // A forked child is named like its shell until it has run sleep.
        for (auto pid : grandchildren_) {
            auto cmdline = "/proc/" + std::to_string(pid) + "/cmdline";
            // The arguments in cmdline are separated by null bytes and start with the program
            // name, so it is enough that the text begins with sleep.
            while (testing::read_file(cmdline).rfind("sleep", 0) != 0) {
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no sleep in " << pid;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, so the child may be null and the set of ids
        // incomplete.
        if (child_) {
            // A signal to one process does not by itself reach its children, so the sleeps are
            // ended by their own ids.
            for (auto pid : grandchildren_) ::kill(static_cast<pid_t>(pid), SIGKILL);
            (void)child_->terminate();
            child_->wait();
        }
    }

    PosixProcessLauncher launcher_;
    // Declared after the launcher, so it is destroyed first.
    std::unique_ptr<platform::ChildProcess> child_;
    std::set<std::uint32_t> grandchildren_;
};

TEST_F(ChildTree, HoldsTheRootAndEveryDescendantWithItsMemory) {
    ProcProcessTreeMemory memory;
    auto rows = memory.tree(static_cast<std::uint32_t>(child_->pid()));
    ASSERT_TRUE(rows) << rows.error().message;

    ASSERT_FALSE(rows->empty());
    // The root must be the first row; the order of the others is left open, which is why they are
    // gathered in a set.
    EXPECT_EQ(rows->front().pid, static_cast<std::uint32_t>(child_->pid()));
    EXPECT_EQ(rows->front().name, "sh");
    std::set<std::uint32_t> descendants;
    for (std::size_t i = 1; i < rows->size(); ++i) {
        descendants.insert((*rows)[i].pid);
        EXPECT_EQ((*rows)[i].name, "sleep");
    }
    EXPECT_EQ(descendants, grandchildren_);
    for (const auto& row : *rows) {
        EXPECT_GT(row.resident_bytes, 0u) << row.pid;
    }
}

// The walk only goes down: from one sleep it takes in neither the shell above it nor the other
// sleep.
TEST_F(ChildTree, ASubtreeLeavesOutItsParent) {
    ProcProcessTreeMemory memory;
    auto leaf = *grandchildren_.begin();
    auto rows = memory.tree(leaf);
    ASSERT_TRUE(rows) << rows.error().message;
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().pid, leaf);
}

// The folder holds only process 12, so asking for 13 must fail instead of giving an empty list.
TEST(ProcProcessTreeMemory, AProcessThatIsNotRunningIsAnError) {
    testing::TempDir proc;
    testing::write_file(proc.path() / "stat", "btime 1\n");
    testing::write_file(proc.path() / "12" / "stat", "12 (sh) S 1");
    testing::write_file(proc.path() / "12" / "statm", "10 5 1");
    ProcProcessTreeMemory memory(proc.path());
    EXPECT_FALSE(memory.tree(13));
    auto rows = memory.tree(12);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->front().name, "sh");  // no command line: the kernel's name
}

// A pid reused while the folder was listed can make a process the parent of
// its own ancestor: each process is still counted once and the walk ends.
TEST(ProcProcessTreeMemory, AParentLoopFromAReusedPidCountsEachProcessOnce) {
    testing::TempDir proc;
    // The parent of 20 is 22, the parent of 22 is 21 and the parent of 21 is 20 again, while 23 is
    // its own parent.
    testing::write_file(proc.path() / "20" / "stat", "20 (root) S 22");
    testing::write_file(proc.path() / "21" / "stat", "21 (child) S 20");
    testing::write_file(proc.path() / "22" / "stat", "22 (grandchild) S 21");
    testing::write_file(proc.path() / "23" / "stat", "23 (self) S 23");
    for (const char* pid : {"20", "21", "22", "23"}) {
        testing::write_file(proc.path() / pid / "statm", "10 5 1");
    }
    ProcProcessTreeMemory memory(proc.path());

    // Multisets keep duplicates, so a process listed twice would fail the comparison.
    const std::pair<std::uint32_t, std::multiset<std::uint32_t>> cases[] = {{20, {20, 21, 22}}, {23, {23}}};
    for (const auto& [root, expected] : cases) {
        auto rows = memory.tree(root);
        ASSERT_TRUE(rows) << rows.error().message;
        std::multiset<std::uint32_t> pids;
        for (const auto& row : *rows) pids.insert(row.pid);
        EXPECT_EQ(pids, expected) << "from " << root;
    }
}

// Files of any size are read whole up to the limit, however the reads split them.
TEST(ProcProcessTreeMemory, ALongCommandLineStillNamesTheProcess) {
    testing::TempDir proc;
    testing::write_file(proc.path() / "30" / "stat", "30 (short) S 1");
    testing::write_file(proc.path() / "30" / "statm", "10 5 1");
    std::string cmdline = "/usr/lib/a-program-with-a-long-name";
    // The null byte ends the program path; the 20000 letters after it form one long argument that
    // must not enter the name.
    cmdline.push_back('\0');
    cmdline += std::string(20000, 'x');
    testing::write_file(proc.path() / "30" / "cmdline", cmdline);
    ProcProcessTreeMemory memory(proc.path());
    auto rows = memory.tree(30);
    ASSERT_TRUE(rows);
    // The name is the last part of the path on the command line, not the different name in the
    // stat file.
    EXPECT_EQ(rows->front().name, "a-program-with-a-long-name");
}

TEST(ProcProcessTreeMemory, AMissingProcFolderIsAnError) {
    ProcProcessTreeMemory memory("/nonexistent/proc");
    EXPECT_FALSE(memory.tree(1));
}

}  // namespace
}  // namespace wrenhold::posix
