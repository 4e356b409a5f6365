/*
 * Starts a child process from a ProcessSpec. spawn builds the child's environment, looks the
 * program up through that environment's PATH, joins the command line and then, under one mutex,
 * opens the three standard streams and calls CreateProcessW. One environment map feeds both the
 * PATH search and the block handed to the child, so a PATH set in the spec also decides which
 * program is found. Each stream is a pair of ends: the child's go into the startup data and the
 * list of inherited handles, the parent's move into the returned Win32ChildProcess.
 */
#include <windows.h>

#include <mutex>
#include <vector>

#include "win32_child_process.hpp"
#include "wrenhold/win32/command_line.hpp"
#include "wrenhold/win32/utf16.hpp"
#include "wrenhold/win32/win32_process.hpp"

namespace wrenhold::win32 {

namespace fs = std::filesystem;

bool CaseInsensitiveLess::operator()(const std::wstring& a, const std::wstring& b) const {
    // The lengths are passed, so the comparison does not depend on a terminating NUL. TRUE ignores
    // case, which makes "Path" and "PATH" one key in the map.
    const int order = ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                             static_cast<int>(b.size()), TRUE);
    return order == CSTR_LESS_THAN;
}

// Starts from a copy of this process's variables, then removes env_unset, then applies env_set.
// Because of that order a name in both lists ends up set.
EnvironmentMap child_environment(const platform::ProcessSpec& spec) {
    EnvironmentMap environment;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        // The block is a run of NUL-terminated entries closed by an empty one, so each step skips
        // the text and its NUL.
        for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            std::wstring_view text(entry);
            // Names may begin with "=" (the per-drive folders "=C:"), so the separator is searched after it.
            const auto separator = text.find(L'=', 1);
            // For "=C:=C:\dir" the search from index 1 finds the "=" at index 3, giving the name
            // "=C:" and the value "C:\dir". An entry without such a separator is left out.
            if (separator == std::wstring_view::npos) continue;
            environment[std::wstring(text.substr(0, separator))] = std::wstring(text.substr(separator + 1));
        }
        ::FreeEnvironmentStringsW(block);
    }
    for (const auto& name : spec.env_unset) {
        environment.erase(to_wide(name));
    }
    for (const auto& [name, value] : spec.env_set) {
        // Names match without regard to case: setting "PATH" over an inherited "Path" replaces the
        // value and keeps the old spelling of the key.
        environment.insert_or_assign(to_wide(name), to_wide(value));
    }
    return environment;
}

