#include "overlay/overlay_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "overlay/listening_socket.hpp"
#include "overlay/loopback_host.hpp"
#include "overlay/request_threads.hpp"
#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::overlay {

namespace {

constexpr const char* kLoopbackAddress = "127.0.0.1";

using Handled = httplib::Server::HandlerResponse;

std::string serialise(shell::OverlaySharedState& shared) {
    std::lock_guard lock(shared.mutex);
    // Compact, UTF-8, and never throwing on text the page could not have meant.
    return shared.document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void answer_with_document(const httplib::Request& request, httplib::Response& response,
                          shell::OverlaySharedState& shared) {
    // Asked for it, the library would gzip the body or cut it to a Range. The
    // feed is always the whole document as pushed, so such requests are answered
    // as if they had not asked. The request is the library's own mutable object,
    // handed to handlers as const.
    auto& mutable_request = const_cast<httplib::Request&>(request);
    mutable_request.headers.erase("Accept-Encoding");
    mutable_request.ranges.clear();
    response.status = 200;
    response.set_content(serialise(shared), "application/json");
}

bool names_the_loopback(const httplib::Request& request) {
    return request.get_header_value_count("Host") == 1 && is_loopback_host(request.get_header_value("Host"));
}

// The library reads the body of these methods after routing; the others are
// answered before it would look at one.
bool body_follows(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// Drains a body without keeping it, so that the next request on the same
// connection starts where it should. A body cut short still gets its answer.
void discard_body(const httplib::Request& request, const httplib::ContentReader& read) {
    auto ignore = [](const char*, std::size_t) { return true; };
    if (request.is_multipart_form_data()) {
        read([](const httplib::MultipartFormData&) { return true; }, ignore);
    } else {
        read(ignore);
    }
}

// The library closes its listening socket only when a running loop is stopped;
// a server whose loop never ran must not keep the port bound.
class LoopbackHttpServer : public httplib::Server {
public:
    ~LoopbackHttpServer() override {
        auto socket = svr_sock_.exchange(INVALID_SOCKET);
        if (socket != INVALID_SOCKET) {
            close_listening_socket(socket);
        }
    }
};

}  // namespace

struct OverlayServer::Running {
    LoopbackHttpServer http;
    // stop() may come before the accepting thread has started its loop; the
    // library only honours a stop once that loop runs, so whichever of the two
    // comes second does it, once: the library expects a listening socket to
    // be there when it is asked to stop.
    std::mutex mutex;
    bool serving = false;
    bool stop_requested = false;
    bool stop_sent = false;

    // Called with the mutex held.
    void stop_when_serving() {
        if (serving && stop_requested && !stop_sent) {
            stop_sent = true;
            http.stop();
        }
    }
};

Result<std::shared_ptr<OverlayServer>> OverlayServer::start(
    std::uint16_t port, std::shared_ptr<shell::OverlaySharedState> document, ServerLimits limits) {
    auto running = std::make_shared<Running>();
    auto& http = running->http;
    auto idle_seconds = static_cast<time_t>(limits.idle_wait.count());
    http.set_socket_options(set_listening_options);
    http.set_keep_alive_timeout(idle_seconds);
    http.set_read_timeout(idle_seconds, 0);
    http.set_write_timeout(idle_seconds, 0);
    // The head and the body leave in two writes; without this the body waits
    // for the client's delayed acknowledgement of the head (about 40 ms).
    http.set_tcp_nodelay(true);

    http.set_pre_routing_handler([document](const httplib::Request& request, httplib::Response& response) {
        if (!names_the_loopback(request)) {
            response.status = 403;
            return Handled::Handled;
        }
        if (body_follows(request.method)) {
            return Handled::Unhandled;
        }
        answer_with_document(request, response, *document);
        return Handled::Handled;
    });
    auto with_body = [document](const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& read) {
        discard_body(request, read);
        answer_with_document(request, response, *document);
    };
    constexpr const char* kAnyPath = ".*";
    http.Post(kAnyPath, with_body);
    http.Put(kAnyPath, with_body);
    http.Patch(kAnyPath, with_body);
    http.Delete(kAnyPath, with_body);

    Running* self = running.get();
    http.new_task_queue = [self, threads = std::max<std::size_t>(1, limits.request_threads)] {
        // Runs on the accepting thread once the library counts as running.
        std::lock_guard lock(self->mutex);
        self->serving = true;
        self->stop_when_serving();
        return new RequestThreads(threads, "overlay-request");
    };

    errno = 0;
    int bound = port == 0 ? http.bind_to_any_port(kLoopbackAddress)
                          : (http.bind_to_port(kLoopbackAddress, port) ? port : -1);
    if (bound < 0) {
        // The library keeps bind()'s errno; it reports only failure itself.
        int error = errno;
        return fail(error != 0
                        ? std::generic_category().message(error)
                        : "cannot listen on " + std::string(kLoopbackAddress) + ":" + std::to_string(port));
    }

    try {
        std::thread([running] {
            platform::name_this_thread("overlay-accept");
            running->http.listen_after_bind();
        }).detach();
    } catch (const std::system_error& error) {
        return fail(std::string("cannot start the overlay server: ") + error.what());
    }
    return std::shared_ptr<OverlayServer>(
        new OverlayServer(std::move(running), static_cast<std::uint16_t>(bound)));
}

OverlayServer::OverlayServer(std::shared_ptr<Running> running, std::uint16_t port)
    : running_(std::move(running)), port_(port) {}

OverlayServer::~OverlayServer() { stop(); }

void OverlayServer::stop() {
    std::lock_guard lock(running_->mutex);
    running_->stop_requested = true;
    running_->stop_when_serving();
}

}  // namespace wrenhold::overlay
