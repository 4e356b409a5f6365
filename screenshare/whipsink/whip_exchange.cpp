#include "whip_exchange.hpp"

#include <libsoup/soup.h>

#include <optional>

namespace wrenhold::whip {

namespace {

constexpr auto kUriFlags = static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE);

struct SoupRequest {
    SoupSession* session = soup_session_new_with_options("user-agent", "WrenholdStreamer", nullptr);
    SoupMessage* message = nullptr;
    ~SoupRequest() {
        if (message) g_object_unref(message);
        g_object_unref(session);
    }
};

GUri* parse_uri(const std::string& text) { return g_uri_parse(text.c_str(), kUriFlags, nullptr); }

bool is_http(GUri* uri) {
    const char* scheme = g_uri_get_scheme(uri);
    return scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
           g_uri_get_host(uri) && *g_uri_get_host(uri);
}

SoupMessage* new_message(const char* method, const std::string& url, const std::string& token) {
    GUri* uri = parse_uri(url);
    if (!uri) return nullptr;
    SoupMessage* message = is_http(uri) ? soup_message_new_from_uri(method, uri) : nullptr;
    g_uri_unref(uri);
    if (message && !token.empty()) {
        soup_message_headers_replace(soup_message_get_request_headers(message), "Authorization",
                                     ("Bearer " + token).c_str());
    }
    return message;
}

// Reads a reply body up to `limit` bytes. nullopt (with `error` set when the
// stream failed) when it could not be read, or was longer than the limit.
std::optional<std::string> read_capped(GInputStream* stream, std::size_t limit, GCancellable* cancellable,
                                       GError** error, bool& too_long) {
    std::string body;
    char buffer[16384];
    while (true) {
        gssize count = g_input_stream_read(stream, buffer, sizeof buffer, cancellable, error);
        if (count < 0) return std::nullopt;
        if (count == 0) return body;
        if (body.size() + static_cast<std::size_t>(count) > limit) {
            too_long = true;
            return std::nullopt;
        }
        body.append(buffer, static_cast<std::size_t>(count));
    }
}

bool is_sdp(const char* content_type) {
    if (!content_type) return false;
    return g_ascii_strncasecmp(content_type, "application/sdp", 15) == 0;
}

}  // namespace

struct CancelAfter::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool fired = false;
    std::thread thread;
};

CancelAfter::CancelAfter(GCancellable* cancellable, std::chrono::steady_clock::time_point deadline)
    : state_(new State) {
    g_object_ref(cancellable);
    state_->thread = std::thread([state = state_, cancellable, deadline] {
        {
            std::unique_lock lock(state->mutex);
            if (!state->wake.wait_until(lock, deadline, [state] { return state->done; })) {
                state->fired = true;
            }
        }
        if (state->fired) g_cancellable_cancel(cancellable);
        g_object_unref(cancellable);
    });
}

CancelAfter::~CancelAfter() {
    {
        std::lock_guard lock(state_->mutex);
        state_->done = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
    delete state_;
}

bool CancelAfter::fired() const {
    std::lock_guard lock(state_->mutex);
    return state_->fired;
}

WhipHttp::WhipHttp(std::string endpoint, std::string auth_token)
    : endpoint_(std::move(endpoint)), auth_token_(std::move(auth_token)) {}

std::string WhipHttp::endpoint_problem() const {
    if (endpoint_.empty()) return "no WHIP endpoint was given";
    GUri* uri = parse_uri(endpoint_);
    const bool usable = uri && is_http(uri);
    if (uri) g_uri_unref(uri);
    return usable ? "" : "the WHIP endpoint is not an http or https URL";
}

std::string WhipHttp::transport_failure(const GError* error) const {
    std::string why;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED)) {
        why = "connection refused";
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        why = "timeout";
    } else if (error->domain == G_RESOLVER_ERROR) {
        why = "host not found";
    } else if (error->domain == G_TLS_ERROR) {
        why = "TLS failure";
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED) ||
               g_error_matches(error, G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE) ||
               g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT) ||
               error->domain == SOUP_SESSION_ERROR) {
        why = "connection closed";
    } else {
        why = "network failure";
    }
    return scrub_endpoint("could not reach the WHIP endpoint: " + why + " (" + error->message + ")",
                          endpoint_);
}

