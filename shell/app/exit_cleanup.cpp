#include "shell/app/shell_context.hpp"

namespace wrenhold::shell {

void ExitCleanup::add(std::function<void()> step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
}

void ExitCleanup::run() const {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard lock(mutex_);
        steps = steps_;
    }
    for (const auto& step : steps) {
        step();
    }
}

}  // namespace wrenhold::shell
