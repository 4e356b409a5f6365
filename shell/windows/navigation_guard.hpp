#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wrenhold::shell {

// Keeps a window's pages on a fixed list of domains: a host may load when it
// is one of them or a sub-domain of one, on a dot boundary, so that
// "evil-x.com" and "x.com.evil.net" are not "x.com". The host is the one the
// window system's URL parser took from the target, so user-info, ports and
// encodings are already out of it.
class NavigationGuard {
public:
    // Domains in lower case; the guard keeps its own copy.
    explicit NavigationGuard(std::vector<std::string> domains) : domains_(std::move(domains)) {}

    // A target without a host (data:, about:blank) never loads.
    bool allows(std::string_view host) const;

private:
    std::vector<std::string> domains_;
};

}  // namespace wrenhold::shell
