#include "shell/windows/switch_value.hpp"

#include <string>

namespace wrenhold::shell {

bool is_truthy_switch(std::string_view value) {
    std::string lower(value);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return lower == "1" || lower == "on" || lower == "yes" || lower == "true";
}

bool switch_on(const platform::Environment& environment, std::string_view name) {
    auto value = environment.get(std::string(name));
    return value && is_truthy_switch(*value);
}

}  // namespace wrenhold::shell
