/*
 * Checks where the launcher is looked for, in which order, and which variables the started
 * launcher receives. Tree lays out a temporary program folder and working folder, and the lookup
 * tests add files or variables to it and call find() again. Files are added and never taken away
 * within a test, so a later expectation also shows which place outranks the earlier ones. The
 * child environment tests work on the launcher's path and the folders around it instead.
 */
#include <gtest/gtest.h>

#include "screenshare/tests/screenshare_fakes.hpp"

namespace wrenhold::screenshare {
namespace {

namespace fs = std::filesystem;
using testing::MapEnvironment;
using testing::TempDir;
using testing::write_script;

// program/ holds the shell, work/a/b is the working folder, sys/ an installed GStreamer.
struct Tree {
    Tree() {
        fs::create_directories(program());
        fs::create_directories(work());
        // The lambdas capture this, so a Tree has to stay where it was constructed: a copied or
        // moved one would still ask the old object for its folders.
        folders = {[this] { return std::optional<fs::path>(program()); },
                   [this] { return std::optional<fs::path>(work()); }};
    }
    fs::path program() const { return temp.path() / "program"; }
    fs::path work() const { return temp.path() / "work" / "a" / "b"; }
    // Gives the first of the layouts searched below a base folder, base/gstreamer/<os>/bin. The
    // other layouts are spelled out in the tests.
    fs::path bundle(const fs::path& base, const std::string& os = "win-msvc-x64") const {
        return base / "gstreamer" / os / "bin";
    }
    void add(const fs::path& path) { write_script(path, "exit 0\n"); }
    std::optional<fs::path> find(const GstProfile& profile = windows_profile()) const {
        return find_launcher(profile, environment, folders);
    }

