// core/base64.cpp — Base64 encoding and lenient decoding.
#include "core/base64.h"

#include <array>

namespace calvix {

namespace {

// Turns bytes into padded Base64 and back. Encoding indexes the alphabet with six-bit groups;
// decoding looks each character up in a 256-entry table built from that same alphabet at compile
// time, so the two directions agree. Both functions share only these constants and keep no state
// between calls.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Per byte: its 6-bit value, kSkip for the characters decoding passes over,
// kBad for everything else.
constexpr std::uint8_t kSkip = 0xFE;
// Both marks lie above 63, the largest six-bit value, so a table entry is never ambiguous.
constexpr std::uint8_t kBad = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decode_table() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kBad);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    for (char c : {'\t', '\n', '\f', '\r', ' ', '='}) table[static_cast<unsigned char>(c)] = kSkip;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = make_decode_table();

}  // namespace

std::string base64_encode_bytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        out.push_back(kAlphabet[group >> 18]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(kAlphabet[(group >> 6) & 63]);
        out.push_back(kAlphabet[group & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The absent bytes count as zero bits: 0x4D alone gives indexes 19 and 16, "TQ==".
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        out.push_back(kAlphabet[group >> 18]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.append("==");
    } else if (rest == 2) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]}
                                                                        << 8;
        out.push_back(kAlphabet[group >> 18]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(kAlphabet[(group >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode_bytes(std::string_view text) {
    std::vector<std::uint8_t> out;
    // Six bits a character: never more than three bytes for every four.
    out.reserve(text.size() / 4 * 3 + text.size() % 4 * 3 / 4);
    std::uint32_t acc = 0;
    int pending = 0;  // bits in acc not yet output
    for (char c : text) {
        // Without the cast, a byte from 0x80 on could be a negative index where char is signed.
        const std::uint8_t v = kDecode[static_cast<unsigned char>(c)];
        if (v == kSkip) continue;
        if (v == kBad) return std::nullopt;
        acc = (acc << 6 | v) & 0xFFFu;  // never more than 12 bits are pending
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            // The cast cuts off bits already output above this byte. After "TQ", acc is 0x4D0 and
            // pending is 4, so 0x4D comes out.
            out.push_back(static_cast<std::uint8_t>(acc >> pending));
        }
    }
    return out;
}

}  // namespace calvix
