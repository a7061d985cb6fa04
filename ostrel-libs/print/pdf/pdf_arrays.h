// ostrel-libs/print/pdf/pdf_arrays.h — typed readings of PDF arrays: all
// elements of one kind, or none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ostrel-libs/print/pdf/pdf_object.h"

namespace ostrel::print {

// Names, borrowed from the elements (a stream's filter array).
std::optional<std::vector<std::string_view>> pdf_array_names(std::span<const PdfObject> elements);
// Integers from 0 to 8 (a cross-reference stream's field widths).
std::optional<std::vector<std::uint64_t>> pdf_array_widths(std::span<const PdfObject> elements);
// Integers (a cross-reference stream's index pairs).
std::optional<std::vector<std::int64_t>> pdf_array_integers(std::span<const PdfObject> elements);

}  // namespace ostrel::print
