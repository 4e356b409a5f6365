// The overlay server over real HTTP on ports the system picks.
#include "overlay/overlay_server.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "overlay/overlay_switch.hpp"
#include "overlay/tests/http_probe.hpp"

namespace wrenhold::overlay {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

// What the web client pushes, with a name outside ASCII to show the bytes go
// out as UTF-8 rather than escaped.
const char* const kDocument =
    R"({"inVoice":true,"users":[{"id":"17","username":"Zoë","avatarUrl":null,"speaking":true,"muted":false,)"
    R"("deafened":false}],"settings":{"showNames":true,"avatarSize":64,"grayscaleWhenSilent":false,)"
    R"("hideWhenSilent":false,"squareIcons":true}})";

// Checks the condition every 10 ms until the deadline, then once more, so a change that lands
// during the last sleep still counts. It fits conditions that another thread brings about, where a
// single immediate check could come too early.
bool eventually(const std::function<bool()>& condition, Clock::duration within = 3s) {
    auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// Every test gets a fresh fixture, hence its own document and its own running server. The document
// is shared between test and server, so a test changes later answers by replacing its contents,
// with no restart.
class OverlayServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        replace_overlay_document(*document, Json::parse(kDocument));
        start();
    }

    // Also called by tests that need other limits: they drop the running server first, and server
    // and port are then overwritten. The ASSERT returns from this helper only, not from the test
    // that called it.
    void start(ServerLimits limits = {}) {
        auto started = OverlayServer::start(0, document, limits);
        ASSERT_TRUE(started.ok()) << started.error().message;
        server = std::move(started.value());
        // The server was asked for port 0, which lets the system choose a free one, so the real
        // number is known only after the start.
        port = server->port();
    }

    std::shared_ptr<shell::OverlaySharedState> document = std::make_shared<shell::OverlaySharedState>();
    std::shared_ptr<OverlayServer> server;
    std::uint16_t port = 0;
};

struct RequestCase {
    std::string label;
    std::string method;
    std::string target;
    std::string headers;
    std::string body;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.label; }

class AnyRequestTest : public OverlayServerTest, public ::testing::WithParamInterface<RequestCase> {};

// Each case varies the method, target, headers or body, and the answer must stay the same.
// Connection: close is added after the case's own headers, so one request is all the connection
// carries.
TEST_P(AnyRequestTest, GetsTheWholeDocumentAsCompactJson) {
    const RequestCase& c = GetParam();
    Connection connection(port);
    ASSERT_TRUE(
        connection.send(request(c.method, c.target, port, c.headers + "Connection: close\r\n", c.body)));
    auto reply = connection.read_reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->header("content-type"), "application/json");
    // This is a comparison of bytes, not of parsed JSON, so it also pins the key order, which
    // ordered_json keeps from the parsed text, and the absence of extra whitespace.
    EXPECT_EQ(reply->body, kDocument);
    // The document leaves as it was pushed: not compressed, not cut to a range,
    // and with nothing that would let other origins read it or caches keep it.
    for (const char* absent :
         {"content-encoding", "content-range", "access-control-allow-origin", "cache-control"}) {
        EXPECT_FALSE(reply->header(absent)) << absent << ": " << reply->header(absent).value_or("");
    }
}

// The labels become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, AnyRequestTest,
    ::testing::Values(
        RequestCase{"Root", "GET", "/", "", ""}, RequestCase{"Favicon", "GET", "/favicon.ico", "", ""},
        RequestCase{"PathAndQuery", "GET", "/overlay/state.json?t=123&x=%20", "", ""},
        RequestCase{"Options", "OPTIONS", "/", "Origin: http://127.0.0.1\r\n", ""},
        RequestCase{"Trace", "TRACE", "/", "", ""},
        RequestCase{"PostWithBody", "POST", "/anything", "", "{\"ignored\":true}"},
        RequestCase{"PutWithBody", "PUT", "/", "", "text"},
        RequestCase{"PatchWithBody", "PATCH", "/", "", "text"}, RequestCase{"Delete", "DELETE", "/x", "", ""},
        RequestCase{"MultipartPost", "POST", "/", "Content-Type: multipart/form-data; boundary=b\r\n",
                    "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b--\r\n"},
        RequestCase{"AsksForGzip", "GET", "/", "Accept-Encoding: gzip, deflate, br\r\n", ""},
        RequestCase{"AsksForARange", "GET", "/", "Range: bytes=0-3\r\n", ""}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.label; });

