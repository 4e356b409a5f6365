/*
 * Checks how a process's parent is read from a stat line and how TargetRule decides which
 * processes are captured. The rule tests build a small fake proc folder on disk, load it into a
 * ProcessTree and ask the rule about single pids. Include mode must accept the target and what
 * descends from it, while exclude mode must give the opposite answer for the same kind of tree.
 */
#include "linux/process_tree.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "linux/target_rule.hpp"

namespace wrenhold::appaudio_helper {
namespace {

namespace fs = std::filesystem;

TEST(AppAudioHelperProcessTree, ReadsTheParentPastAnAwkwardCommandName) {
    // The name holds a space, so splitting the line at spaces would put S where the parent 77 is
    // expected.
    EXPECT_EQ(parent_from_stat("1234 (Web Content) S 77 1234 1234 0 -1"), 77u);
    // The name itself holds closing brackets; only the text after the last one, "R 5", gives the
    // parent.
    EXPECT_EQ(parent_from_stat("1234 (a) b) (c) R 5 1 1"), 5u);
    EXPECT_EQ(parent_from_stat("1234 no name here"), std::nullopt);
    EXPECT_EQ(parent_from_stat("1234 (x) S"), std::nullopt);
}

// A fake proc tree: 100 -> 200 -> 300, 400 on its own, and a 500 <-> 600 loop.
class AppAudioHelperTargetRule : public testing::Test {
protected:
    void SetUp() override {
        // The test program's own pid keeps two runs at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("apphelper-proc-" + std::to_string(::getpid()));
        fs::create_directories(root);
        add(100, 1);
        add(200, 100);
        add(300, 200);
        add(400, 1);
        add(500, 600);
        add(600, 500);
    }
    void TearDown() override { fs::remove_all(root); }
    void add(int pid, int parent) {
        fs::create_directories(root / std::to_string(pid));
        std::ofstream(root / std::to_string(pid) / "stat") << pid << " (player) S " << parent << " 0 0\n";
    }
    fs::path root;
};

TEST_F(AppAudioHelperTargetRule, IncludeModeTakesTheTargetAndItsDescendantsOnly) {
    const ProcessTree tree(root);
    const TargetRule rule(100, true, tree);
    EXPECT_TRUE(rule.captures(100u));
    EXPECT_TRUE(rule.captures(300u));
    EXPECT_FALSE(rule.captures(400u));
    EXPECT_FALSE(rule.captures(1u));
    EXPECT_FALSE(rule.captures(999u));  // gone from /proc
    EXPECT_FALSE(rule.captures(500u));  // a parent loop ends the walk
    EXPECT_FALSE(rule.captures(std::nullopt));
}

TEST_F(AppAudioHelperTargetRule, ExcludeModeTakesEverythingButTheTree) {
    const ProcessTree tree(root);
    const TargetRule rule(200, false, tree);
    EXPECT_FALSE(rule.captures(200u));
    EXPECT_FALSE(rule.captures(300u));
    EXPECT_TRUE(rule.captures(100u));  // the target's parent is not in its tree
    EXPECT_TRUE(rule.captures(400u));
    // A stream with no known process cannot belong to the target, so exclude mode takes it and
    // include mode does not.
    EXPECT_TRUE(rule.captures(std::nullopt));
}

}  // namespace
}  // namespace wrenhold::appaudio_helper
