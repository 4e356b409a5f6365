/*
 * Loops on reads of one child pipe and hands each chunk to the listener through the outlet, whose
 * closing is noticed only between reads.
 */
#include "shell/supervisor/pipe_reader.hpp"

#include <vector>

namespace wrenhold::shell {

void drain_pipe(platform::ChildProcess& child, ChildPipe pipe, PipeListener& listener, EventOutlet& outlet) {
    std::vector<char> buffer(listener.read_bytes);
    while (outlet.is_open()) {
        auto read = pipe == ChildPipe::Stdout ? child.read_stdout(buffer) : child.read_stderr(buffer);
        if (!read) {
            outlet.run(
                [&](platform::WindowShell& windows) { listener.on_error(read.error().message, windows); });
            return;
        }
        if (read.value() == 0) {
            return;
        }
        // The span points into the buffer that the next read overwrites, so a listener must copy
        // what it keeps.
        const std::span<const char> bytes(buffer.data(), read.value());
        if (!outlet.run([&](platform::WindowShell& windows) { listener.on_read(bytes, windows); })) {
            return;
        }
    }
}

}  // namespace wrenhold::shell