TEST_F(OverlayServerTest, HeadGetsTheHeadersOfTheDocument) {
    auto reply = fetch(port, "HEAD");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->header("content-type"), "application/json");
    // A HEAD answer announces the length the GET body would have. The size is counted in bytes:
    // the ë in the user name adds two, so a count of characters would come out one short.
    EXPECT_EQ(reply->header("content-length"), std::to_string(std::string(kDocument).size()));
}

// The document is replaced twice while the server runs, so an answer cached at the start or at the
// first request would fail here. The second value is a bare JSON string: the top level need not be
// an object, and the quotes belong to the body.
TEST_F(OverlayServerTest, EachRequestReadsTheLatestDocument) {
    replace_overlay_document(*document, Json{{"inVoice", false}, {"users", Json::array()}});
    EXPECT_EQ(fetch(port)->body, R"({"inVoice":false,"users":[]})");
    replace_overlay_document(*document, Json("just text"));
    EXPECT_EQ(fetch(port)->body, R"("just text")");
}

TEST_F(OverlayServerTest, RequestsAfterABodyOnTheSameConnectionAreAnsweredToo) {
    // The body is not used, but it has to be consumed: left in the stream it
    // would be read as the next request.
    Connection connection(port);
    // The order matters: the request with the 10000-byte body goes first, and only the answer to
    // the GET after it shows that the whole body was taken off the stream. Each reply is read
    // before the next request is sent.
    for (const auto& [which, sent] :
         {std::pair{"with a body", request("POST", "/", port, "", std::string(10000, 'x'))},
          std::pair{"next", request("GET", "/next", port)}}) {
        ASSERT_TRUE(connection.send(sent)) << which;
        auto reply = connection.read_reply();
        ASSERT_TRUE(reply) << which;
        EXPECT_EQ(reply->status, 200) << which;
        EXPECT_EQ(reply->body, kDocument) << which;
    }
}

TEST_F(OverlayServerTest, AnswersOnOneConnectionFollowEachOtherWithoutStalling) {
    // OBS polls over one kept-alive connection. A body held back until the
    // client acknowledges the head costs tens of milliseconds per answer.
    Connection connection(port);
    constexpr int kRequests = 20;
    auto started = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
        // Reconnects at i = 5, 10 and 15, so the 20 requests run over four connections with five
        // on each. The new connections count towards the measured time.
        if (i > 0 && i % 5 == 0) connection = Connection(port);  // the server ends a connection after a few
        ASSERT_TRUE(connection.send(request("GET", "/", port))) << i;
        auto reply = connection.read_reply();
        ASSERT_TRUE(reply) << i;
        ASSERT_EQ(reply->body, kDocument) << i;
    }
    // 300 ms over 20 answers leaves 15 ms for each on average. A stall of 20 ms per answer would
    // already add up to 400 ms and fail, while a single slow answer does not.
    EXPECT_LT(Clock::now() - started, 300ms);
}

struct ForeignHostCase {
    std::string label;
    std::string host_lines;
    int status;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ForeignHostCase& c, std::ostream* os) { *os << c.label; }

class HostHeaderTest : public OverlayServerTest, public ::testing::WithParamInterface<ForeignHostCase> {};

