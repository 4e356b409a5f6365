#include "linux/process_tree.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace wrenhold::appaudio_helper {

std::optional<std::uint32_t> parent_from_stat(std::string_view stat_text) {
    const auto name_end = stat_text.rfind(')');
    if (name_end == std::string_view::npos) return std::nullopt;
    // After ") " come the state (one field) and the parent id.
    std::istringstream fields{std::string(stat_text.substr(name_end + 1))};
    std::string state;
    long long parent = -1;
    if (!(fields >> state >> parent) || parent < 0 || parent > 0xFFFFFFFFll) return std::nullopt;
    return static_cast<std::uint32_t>(parent);
}

std::optional<std::uint32_t> ProcessTree::parent_of(std::uint32_t pid) const {
    std::ifstream stat(proc_root_ / std::to_string(pid) / "stat");
    if (!stat) return std::nullopt;
    std::string text;
    std::getline(stat, text);
    return parent_from_stat(text);
}

bool ProcessTree::is_in_tree(std::uint32_t pid, std::uint32_t root) const {
    // Bounded so that a parent loop in a damaged or fake tree cannot hang us.
    constexpr int deepest = 4096;
    for (int depth = 0; depth < deepest && pid != 0; ++depth) {
        if (pid == root) return true;
        const auto parent = parent_of(pid);
        if (!parent || *parent == pid) return false;
        pid = *parent;
    }
    return false;
}

}  // namespace wrenhold::appaudio_helper
