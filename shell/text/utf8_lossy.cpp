#include "shell/text/utf8_lossy.hpp"

namespace wrenhold::shell {

namespace {

struct Sequence {
    std::size_t valid = 0;    // length of the valid sequence here, 0 when there is none
    std::size_t invalid = 0;  // otherwise: the bytes of its longest well-formed start (at least 1)
    bool truncated = false;   // the text ended inside the sequence
};

// One sequence at `at`, by the well-formed table of the Unicode standard
// (no overlong forms, no surrogates, nothing past U+10FFFF).
Sequence sequence_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {.valid = 1};
    }
    std::size_t follow = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
    } else if (lead == 0xE0) {
        follow = 2;
        low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        follow = 2;
    } else if (lead == 0xED) {
        follow = 2;
        high = 0x9F;
    } else if (lead == 0xF0) {
        follow = 3;
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        follow = 3;
    } else if (lead == 0xF4) {
        follow = 3;
        high = 0x8F;
    } else {
        return {.invalid = 1};
    }
    for (std::size_t i = 1; i <= follow; ++i) {
        if (at + i >= text.size()) {
            return {.invalid = i, .truncated = true};
        }
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            return {.invalid = i};
        }
    }
    return {.valid = follow + 1};
}

}  // namespace

std::optional<std::string> utf8_problem(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        auto sequence = sequence_at(bytes, at);
        if (sequence.valid == 0) {
            if (sequence.truncated) {
                return "incomplete utf-8 byte sequence from index " + std::to_string(at);
            }
            return "invalid utf-8 sequence of " + std::to_string(sequence.invalid) + " bytes from index " +
                   std::to_string(at);
        }
        at += sequence.valid;
    }
    return std::nullopt;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        auto sequence = sequence_at(bytes, at);
        if (sequence.valid > 0) {
            out.append(bytes.substr(at, sequence.valid));
            at += sequence.valid;
        } else {
            out.append("\xEF\xBF\xBD");
            at += sequence.invalid;
        }
    }
    return out;
}

}  // namespace wrenhold::shell