TEST_P(HostHeaderTest, OnlyLoopbackNamesAreServed) {
    Connection connection(port);
    // The request is written out by hand so that the case alone decides which Host lines are
    // present, including none at all.
    ASSERT_TRUE(connection.send("GET / HTTP/1.1\r\n" + GetParam().host_lines + "Connection: close\r\n\r\n"));
    auto reply = connection.read_reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, GetParam().status);
    if (GetParam().status == 403) {
        EXPECT_EQ(reply->body.find("inVoice"), std::string::npos) << "a refused request saw the document";
    }
}

// The port in a Host line need not be the one the server listens on: 3620 is accepted although the
// system picked the real port. With two Host lines one foreign name is enough for a refusal, and
// both orders are listed so that looking at just the first or just the last line would fail a
// case.
INSTANTIATE_TEST_SUITE_P(
    Hosts, HostHeaderTest,
    ::testing::Values(
        ForeignHostCase{"Localhost", "Host: localhost\r\n", 200},
        ForeignHostCase{"LoopbackWithPort", "Host: 127.0.0.1:3620\r\n", 200},
        ForeignHostCase{"RebindingName", "Host: rebind.attacker.example:3620\r\n", 403},
        ForeignHostCase{"NoHost", "", 403},
        ForeignHostCase{"SecondForeignHost", "Host: localhost\r\nHost: attacker.example\r\n", 403},
        ForeignHostCase{"ForeignBeforeLocal", "Host: attacker.example\r\nHost: localhost\r\n", 403}),
    [](const ::testing::TestParamInfo<ForeignHostCase>& info) { return info.param.label; });

// The three body bytes match the Content-Length, so the request is complete, and the refusal has
// to arrive as a readable reply rather than as a dropped connection.
TEST_F(OverlayServerTest, ForeignPostIsRefusedWithoutServingItsBody) {
    Connection connection(port);
    ASSERT_TRUE(
        connection.send("POST / HTTP/1.1\r\nHost: attacker.example\r\nContent-Length: 3\r\n"
                        "Connection: close\r\n\r\nabc"));
    auto reply = connection.read_reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 403);
}

struct IdleCase {
    std::string label;
    std::string sent;  // what the idle client sends before going quiet
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.label; }

class IdleClientTest : public OverlayServerTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleClientTest, DoesNotHoldUpOtherClients) {
    Connection idle(port);
    ASSERT_TRUE(idle.connected());
    // An empty text means the client connects and sends nothing, so the send is skipped instead of
    // being tried with no bytes.
    ASSERT_TRUE(GetParam().sent.empty() || idle.send(GetParam().sent));
    // Without this pause the second client might be served before the idle one, and the test would
    // pass without proving anything.
    std::this_thread::sleep_for(50ms);  // the server has taken the idle connection up

    auto started = Clock::now();
    auto reply = fetch(port, "GET", "/", 1s);
    ASSERT_TRUE(reply) << "a second client waited behind the idle one";
    EXPECT_EQ(reply->body, kDocument);
    EXPECT_LT(Clock::now() - started, 1s);
}

TEST_P(IdleClientTest, IsLetGoAfterTheIdleBound) {
    // The server from SetUp runs with the default limits, so it is replaced by one with a
    // one-second idle wait. The check below allows four seconds, which leaves three for a slow
    // machine.
    server.reset();
    start({.idle_wait = 1s, .request_threads = 2});
    Connection idle(port);
    ASSERT_TRUE(idle.connected());
    ASSERT_TRUE(GetParam().sent.empty() || idle.send(GetParam().sent));
    EXPECT_TRUE(idle.closed_by_server_within(4s)) << "the server waits for an idle client without a bound";
}

