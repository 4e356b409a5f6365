/*
 * Replaces the ending program with a fresh one: start_again copies the argument pointers, sets up
 * a clean process state and spawns without waiting. main calls it after run_desktop has returned.
 */
#include "app/desktop/relaunch.hpp"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace wrenhold::desktop {

Status start_again(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        // posix_spawn wants char* entries; these point into the caller's strings, which outlive
        // the call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The argument array must end in a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Pipes of helpers and publishers must close when this process ends, or
    // their children would wait on a reader that never goes.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, and main ignores SIGPIPE, so the dispositions are
    // put back to default for the new program.
    for (int number : {SIGTERM, SIGHUP, SIGINT, SIGPIPE}) {
        sigaddset(&defaults, number);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);

    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (error != 0) {
        return fail("cannot start " + program.string() + ": " + std::strerror(error));
    }
    return Ok{};
}

}  // namespace wrenhold::desktop
