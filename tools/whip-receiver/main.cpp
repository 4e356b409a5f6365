// whip-receiver: a WHIP endpoint on 127.0.0.1 for tests and benchmarks. It
// answers offers with webrtcbin, decodes what arrives and reports, one JSON
// line at a time on standard output: where it listens, each offer, the first
// decoded video frame, counts of decoded frames and Opus packets, and DELETEs.
// Told to, it misbehaves instead: refuses with a status, answers garbage,
// never answers, or closes the connection.
//
// Usage: whip-receiver [--mode ok|status:<code>|garbage|silent|close] [--lifetime SECONDS]
// It ends when its standard input closes, on SIGINT/SIGTERM, or after its lifetime.
#include <gst/gst.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "receiver_session.hpp"
#include "report.hpp"

namespace {

using wrenhold::whip_receiver::ReceiverSession;
using wrenhold::whip_receiver::report;

constexpr const char* kAddress = "127.0.0.1";

// The stop flag shared by the signal handler, the waiting loop and the worker threads. The workers
// poll it, so they end at their next check and not at once.
std::atomic<bool> quitting{false};

// Does no more than store the flag, because little else is allowed inside a signal handler.
void on_quit_signal(int) { quitting = true; }

// Waits until stdin closes, a signal comes or the lifetime ends.
void wait_for_the_end(int lifetime_seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lifetime_seconds);
    while (!quitting && std::chrono::steady_clock::now() < deadline) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // The 100 ms limit lets the loop look at the flag and the deadline again even when no
        // input comes.
        if (::poll(&input, 1, 100) > 0) {
            char buffer[256];
            // Input is read and thrown away. Zero means the other end has closed, a negative
            // result means a read error, and both end the wait.
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) return;
        }
    }
}

// The misbehaving modes that need a raw socket: "silent" keeps every
// connection open without a word, "close" reads the request and hangs up.
int serve_raw(const std::string& mode, int lifetime) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one; getsockname reads it back for the
    // listening report.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        report({{"event", "error"}, {"message", std::string("cannot listen: ") + std::strerror(errno)}});
        return 1;
    }
    report({{"event", "listening"}, {"port", ntohs(address.sin_port)}, {"mode", mode}});
    // The thread is detached, so it takes copies of the descriptor and the mode and does not refer
    // to locals of this function.
    std::thread([listener, mode] {
        std::vector<int> held;
        while (!quitting) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 100) <= 0) continue;
            int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) continue;
            report({{"event", "connection"}});
            if (mode == "close") {
                pollfd readable{connection, POLLIN, 0};
                // Waits up to 2 s for the client to send something, then takes one read of at most
                // 4096 bytes before hanging up.
                if (::poll(&readable, 1, 2000) > 0) {
                    char buffer[4096];
                    (void)::read(connection, buffer, sizeof buffer);
                }
                ::close(connection);
            } else {
                // Keeping the descriptor is what holds the connection open; the list is closed
                // when the loop ends.
                held.push_back(connection);
            }
        }
        for (int connection : held) ::close(connection);
    }).detach();
    wait_for_the_end(lifetime);
    quitting = true;
    // Slightly longer than the accept loop's 100 ms poll, so an idle loop has time to see the flag
    // and close what it holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return 0;
}

