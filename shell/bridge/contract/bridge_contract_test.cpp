// The shell's command table against the bridge contract: the bridge script and
// the web client's types are generated from the contract, so a command the table
// names differently, or an argument it declares with another key, type or null
// rule, is a call from a page that the shell would reject.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bridge_contract_commands.hpp"
#include "shell/tests/fakes.hpp"

namespace wrenhold::shell {

namespace bridge_contract {
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Command& command, std::ostream* os) { *os << command.name; }
}  // namespace bridge_contract

namespace {

using bridge_contract::Argument;
using bridge_contract::Command;
using bridge_contract::kCommands;

std::string describe(ArgType type, bool nullable) {
    std::string word = type == ArgType::Boolean ? "boolean" : type == ArgType::String ? "string" : "any";
    return nullable ? word + " or null" : word;
}

std::string describe(const std::vector<ArgSpec>& args) {
    std::ostringstream out;
    for (const auto& arg : args) out << arg.key << ": " << describe(arg.type, arg.nullable) << "; ";
    return out.str();
}

std::vector<ArgSpec> contract_args(const Command& command) {
    std::vector<ArgSpec> args;
    for (const Argument& arg : command.args) args.push_back({std::string(arg.key), arg.type, arg.nullable});
    return args;
}

bool same_args(const std::vector<ArgSpec>& a, const std::vector<ArgSpec>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ArgSpec& x, const ArgSpec& y) {
        return x.key == y.key && x.type == y.type && x.nullable == y.nullable;
    });
}

TEST(BridgeContract, CommandTableRegistersNoCommandOutsideTheContract) {
    testing::ShellHarness shell;
    for (const auto& name : shell.table.names()) {
        bool listed = std::any_of(std::begin(kCommands), std::end(kCommands),
                                  [&](const Command& command) { return command.name == name; });
        EXPECT_TRUE(listed) << name << " is registered but no member of window.electron calls it";
    }
}

class ContractCommandTest : public ::testing::TestWithParam<Command> {};

TEST_P(ContractCommandTest, IsRegisteredWithTheArgumentsTheBridgeSends) {
    const Command& command = GetParam();
    testing::ShellHarness shell;
    const CommandSpec* spec = shell.table.find(std::string(command.name));
    if (!command.in_command_table) {
        EXPECT_EQ(spec, nullptr)
            << command.name << " is registered now: set its inCommandTable to true in the bridge contract";
        return;
    }
    ASSERT_NE(spec, nullptr) << command.name << " is in the bridge contract but the command table lacks it";
    auto expected = contract_args(command);
    EXPECT_TRUE(same_args(spec->args, expected)) << command.name << " declares [" << describe(spec->args)
                                                 << "] but the bridge sends [" << describe(expected) << "]";
}

INSTANTIATE_TEST_SUITE_P(Commands, ContractCommandTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace wrenhold::shell
