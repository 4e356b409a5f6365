/*
 * Runs a table of texts through creation_date_seconds() and compares the second, or nullopt, that
 * comes back. Accepted forms stand beside their near misses, so that a change to a length, sign or
 * range check shows up as a named case.
 */
#include "wrenhold/win32/creation_date.hpp"

#include <gtest/gtest.h>

namespace wrenhold::win32 {
namespace {

struct DateCase {
    std::string name;
    std::string text;
    std::optional<std::int64_t> seconds;
};

// GoogleTest finds this by the argument's type and prints the name when a case fails, in place of
// the raw bytes of the struct.
void PrintTo(const DateCase& param, std::ostream* out) { *out << param.name; }

class CreationDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(CreationDate, GivesTheStartSecond) {
    // Both sides are optionals, so a refused text can't pass for second 0.
    EXPECT_EQ(creation_date_seconds(GetParam().text), GetParam().seconds);
}

// The refused CIM numbers lie just outside the accepted ranges, such as hour 24 or second 61. Of
// the rolling rows, 23:59:60 becomes the first second of 2024 and 31 February 2023 becomes 3
// March. The row with letters has a capital O for the month's first digit. The row with trailing
// text shows that only the first 25 characters are read; the ISO text has 19 and fails the length
// check.
INSTANTIATE_TEST_SUITE_P(
    Forms, CreationDate,
    ::testing::Values(DateCase{"json_date_drops_the_milliseconds", "/Date(1700000000999)/", 1700000000},
                      DateCase{"json_date_with_plus_sign", "/Date(+1700000000999)/", 1700000000},
                      DateCase{"json_date_before_1970_truncates_toward_zero", "/Date(-1500)/", -1},
                      DateCase{"json_date_in_white_space", "  /Date(86400000)/\n", 86400},
                      DateCase{"json_date_without_a_number", "/Date()/", std::nullopt},
                      DateCase{"json_date_with_two_signs", "/Date(+-5)/", std::nullopt},
                      DateCase{"json_date_with_an_offset_suffix", "/Date(1700000000999+0100)/", std::nullopt},
                      DateCase{"cim_date_east_of_utc", "20240101120000.000000+060", 1704106800},  // 11:00 UTC
                      DateCase{"cim_date_west_of_utc", "20240101120000.000000-300", 1704128400},  // 17:00 UTC
                      DateCase{"cim_date_at_utc_leap_day", "20240229235959.999999+000", 1709251199},
                      DateCase{"cim_date_leap_second_rolls_on", "20231231235960.000000+000", 1704067200},
                      DateCase{"cim_date_day_31_of_a_short_month_rolls_on", "20230231000000.000000+000",
                               1677801600},
                      DateCase{"cim_date_with_trailing_text", "20240101000000.000000+000 extra", 1704067200},
                      DateCase{"cim_date_month_13", "20241301000000.000000+000", std::nullopt},
                      DateCase{"cim_date_day_0", "20240100000000.000000+000", std::nullopt},
                      DateCase{"cim_date_hour_24", "20240101240000.000000+000", std::nullopt},
                      DateCase{"cim_date_minute_60", "20240101006000.000000+000", std::nullopt},
                      DateCase{"cim_date_second_61", "20240101000061.000000+000", std::nullopt},
                      DateCase{"cim_date_without_offset_sign", "20240101000000.000000*000", std::nullopt},
                      DateCase{"cim_date_with_letters", "2024O101000000.000000+000", std::nullopt},
                      DateCase{"cim_date_one_character_short", "20240101000000.000000+00", std::nullopt},
                      DateCase{"iso_text_is_unknown", "2024-01-01T12:00:00", std::nullopt},
                      DateCase{"empty_is_unknown", "", std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wrenhold::win32
