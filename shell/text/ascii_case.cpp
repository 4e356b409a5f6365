/*
 * Lowers and compares text byte by byte with a plain range check.
 */
#include "shell/text/ascii_case.hpp"

#include <algorithm>

namespace wrenhold::shell {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return ascii_lower(c); });
    return out;
}

bool ascii_equals_ignoring_case(std::string_view a, std::string_view b) {
    // The size test must come first: this form of std::equal reads as many bytes from b as a
    // holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

}  // namespace wrenhold::shell
