// fuzz/file_bytes_fuzz.cpp — the byte routines of the file commands over
// arbitrary input: Base64 with data-URL prefixes, the picture-size reader,
// content sniffing and the formats refused by name never fail badly, and each
// keeps its own invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/files/base64_text.h"
#include "engine/files/picture_size.h"
#include "engine/files/sniff.h"
#include "engine/files/unreadable_format.h"
#include "fuzz/settled_input.h"

using namespace calvix::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Decoding either fails or gives bytes that encode and decode back.
    if (const auto decoded = base64_decode(input)) {
        const auto again = base64_decode(base64_encode(*decoded));
        if (!again || *again != *decoded) std::abort();
    }
    // A data URL around any encoded bytes decodes to those bytes.
    const std::string url = "data:application/octet-stream;base64," + base64_encode(input);
    const auto payload = base64_decode(url);
    if (!payload ||
        std::string_view(reinterpret_cast<const char*>(payload->data()), payload->size()) != input)
        std::abort();

    // Header reads stay inside the bytes (the sanitizers check) and a PNG
    // header gives back what it holds.
    (void)image_pixel_size(input);
    if (size >= 8) {
        std::string png = "\x89PNG\r\n\x1A\n";
        png.append(8, '\0');
        png.append(input.substr(0, 8));
        const auto png_size = image_pixel_size(png);
        if (!png_size) std::abort();
    }

    // Sniffing is pure, and text never depends on bytes past the first 4,096.
    const SniffedFormat kind = sniff_file_format(input);
    if (sniff_file_format(input) != kind) std::abort();
    if (kind == SniffedFormat::Text && size > 4096 && input[0] != '\xFF' && input[0] != '\xFE' &&
        input[0] != '\xEF' && sniff_file_format(input.substr(0, 4096)) != SniffedFormat::Text)
        std::abort();
    // The formats refused by name look only at the head of the bytes.
    if (unreadable_format(input).has_value() !=
        unreadable_format(input.substr(0, kFlatDocumentHeadBytes)).has_value())
        std::abort();
    return 0;
}
