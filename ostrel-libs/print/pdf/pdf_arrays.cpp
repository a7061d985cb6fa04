// ostrel-libs/print/pdf/pdf_arrays.cpp — the three typed array readings.
#include "ostrel-libs/print/pdf/pdf_arrays.h"

namespace ostrel::print {

// Turns array elements into a plain vector, all or nothing: the first element that doesn't fit
// ends the reading with nullopt, while an empty array gives an empty vector. The three readings
// differ only in the test each element must pass.
std::optional<std::vector<std::string_view>> pdf_array_names(std::span<const PdfObject> elements) {
    std::vector<std::string_view> names;
    names.reserve(elements.size());
    for (const PdfObject& e : elements) {
        if (e.kind != PdfKind::Name) return std::nullopt;
        names.push_back(e.bytes);
    }
    return names;
}

std::optional<std::vector<std::uint64_t>> pdf_array_widths(std::span<const PdfObject> elements) {
    std::vector<std::uint64_t> widths;
    widths.reserve(elements.size());
    for (const PdfObject& e : elements) {
        const auto v = as_integer(e);
        // The range is tested before the cast, so -1 is refused instead of becoming a huge width.
        // Eight bytes are the most a 64-bit value can hold.
        if (!v || *v < 0 || *v > 8) return std::nullopt;
        widths.push_back(static_cast<std::uint64_t>(*v));
    }
    return widths;
}

std::optional<std::vector<std::int64_t>> pdf_array_integers(std::span<const PdfObject> elements) {
    std::vector<std::int64_t> values;
    values.reserve(elements.size());
    for (const PdfObject& e : elements) {
        const auto v = as_integer(e);
        if (!v) return std::nullopt;
        // Negative values pass through unchanged.
        values.push_back(*v);
    }
    return values;
}

}  // namespace ostrel::print
