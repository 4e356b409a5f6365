#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "wrenhold/platform/system.hpp"

namespace wrenhold::screenshare {

// Whether a value computed at `computed_ms` may still be used at `now_ms`:
// its age in whole seconds is below the limit. A clock that went backwards
// gives no age, and such a value counts as fresh. Ages are read on the steady
// clock, so setting the wall clock back never keeps a stale list alive.
inline bool is_fresh(std::int64_t computed_ms, std::int64_t now_ms, std::int64_t limit_seconds) {
    if (now_ms < computed_ms) {
        return true;
    }
    return (now_ms - computed_ms) / 1000 < limit_seconds;
}

// One process-wide value and the instant it was computed. The lock is held
// only to read or replace the slot, never while the value is computed.
template <class T>
class CachedSlot {
public:
    CachedSlot(const platform::Clock& clock, std::int64_t limit_seconds)
        : clock_(clock), limit_(limit_seconds) {}

    std::optional<T> fresh() const {
        std::lock_guard lock(mutex_);
        if (slot_ && is_fresh(slot_->first, clock_.steady_ms(), limit_)) {
            return slot_->second;
        }
        return std::nullopt;
    }

    void store(T value) {
        auto now = clock_.steady_ms();
        std::lock_guard lock(mutex_);
        slot_.emplace(now, std::move(value));
    }

private:
    const platform::Clock& clock_;
    const std::int64_t limit_;
    mutable std::mutex mutex_;
    std::optional<std::pair<std::int64_t, T>> slot_;
};

// As CachedSlot, one entry per key; entries are replaced, never removed.
template <class Key, class T>
class CachedMap {
public:
    CachedMap(const platform::Clock& clock, std::int64_t limit_seconds)
        : clock_(clock), limit_(limit_seconds) {}

    std::optional<T> fresh(const Key& key) const {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(key);
        if (found != entries_.end() && is_fresh(found->second.first, clock_.steady_ms(), limit_)) {
            return found->second.second;
        }
        return std::nullopt;
    }

    void store(const Key& key, T value) {
        auto now = clock_.steady_ms();
        std::lock_guard lock(mutex_);
        entries_.insert_or_assign(key, std::pair{now, std::move(value)});
    }

private:
    const platform::Clock& clock_;
    const std::int64_t limit_;
    mutable std::mutex mutex_;
    std::map<Key, std::pair<std::int64_t, T>> entries_;
};

}  // namespace wrenhold::screenshare
