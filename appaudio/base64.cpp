#include "appaudio/base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace wrenhold::appaudio {

std::string base64_encode(std::span<const char> bytes) {
    // EVP_EncodeBlock takes an int length; a read buffer never comes close,
    // but encode in slices of whole 3-byte groups so no size can overflow it.
    constexpr std::size_t kSlice = (std::numeric_limits<int>::max() / 4) / 3 * 3;
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    while (!bytes.empty()) {
        auto slice = bytes.first(std::min(bytes.size(), kSlice));
        const std::size_t offset = text.size();
        text.resize(offset + (slice.size() + 2) / 3 * 4 + 1);  // EVP_EncodeBlock adds a NUL
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + offset),
                                            reinterpret_cast<const unsigned char*>(slice.data()),
                                            static_cast<int>(slice.size()));
        text.resize(offset + static_cast<std::size_t>(written));
        bytes = bytes.subspan(slice.size());
    }
    return text;
}

}  // namespace wrenhold::appaudio
