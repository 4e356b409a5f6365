#include "shell/windows/navigation_guard.hpp"

#include "shell/text/ascii_case.hpp"

namespace wrenhold::shell {

bool NavigationGuard::allows(std::string_view host) const {
    while (host.starts_with("www.")) {
        host.remove_prefix(4);
    }
    const std::string name = ascii_lower(host);
    if (name.empty()) {
        return false;
    }
    for (const std::string& domain : domains_) {
        if (name == domain) {
            return true;
        }
        // For "m.youtube.com" and "youtube.com" the index is 13 - 11 - 1 = 1, the dot.
        if (name.size() > domain.size() && name.ends_with(domain) &&
            name[name.size() - domain.size() - 1] == '.') {
            return true;
        }
    }
    return false;
}

}  // namespace wrenhold::shell
