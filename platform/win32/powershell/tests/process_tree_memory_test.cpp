#include <gtest/gtest.h>

#include "shell/tests/stand_in_powershell.hpp"
#include "wrenhold/win32/powershell_process_tree_memory.hpp"

namespace wrenhold::win32 {
namespace {

TEST(AppMetricsScript, RunsThroughPowerShellWithTheRootFilledIn) {
    auto spec = app_metrics_spec(4242);
    EXPECT_EQ(spec.program, "powershell");
    EXPECT_EQ(spec.stdin_mode, platform::StreamMode::Null);
    // Stops the test here on a wrong count, since the lines below index up to args[3].
    ASSERT_EQ(spec.args.size(), 4u);
    EXPECT_EQ(spec.args[0], "-NoProfile");
    EXPECT_EQ(spec.args[1], "-NonInteractive");
    EXPECT_EQ(spec.args[2], "-Command");
    const auto& script = spec.args[3];
    // The newline pins the whole number: "$root = 42421" would not match.
    EXPECT_NE(script.find("$root = 4242\n"), std::string::npos);
    EXPECT_EQ(script.find("__ROOT_PID__"), std::string::npos);
    for (const char* part :
         {"$ErrorActionPreference = 'SilentlyContinue'", "Get-CimInstance Win32_Process", "Get-Process -Id",
          "[math]::Round($process.WorkingSet64 / 1MB, 1)", "Sort-Object -Property memMB -Descending",
          "ToUnixTimeMilliseconds()", "ConvertTo-Json -Depth 4 -Compress"}) {
        EXPECT_NE(script.find(part), std::string::npos) << part;
    }
}

using shell::testing::StandInPowerShell;

TEST(PowerShellProcessTreeMemory, NoReadableRootIsAnError) {
    // Covers a failed exit, an empty array, text that is not JSON, empty rows and a row with pid
    // -1.
    for (const char* body : {"exit 1", "printf '[]'", "printf 'WARNING: x'",
                             R"(printf '{"at":1,"count":0,"totalMB":0,"rows":[]}')",
                             R"(printf '{"rows":[{"pid":-1,"memMB":3}]}')"}) {
        StandInPowerShell powershell(body);
        PowerShellProcessTreeMemory memory(powershell);
        EXPECT_FALSE(memory.tree(31)) << body;
    }
}

}  // namespace
}  // namespace wrenhold::win32
