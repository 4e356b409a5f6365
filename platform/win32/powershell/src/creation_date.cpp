/*
 * Turns the text of a process start time into Unix seconds, trying the JSON form first and the CIM
 * form second. Each parser answers nullopt for text it can't read, so a failed JSON attempt falls
 * through to the CIM one. White space around the text is removed once, before either of them looks
 * at it.
 */
#include "wrenhold/win32/creation_date.hpp"

#include <charconv>

#include "shell/text/trim_space.hpp"

namespace wrenhold::win32 {

namespace {

std::optional<std::int64_t> whole_number(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to fill the text: "1700000000999+0100" stops at the plus and is refused, as
    // is a value past 64 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Digits only; from_chars alone would take a leading minus.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil). Day numbers past the month's end roll over.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so that a leap day comes last: 2024-02-29 is day 365, counted
    // from 0, of year 2023.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

std::optional<std::int64_t> from_json_date(std::string_view text) {
    constexpr std::string_view kOpen = "/Date(";
    constexpr std::string_view kClose = ")/";
    if (!text.starts_with(kOpen) || !text.ends_with(kClose) || text.size() < kOpen.size() + kClose.size()) {
        return std::nullopt;
    }
    auto number = text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size());
    if (number.starts_with('+')) {
        // from_chars takes no plus sign, so it is removed here; without the next check "+-5" would
        // then read as -5.
        number.remove_prefix(1);
        if (number.starts_with('-')) return std::nullopt;
    }
    auto millis = whole_number(number);
    if (!millis) {
        return std::nullopt;
    }
    return *millis / 1000;  // truncates toward zero
}

std::optional<std::int64_t> from_cim_date(std::string_view text) {
    // The fixed positions below need 25 characters: 14 digits, a separator, six for the fraction,
    // the sign and three for the offset. Anything after them is ignored.
    if (text.size() < 25) {
        return std::nullopt;
    }
    auto year = digits(text.substr(0, 4));
    auto month = digits(text.substr(4, 2));
    auto day = digits(text.substr(6, 2));
    auto hour = digits(text.substr(8, 2));
    auto minute = digits(text.substr(10, 2));
    auto second = digits(text.substr(12, 2));
    // Characters 15 to 21 hold the fraction of a second, which we drop.
    const char sign = text[21];
    auto offset_minutes = digits(text.substr(22, 3));
    if (!year || !month || !day || !hour || !minute || !second || !offset_minutes ||
        (sign != '+' && sign != '-')) {
        return std::nullopt;
    }
    // Second 60 is let through for leap seconds and runs on into the next minute.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    std::int64_t seconds =
        days_from_civil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400 +
        *hour * 3600 + *minute * 60 + *second;
    const std::int64_t offset = std::int64_t{*offset_minutes} * 60;
    // The offset says how many minutes local time is ahead of UTC, so a plus is taken away: 12:00
    // at +060 is 11:00 UTC.
    return sign == '+' ? seconds - offset : seconds + offset;
}

}  // namespace

std::optional<std::int64_t> creation_date_seconds(std::string_view text) {
    text = shell::trim_space(text);
    if (auto seconds = from_json_date(text)) {
        return seconds;
    }
    return from_cim_date(text);
}

}  // namespace wrenhold::win32
