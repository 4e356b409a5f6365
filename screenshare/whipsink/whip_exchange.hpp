#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "whip_texts.hpp"

namespace wrenhold::whip {

// The largest answer body read from the endpoint.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{256} * 1024;

// What the endpoint said to an offer.
struct Answer {
    std::string sdp;
    std::string resource_url;  // absolute
    std::vector<IceServer> ice_servers;
};

// The outcome of one HTTP exchange: an answer, or a failure text that names
// no part of the endpoint's path.
struct ExchangeResult {
    std::optional<Answer> answer;
    std::string failure;
    bool cancelled = false;
    // A resource the endpoint created although its answer was refused.
    std::string refused_resource_url;
};

// The WHIP client's HTTP side, on libsoup. Calls block the calling thread
// and give up when `cancellable` is cancelled.
class WhipHttp {
public:
    WhipHttp(std::string endpoint, std::string auth_token);
    WhipHttp(const WhipHttp&) = delete;
    WhipHttp& operator=(const WhipHttp&) = delete;

    // Checks the endpoint before anything is sent; empty when it is usable.
    std::string endpoint_problem() const;

    // POST of the offer; a 201 with an SDP body and a Location is an answer.
    ExchangeResult post_offer(const std::string& offer_sdp, bool read_link_headers,
                              GCancellable* cancellable);

    // DELETE of the resource; false when it did not get a 2xx in time.
    bool delete_resource(const std::string& resource_url, std::chrono::milliseconds within);

    const std::string& endpoint() const { return endpoint_; }

private:
    std::string transport_failure(const GError* error) const;

    std::string endpoint_;
    std::string auth_token_;
};

// Cancels `cancellable` once `within` has passed, unless destroyed first.
class CancelAfter {
public:
    CancelAfter(GCancellable* cancellable, std::chrono::steady_clock::time_point deadline);
    ~CancelAfter();
    CancelAfter(const CancelAfter&) = delete;
    CancelAfter& operator=(const CancelAfter&) = delete;
    // Whether the deadline was what cancelled it.
    bool fired() const;

private:
    struct State;
    State* state_;
};

}  // namespace wrenhold::whip
