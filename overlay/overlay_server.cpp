/*
 * Answers HTTP requests from this machine with the current overlay document as JSON. One thread
 * accepts connections and queues them for a pool of workers; a worker stays with its connection
 * through several requests, reading the head, checking the Host, dropping the body and then
 * answering. Open connections are kept in a set shared between these threads and stop(), which
 * marks the server as stopping, shuts those sockets down to wake their workers, then joins the
 * acceptor, closes the listener and shuts the pool down. The document has its own mutex, held
 * while it is turned into text.
 */
#include "overlay/overlay_server.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "overlay/loopback_host.hpp"
#include "overlay/loopback_socket.hpp"
#include "overlay/request_threads.hpp"
#include "wrenhold/platform/thread_name.hpp"

namespace wrenhold::overlay {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often the accepting thread looks whether it is to stop.
constexpr milliseconds kAcceptPoll{100};

std::string serialise(shell::OverlaySharedState& shared) {
    std::lock_guard lock(shared.mutex);
    // Compact, UTF-8, and never throwing on text the page could not have meant.
    return shared.document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string answer(int status, const char* reason, std::string_view type, const std::string& body,
                   bool send_body, bool keep_alive) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    if (!type.empty()) text += "Content-Type: " + std::string(type) + "\r\n";
    // Gives the full body's size even when the body is left out, as a HEAD answer does.
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (send_body) text += body;
    return text;
}

std::string refusal(int status, const char* reason) { return answer(status, reason, "", "", true, false); }

// A request with no Host, or with two, is refused even if one of them is right.
bool names_the_loopback(const RequestHead& head) {
    return head.hosts.size() == 1 && is_loopback_host(head.hosts.front());
}

void finish_and_close(SocketHandle connection);

}  // namespace

struct OverlayServer::Running {
    Running(Listener listener_, std::shared_ptr<shell::OverlaySharedState> document_, ServerLimits limits_)
        : listener(listener_),
          document(std::move(document_)),
          limits(limits_),
          pool(std::max<std::size_t>(1, limits.request_threads), limits.waiting_connections,
               "overlay-request") {}

    Listener listener;
    std::shared_ptr<shell::OverlaySharedState> document;
    // Declared before pool, since members are initialised in this order and the pool's constructor
    // arguments read it.
    const ServerLimits limits;
    std::atomic<bool> stopping{false};
    std::mutex connections_mutex;
    std::set<SocketHandle> connections;  // open ones, so that a stop can wake their threads
    RequestThreads pool;
    std::thread acceptor;
    std::once_flag stopped;

    void accept_loop();
    void serve(SocketHandle connection);

    bool track(SocketHandle connection) {
        std::lock_guard lock(connections_mutex);
        // Tested under the lock that stop() holds to set the flag and walk the set: a connection
        // is either in the set and gets shut down, or is refused here.
        if (stopping.load()) return false;
        connections.insert(connection);
        return true;
    }
    void forget_and_close(SocketHandle connection) {
        {
            // Removed before closing, as the system may reuse the handle's number at once and
            // stop() would then shut down someone else's socket. The linger runs outside the lock.
            std::lock_guard lock(connections_mutex);
            connections.erase(connection);
        }
        finish_and_close(connection);
    }
};

namespace {

// Closing with unread bytes from the client makes the system reset the
// connection, and the client may lose the answer it was about to read: say
// that nothing more comes, take what the client still sends for a moment, then close.
void finish_and_close(SocketHandle connection) {
    constexpr milliseconds kLinger{50};
    constexpr std::size_t kMostDrained = 64 * 1024;
    shut_down_sending(connection);
    char buffer[4096];
    std::size_t drained = 0;
    // Ends at the first 50 ms of silence, at the end of the stream, on an error, or once 64 KiB
    // have been dropped.
    while (drained < kMostDrained && wait_readable(connection, kLinger) == Readiness::Ready) {
        long count = receive_some(connection, buffer, sizeof buffer);
        if (count <= 0) break;
        drained += static_cast<std::size_t>(count);
    }
    close_socket(connection);
}

// What arrived on one connection and is not yet used, read within the
// server's bounds.
class Incoming {
public:
    Incoming(SocketHandle socket, const ServerLimits& limits, const std::atomic<bool>& stopping)
        : socket_(socket), limits_(limits), stopping_(stopping) {}

    std::string& bytes() { return bytes_; }

