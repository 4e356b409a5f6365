/*
 * Checks how a piece of launcher output is given its level and which values switch debug mode on.
 * Both are plain functions of their arguments, so tables of inputs are enough and no process runs.
 */
#include "screenshare/publisher_status.hpp"

#include <gtest/gtest.h>

namespace wrenhold::screenshare {
namespace {

struct ChunkCase {
    std::string name;
    std::string chunk;
    bool debug;
    // No value means that the chunk is not reported at all.
    std::optional<std::string> level;
};
void PrintTo(const ChunkCase& c, std::ostream* out) { *out << c.name; }

class ScreensharePublisherChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ScreensharePublisherChunks, GetTheirLevel) {
    const auto& c = GetParam();
    EXPECT_EQ(chunk_level(c.chunk, c.debug), c.level);
}

// Error phrases are looked for ahead of the rest: "201 Created" followed by "failed to link" in
// one chunk gives "warn". Debug mode only changes chunks that match no phrase, from hidden to
// "debug"; the word WARN alone is no such phrase.
INSTANTIATE_TEST_SUITE_P(
    Phrases, ScreensharePublisherChunks,
    ::testing::Values(ChunkCase{"CreatedInAnyCase", "HTTP/1.1 201 CREATED location: /r/1", false, "debug"},
                      ChunkCase{"IceState", "ICE connection state changed to connected", false, "debug"},
                      ChunkCase{"PipelineNull", "Setting pipeline to NULL ...", false, "debug"},
                      ChunkCase{"UpperCaseError", "0:00:01 ERROR whipsink oops", false, "warn"},
                      ChunkCase{"WarnWinsOverInfo", "201 Created\nfailed to link", false, "warn"},
                      ChunkCase{"NotNegotiated", "streaming stopped, reason not-negotiated (-4)", false,
                                "warn"},
                      ChunkCase{"NoElement", "WARNING: erroneous pipeline: no element \"x\"", false, "warn"},
                      ChunkCase{"CouldNot", "Could not open resource", false, "warn"},
                      ChunkCase{"ChatterHidden", "0:00:00 WARN basesrc latency", false, std::nullopt},
                      ChunkCase{"ChatterInDebugMode", "0:00:00 WARN basesrc latency", true, "debug"},
                      ChunkCase{"ErrorInDebugModeStaysWarn", "error here", true, "warn"}),
    [](const auto& info) { return info.param.name; });

// Letter case does not matter, but the whole value must match: " yes" fails for its leading space
// and "y" for being only part of a word.
TEST(ScreensharePublisherDebugSwitch, AcceptsOnlyTheListedWords) {
    for (const char* on : {"1", "on", "YES", "True"}) EXPECT_TRUE(whip_debug_enabled(std::string(on))) << on;
    for (const char* off : {"", "0", "enabled", " yes", "y"})
        EXPECT_FALSE(whip_debug_enabled(std::string(off))) << off;
    EXPECT_FALSE(whip_debug_enabled(std::nullopt));
}

}  // namespace
}  // namespace wrenhold::screenshare
