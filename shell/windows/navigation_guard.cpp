#include "shell/windows/navigation_guard.hpp"

namespace wrenhold::shell {

bool NavigationGuard::allows(std::string_view host) const {
    while (host.starts_with("www.")) {
        host.remove_prefix(4);
    }
    std::string name(host);
    for (char& ch : name) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    if (name.empty()) {
        return false;
    }
    for (const std::string& domain : domains_) {
        if (name == domain) {
            return true;
        }
        if (name.size() > domain.size() && name.ends_with(domain) &&
            name[name.size() - domain.size() - 1] == '.') {
            return true;
        }
    }
    return false;
}

}  // namespace wrenhold::shell