    // A new request begins now: its whole-request clock starts with its first byte.
    void begin_request() { request_ends_.reset(); }
    // Pipelined bytes left over from the previous request count as the first bytes of this one. A
    // clock already running is left alone, so trickling bytes cannot extend the deadline.
    void start_clock_if_bytes() {
        if (!bytes_.empty() && !request_ends_) request_ends_ = Clock::now() + limits_.request_deadline;
    }

    // Waits for more bytes within the bounds; false when none may come.
    bool more() {
        if (stopping_.load()) return false;
        // Before the first byte only the idle wait applies. Afterwards the shorter bound wins:
        // with 5000 ms of idle wait and 1200 ms left for the request, the wait is 1200 ms.
        milliseconds wait = limits_.idle_wait;
        if (request_ends_) {
            auto left = std::chrono::duration_cast<milliseconds>(*request_ends_ - Clock::now());
            if (left <= milliseconds::zero()) return false;
            wait = std::min(wait, left);
        }
        if (wait_readable(socket_, wait) != Readiness::Ready) return false;
        char buffer[16384];
        long count = receive_some(socket_, buffer, sizeof buffer);
        if (count <= 0) return false;
        bytes_.append(buffer, static_cast<std::size_t>(count));
        start_clock_if_bytes();
        return true;
    }

    // Drops `count` bytes of body as they arrive.
    bool skip(std::uint64_t count) {
        // Uses up buffered bytes before waiting. With 10 to drop and 4 buffered, it drops 4,
        // waits, and takes no more than 6 from the next arrival, leaving the rest for the next
        // reader.
        while (count > 0) {
            if (bytes_.empty() && !more()) return false;
            auto taken = std::min<std::uint64_t>(count, bytes_.size());
            bytes_.erase(0, static_cast<std::size_t>(taken));
            count -= taken;
        }
        return true;
    }

    // One line (without its line end), at most `limit` bytes long.
    std::optional<std::string> line(std::size_t limit) {
        std::size_t end = 0;
        while ((end = bytes_.find("\r\n")) == std::string::npos) {
            if (bytes_.size() > limit || !more()) return std::nullopt;
        }
        if (end > limit) return std::nullopt;
        std::string text = bytes_.substr(0, end);
        bytes_.erase(0, end + 2);
        return text;
    }

private:
    SocketHandle socket_;
    const ServerLimits& limits_;
    const std::atomic<bool>& stopping_;
    std::string bytes_;
    std::optional<Clock::time_point> request_ends_;
};

enum class BodyOutcome { Skipped, TooLarge, Broken };

// Drops a chunked body: its chunks, then its trailer lines.
BodyOutcome skip_chunked(Incoming& in, std::size_t limit) {
    constexpr std::size_t kLineLimit = 1024;
    std::uint64_t total = 0;
    for (;;) {
        auto size_line = in.line(kLineLimit);
        if (!size_line) return BodyOutcome::Broken;
        std::uint64_t size = 0;
        // Anything after a semicolon is a chunk extension and is ignored: "1a;x=y" gives "1a",
        // which is 26 bytes.
        const auto digits = size_line->substr(0, size_line->find(';'));
        auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
        if (error != std::errc() || digits.empty()) return BodyOutcome::Broken;
        total += size;
        // Checked before the chunk's data is read: with a limit of 10, chunks of 6 and 5 bytes
        // stop at the second size line.
        if (total > limit) return BodyOutcome::TooLarge;
        if (size == 0) break;
        if (!in.skip(size)) return BodyOutcome::Broken;
        auto end = in.line(2);
        if (!end || !end->empty()) return BodyOutcome::Broken;
    }
    for (std::size_t trailers = 0;; ++trailers) {
        auto trailer = in.line(kLineLimit);
        if (!trailer || trailers > 100) return BodyOutcome::Broken;
        if (trailer->empty()) return BodyOutcome::Skipped;
    }
}

// Chunked framing wins over a stated length. A stated length over the limit is refused before any
// waiting, and 0 succeeds without reading.
BodyOutcome skip_body(Incoming& in, const RequestHead& head, std::size_t limit) {
    if (head.chunked) return skip_chunked(in, limit);
    if (head.content_length > limit) return BodyOutcome::TooLarge;
    return in.skip(head.content_length) ? BodyOutcome::Skipped : BodyOutcome::Broken;
}

}  // namespace

