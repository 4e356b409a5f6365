#pragma once

// The process-loopback activation record, declared here from its documented
// layout because the toolchain's headers predate it. Our own names, so a
// future header that declares the platform's cannot clash with them.
#include <windows.h>

#include <cstdint>

namespace wrenhold::appaudio_helper {

// Device path of the virtual loopback endpoint.
inline constexpr wchar_t process_loopback_device[] = L"VAD\\Process_Loopback";

enum LoopbackActivationType : std::int32_t {
    loopback_activation_default = 0,
    loopback_activation_process_loopback = 1,
};

enum ProcessLoopbackMode : std::int32_t {
    loopback_include_target_process_tree = 0,
    loopback_exclude_target_process_tree = 1,
};

struct ProcessLoopbackParams {
    DWORD target_process_id;
    ProcessLoopbackMode mode;
};

// Activation type followed by the loopback parameters: 12 bytes.
struct LoopbackActivationParams {
    LoopbackActivationType activation_type;
    ProcessLoopbackParams process_loopback;
};

static_assert(sizeof(ProcessLoopbackParams) == 8);
static_assert(sizeof(LoopbackActivationParams) == 12);

inline LoopbackActivationParams make_loopback_params(DWORD target, bool include_tree) {
    return {
        loopback_activation_process_loopback,
        {target, include_tree ? loopback_include_target_process_tree : loopback_exclude_target_process_tree}};
}

}  // namespace wrenhold::appaudio_helper
