#pragma once

#include <cstdint>
#include <optional>

#include "linux/process_tree.hpp"

namespace wrenhold::appaudio_helper {

// Which playing streams belong in the capture. With the tree included, only
// streams of the target and its descendants; otherwise everything the system
// plays except that tree, like the exclude-tree loopback mode. A stream that
// does not name its process cannot be placed: it is left out of a target-only
// capture and kept in the everything-else one.
class TargetRule {
public:
    TargetRule(std::uint32_t target, bool include_tree, const ProcessTree& tree)
        : target_(target), include_tree_(include_tree), tree_(tree) {}

    bool captures(std::optional<std::uint32_t> owner) const {
        if (!owner) return !include_tree_;
        const bool in_tree = tree_.is_in_tree(*owner, target_);
        return include_tree_ ? in_tree : !in_tree;
    }

private:
    std::uint32_t target_;
    bool include_tree_;
    const ProcessTree& tree_;
};

}  // namespace wrenhold::appaudio_helper