ExchangeResult WhipHttp::post_offer(const std::string& offer_sdp, bool read_link_headers,
                                    GCancellable* cancellable) {
    ExchangeResult result;
    SoupRequest request;
    request.message = new_message("POST", endpoint_, auth_token_);
    if (!request.message) {
        result.failure = "the WHIP endpoint is not an http or https URL";
        return result;
    }
    GBytes* body = g_bytes_new(offer_sdp.data(), offer_sdp.size());
    soup_message_set_request_body_from_bytes(request.message, "application/sdp", body);
    g_bytes_unref(body);

    GError* error = nullptr;
    GInputStream* reply = soup_session_send(request.session, request.message, cancellable, &error);
    std::optional<std::string> text;
    bool too_long = false;
    if (reply) {
        // An SDP answer is a few kilobytes: a larger body is not read into memory.
        text = read_capped(reply, kMaxAnswerBytes, cancellable, &error, too_long);
        g_input_stream_close(reply, nullptr, nullptr);
        g_object_unref(reply);
    }
    if (too_long) {
        result.failure = "the WHIP endpoint answered with more than " +
                         std::to_string(kMaxAnswerBytes / 1024) + " KB; the answer is refused";
        // A resource it created anyway is deleted again.
        if (soup_message_get_status(request.message) == SOUP_STATUS_CREATED) {
            const char* location =
                soup_message_headers_get_one(soup_message_get_response_headers(request.message), "Location");
            if (location && *location) {
                if (gchar* resource =
                        g_uri_resolve_relative(endpoint_.c_str(), location, kUriFlags, nullptr)) {
                    result.refused_resource_url = resource;
                    g_free(resource);
                }
            }
        }
        return result;
    }
    if (!text) {
        result.cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        result.failure = transport_failure(error);
        g_error_free(error);
        return result;
    }
    const unsigned status = soup_message_get_status(request.message);
    SoupMessageHeaders* headers = soup_message_get_response_headers(request.message);

    if (status != SOUP_STATUS_CREATED) {
        result.failure = refusal_text(status);
        return result;
    }
    const char* location = soup_message_headers_get_one(headers, "Location");
    if (!location || !*location) {
        result.failure = "the WHIP endpoint answered without a Location for the resource";
        return result;
    }
    if (!is_sdp(soup_message_headers_get_content_type(headers, nullptr)) || text->empty()) {
        result.failure = "the WHIP endpoint answered without an SDP answer";
        return result;
    }
    GError* resolve_error = nullptr;
    gchar* resource = g_uri_resolve_relative(endpoint_.c_str(), location, kUriFlags, &resolve_error);
    if (!resource) {
        g_error_free(resolve_error);
        result.failure = "the WHIP endpoint answered with an unusable Location";
        return result;
    }
    Answer answer{std::move(*text), resource, {}};
    g_free(resource);
    if (read_link_headers) {
        if (const char* links = soup_message_headers_get_list(headers, "Link")) {
            answer.ice_servers = parse_ice_server_links(links);
        }
    }
    result.answer = std::move(answer);
    return result;
}

bool WhipHttp::delete_resource(const std::string& resource_url, std::chrono::milliseconds within) {
    SoupRequest request;
    request.message = new_message("DELETE", resource_url, auth_token_);
    if (!request.message) return false;
    GCancellable* cancellable = g_cancellable_new();
    bool deleted = false;
    {
        CancelAfter deadline(cancellable, std::chrono::steady_clock::now() + within);
        GError* error = nullptr;
        GBytes* reply = soup_session_send_and_read(request.session, request.message, cancellable, &error);
        if (reply) {
            g_bytes_unref(reply);
            deleted = SOUP_STATUS_IS_SUCCESSFUL(soup_message_get_status(request.message));
        } else {
            g_error_free(error);
        }
    }
    g_object_unref(cancellable);
    return deleted;
}

}  // namespace wrenhold::whip
