// A child for the process tests: what it does is named by its first argument.
//   args            prints each further argument on a line of its own
//   exit N          exits with status N
//   echo            copies stdin to stdout until stdin ends
//   streams A B     writes A to stdout and B to stderr
//   env NAME        prints the variable's value, or "<unset>"
//   cwd             prints the working folder
//   wait-stdin      waits for stdin to end, then exits 0
//   sleep MS        sleeps, then exits 0
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "wrenhold/win32/utf16.hpp"

namespace {

void write_out(HANDLE handle, const std::string& text) {
    DWORD written = 0;
    ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int main() {
    using wrenhold::win32::to_utf8;
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (argv == nullptr || count < 2) return 100;
    const std::wstring action = argv[1];
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (action == L"args") {
        for (int i = 2; i < count; ++i) write_out(out, to_utf8(argv[i]) + "\n");
        return 0;
    }
    if (action == L"exit" && count == 3) return std::stoi(argv[2]);
    if (action == L"echo" || action == L"wait-stdin") {
        HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            if (action == L"echo") write_out(out, std::string(buffer, got));
        }
        return 0;
    }
    if (action == L"streams" && count == 4) {
        write_out(out, to_utf8(argv[2]));
        write_out(::GetStdHandle(STD_ERROR_HANDLE), to_utf8(argv[3]));
        return 0;
    }
    if (action == L"env" && count == 3) {
        wchar_t value[1024];
        const DWORD length = ::GetEnvironmentVariableW(argv[2], value, 1024);
        write_out(out, length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND ? "<unset>"
                                                                                 : to_utf8({value, length}));
        return 0;
    }
    if (action == L"cwd") {
        wchar_t folder[MAX_PATH];
        const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
        write_out(out, to_utf8({folder, length}));
        return 0;
    }
    if (action == L"sleep" && count == 3) {
        ::Sleep(static_cast<DWORD>(std::stoul(argv[2])));
        return 0;
    }
    return 101;
}
