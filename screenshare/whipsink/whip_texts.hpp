#pragma once

#include <string>
#include <string_view>
#include <vector>

// Pure pieces of the WHIP client: reading the answer's headers and wording
// failures. Nothing here touches GStreamer or the network.
namespace wrenhold::whip {

// One ICE server announced by the endpoint in a Link header
// (rel="ice-server"), as RFC 8288 link parameters carry it.
struct IceServer {
    std::string url;  // stun:, stuns:, turn: or turns: URI
    std::string username;
    std::string credential;
    bool operator==(const IceServer&) const = default;
};

// Every rel="ice-server" link of one or more Link header values (joined by
// commas, as HTTP folds repeated headers). Links of other relations and
// malformed entries are skipped.
std::vector<IceServer> parse_ice_server_links(std::string_view header);

// The URI form webrtcbin takes for a server ("stun://host:port",
// "turn://user:pass@host:port?transport=udp"); empty for a scheme it cannot use.
std::string webrtcbin_server_uri(const IceServer& server);
bool is_turn(const IceServer& server);

// Why the endpoint refused the offer, in words the publisher's status reader
// knows ("unauthorized", "not found", ...), for an HTTP status other than 201.
std::string refusal_text(unsigned status);

// `text` with every occurrence of the endpoint, and of its path, replaced by
// "<whip-endpoint>": the path carries the stream key, which must never reach
// a log line or an error text.
std::string scrub_endpoint(std::string text, std::string_view endpoint);

}  // namespace wrenhold::whip
