#include "wrenhold/platform/thread_name.hpp"

#include <windows.h>

#include "wrenhold/win32/utf16.hpp"

namespace wrenhold::platform {

void name_this_thread(std::string_view name) {
    // SetThreadDescription came with Windows 10 1607; found at run time so
    // that older systems run the program without names.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto set_description = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (set_description == nullptr) return;
    const std::wstring wide = win32::to_wide(name);
    (void)set_description(::GetCurrentThread(), wide.c_str());
}

}  // namespace wrenhold::platform
