#include "overlay/loopback_host.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wrenhold::overlay {
namespace {

struct HostCase {
    std::string header;
    bool allowed;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << "\"" << c.header << "\""; }

class LoopbackHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(LoopbackHostTest, AllowsOnlyTheLoopbackNames) {
    EXPECT_EQ(is_loopback_host(GetParam().header), GetParam().allowed) << "Host: " << GetParam().header;
}

INSTANTIATE_TEST_SUITE_P(Hosts, LoopbackHostTest,
                         ::testing::Values(
                             // What OBS and the client send.
                             HostCase{"127.0.0.1", true}, HostCase{"127.0.0.1:3620", true},
                             HostCase{"localhost", true}, HostCase{"localhost:42069", true},
                             HostCase{"LocalHost:3620", true},
                             // Rebinding: a foreign name that resolves to 127.0.0.1 keeps its own name.
                             HostCase{"attacker.example", false}, HostCase{"attacker.example:3620", false},
                             HostCase{"localhost.attacker.example", false},
                             HostCase{"127.0.0.1.nip.io:3620", false}, HostCase{"evil-localhost", false},
                             // Other spellings of a loopback address are not what OBS or the client use.
                             HostCase{"127.0.0.2", false}, HostCase{"[::1]:3620", false},
                             HostCase{"0x7f000001", false},
                             // Malformed ports and empty names.
                             HostCase{"", false}, HostCase{":3620", false}, HostCase{"localhost:", false},
                             HostCase{"localhost:36x0", false}, HostCase{"localhost:123456", false},
                             HostCase{"localhost:3620:1", false}, HostCase{"localhost ", false}));

}  // namespace
}  // namespace wrenhold::overlay