namespace {

bool is_file(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The name itself, and with ".exe" when it has no extension, as CreateProcessW would add it.
std::vector<fs::path> candidates(const fs::path& name) {
    // Any extension counts, so "tool.v2" is tried as it stands and never as "tool.v2.exe".
    if (name.has_extension()) return {name};
    fs::path with_exe = name;
    with_exe += L".exe";
    return {with_exe, name};
}

std::vector<fs::path> path_folders(const std::wstring& variable) {
    std::vector<fs::path> folders;
    std::size_t start = 0;
    // The last piece has no ";" after it: end becomes size() and start then size() + 1, which ends
    // the loop.
    while (start <= variable.size()) {
        auto end = variable.find(L';', start);
        if (end == std::wstring::npos) end = variable.size();
        std::wstring folder = variable.substr(start, end - start);
        // A folder with a ";" in it is written in quotes.
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        // Empty pieces, as in "C:\a;;C:\b", are dropped; joined with a program name they would
        // give a path relative to the current folder.
        if (!folder.empty()) folders.emplace_back(folder);
        start = end + 1;
    }
    return folders;
}

std::wstring environment_block(const EnvironmentMap& environment) {
    // The map keeps the names in the order CreateProcessW asks for.
    std::wstring block;
    for (const auto& [name, value] : environment) {
        block += name;
        block += L'=';
        block += value;
        block += L'\0';
    }
    // A second NUL in a row ends the block: A=1 and B=2 become "A=1\0B=2\0\0".
    block += L'\0';
    return block;
}

struct StreamEnds {
    UniqueHandle parent;  // ours; never inheritable
    UniqueHandle child;   // the child's; inheritable
};

Result<UniqueHandle> null_device(bool for_reading) {
    // The handle goes straight to the child, so it is made inheritable at creation.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE handle = ::CreateFileW(L"NUL", for_reading ? GENERIC_READ : GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return fail("cannot open the null device: " + system_error_text(::GetLastError()));
    }
    return UniqueHandle(handle);
}

// Opens one standard stream. child_reads gives the direction as the child sees it: true for stdin,
// false for stdout and stderr. The parent end stays empty except in Pipe mode.
Result<StreamEnds> make_stream(platform::StreamMode mode, DWORD standard, bool child_reads) {
    StreamEnds ends;
    switch (mode) {
        case platform::StreamMode::Null: {
            auto device = null_device(child_reads);
            if (!device) return device.error();
            ends.child = std::move(*device);
            return ends;
        }
        case platform::StreamMode::Inherit: {
            HANDLE own = ::GetStdHandle(standard);
            HANDLE copy = nullptr;
            if (own == nullptr || own == INVALID_HANDLE_VALUE ||
                !::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE,
                                   DUPLICATE_SAME_ACCESS)) {
                // A program without a console has nothing to pass on.
                auto device = null_device(child_reads);
                if (!device) return device.error();
                ends.child = std::move(*device);
                return ends;
            }
            ends.child = UniqueHandle(copy);
            return ends;
        }
        case platform::StreamMode::Pipe: {
            HANDLE read = nullptr;
            HANDLE write = nullptr;
            // With no security attributes both ends start out not inheritable; the child's end
            // alone is then marked below.
            if (!::CreatePipe(&read, &write, nullptr, 0)) {
                return fail("cannot create a pipe: " + system_error_text(::GetLastError()));
            }
            UniqueHandle read_end(read);
            UniqueHandle write_end(write);
            // For stdin the child reads, so the parent keeps the write end; for stdout and stderr
            // it is the other way round.
            ends.parent = std::move(child_reads ? write_end : read_end);
            ends.child = std::move(child_reads ? read_end : write_end);
            if (!::SetHandleInformation(ends.child.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
                return fail("cannot pass a pipe on: " + system_error_text(::GetLastError()));
            }
            return ends;
        }
    }
    return fail("unknown stream mode");
}

// The attribute list that limits what the child inherits to the handles given.
class InheritList {
public:
    // The attribute list points into handles_ instead of copying it, so this object must stay
    // alive and unmoved until CreateProcessW has returned.
    explicit InheritList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {}
    InheritList(const InheritList&) = delete;
    InheritList& operator=(const InheritList&) = delete;
    ~InheritList() {
        if (ready_) ::DeleteProcThreadAttributeList(list());
    }

    Result<LPPROC_THREAD_ATTRIBUTE_LIST> build() {
        // The first call is expected to fail; it serves to report how many bytes the list needs.
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        if (!::InitializeProcThreadAttributeList(list(), 1, 0, &size)) {
            return fail("cannot prepare the inherited handles: " + system_error_text(::GetLastError()));
        }
        // Set before the update below, so that the destructor also releases a list whose update
        // failed.
        ready_ = true;
        if (!::UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                         handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            return fail("cannot name the inherited handles: " + system_error_text(::GetLastError()));
        }
        return list();
    }

private:
    LPPROC_THREAD_ATTRIBUTE_LIST list() {
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    }

    std::vector<HANDLE> handles_;
    std::vector<unsigned char> storage_;
    bool ready_ = false;
};

// Inheritable handles exist from their creation until CreateProcessW returns;
// one spawn at a time keeps a child from inheriting another child's ends
// where the handle list is not honoured.
std::mutex spawn_mutex;

}  // namespace

