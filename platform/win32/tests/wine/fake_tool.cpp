// One stand-in program for the Wine tests, copied under the names of the
// tools the shell starts; what it does depends on the name it runs under.
//   gst-launch-1.0.exe   records its arguments, then runs until it is ended
//   gst-inspect-1.0.exe  knows the elements of a full GStreamer install
//   powershell.exe       records its arguments and answers an empty list, or
//                        the file WRENHOLD_FAKE_POWERSHELL_OUTPUT names
// Records go to <WRENHOLD_FAKE_RECORDS>\<name>.txt: one JSON array of the
// arguments a line, one line a start.
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "wrenhold/win32/utf16.hpp"

namespace {

using wrenhold::win32::to_utf8;

void record(const std::wstring& name, int count, wchar_t** argv) {
    wchar_t folder[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(L"WRENHOLD_FAKE_RECORDS", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    nlohmann::json args = nlohmann::json::array();
    for (int i = 1; i < count; ++i) args.push_back(to_utf8(argv[i]));
    const std::string text = args.dump() + "\n";
    const std::wstring path = std::wstring(folder, length) + L"\\" + name + L".txt";
    HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

bool known_element(const std::wstring& element) {
    static constexpr std::array<const wchar_t*, 10> kElements{
        L"whipsink",   L"whipclientsink", L"webrtcbin", L"d3d11screencapturesrc",
        L"mfvideosrc", L"wasapi2src",     L"opusenc",   L"rtph264pay",
        L"h264parse",  L"nvh264enc"};
    for (const auto* known : kElements) {
        if (element == known) return true;
    }
    return false;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (argv == nullptr) return 100;
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring name = std::filesystem::path(std::wstring(self, length)).stem().wstring();
    if (name == L"gst-inspect-1.0") {
        return count == 2 && known_element(argv[1]) ? 0 : 1;
    }
    record(name, count, argv);
    if (name == L"gst-launch-1.0") {
        // A publisher runs until the shell ends it; a minute bounds a lost one.
        ::Sleep(60000);
        return 0;
    }
    DWORD written = 0;
    std::string answer = "[]";
    wchar_t canned[MAX_PATH];
    const DWORD canned_length =
        ::GetEnvironmentVariableW(L"WRENHOLD_FAKE_POWERSHELL_OUTPUT", canned, MAX_PATH);
    if (canned_length > 0 && canned_length < MAX_PATH) {
        std::ifstream file(std::filesystem::path(std::wstring(canned, canned_length)), std::ios::binary);
        answer.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), answer.data(), static_cast<DWORD>(answer.size()), &written,
                nullptr);
    return 0;
}
