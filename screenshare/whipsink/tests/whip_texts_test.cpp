#include "whip_texts.hpp"

#include <gtest/gtest.h>

namespace wrenhold::whip {
namespace {

TEST(WhipLinkHeaders, ReadsIceServersAndSkipsOtherRelations) {
    const auto servers = parse_ice_server_links(
        R"(<stun:stun.example.net:3478>; rel="ice-server", <https://example.net/doc>; rel=describedby, )"
        R"(<turn:turn.example.net?transport=udp>; rel="ice-server"; username="u,1"; credential="p;w\"d"; )"
        R"(credential-type="password",<turns:turn.example.net:443>;REL="alternate ice-server";username=bob)");
    ASSERT_EQ(servers.size(), 3u);
    EXPECT_EQ(servers[0], (IceServer{"stun:stun.example.net:3478", "", ""}));
    EXPECT_EQ(servers[1], (IceServer{"turn:turn.example.net?transport=udp", "u,1", "p;w\"d"}));
    EXPECT_EQ(servers[2], (IceServer{"turns:turn.example.net:443", "bob", ""}));
}

TEST(WhipLinkHeaders, MalformedLinksAreSkipped) {
    EXPECT_TRUE(parse_ice_server_links("").empty());
    EXPECT_TRUE(parse_ice_server_links(R"(stun:no-brackets; rel="ice-server")").empty());
    EXPECT_TRUE(parse_ice_server_links(R"(<>; rel="ice-server")").empty());
    EXPECT_TRUE(parse_ice_server_links(R"(<stun:a.example>; rel="next")").empty());
}

TEST(WhipLinkHeaders, WebrtcbinUris) {
    struct Case {
        IceServer server;
        std::string uri;
        bool turn;
    };
    const Case cases[] = {
        {{"stun:stun.example.net:3478", "", ""}, "stun://stun.example.net:3478", false},
        {{"stun:stun.example.net?x=1", "", ""}, "stun://stun.example.net", false},
        {{"turn:t.example.net:3478?transport=udp", "user@x", "p:w/d"},
         "turn://user%40x:p%3Aw%2Fd@t.example.net:3478?transport=udp",
         true},
        {{"TURNS:t.example.net:443", "a", "b"}, "turns://a:b@t.example.net:443", true},
        {{"https://example.net", "", ""}, "", false},
        {{"stun:", "", ""}, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(webrtcbin_server_uri(c.server), c.uri) << c.server.url;
        EXPECT_EQ(is_turn(c.server), c.turn) << c.server.url;
    }
}

TEST(WhipFailureTexts, RefusalsCarryThePhrasesThePublisherStatusReaderKnows) {
    const std::pair<unsigned, std::string> cases[] = {
        {401, "unauthorized (HTTP 401)"}, {403, "unauthorized (HTTP 403)"},
        {404, "not found (HTTP 404)"},    {500, "server error (HTTP 500)"},
        {503, "server error (HTTP 503)"}, {200, "unexpected answer (HTTP 200)"},
    };
    for (const auto& [status, ending] : cases) {
        const auto text = refusal_text(status);
        EXPECT_TRUE(text.starts_with("WHIP endpoint refused the offer: ")) << text;
        EXPECT_TRUE(text.ends_with(ending)) << text;
    }
}

TEST(WhipFailureTexts, TheEndpointAndItsPathAreScrubbed) {
    const std::string endpoint = "https://media.example.net:8443/whip/live/Key%20One";
    EXPECT_EQ(scrub_endpoint("posting to " + endpoint + " failed", endpoint),
              "posting to <whip-endpoint> failed");
    EXPECT_EQ(scrub_endpoint("GET /whip/live/Key%20One twice: /whip/live/Key%20One", endpoint),
              "GET <whip-endpoint> twice: <whip-endpoint>");
    EXPECT_EQ(scrub_endpoint("Connection refused", endpoint), "Connection refused");
    EXPECT_EQ(scrub_endpoint("a / b", "http://host/"), "a / b") << "a bare root path is no secret";
}

}  // namespace
}  // namespace wrenhold::whip