// The cases go quiet at different stages: before any byte, inside the request line, after header
// lines but before the blank line that ends them, and after a full request. The last one sends no
// Connection: close, so under HTTP/1.1 the connection stays open for another request.
INSTANTIATE_TEST_SUITE_P(
    Clients, IdleClientTest,
    ::testing::Values(IdleCase{"SendsNothing", ""}, IdleCase{"StopsInTheRequestLine", "GET /sta"},
                      IdleCase{"StopsInTheHeaders", "GET / HTTP/1.1\r\nHost: localhost\r\n"},
                      IdleCase{"KeepsAliveAfterAnAnswerItNeverReads",
                               "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n"}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.label; });

// Two threads face four idle clients. If they are taken in order of arrival, the first two hold
// the threads for about 1 s and the next two for another, so the real request gets its turn after
// about 2 s, within the 4 s it is given.
TEST_F(OverlayServerTest, MoreIdleClientsThanRequestThreadsOnlyDelayOthersByTheBound) {
    server.reset();
    start({.idle_wait = 1s, .request_threads = 2});
    std::vector<Connection> idle;
    for (int i = 0; i < 4; ++i) {
        idle.emplace_back(port);
        ASSERT_TRUE(idle.back().connected());
    }
    std::this_thread::sleep_for(50ms);
    auto reply = fetch(port, "GET", "/", 4s);
    ASSERT_TRUE(reply) << "idle clients starved the server";
    EXPECT_EQ(reply->body, kDocument);
}

// A client that sends its request a byte at a time, each within the idle wait,
// gets the connection closed at the whole-request deadline; a row of such
// clients, as many as there are threads, holds the feed up only that long.
TEST_F(OverlayServerTest, DrippingClientsAreCutOffAtTheRequestDeadline) {
    server.reset();
    // The bytes come 200 ms apart, well inside the idle wait of 1 s, so that wait never runs out
    // and only the 1.5 s deadline for the whole request can end these connections.
    start({.idle_wait = 1s, .request_deadline = 1500ms, .request_threads = 2});
    // Atomic because the test thread clears it while the dripping thread reads it.
    std::atomic<bool> dripping{true};
    std::vector<Connection> drips;
    for (int i = 0; i < 2; ++i) {
        drips.emplace_back(port);
        ASSERT_TRUE(drips.back().connected());
    }
    // Used by the dripping thread alone: once a send fails, that connection is marked and not
    // written to again.
    std::vector<bool> cut(drips.size(), false);
    std::thread dripper([&] {
        // The text has no blank line at its end, so the request never becomes complete. Its 241
        // bytes at 200 ms each would last about 48 s, far longer than the waits below.
        const std::string slow = "GET / HTTP/1.1\r\nHost: localhost\r\nX-Slow: " + std::string(200, 'a');
        for (std::size_t at = 0; at < slow.size() && dripping; ++at) {
            for (std::size_t i = 0; i < drips.size(); ++i) {
                if (!cut[i] && !drips[i].send(slow.substr(at, 1))) cut[i] = true;
            }
            std::this_thread::sleep_for(200ms);
        }
    });
    // Gives both dripping clients time to occupy the two threads before the real request arrives.
    std::this_thread::sleep_for(100ms);
    auto started = Clock::now();
    auto reply = fetch(port, "GET", "/", 6s);
    auto waited = Clock::now() - started;
    bool all_cut = true;
    // The call stands left of && so that it runs for each connection, even after an earlier one
    // has failed.
    for (auto& drip : drips) all_cut = drip.closed_by_server_within(4s) && all_cut;
    // The thread is stopped and joined before the first ASSERT below. An ASSERT that failed
    // earlier would leave the test with the thread still joinable, and its destructor would end
    // the whole program.
    dripping = false;
    dripper.join();
    ASSERT_TRUE(reply) << "the dripping clients held every thread";
    EXPECT_EQ(reply->body, kDocument);
    EXPECT_LT(waited, 4s);
    EXPECT_TRUE(all_cut) << "a dripping client kept its connection past the request deadline";
}