// Returning is how a connection ends here: the pool job that called this then forgets and closes
// the socket. After a refusal or a broken body the place where the next request starts is unknown,
// so no further one is read.
void OverlayServer::Running::serve(SocketHandle connection) {
    Incoming in(connection, limits, stopping);
    const auto reply = [&](const std::string& text) { return send_all(connection, text, limits.idle_wait); };
    for (int served = 0; served < limits.requests_per_connection && !stopping.load(); ++served) {
        in.begin_request();
        in.start_clock_if_bytes();
        HeadReading reading;
        while ((reading = read_request_head(in.bytes(), limits.head)).status == HeadStatus::Incomplete) {
            if (!in.more()) return;
        }
        if (reading.status == HeadStatus::TooLarge) {
            reply(refusal(431, "Request Header Fields Too Large"));
            return;
        }
        if (reading.status == HeadStatus::Malformed) {
            reply(refusal(400, "Bad Request"));
            return;
        }
        in.bytes().erase(0, reading.length);
        const RequestHead& head = reading.head;
        // Checked before the body is read: a page elsewhere gets nothing of ours.
        if (!names_the_loopback(head)) {
            reply(refusal(403, "Forbidden"));
            return;
        }
        switch (skip_body(in, head, limits.max_body_bytes)) {
            case BodyOutcome::TooLarge:
                reply(refusal(413, "Content Too Large"));
                return;
            case BodyOutcome::Broken:
                return;
            case BodyOutcome::Skipped:
                break;
        }
        // Tells the client in advance that this answer is the last: with a limit of 3, served is 2
        // at the third request, 3 < 3 is false, and the answer says close.
        const bool keep_alive = !head.wants_close && served + 1 < limits.requests_per_connection;
        if (!reply(answer(200, "OK", "application/json", serialise(*document), head.method != "HEAD",
                          keep_alive)) ||
            !keep_alive) {
            return;
        }
    }
}

void OverlayServer::Running::accept_loop() {
    platform::name_this_thread("overlay-accept");
    while (!stopping.load()) {
        // The short timeout bounds how long stop() waits for this thread, since nothing else wakes
        // it.
        auto ready = wait_readable(listener.socket, kAcceptPoll);
        if (ready == Readiness::TimedOut) continue;
        if (ready == Readiness::Failed) break;
        SocketHandle connection = accept_connection(listener.socket);
        if (connection == kNoSocket) continue;
        if (!track(connection)) {
            close_socket(connection);
            break;
        }
        // A full queue closes the connection at once: a flood of clients holds
        // neither memory nor the clients already waiting.
        if (!pool.enqueue([this, connection] {
                serve(connection);
                forget_and_close(connection);
            })) {
            forget_and_close(connection);
        }
    }
}

Result<std::shared_ptr<OverlayServer>> OverlayServer::start(
    std::uint16_t port, std::shared_ptr<shell::OverlaySharedState> document, ServerLimits limits) {
    auto listener = listen_on_loopback(port);
    if (!listener) {
        return listener.error();
    }
    std::unique_ptr<Running> running;
    try {
        running = std::make_unique<Running>(*listener, std::move(document), limits);
        // The raw pointer stays valid when the unique_ptr moves into the server, because the
        // Running object itself does not move.
        running->acceptor = std::thread([self = running.get()] { self->accept_loop(); });
    } catch (const std::system_error& error) {
        // Without a Running there is no pool to shut down; with one, it was the acceptor thread
        // that failed to start. No OverlayServer exists to call stop(), so the cleanup is done
        // here.
        if (running) running->pool.shutdown();
        close_socket(listener->socket);
        return fail(std::string("cannot start the overlay server: ") + error.what());
    }
    const std::uint16_t bound = listener->port;
    return std::shared_ptr<OverlayServer>(new OverlayServer(std::move(running), bound));
}

OverlayServer::OverlayServer(std::unique_ptr<Running> running, std::uint16_t port)
    : running_(std::move(running)), port_(port) {}

OverlayServer::~OverlayServer() { stop(); }

void OverlayServer::stop() {
    Running& running = *running_;
    // A second caller, such as the destructor after an explicit stop(), does nothing; one arriving
    // meanwhile waits until the first has finished.
    std::call_once(running.stopped, [&running] {
        {
            std::lock_guard lock(running.connections_mutex);
            running.stopping = true;
            for (SocketHandle connection : running.connections) {
                shut_down_socket(connection);
            }
        }
        // The acceptor is joined first: it polls the listener, whose handle must not be closed and
        // reused under it, and it is the one that adds jobs to the pool.
        if (running.acceptor.joinable()) running.acceptor.join();
        close_socket(running.listener.socket);
        running.pool.shutdown();
    });
}

}  // namespace wrenhold::overlay
