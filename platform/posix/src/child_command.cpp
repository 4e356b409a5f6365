/*
 * Turns a process request into the file, argument list and environment that execve takes.
 * prepare_child_command first rejects text that a C string cannot carry, then builds the child's
 * environment, and only then looks for the program, because a bare name is searched in the PATH of
 * that environment. The first failure ends the work and is returned as an error, so a command is
 * either complete or absent.
 */
#include "child_command.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "errno_text.hpp"

extern char** environ;

namespace wrenhold::posix::detail {
namespace {

constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

// execve takes C strings, which end at the first NUL, so text holding one would reach the child
// cut short.
bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string_view entry_name(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Removes every entry with this name, so a variable that the parent's environment holds twice is
// gone completely.
void remove_variable(std::vector<std::string>& environment, std::string_view name) {
    std::erase_if(environment, [name](const std::string& entry) { return entry_name(entry) == name; });
}

// An "=" in a name would move the split: name "A=B" with value "c" gives "A=B=c", which reads as
// variable A with value "B=c".
Status check_variable_name(const std::string& name) {
    if (name.empty() || name.find('=') != std::string::npos || has_nul(name)) {
        return fail("invalid environment variable name \"" + name + "\"");
    }
    return Ok{};
}

// Directories can carry the execute bit too, hence the test for a regular file. stat follows
// symbolic links, so a link to a program counts.
bool is_executable_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first PATH entry decides. The default applies only when there is none: a PATH set to nothing
// stays empty, and the lookup then finds no program.
std::string_view path_variable(const std::vector<std::string>& environment) {
    for (const auto& entry : environment) {
        if (entry_name(entry) == "PATH") {
            return std::string_view(entry).substr(5);
        }
    }
    return kDefaultPath;
}

std::string start_error(const std::string& program, const std::string& reason) {
    return "cannot start \"" + program + "\": " + reason;
}

}  // namespace

Result<std::vector<std::string>> child_environment(const platform::ProcessSpec& spec) {
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    for (const auto& name : spec.env_unset) {
        if (auto checked = check_variable_name(name); !checked) {
            return checked.error();
        }
        remove_variable(environment, name);
    }
    for (const auto& [name, value] : spec.env_set) {
        if (auto checked = check_variable_name(name); !checked) {
            return checked.error();
        }
        if (has_nul(value)) {
            return fail("environment variable \"" + name + "\" has a NUL character in its value");
        }
        // The old entry goes first so that the name appears once, with the new value.
        remove_variable(environment, name);
        std::string entry = name;
        entry += '=';
        entry += value;
        environment.push_back(std::move(entry));
    }
    return environment;
}

Result<std::string> resolve_executable(const std::string& program,
                                       const std::vector<std::string>& environment) {
    // The path is only made absolute here; whether the file exists or may be executed is not
    // checked, unlike in the PATH search.
    if (program.find('/') != std::string::npos) {
        std::error_code error;
        auto absolute = std::filesystem::absolute(program, error);
        if (error) {
            return fail(start_error(program, error.message()));
        }
        return absolute.string();
    }
    std::string_view search = path_variable(environment);
    // With "/a::bin:/b" this tries /a, skips the empty entry and the relative "bin", then tries
    // /b. The first executable match wins.
    while (true) {
        auto separator = search.find(':');
        std::string_view folder = search.substr(0, separator);
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = std::string(folder) + "/" + program;
            if (is_executable_file(candidate)) {
                return candidate;
            }
        }
        // No colon is left, so the folder just tried was the last one.
        if (separator == std::string_view::npos) {
            break;
        }
        search.remove_prefix(separator + 1);
    }
    return fail(start_error(program, "not found in PATH"));
}

Result<ChildCommand> prepare_child_command(const platform::ProcessSpec& spec) {
    if (spec.program.empty()) {
        return fail("cannot start a process without a program name");
    }
    if (has_nul(spec.program)) {
        return fail("cannot start a program whose name has a NUL character");
    }
    for (const auto& argument : spec.args) {
        if (has_nul(argument)) {
            return fail(start_error(spec.program, "an argument has a NUL character"));
        }
    }
    if (spec.working_dir && has_nul(*spec.working_dir)) {
        return fail(start_error(spec.program, "the working folder has a NUL character"));
    }
    auto environment = child_environment(spec);
    if (!environment) {
        return fail(start_error(spec.program, environment.error().message));
    }
    auto executable = resolve_executable(spec.program, *environment);
    if (!executable) {
        return executable.error();
    }
    ChildCommand command;
    command.executable = std::move(executable).value();
    command.arguments.reserve(spec.args.size() + 1);
    // The child sees its name as the caller gave it, not the path that the lookup found.
    command.arguments.push_back(spec.program);
    command.arguments.insert(command.arguments.end(), spec.args.begin(), spec.args.end());
    command.environment = std::move(environment).value();
    return command;
}

}  // namespace wrenhold::posix::detail
