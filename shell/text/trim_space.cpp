/*
 * Cuts a view at its first and last characters outside the white-space set; nothing is copied, so
 * the caller's buffer must outlive the result.
 */
#include "shell/text/trim_space.hpp"

namespace wrenhold::shell {

std::string_view trim_space(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    auto begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

}  // namespace wrenhold::shell
