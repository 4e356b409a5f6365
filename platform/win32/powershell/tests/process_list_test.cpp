/*
 * Checks the process query in three steps: the command it starts, the reading of finished runs
 * built by hand, and the whole way through list() with a shell script in PowerShell's place. A
 * further table covers the UTF-8 check and repair that parse_process_query() uses for its input
 * and its error messages. The parser cases start no process, as completed() and output() make the
 * runs they read.
 */
#include <gtest/gtest.h>

#include "shell/tests/fakes.hpp"
#include "shell/tests/stand_in_powershell.hpp"
#include "shell/text/utf8_lossy.hpp"
#include "wrenhold/win32/powershell_process_list.hpp"

namespace wrenhold::win32 {
namespace {

using platform::CompletedProcess;
using platform::ListedProcess;
using shell::utf8_lossy;
using shell::utf8_problem;

TEST(ProcessQuery, RunsTheScriptThroughPowerShellWithoutInput) {
    auto spec = process_query_spec();
    EXPECT_EQ(spec.program, "powershell");
    EXPECT_EQ(spec.stdin_mode, platform::StreamMode::Null);
    // The script is compared to the letter, so that a renamed column fails here; the parser looks
    // for exactly these three names.
    const std::vector<std::string> args = {"-NoProfile", "-NonInteractive", "-Command",
                                           "\nGet-CimInstance Win32_Process |\n"
                                           "  Select-Object Name,CreationDate,ProcessId |\n"
                                           "  ConvertTo-Json -Compress\n"};
    EXPECT_EQ(spec.args, args);
}

// Error output is empty unless given, which is what the case of the silent failure needs.
CompletedProcess completed(int code, std::string out, std::string err = {}) {
    CompletedProcess done;
    done.status.code = code;
    done.stdout_text = std::move(out);
    done.stderr_text = std::move(err);
    return done;
}

CompletedProcess output(std::string text) { return completed(0, std::move(text)); }

struct QueryCase {
    std::string name;
    CompletedProcess done;
    std::vector<ListedProcess> processes;
};

void PrintTo(const QueryCase& param, std::ostream* out) { *out << param.name; }

class ProcessQueryOutput : public ::testing::TestWithParam<QueryCase> {};

TEST_P(ProcessQueryOutput, ListsTheProcesses) {
    auto listed = parse_process_query(GetParam().done);
    // This has to end the test on an error, because the next line reads the list, which only a
    // success holds.
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(*listed, GetParam().processes);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ProcessQueryOutput,
    ::testing::Values(
        QueryCase{"nothing", output(""), {}}, QueryCase{"only_white_space", output(" \r\n"), {}},
        QueryCase{"an_empty_array", output("[]"), {}},
        QueryCase{"one_process_as_an_object",
                  output(R"({"Name":"cs2.exe","CreationDate":"/Date(1700000000999)/","ProcessId":42})"
                         "\r\n"),
                  {{"cs2.exe", 1700000000, 42}}},
        QueryCase{
            "an_array_in_order",
            output(R"([{"Name":"System Idle Process","CreationDate":null,"ProcessId":0},)"
                   R"({"Name":"R5Apex.exe","CreationDate":"20240101120000.000000+060","ProcessId":7}])"),
            {{"System Idle Process", std::nullopt, 0}, {"R5Apex.exe", 1704106800, 7}}},
        QueryCase{"elements_that_are_not_objects_are_left_out",
                  output(R"([1,"cs2.exe",null,[{"Name":"a.exe"}],{"Name":"b.exe","ProcessId":1}])"),
                  {{"b.exe", std::nullopt, 1}}},
        QueryCase{
            "a_name_that_is_not_text_is_left_out",
            output(
                R"([{"Name":5,"ProcessId":1},{"ProcessId":2},{"Name":null},{"Name":"c.exe","ProcessId":3}])"),
            {{"c.exe", std::nullopt, 3}}},
        QueryCase{
            "process_ids_outside_32_bits_or_not_integers_are_0",
            output(
                R"([{"Name":"a","ProcessId":4294967295},{"Name":"b","ProcessId":4294967296},)"
                R"({"Name":"c","ProcessId":-1},{"Name":"d","ProcessId":12.5},{"Name":"e","ProcessId":"12"},)"
                R"({"Name":"f"}])"),
            {{"a", std::nullopt, 4294967295u},
             {"b", std::nullopt, 0},
             {"c", std::nullopt, 0},
             {"d", std::nullopt, 0},
             {"e", std::nullopt, 0},
             {"f", std::nullopt, 0}}},
        QueryCase{"a_creation_date_that_is_not_text_is_unknown",
                  output(R"({"Name":"a","CreationDate":1700000000,"ProcessId":1})"),
                  {{"a", std::nullopt, 1}}},
        QueryCase{"any_other_json_value_lists_nothing", output("\"cs2.exe\""), {}},
        QueryCase{"utf8_names_are_kept",
                  output(R"({"Name":"\u00c9lden.exe","ProcessId":1})"),
                  {{"\xC3\x89lden.exe", std::nullopt, 1}}}),
    [](const auto& info) { return info.param.name; });

struct RefusalCase {
    std::string name;
    CompletedProcess done;
    // A part of the message is enough, since the JSON parser words its own errors.
    std::string error_contains;
};

void PrintTo(const RefusalCase& param, std::ostream* out) { *out << param.name; }

class ProcessQueryRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ProcessQueryRefusal, IsAnError) {
    auto listed = parse_process_query(GetParam().done);
    ASSERT_FALSE(listed.ok());
    EXPECT_NE(listed.error().message.find(GetParam().error_contains), std::string::npos)
        << listed.error().message;
}

// Gives a valid array, "[{},{}]" for 2. Empty objects count as entries like full ones and keep the
// text short, well clear of the byte limit.
std::string many_entries(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "{}" : ",{}";
    return text + "]";
}

// The first row has readable output beside exit code 1, so the code has to win. The indexes count
// bytes: ten ASCII characters and the a in front put C3 at 11. E2 82 begins a three-byte character
// that never ends, hence "incomplete". The row with too many bytes is all spaces: if the text were
// trimmed before its size is checked, it would pass as an empty list.
INSTANTIATE_TEST_SUITE_P(
    BadOutput, ProcessQueryRefusal,
    ::testing::Values(
        RefusalCase{"failed_query_gives_its_trimmed_error_output",
                    completed(1, "[]", "\r\n  Access denied.\r\n"), "Access denied."},
        RefusalCase{"error_output_that_is_not_utf8_is_repaired", completed(2, "", "bad \xFF byte"),
                    "bad \xEF\xBF\xBD byte"},
        RefusalCase{"a_silent_failure_names_its_exit", completed(5, ""), "exit code 5"},
        RefusalCase{"output_that_is_not_utf8", output("[{\"Name\":\"a\xC3(\"}]"),
                    "invalid utf-8 sequence of 1 bytes from index 11"},
        RefusalCase{"output_cut_inside_a_character", output("[]\xE2\x82"),
                    "incomplete utf-8 byte sequence from index 2"},
        RefusalCase{"output_that_is_not_json", output("Get-CimInstance : not recognized"), "parse error"},
        RefusalCase{"json_with_trailing_text", output("[] []"), "parse error"},
        RefusalCase{"too_many_entries", output(many_entries(platform::kMaxListedProcesses + 1)), "refused"},
        RefusalCase{"too_many_bytes", output(std::string(kMaxProcessQueryOutput + 1, ' ')), "refused"}),
    [](const auto& info) { return info.param.name; });

// The limit itself is still allowed; one entry more is refused in the table above. Entries are
// counted before names are looked at, so these count although none of them is listed.
TEST(ProcessQuery, TakesAListRightAtTheEntryLimit) {
    auto listed = parse_process_query(output(many_entries(platform::kMaxListedProcesses)));
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_TRUE(listed->empty());  // objects without a name
}

struct Utf8Case {
    std::string name;
    std::string bytes;
    // nullopt means that the bytes are valid, and repaired then equals them.
    std::optional<std::string> problem;
    std::string repaired;
};

void PrintTo(const Utf8Case& param, std::ostream* out) { *out << param.name; }

class Utf8Text : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, IsCheckedAndRepaired) {
    // The check and the repair have to agree: bytes reported as a problem are the ones that get
    // replaced.
    EXPECT_EQ(utf8_problem(GetParam().bytes), GetParam().problem);
    EXPECT_EQ(utf8_lossy(GetParam().bytes), GetParam().repaired);
}

