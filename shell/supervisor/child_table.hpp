#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "wrenhold/platform/process.hpp"

namespace wrenhold::shell {

// Running child processes keyed by their ids, behind one lock that is held
// only to insert, look up or take entries.
template <class Entry>
struct ProcessTable {
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};

// One running child, shared by its table entry and its threads. Its own lock
// covers the exit query and the termination only, never a pipe read: each
// pipe has one reader, which may read while the child is queried or ended.
struct SupervisedChild {
    explicit SupervisedChild(std::unique_ptr<platform::ChildProcess> process) : child(std::move(process)) {}

    std::mutex mutex;
    const std::unique_ptr<platform::ChildProcess> child;
};

using ChildTable = ProcessTable<std::shared_ptr<SupervisedChild>>;

}  // namespace wrenhold::shell
