/*
 * Tests starting with Windows through the current user's registry. RunKeyStartup is driven by
 * set_enabled and is_enabled, while the helpers read and write the same values directly, to check
 * its work or to play the part of Windows and of other programs. Being on takes two things: a Run
 * value that names this program, and no approval value that switches it off. The plain tests at
 * the end cover the two parsers without touching the registry.
 */
#include <windows.h>
// windows.h first: the registry calls rely on its types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wrenhold/win32/run_key_startup.hpp"
#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::win32 {
namespace {

// An entry of its own, so that the tests never touch the product's.
const std::string kEntry = "Wrenhold Lantern Test Entry";
// Must spell the same name as kEntry: the helpers use this one and RunKeyStartup the other, and
// both must reach the same value.
const std::wstring kEntryWide = L"Wrenhold Lantern Test Entry";
// The folder has spaces in it, so that the quotes around the stored path matter.
const std::filesystem::path kProgram = L"C:\\Program Files\\Wrenhold Lantern\\WrenholdDesktop.exe";

std::optional<std::wstring> run_value() {
    wchar_t data[1024];
    // Counted in bytes, as the registry call expects, not in characters. Any failure, a missing
    // value included, reads as nullopt.
    DWORD size = sizeof data;
    if (::RegGetValueW(HKEY_CURRENT_USER, std::wstring(kRunKey).c_str(), kEntryWide.c_str(), RRF_RT_REG_SZ,
                       nullptr, data, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(data);
}

// ASSERT_EQ needs a function returning void, and a failure leaves this helper without stopping the
// test that called it.
void set_string(std::wstring_view key, const std::wstring& text) {
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, std::wstring(key).c_str(), kEntryWide.c_str(), REG_SZ,
                                text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

void set_approval(std::vector<unsigned char> bytes) {
    ASSERT_EQ(
        ::RegSetKeyValueW(HKEY_CURRENT_USER, std::wstring(kStartupApprovedKey).c_str(), kEntryWide.c_str(),
                          REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
        ERROR_SUCCESS);
}

// Asks for no data and accepts any type, so it tells just whether the value can be found.
bool approval_present() {
    return ::RegGetValueW(HKEY_CURRENT_USER, std::wstring(kStartupApprovedKey).c_str(), kEntryWide.c_str(),
                          RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

class RunKeyStartupTest : public ::testing::Test {
protected:
    // Clears what an interrupted run may have left. If this fails, the test body is skipped, but
    // TearDown still runs.
    void SetUp() override { ASSERT_TRUE(startup.set_enabled(false).ok()); }
    void TearDown() override { (void)startup.set_enabled(false); }

    RunKeyStartup startup{kEntry, kProgram};
};

TEST_F(RunKeyStartupTest, OnWritesTheQuotedProgramWithNoArguments) {
    ASSERT_TRUE(startup.set_enabled(true).ok());
    EXPECT_EQ(run_value(), L"\"C:\\Program Files\\Wrenhold Lantern\\WrenholdDesktop.exe\"");
    EXPECT_EQ(startup.is_enabled().value(), true);
}

TEST_F(RunKeyStartupTest, OffRemovesTheValueAndRemovingTwiceSucceeds) {
    ASSERT_TRUE(startup.set_enabled(true).ok());
    ASSERT_TRUE(startup.set_enabled(false).ok());
    EXPECT_EQ(run_value(), std::nullopt);
    EXPECT_EQ(startup.is_enabled().value(), false);
    EXPECT_TRUE(startup.set_enabled(false).ok());
}

TEST_F(RunKeyStartupTest, ApprovalSwitchedOffByTheUserCountsAsOff) {
    ASSERT_TRUE(startup.set_enabled(true).ok());
    // The Run value stays in place; an odd first byte is enough to make the entry count as off,
    // and the even one below brings it back.
    set_approval({0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(startup.is_enabled().value(), false);
    set_approval({0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(startup.is_enabled().value(), true);

    // Turning it on in the program turns it back on in Windows too.
    set_approval({0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(startup.set_enabled(true).ok());
    // Turning it on deletes the approval value instead of rewriting it, and a missing one counts
    // as allowed.
    EXPECT_FALSE(approval_present());
    EXPECT_EQ(startup.is_enabled().value(), true);
}

TEST_F(RunKeyStartupTest, AnEntryForAnotherProgramIsNotOurs) {
    // The value has our name but another path, so it counts as off. The next one differs from
    // kProgram in case alone and counts as on.
    set_string(kRunKey, L"\"C:\\Old Place\\WrenholdDesktop.exe\"");
    EXPECT_EQ(startup.is_enabled().value(), false);
    set_string(kRunKey, L"\"c:\\program files\\wrenhold lantern\\wrenholddesktop.exe\"");
    EXPECT_EQ(startup.is_enabled().value(), true);
}

TEST(RunValueProgram, ReadsTheFirstPartOfTheData) {
    // Quoted data runs to the closing quote, so the space in "A B" is kept; unquoted data ends at
    // the first space. Leading spaces are skipped.
    EXPECT_EQ(run_value_program(L"\"C:\\A B\\x.exe\" --flag"), L"C:\\A B\\x.exe");
    EXPECT_EQ(run_value_program(L"C:\\x.exe --flag"), L"C:\\x.exe");
    EXPECT_EQ(run_value_program(L"  C:\\x.exe"), L"C:\\x.exe");
    // A quote that is never closed gives no program, as do empty quotes and empty data.
    EXPECT_EQ(run_value_program(L"\"C:\\unclosed"), std::nullopt);
    EXPECT_EQ(run_value_program(L"\"\""), std::nullopt);
    EXPECT_EQ(run_value_program(L""), std::nullopt);
}

TEST(ApprovalAllows, EvenFirstBytesRunOddOnesDoNot) {
    // The length is given because the bytes contain NULs; built from the literal alone, the string
    // would stop after its first byte.
    EXPECT_TRUE(approval_allows(std::string("\x02\0\0", 3)));
    EXPECT_TRUE(approval_allows(std::string("\x06", 1)));
    EXPECT_FALSE(approval_allows(std::string("\x03\0\0", 3)));
    EXPECT_FALSE(approval_allows(std::string("\x07", 1)));
    EXPECT_TRUE(approval_allows(""));
}

}  // namespace
}  // namespace wrenhold::win32
