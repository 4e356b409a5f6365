/*
 * Looks up an environment variable and compares its lowercased value with four accepted words. An
 * unset variable is off; nothing is trimmed, so " true" is off too.
 */
#include "shell/windows/switch_value.hpp"

#include <string>

#include "shell/text/ascii_case.hpp"

namespace wrenhold::shell {

bool is_truthy_switch(std::string_view value) {
    const std::string lower = ascii_lower(value);
    return lower == "1" || lower == "on" || lower == "yes" || lower == "true";
}

bool switch_on(const platform::Environment& environment, std::string_view name) {
    auto value = environment.get(std::string(name));
    return value && is_truthy_switch(*value);
}

}  // namespace wrenhold::shell