    TempDir temp;
    MapEnvironment environment;
    SearchFolders folders;
};

// Goes from the weakest place to the strongest: installed root, bundle above the working folder,
// bundle beside the program, and last the own launcher's name in that same folder.
TEST(ScreenshareLauncherLookup, OwnLauncherWinsWithinAFolderAndEarlierFoldersWin) {
    Tree tree;
    const auto root = tree.temp.path() / "installed";
    tree.environment.values["GSTREAMER_1_0_ROOT_MSVC_X86_64"] = root.string();
    tree.add(root / "bin" / "gst-launch-1.0.exe");
    EXPECT_EQ(tree.find(), root / "bin" / "gst-launch-1.0.exe");

    // The working folder is work/a/b, so work is its grandparent, the furthest folder upwards that
    // is searched.
    const auto grandparent_bundle =
        tree.temp.path() / "work" / "native" / "gstreamer" / "win-msvc-x64" / "bin";
    tree.add(grandparent_bundle / "gst-launch-1.0.exe");
    EXPECT_EQ(tree.find(), grandparent_bundle / "gst-launch-1.0.exe");

    tree.add(tree.bundle(tree.program()) / "gst-launch-1.0.exe");
    EXPECT_EQ(tree.find(), tree.bundle(tree.program()) / "gst-launch-1.0.exe");
    tree.add(tree.bundle(tree.program()) / "WrenholdStreamer.exe");
    EXPECT_EQ(tree.find(), tree.bundle(tree.program()) / "WrenholdStreamer.exe");
}

TEST(ScreenshareLauncherLookup, CandidateOrderCoversEveryBaseFolder) {
    Tree tree;
    tree.environment.values["GSTREAMER_1_0_ROOT_MSVC_X86_64"] = "/gst";
    auto candidates = launcher_candidates(windows_profile(), tree.environment, tree.folders);
    // Four base folders (program, work/a/b, work/a, work) times five bundle layouts times two file
    // names make 40, and the installed root and the fixed Program Files path make 42. An index is
    // 10 * base + 2 * layout + name, so 5 is the program folder's third layout with the second
    // name.
    ASSERT_EQ(candidates.size(), 4u * 10u + 2u);
    const auto tail = fs::path("electron") / "native" / "gstreamer" / "win-msvc-x64" / "bin";
    EXPECT_EQ(candidates[0], tree.bundle(tree.program()) / "WrenholdStreamer.exe");
    EXPECT_EQ(candidates[1], tree.bundle(tree.program()) / "gst-launch-1.0.exe");
    EXPECT_EQ(candidates[5], tree.program() / tail / "gst-launch-1.0.exe");
    // Paths compare component by component without being normalised, so a resolved ".." would fail
    // here.
    EXPECT_EQ(candidates[8], tree.program() / ".." / "Wrenhold-Client" / tail / "WrenholdStreamer.exe")
        << "\"..\" stays a literal component";
    EXPECT_EQ(candidates[10], tree.bundle(tree.work()) / "WrenholdStreamer.exe");
    EXPECT_EQ(candidates[20], tree.bundle(tree.work().parent_path()) / "WrenholdStreamer.exe");
    EXPECT_EQ(candidates[30], tree.bundle(tree.work().parent_path().parent_path()) / "WrenholdStreamer.exe");
    EXPECT_EQ(candidates[40], fs::path("/gst") / "bin" / "gst-launch-1.0.exe");
    EXPECT_EQ(candidates[41],
              fs::path("C:\\Program Files\\GStreamer\\1.0\\msvc_x86_64\\bin\\gst-launch-1.0.exe"));

    // The null program function adds no base folder and "/" is its own parent, which leaves one
    // base of 10 candidates. The environment is empty, so the fixed installation path is the one
    // extra.
    SearchFolders root_only{nullptr, [] { return std::optional<fs::path>("/"); }};
    EXPECT_EQ(launcher_candidates(windows_profile(), MapEnvironment(), root_only).size(), 10u + 1u)
        << "the root folder has no parent";
}

TEST(ScreenshareLauncherLookup, OverrideMustNameAPlainFile) {
    Tree tree;
    tree.add(tree.bundle(tree.program()) / "WrenholdStreamer.exe");
    const auto other = tree.temp.path() / "not-gstreamer.txt";
    tree.add(other);

    tree.environment.values["WRENHOLD_GSTREAMER_BIN"] = other.string();
    EXPECT_EQ(tree.find(), other) << "an existing file wins over every candidate";

    tree.environment.values["WRENHOLD_GSTREAMER_BIN"] = tree.temp.path().string();
    EXPECT_EQ(tree.find(), tree.bundle(tree.program()) / "WrenholdStreamer.exe") << "a folder is ignored";

    // The link points to the very file accepted above, so the refusal comes from its being a link
    // and not from its target.
    const auto link = tree.temp.path() / "link.exe";
    fs::create_symlink(other, link);
    tree.environment.values["WRENHOLD_GSTREAMER_BIN"] = link.string();
    EXPECT_EQ(tree.find(), tree.bundle(tree.program()) / "WrenholdStreamer.exe")
        << "a symbolic link is ignored";

    tree.environment.values["WRENHOLD_GSTREAMER_BIN"] = (tree.temp.path() / "missing").string();
    EXPECT_EQ(tree.find(), tree.bundle(tree.program()) / "WrenholdStreamer.exe");
}

TEST(ScreenshareLauncherLookup, NothingFoundAndFoldersThatCannotBeDetermined) {
    Tree tree;
    EXPECT_FALSE(tree.find().has_value());
    SearchFolders none{[] { return std::optional<fs::path>(); }, [] { return std::optional<fs::path>(); }};
    // With no base folder and no variables, the fixed installation path is all that remains.
    EXPECT_EQ(launcher_candidates(windows_profile(), MapEnvironment(), none).size(), 1u);
}

TEST(ScreenshareLauncherLookup, LinuxLooksInBundlesThenThePath) {
    Tree tree;
    const auto system = tree.temp.path() / "usr" / "bin";
    tree.add(system / "gst-launch-1.0");
    // The two empty entries and the folder that does not exist must not stop the search before it
    // reaches the last entry.
    tree.environment.values["PATH"] = "::" + (tree.temp.path() / "empty").string() + ":" + system.string();
    EXPECT_EQ(tree.find(linux_profile()), system / "gst-launch-1.0");
    tree.add(tree.bundle(tree.work(), "linux-x86_64") / "WrenholdStreamer");
    EXPECT_EQ(tree.find(linux_profile()), tree.bundle(tree.work(), "linux-x86_64") / "WrenholdStreamer");
    // The Linux files carry other names and sit in another platform folder, so the Windows profile
    // matches none of them.
    EXPECT_EQ(tree.find(windows_profile()), std::nullopt) << "no Windows names in a Linux tree";
}

// Drops the order, for tests that care about names and values alone. Should a name occur twice,
// the map keeps the first entry.
std::map<std::string, std::string> as_map(const ChildEnvironment& entries) {
    return {entries.begin(), entries.end()};
}

TEST(ScreenshareChildEnvironment, BinFolderUnderAGStreamerRoot) {
    TempDir temp;
    const auto root = temp.path() / "gst";
    const auto launcher = root / "bin" / "gst-launch-1.0.exe";
    MapEnvironment environment;
    // The bytes ff fe are not valid UTF-8. They must come through unchanged, so the value may not
    // be re-encoded on the way.
    environment.values["PATH"] = std::string("C:\\Windows;\xff\xfe odd");

    auto entries = child_environment(windows_profile(), launcher, environment);
    ASSERT_EQ(entries.size(), 1u) << "no plugin folder, no scanner";
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{
                              "PATH", (root / "bin").string() + ";C:\\Windows;\xff\xfe odd"}));

