// Throughput of a capture session's output path: pipe reads, frame cutting,
// base64 and the data event serialised the way the command host writes it.
// The helper's stream is 384,000 bytes per second; the "cpu_share" counter
// is the CPU time one live session needs per second of that stream.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "appaudio/session_listeners.hpp"
#include "shell/supervisor/pipe_reader.hpp"
#include "shell/tests/fakes.hpp"
#include "wrenhold/posix/posix_process.hpp"

namespace wrenhold::appaudio {
namespace {

constexpr double kStreamBytesPerSecond = 384000.0;

// Serialises every event as the host does, and counts what it wrote.
class SerialisingWindowShell : public shell::testing::FakeWindowShell {
public:
    void send_event(const std::string& event, const nlohmann::ordered_json& payload) override {
        nlohmann::ordered_json line{{"event", event}, {"payload", payload}};
        written += line.dump().size();
        ++events;
    }

    std::atomic<std::size_t> written{0};
    std::atomic<std::size_t> events{0};
};

// A helper that has `total` bytes of samples ready, handed out `read_size`
// bytes per read: the cost without the pipe.
class MemoryChild : public platform::ChildProcess {
public:
    MemoryChild(std::size_t total, std::size_t read_size) : left_(total), read_size_(read_size) {}
    int pid() const override { return 1; }
    Result<std::size_t> read_stdout(std::span<char> buffer) override {
        const auto n = std::min({left_, read_size_, buffer.size()});
        std::fill_n(buffer.data(), n, '\x3f');
        left_ -= n;
        return n;
    }
    Result<std::size_t> read_stderr(std::span<char>) override { return std::size_t{0}; }
    Status write_stdin(std::span<const char>) override { return Ok{}; }
    void close_stdin() override {}
    std::optional<platform::ExitStatus> try_wait() override { return platform::ExitStatus{0, std::nullopt}; }
    platform::ExitStatus wait() override { return {0, std::nullopt}; }
    Status terminate() override { return Ok{}; }

private:
    std::size_t left_;
    std::size_t read_size_;
};

void report(benchmark::State& state, std::size_t bytes, const SerialisingWindowShell& windows) {
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    // Seconds of stream per iteration, turned into CPU seconds per stream second.
    state.counters["cpu_share"] =
        benchmark::Counter(static_cast<double>(bytes) / kStreamBytesPerSecond,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["events"] = static_cast<double>(windows.events) / static_cast<double>(state.iterations());
}

// Argument: bytes per read (3840 is one 10 ms packet; 32768 is the read buffer).
void BM_OutputPathInMemory(benchmark::State& state) {
    const auto read_size = static_cast<std::size_t>(state.range(0));
    const std::size_t total = 384000 * 10;  // ten seconds of stream
    SerialisingWindowShell windows;
    shell::EventOutlet outlet(windows);
    for (auto _ : state) {
        MemoryChild child(total, read_size);
        auto listener = helper_output_listener("1700000000000-1");
        shell::drain_pipe(child, shell::ChildPipe::Stdout, listener, outlet);
    }
    report(state, total, windows);
}
BENCHMARK(BM_OutputPathInMemory)->Arg(3840)->Arg(32768)->Unit(benchmark::kMillisecond);

// The same through a real child and pipe: `head` writes ten seconds of
// stream as fast as the reader takes it.
void BM_OutputPathThroughPipe(benchmark::State& state) {
    const std::size_t total = 384000 * 10;
    SerialisingWindowShell windows;
    shell::EventOutlet outlet(windows);
    posix::PosixProcessLauncher launcher;
    for (auto _ : state) {
        platform::ProcessSpec spec;
        spec.program = "head";
        spec.args = {"-c", std::to_string(total), "/dev/zero"};
        spec.stderr_mode = platform::StreamMode::Null;
        auto child = launcher.spawn(spec);
        if (!child) {
            state.SkipWithError(child.error().message.c_str());
            return;
        }
        auto listener = helper_output_listener("1700000000000-1");
        shell::drain_pipe(*child.value(), shell::ChildPipe::Stdout, listener, outlet);
        child.value()->wait();
    }
    report(state, total, windows);
}
BENCHMARK(BM_OutputPathThroughPipe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenhold::appaudio

BENCHMARK_MAIN();