// A name with a slash, backslash or colon is taken as a path and PATH is not searched. A bare name
// is looked up in the PATH folders in order, and within one folder "tool.exe" comes before "tool".
std::optional<fs::path> resolve_program(const std::string& program,
                                        const std::optional<std::wstring>& path_variable) {
    const fs::path name(to_wide(program));
    if (program.find_first_of("/\\:") != std::string::npos) {
        for (const auto& candidate : candidates(name)) {
            if (is_file(candidate)) return candidate;
        }
        // No such file: the name is returned all the same, so that CreateProcessW gives the reason
        // for the failure.
        return name;
    }
    if (!path_variable) return std::nullopt;
    for (const auto& folder : path_folders(*path_variable)) {
        for (const auto& candidate : candidates(name)) {
            if (is_file(folder / candidate)) return folder / candidate;
        }
    }
    return std::nullopt;
}

Result<std::unique_ptr<platform::ChildProcess>> Win32ProcessLauncher::spawn(
    const platform::ProcessSpec& spec) {
    if (spec.program.empty()) {
        return fail("no program to start");
    }
    const EnvironmentMap environment = child_environment(spec);
    std::optional<std::wstring> path_variable;
    if (auto found = environment.find(L"PATH"); found != environment.end()) path_variable = found->second;
    auto program = resolve_program(spec.program, path_variable);
    if (!program) {
        return fail("cannot start " + spec.program + ": not found in PATH");
    }
    std::wstring command_line = to_wide(build_command_line(to_utf8(program->native()), spec.args));
    // CreateProcessW's own limit, in characters with the terminating NUL.
    if (command_line.size() >= 32767) {
        return fail("cannot start " + spec.program + ": the command line is too long");
    }
    std::wstring block = environment_block(environment);
    std::optional<std::wstring> working_dir;
    if (spec.working_dir) working_dir = to_wide(*spec.working_dir);

    // Taken before the first inheritable handle is made. The streams are declared after the lock,
    // so they are destroyed before it is released. Letting go of the child's ends matters for
    // pipes too: while this process held a write end of stdout, reading it would never reach the
    // end.
    std::lock_guard lock(spawn_mutex);
    auto in = make_stream(spec.stdin_mode, STD_INPUT_HANDLE, true);
    if (!in) return in.error();
    auto out = make_stream(spec.stdout_mode, STD_OUTPUT_HANDLE, false);
    if (!out) return out.error();
    auto err = make_stream(spec.stderr_mode, STD_ERROR_HANDLE, false);
    if (!err) return err.error();

    InheritList inherit({in->child.get(), out->child.get(), err->child.get()});
    auto attributes = inherit.build();
    if (!attributes) return attributes.error();

    STARTUPINFOEXW startup{};
    // The size of the extended structure, which EXTENDED_STARTUPINFO_PRESENT announces; the call
    // itself takes a pointer to the inner StartupInfo.
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in->child.get();
    startup.StartupInfo.hStdOutput = out->child.get();
    startup.StartupInfo.hStdError = err->child.get();
    startup.lpAttributeList = *attributes;

    PROCESS_INFORMATION info{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT;
    // CreateProcessW may write into the command line, hence the mutable buffer. TRUE for
    // inheritance is required when a handle list is given; the list then narrows it to the three
    // stream handles.
    if (!::CreateProcessW(program->c_str(), command_line.data(), nullptr, nullptr, TRUE, flags, block.data(),
                          working_dir ? working_dir->c_str() : nullptr, &startup.StartupInfo, &info)) {
        return fail("cannot start " + spec.program + ": " + system_error_text(::GetLastError()));
    }
    ::CloseHandle(info.hThread);
    return std::unique_ptr<platform::ChildProcess>(
        new Win32ChildProcess(UniqueHandle(info.hProcess), info.dwProcessId, std::move(in->parent),
                              std::move(out->parent), std::move(err->parent)));
}

}  // namespace wrenhold::win32