// Connections beyond the threads and the waiting queue are closed at once
// instead of piling up.
TEST_F(OverlayServerTest, ConnectionsBeyondTheQueueAreClosedAtOnce) {
    server.reset();
    // Both time limits are 10 s so that no held connection is let go during the test. The extra
    // one must be closed within 2 s, which then can only come from the full queue.
    start({.idle_wait = 10s, .request_deadline = 10s, .request_threads = 1, .waiting_connections = 2});
    std::vector<Connection> held;
    for (int i = 0; i < 3; ++i) {
        held.emplace_back(port);  // one on the thread, two waiting
        ASSERT_TRUE(held.back().connected());
        // Lets the server move the first connection onto its thread before more arrive. Without
        // the pause it could still be waiting when the third comes, and the queue of two would be
        // full too early.
        std::this_thread::sleep_for(50ms);
    }
    Connection extra(port);
    // Connecting still succeeds, because the system completes the handshake before the program
    // accepts. The refusal shows only as the close that follows.
    ASSERT_TRUE(extra.connected());
    EXPECT_TRUE(extra.closed_by_server_within(2s)) << "a connection beyond the queue was kept waiting";
}

struct HeadCase {
    std::string label;
    std::string extra_headers;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.label; }

class OversizedHeadTest : public OverlayServerTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(OversizedHeadTest, IsRefusedWithoutTheDocument) {
    Connection connection(port);
    ASSERT_TRUE(
        connection.send(request("GET", "/", port, GetParam().extra_headers + "Connection: close\r\n")));
    auto reply = connection.read_reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 431);
    EXPECT_EQ(reply->body.find("inVoice"), std::string::npos);
}

std::string many_headers(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "X-Header-" + std::to_string(i) + ": v\r\n";
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Heads, OversizedHeadTest,
    ::testing::Values(HeadCase{"TooManyLines", many_headers(150)},
                      HeadCase{"TooManyBytes", "X-Big: " + std::string(20000, 'b') + "\r\n"},
                      HeadCase{"ManyMidSizedLines",
                               many_headers(90) + "X-Mid: " + std::string(15000, 'm') + "\r\n"}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return info.param.label; });

TEST_F(OverlayServerTest, ListensOnTheLoopbackAddressOnly) {
    // Shows that the server is up, so the refusal at the other address cannot come from a server
    // that is not listening.
    ASSERT_TRUE(accepts_connections(port));
    // Still loopback, but another address: a server bound to every interface
    // would accept here too.
    EXPECT_FALSE(accepts_connections(port, "127.0.0.2"));
}

TEST_F(OverlayServerTest, ASecondServerCannotShareThePort) {
    // The fixture's server still holds the port. The start has to report this as an error value
    // that carries the system's own text.
    auto second = OverlayServer::start(port, document);
    ASSERT_FALSE(second.ok()) << "two servers listen on one port";
    EXPECT_EQ(second.error().message, std::generic_category().message(EADDRINUSE));
}

TEST_F(OverlayServerTest, StopFreesThePortForAnotherProgram) {
    server->stop();
    EXPECT_TRUE(eventually([&] { return PortHolder(port).holding(); }));
}

TEST_F(OverlayServerTest, DroppingTheServerStopsIt) {
    // This drops the fixture's reference to the server. If one of the server's own threads kept
    // another, the destructor would not run and the port would go on accepting.
    server.reset();
    EXPECT_TRUE(eventually([&] { return !accepts_connections(port); }));
}

TEST_F(OverlayServerTest, StopRightAfterStartStillStops) {
    // The stop may land before the accepting thread has begun to wait.
    for (int round = 0; round < 20; ++round) {
        auto started = OverlayServer::start(0, document);
        ASSERT_TRUE(started.ok()) << started.error().message;
        auto quick_port = started.value()->port();
        started.value()->stop();
        EXPECT_TRUE(eventually([&] { return !accepts_connections(quick_port); }))
            << "round " << round << " still listens on " << quick_port;
    }
}

}  // namespace
}  // namespace wrenhold::overlay