int serve_http(const std::string& mode, int lifetime) {
    httplib::Server server;
    // Guards session and resources, which the request handlers and the counting thread reach from
    // different threads.
    std::mutex session_mutex;
    std::unique_ptr<ReceiverSession> session;
    int resources = 0;

    server.Post(R"(/whip/(.*))", [&](const httplib::Request& request, httplib::Response& response) {
        // Reported before the mode is looked at, so refused and garbage offers show up as well.
        report({{"event", "offer"},
                {"path", request.path},
                {"contentType", request.get_header_value("Content-Type")},
                {"authorization", request.has_header("Authorization")
                                      ? nlohmann::json(request.get_header_value("Authorization"))
                                      : nlohmann::json(nullptr)}});
        if (mode.starts_with("status:")) {
            // The prefix "status:" has seven characters, so "status:503" leaves "503".
            response.status = std::stoi(mode.substr(7));
            response.set_content("refused by the test receiver", "text/plain");
            return;
        }
        if (mode == "garbage") {
            response.status = 201;
            response.set_header("Location", "/resource/garbage");
            response.set_content("this is not a session description", "application/sdp");
            return;
        }
        // Held while the answer is made, so a second offer arriving meanwhile waits and then gets
        // 409 if the first succeeded.
        std::lock_guard lock(session_mutex);
        if (session) {
            response.status = 409;
            return;
        }
        // Stays local until there is an answer. A failed offer destroys it and leaves the slot
        // free for the next one.
        auto fresh = std::make_unique<ReceiverSession>(kAddress);
        std::string error;
        auto answer = fresh->answer(request.body, error);
        if (!answer) {
            report({{"event", "error"}, {"message", error}});
            response.status = 400;
            return;
        }
        session = std::move(fresh);
        response.status = 201;
        // Counts up before use, so the first resource is /resource/1; offers that fail do not use
        // up a number.
        response.set_header("Location", "/resource/" + std::to_string(++resources));
        response.set_content(*answer, "application/sdp");
    });
    server.Delete(R"(/resource/(.*))", [&](const httplib::Request& request, httplib::Response& response) {
        report({{"event", "delete"}, {"path", request.path}});
        // The session is moved out under the lock, then reported and destroyed after the lock is
        // released, so teardown does not block offers or the counting thread. With no session the
        // answer is still 200.
        std::unique_ptr<ReceiverSession> ended;
        {
            std::lock_guard lock(session_mutex);
            ended = std::move(session);
        }
        if (ended) {
            report({{"event", "stats"},
                    {"videoFrames", ended->video_frames()},
                    {"audioPackets", ended->audio_packets()}});
        }
        response.status = 200;
    });

    // Binding is separate from serving, so the port is known and can be reported before the
    // serving thread starts.
    const int port = server.bind_to_any_port(kAddress);
    if (port <= 0) {
        report({{"event", "error"}, {"message", "cannot listen"}});
        return 1;
    }
    report({{"event", "listening"}, {"port", port}, {"mode", mode}});
    std::thread serving([&] { server.listen_after_bind(); });
    std::thread counting([&] {
        std::uint64_t frames = 0, packets = 0;
        while (!quitting) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // The lock keeps a DELETE from taking the session away between the null check and the
            // reads.
            std::lock_guard lock(session_mutex);
            if (!session) continue;
            // Looks about every 200 ms and reports when a count has changed. Both start at zero,
            // so nothing is printed until something has arrived.
            if (session->video_frames() != frames || session->audio_packets() != packets) {
                frames = session->video_frames();
                packets = session->audio_packets();
                report({{"event", "stats"}, {"videoFrames", frames}, {"audioPackets", packets}});
            }
        }
    });
    wait_for_the_end(lifetime);
    quitting = true;
    // stop makes listen_after_bind return, without which the join below would not end. Both
    // threads must be joined before this function returns, because they refer to its locals.
    server.stop();
    serving.join();
    counting.join();
    std::lock_guard lock(session_mutex);
    session.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before the option loop because it removes GStreamer's own options from argc and argv.
    gst_init(&argc, &argv);
    std::string mode = "ok";
    int lifetime = 300;
    // Options are read in pairs, and a last one without a value is ignored: "--mode ok --lifetime"
    // sets the mode and keeps 300 seconds.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--mode") mode = argv[i + 1];
        if (option == "--lifetime") lifetime = std::stoi(argv[i + 1]);
    }
    std::signal(SIGINT, on_quit_signal);
    std::signal(SIGTERM, on_quit_signal);
    // A client that hangs up early then causes a failed write and does not end the receiver.
    std::signal(SIGPIPE, SIG_IGN);
    if (mode == "silent" || mode == "close") return serve_raw(mode, lifetime);
    return serve_http(mode, lifetime);
}
