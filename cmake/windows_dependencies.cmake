# What a Windows build cross-compiled on Debian takes from the build machine's Debian packages, since
# mingw-w64 has no packages of its own for them:
# - nlohmann/json is header-only: its headers alone, so that no Linux header
#   from /usr/include can stand in for a mingw one.
# - GoogleTest is built from Debian's source package (googletest, /usr/src/googletest).
set(WRENHOLD_NLOHMANN_INCLUDE /usr/include/nlohmann CACHE PATH "nlohmann/json headers of the build machine")
set(WRENHOLD_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources of the build machine")

if(NOT EXISTS ${WRENHOLD_NLOHMANN_INCLUDE}/json.hpp)
  message(FATAL_ERROR "nlohmann/json headers not found in ${WRENHOLD_NLOHMANN_INCLUDE} (Debian: nlohmann-json3-dev)")
endif()
set(json_include ${PROJECT_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK ${WRENHOLD_NLOHMANN_INCLUDE} ${json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${json_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

if(NOT EXISTS ${WRENHOLD_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${WRENHOLD_GOOGLETEST_SOURCE} (Debian: googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# GoogleTest's own sources are not ours to hold to our warnings.
set(saved_compile_options "${CMAKE_CXX_FLAGS}")
add_subdirectory(${WRENHOLD_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set(CMAKE_CXX_FLAGS "${saved_compile_options}")

# Each test program writes its report here; the Windows programs see the
# folder through Wine's Z: drive.
set(WRENHOLD_TEST_REPORTS_DIR ${PROJECT_BINARY_DIR}/test-reports)
set(WRENHOLD_TEST_REPORTS "Z:${WRENHOLD_TEST_REPORTS_DIR}")
