/*
 * Checks that a name given to a thread is the one Linux shows for it, cut to 15 characters when it
 * is longer.
 */
#include "wrenhold/platform/thread_name.hpp"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace wrenhold::platform {
namespace {

// What the system shows for the calling thread.
std::string own_thread_name() {
    std::ifstream comm("/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TEST(ThreadName, ShowsTheNameAndCutsALongOneInsteadOfDroppingIt) {
    for (auto [given, shown] : {std::pair{"whip-waiter", "whip-waiter"},
                                std::pair{"a-name-much-too-long-to-keep", "a-name-much-too"}}) {
        std::string seen;
        // A new thread for each name leaves the test runner's own name alone, and join() makes it
        // sound to read the result afterwards.
        std::thread([&, given = given] {
            name_this_thread(given);
            seen = own_thread_name();
        }).join();
        EXPECT_EQ(seen, shown) << given;
    }
}

}  // namespace
}  // namespace wrenhold::platform