    fs::create_directories(root / "lib" / "gstreamer-1.0");
    entries = child_environment(windows_profile(), launcher, environment);
    // PATH plus four plugin variables, all dependent on the plugin folder existing under the root.
    // The scanner adds two more further down, which makes seven.
    ASSERT_EQ(entries.size(), 5u);
    const auto plugins = (root / "lib" / "gstreamer-1.0").string();
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"GST_PLUGIN_PATH", plugins}));
    EXPECT_EQ(entries[4], (std::pair<std::string, std::string>{"GST_PLUGIN_SYSTEM_PATH_1_0", plugins}));

    const auto scanner = root / "libexec" / "gstreamer-1.0" / "gst-plugin-scanner.exe";
    fs::create_directories(scanner);  // a folder is not a scanner
    EXPECT_EQ(child_environment(windows_profile(), launcher, environment).size(), 5u);
    // The folder has to go before a file of the same name can be written.
    fs::remove(scanner);
    write_script(scanner, "");
    entries = child_environment(windows_profile(), launcher, environment);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[5], (std::pair<std::string, std::string>{"GST_PLUGIN_SCANNER", scanner.string()}));
    EXPECT_EQ(entries[6].first, "GST_PLUGIN_SCANNER_1_0");
}

TEST(ScreenshareChildEnvironment, OtherFoldersGetOnlyThePath) {
    TempDir temp;
    // The plugin folder exists, but the launcher sits in tools and not in bin, so its parent is
    // not taken for a GStreamer root.
    fs::create_directories(temp.path() / "lib" / "gstreamer-1.0");
    MapEnvironment environment;
    auto entries = child_environment(linux_profile(), temp.path() / "tools" / "gst-launch-1.0", environment);
    // With PATH unset the value is the folder alone. A trailing separator would leave an empty
    // entry, which POSIX reads as the current folder.
    EXPECT_EQ(as_map(entries),
              (std::map<std::string, std::string>{{"PATH", (temp.path() / "tools").string()}}));
    environment.values["PATH"] = "/usr/bin:/bin";
    EXPECT_EQ(as_map(child_environment(linux_profile(), "/opt/x/bin/gst-launch-1.0", environment))["PATH"],
              "/opt/x/bin:/usr/bin:/bin");
    // A bare file name has no folder to put in front of PATH, so nothing is set at all.
    EXPECT_TRUE(child_environment(linux_profile(), "gst-launch-1.0", environment).empty());
}

}  // namespace
}  // namespace wrenhold::screenshare
