// ui/host/selection_text.cpp — decoding a clipboard flavour's bytes.
#include "ui/host/selection_text.h"

#include "core/wide_text_encoding.h"
#include "formats/shared/utf16_text.h"

namespace calvix::ui {

// Converts clipboard bytes to UTF-8: closing NUL pairs are cut, the encoding is detected, the part
// after any byte-order mark is decoded, and leftover NULs are removed. The cut comes before
// detection, so "h\0i\0\0\0" is examined as "h\0i\0".
std::string selection_text_utf8(std::string_view bytes) {
    // A closing NUL unit would keep unmarked UTF-16 from being told apart.
    while (bytes.size() >= 2 && bytes.size() % 2 == 0 &&
           bytes.ends_with(std::string_view("\0\0", 2)))
        bytes.remove_suffix(2);
    const WideTextEncoding wide = detect_wide_text_encoding(bytes);
    std::string out;
    const std::string_view body = bytes.substr(wide.mark_bytes);
    switch (wide.encoding) {
        case WideEncoding::Utf16Le:
        case WideEncoding::Utf16Be:
            // The flag gives the byte order: true for little-endian.
            xlsx::decode_utf16_lossy(body, wide.encoding == WideEncoding::Utf16Le, out);
            break;
        case WideEncoding::Utf32Le:
        case WideEncoding::Utf32Be:
            decode_utf32_lossy(body, wide.encoding == WideEncoding::Utf32Le, out);
            break;
        case WideEncoding::None:
            // Without a wide encoding the bytes are copied unchecked, so invalid UTF-8 stays in
            // the result.
            out.assign(bytes);
            break;
    }
    while (!out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

}  // namespace calvix::ui
