// obs_overlay_set_enabled and obs_overlay_update_state through the shell's real
// command table, checked over real HTTP.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "overlay/tests/http_probe.hpp"
#include "shell/tests/fakes.hpp"

namespace wrenhold::overlay {
namespace {

using namespace testing;
using shell::Json;

// Polls every 10 ms and tests once more after the deadline, so a condition that turns true during
// the last sleep still counts.
bool eventually(const std::function<bool()>& condition, Clock::duration within = 3s) {
    auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// Sends commands through the harness and reads the result back over a real socket. Each test gets
// its own harness.
class OverlayCommandsTest : public ::testing::Test {
protected:
    // The port is Json rather than a number, so that tests can also send null or a value of the
    // wrong type.
    shell::Reply enable(const Json& port) {
        return shell.call("obs_overlay_set_enabled", {{"enabled", true}, {"port", port}});
    }
    shell::Reply disable(const Json& port = nullptr) {
        return shell.call("obs_overlay_set_enabled", {{"enabled", false}, {"port", port}});
    }
    shell::Reply push(const Json& document) {
        return shell.call("obs_overlay_update_state", {{"overlayState", document}});
    }
    // Empty when the connection fails, no full reply arrives or the status is not 200, so
    // comparing it with the expected text covers all of these.
    std::optional<std::string> served(std::uint16_t port) {
        auto reply = fetch(port);
        if (!reply || reply->status != 200) return std::nullopt;
        return reply->body;
    }

    shell::testing::ShellHarness shell;
};

TEST_F(OverlayCommandsTest, ServesNullBeforeTheFirstUpdate) {
    auto port = free_port();
    auto enabled = enable(port);
    ASSERT_TRUE(enabled.ok()) << enabled.error().message;
    EXPECT_EQ(enabled.value(), Json(nullptr));
    EXPECT_EQ(served(port), "null");
}

// Compares raw text, since comparing parsed documents would hide added spaces or escaped letters.
// "users" stands before "settings" on purpose: sorting the keys would swap them.
TEST_F(OverlayCommandsTest, ServesThePushedDocumentByteForByte) {
    // Keys in the page's order, no spaces, UTF-8 as is.
    const std::string pushed =
        R"({"inVoice":true,"users":[{"id":5,"username":"Ярослав","speaking":false,"muted":true,"deafened":false}],)"
        R"("settings":{"squareIcons":true,"avatarSize":96}})";
    auto port = free_port();
    ASSERT_TRUE(enable(port).ok());
    auto answer = push(Json::parse(pushed));
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.value(), Json(nullptr));
    EXPECT_EQ(served(port), pushed);
}

// The push comes before any server exists, so the document has to be kept outside the server.
TEST_F(OverlayCommandsTest, AnUpdateWhileStoppedIsServedOnceEnabled) {
    ASSERT_TRUE(push(Json{{"inVoice", false}}).ok());
    auto port = free_port();
    ASSERT_TRUE(enable(port).ok());
    EXPECT_EQ(served(port), R"({"inVoice":false})");
}

TEST_F(OverlayCommandsTest, APortInUseIsRefusedWithTheSystemTextAndALaterEnableRetries) {
    auto port = free_port();
    PortHolder other_program(port);
    ASSERT_TRUE(other_program.holding());

    auto refused = enable(port);
    ASSERT_FALSE(refused.ok());
    // The expected text is built from the error code, because its wording depends on the system.
    EXPECT_EQ(refused.error().message, std::generic_category().message(EADDRINUSE));
    // The slot must stay empty after a refusal, or the retry below would return success without
    // binding.
    EXPECT_EQ(shell.state->overlay_server.server, nullptr);

    other_program.release();
    auto retried = enable(port);
    ASSERT_TRUE(retried.ok()) << retried.error().message;
    EXPECT_EQ(served(port), "null");
}

TEST_F(OverlayCommandsTest, ASecondEnableOnAnotherPortKeepsTheFirst) {
    auto first = free_port();
    auto second = free_port();
    // Each port is released again before the next is picked, so the system could hand out the same
    // one twice, and the test would then prove nothing.
    ASSERT_NE(first, second);
    ASSERT_TRUE(enable(first).ok());
    // The second enable reports success although the server does not move; only the two checks
    // below show which port answers.
    ASSERT_TRUE(enable(second).ok());
    EXPECT_EQ(served(first), "null");
    EXPECT_FALSE(accepts_connections(second));
}

TEST_F(OverlayCommandsTest, DisableThenEnableMovesTheServerAndKeepsTheDocument) {
    auto first = free_port();
    auto second = free_port();
    ASSERT_TRUE(enable(first).ok());
    ASSERT_TRUE(push(Json{{"inVoice", true}, {"users", Json::array()}}).ok());

    auto disabled = disable(first);
    ASSERT_TRUE(disabled.ok());
    EXPECT_EQ(disabled.value(), Json(nullptr));
    EXPECT_TRUE(eventually([&] { return !accepts_connections(first); }));

    ASSERT_TRUE(enable(second).ok());
    // The document was pushed to the first server's feed and is not pushed again, so it has to
    // outlive that server.
    EXPECT_EQ(served(second), R"({"inVoice":true,"users":[]})");
}

TEST_F(OverlayCommandsTest, DisablingWhenNothingRunsIsNotAnError) {
    auto answer = disable();
    ASSERT_TRUE(answer.ok()) << answer.error().message;
    EXPECT_EQ(answer.value(), Json(nullptr));
}

TEST_F(OverlayCommandsTest, ANullPortListensOnTheDefaultPort) {
    // This temporary holder is destroyed once the condition is evaluated, so the port is free
    // again before the enable below.
    if (!PortHolder(3620).holding()) {
        GTEST_SKIP() << "another program holds port 3620";
    }
    ASSERT_TRUE(push(Json("default")).ok());
    auto enabled = enable(nullptr);
    ASSERT_TRUE(enabled.ok()) << enabled.error().message;
    // A bare string is a whole JSON document, so it is served with its quotes.
    EXPECT_EQ(served(3620), R"("default")");
}

// The label becomes part of the test's name, where googletest accepts only letters, digits and
// underscores.
struct BadPortCase {
    std::string label;
    Json port;
};

void PrintTo(const BadPortCase& c, std::ostream* os) { *os << c.label << " " << c.port.dump(); }

class BadPortTest : public OverlayCommandsTest, public ::testing::WithParamInterface<BadPortCase> {};

TEST_P(BadPortTest, IsTheBridgesArgumentErrorAndStartsNothing) {
    // Disabling has no use for a port, yet a bad one must be refused there too.
    for (bool enabled : {true, false}) {
        auto answer =
            shell.call("obs_overlay_set_enabled", {{"enabled", enabled}, {"port", GetParam().port}});
        ASSERT_FALSE(answer.ok()) << GetParam().port.dump();
        // The argument's name in the message tells this error from a failed bind, which carries
        // the system's text.
        EXPECT_NE(answer.error().message.find("`port`"), std::string::npos) << answer.error().message;
        EXPECT_NE(answer.error().message.find("obs_overlay_set_enabled"), std::string::npos)
            << answer.error().message;
        EXPECT_EQ(shell.state->overlay_server.server, nullptr);
    }
}

// 65536 is the first value beyond 16 bits. 1e12 is stored as a floating-point number and the
// shifted value as an integer, so both kinds of oversized number are tried.
INSTANTIATE_TEST_SUITE_P(Ports, BadPortTest,
                         ::testing::Values(BadPortCase{"AboveSixteenBits", 65536}, BadPortCase{"Huge", 1e12},
                                           BadPortCase{"HugeInteger", Json(std::uint64_t{1} << 40)},
                                           BadPortCase{"Negative", -1}, BadPortCase{"Fraction", 3620.5},
                                           BadPortCase{"Text", "3620"}, BadPortCase{"Boolean", true},
                                           BadPortCase{"Object", Json::object()},
                                           BadPortCase{"Array", Json::array({3620})}),
                         [](const ::testing::TestParamInfo<BadPortCase>& info) { return info.param.label; });

TEST_F(OverlayCommandsTest, TheHighestPortIsAccepted) {
    // Whether 65535 is free here or not, the answer must come from the bind,
    // not from the argument check.
    auto answer = enable(65535);
    // Both outcomes pass, as the port may be taken; only a message that names the argument fails
    // the test.
    if (!answer.ok()) {
        EXPECT_EQ(answer.error().message.find("`port`"), std::string::npos) << answer.error().message;
    }
}

}  // namespace
}  // namespace wrenhold::overlay
