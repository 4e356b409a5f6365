#include <windows.h>
// windows.h first: wincrypt.h relies on its types.
#include <wincrypt.h>

#include <algorithm>
#include <cstddef>

#include "appaudio/base64.hpp"

namespace wrenhold::appaudio {

std::string base64_encode(std::span<const char> bytes) {
    // CryptBinaryToStringA takes a DWORD length; encode in slices of whole
    // 3-byte groups so that no size can overflow it.
    constexpr std::size_t kSlice = (std::size_t{1} << 30) / 3 * 3;
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    while (!bytes.empty()) {
        auto slice = bytes.first(std::min(bytes.size(), kSlice));
        const auto* input = reinterpret_cast<const BYTE*>(slice.data());
        const auto input_size = static_cast<DWORD>(slice.size());
        constexpr DWORD kFlags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
        DWORD size = 0;  // with the terminating NUL
        ::CryptBinaryToStringA(input, input_size, kFlags, nullptr, &size);
        const std::size_t offset = text.size();
        text.resize(offset + size);
        ::CryptBinaryToStringA(input, input_size, kFlags, text.data() + offset, &size);
        text.resize(offset + size);  // the second call counts without the NUL
        bytes = bytes.subspan(slice.size());
    }
    return text;
}

}  // namespace wrenhold::appaudio
