#pragma once

#include "core/capture_loop.hpp"

namespace wrenhold::appaudio_helper {

// Writes to descriptor 1 (binary mode) with the low-level write call until
// every byte is out; a call that writes nothing or fails ends the capture.
class StandardOutputSamples final : public SampleOutput {
public:
    bool write_all(std::span<const std::byte> bytes) override;
};

}  // namespace wrenhold::appaudio_helper
