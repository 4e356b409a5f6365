/*
 * Tests the descriptor-backed output against a real pipe: complete delivery, a reader that has
 * gone, and a stop request while the pipe is full. The fixture owns both pipe ends, and a test
 * that closes one early sets it to -1 so that teardown does not close it twice.
 */
#include "linux/fd_sample_output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace wrenhold::appaudio_helper {
namespace {

using namespace std::chrono_literals;

class AppAudioHelperFdOutput : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        // With the default action, writing to a pipe without a reader would kill the test program
        // instead of returning an error.
        signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        for (const int end : ends) {
            if (end >= 0) close(end);
        }
    }
    // Fills the pipe to the brim so that the next write would block.
    void fill_pipe() {
        // The pipe is made non-blocking just for the filling, then gets its old flags back so that
        // the output under test meets a blocking descriptor. Large blocks do most of the work, and
        // single bytes take up what space is left.
        const int flags = fcntl(ends[1], F_GETFL);
        fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
        const std::vector<char> block(65536, 'x');
        while (write(ends[1], block.data(), block.size()) > 0) {
        }
        while (write(ends[1], block.data(), 1) > 0) {
        }
        fcntl(ends[1], F_SETFL, flags);
    }
    int ends[2] = {-1, -1};
    std::atomic<bool> stop{false};
    std::vector<std::byte> packet = std::vector<std::byte>(3840 * 5, std::byte{7});
};

TEST_F(AppAudioHelperFdOutput, WritesEveryByteInOrder) {
    FdSampleOutput output(ends[1], stop);
    // Reads on a second thread, so the write can finish even if the pipe cannot hold the whole
    // packet.
    auto reader = std::async(std::launch::async, [this] {
        std::vector<std::byte> received(packet.size());
        std::size_t at = 0;
        while (at < received.size()) {
            const ssize_t count = read(ends[0], received.data() + at, received.size() - at);
            if (count <= 0) break;
            at += static_cast<std::size_t>(count);
        }
        return received;
    });
    EXPECT_TRUE(output.write_all(packet));
    EXPECT_EQ(reader.get(), packet);
}

TEST_F(AppAudioHelperFdOutput, ClosedReaderFailsTheWrite) {
    close(ends[0]);
    ends[0] = -1;
    FdSampleOutput output(ends[1], stop);
    EXPECT_FALSE(output.write_all(packet));
}

TEST_F(AppAudioHelperFdOutput, StopRequestGetsOutOfAFullPipeWithoutASignal) {
    fill_pipe();
    stop = true;  // set before the write starts: no signal will interrupt it
    FdSampleOutput output(ends[1], stop);
    auto writing = std::async(std::launch::async, [&] { return output.write_all(packet); });
    if (writing.wait_for(5s) != std::future_status::ready) {
        // This must come before get(), which would otherwise wait forever on the blocked writer.
        close(ends[0]);  // let the stuck write fail so the test can end
        ends[0] = -1;
        ADD_FAILURE() << "the write stayed blocked after a stop request";
    }
    EXPECT_FALSE(writing.get());
}

}  // namespace
}  // namespace wrenhold::appaudio_helper
