// fuzz/base64_fuzz.cpp — the model's Base64 codec: decoding arbitrary text
// never fails badly, its output is as long as the alphabet characters allow,
// re-encoding a decoded text decodes to the same bytes, and for any bytes
// encoding then decoding gives them back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/base64.h"

using calvix::base64_decode_bytes;
using calvix::base64_encode_bytes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // Any bytes: encode, then decode gives them back.
    const std::string text = base64_encode_bytes(bytes);
    if (text.size() != (size + 2) / 3 * 4) std::abort();
    const auto back = base64_decode_bytes(text);
    if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end())) std::abort();

    // The same bytes read as text: decoding either fails or gives 6 bits per
    // alphabet character, rounded down to whole bytes.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto decoded = base64_decode_bytes(input);
    if (decoded) {
        std::size_t symbols = 0;
        for (char c : input) {
            if (c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != ' ' && c != '=') ++symbols;
        }
        if (decoded->size() != symbols * 6 / 8) std::abort();
        const auto again = base64_decode_bytes(base64_encode_bytes(*decoded));
        if (!again || *again != *decoded) std::abort();
    }
    return 0;
}
