#pragma once

// The one place that says which platform this build is for. The build names it
// (WRENHOLD_PLATFORM in the root CMakeLists.txt); code that differs by platform
// reads these values and picks data, never its own preprocessor checks.
namespace wrenhold::platform {

enum class Platform { Linux, Windows };

#if defined(WRENHOLD_PLATFORM_WINDOWS)
inline constexpr Platform kPlatform = Platform::Windows;
#elif defined(WRENHOLD_PLATFORM_LINUX)
inline constexpr Platform kPlatform = Platform::Linux;
#else
#error \
    "WRENHOLD_PLATFORM_LINUX or WRENHOLD_PLATFORM_WINDOWS must come from the build (wrenhold_platform_interface)"
#endif

// A build for one platform made with another platform's compiler would pick
// the wrong backends and profiles; stop it here rather than at run time.
#if defined(_WIN32)
static_assert(kPlatform == Platform::Windows, "a Windows compiler building for another platform");
#else
static_assert(kPlatform != Platform::Windows, "a Windows build needs a Windows compiler");
#endif

}  // namespace wrenhold::platform