// U+FFFD in UTF-8, the mark the repair puts in for each broken piece.
const std::string kReplacement = "\xEF\xBF\xBD";

// A broken piece is the longest start of a character that could still have been completed. C0 and
// AF can't begin one, so each gets its own mark. ED can't be followed by A0, nor F4 by 90, so
// these sequences break up byte by byte, into three and four marks. E2 82 is a good start that the
// x cuts off: two bytes, one mark. F0 9F 8E at the end of the text lacks only its last byte and is
// reported as incomplete, not invalid.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Text,
    ::testing::Values(Utf8Case{"ascii", "abc", std::nullopt, "abc"},
                      Utf8Case{"two_three_and_four_bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE",
                               std::nullopt, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE"},
                      Utf8Case{"overlong_slash", "a\xC0\xAF",
                               "invalid utf-8 sequence of 1 bytes from index 1",
                               "a" + kReplacement + kReplacement},
                      Utf8Case{"surrogate", "\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0",
                               kReplacement + kReplacement + kReplacement},
                      Utf8Case{"past_u10ffff", "\xF4\x90\x80\x80",
                               "invalid utf-8 sequence of 1 bytes from index 0",
                               kReplacement + kReplacement + kReplacement + kReplacement},
                      Utf8Case{"broken_after_two_bytes", "\xE2\x82x",
                               "invalid utf-8 sequence of 2 bytes from index 0", kReplacement + "x"},
                      Utf8Case{"cut_at_the_end", "ok\xF0\x9F\x8E",
                               "incomplete utf-8 byte sequence from index 2", "ok" + kReplacement}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wrenhold::win32

namespace wrenhold::win32 {
namespace {

using shell::testing::StandInPowerShell;

TEST(PowerShellProcessList, RunsTheQueryAndReadsItsAnswer) {
    // The stand-in checks that the script arrives whole, as the fourth argument.
    StandInPowerShell powershell(
        "case \"$4\" in *'ConvertTo-Json -Compress'*) ;; *) exit 9 ;; esac\n"
        "printf '%s\\r\\n' "
        "'[{\"Name\":\"r5apex.exe\",\"CreationDate\":\"/Date(1700000000999)/\",\"ProcessId\":77}]'");
    PowerShellProcessList list(powershell);
    // A default stop token never asks for a stop.
    auto listed = list.list({});
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(*listed, (std::vector<ListedProcess>{{"r5apex.exe", 1700000000, 77}}));
    // Asserted first because the next line reads through it; it is set only if the launcher was
    // used.
    ASSERT_TRUE(powershell.asked);
    EXPECT_EQ(powershell.asked->program, "powershell");
}

TEST(PowerShellProcessList, AFailedQueryIsItsErrorOutput) {
    // The text ends in a space and a line break, so the exact comparison below also shows that the
    // message is trimmed.
    StandInPowerShell powershell("echo 'Get-CimInstance : Access denied. ' >&2; exit 1");
    PowerShellProcessList list(powershell);
    auto listed = list.list({});
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().message, "Get-CimInstance : Access denied.");
}

TEST(PowerShellProcessList, AQueryThatCannotStartIsTheSystemsError) {
    // This launcher refuses to start anything. Its error has to come out of list() word for word,
    // without a detour through the parser, and it names the program from the spec.
    shell::testing::NoProcesses nothing;
    PowerShellProcessList list(nothing);
    auto listed = list.list({});
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().message, "no processes in this test: powershell");
}

}  // namespace
}  // namespace wrenhold::win32
