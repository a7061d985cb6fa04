// ostrel-libs/print/pdf/stream_decode.h — decoding the streams the reader
// must look into (cross-reference and object streams): no filter, or one
// FlateDecode with an optional PNG predictor, always under an output cap so
// that a small stream cannot inflate without bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-libs/print/pdf/parse_budget.h"
#include "ostrel-libs/print/pdf/pdf_object.h"

namespace ostrel::print {

inline constexpr std::uint64_t kMaxStreamOutput = 16'777'216;

struct InflateResult {
    enum class Status : std::uint8_t { Ok, LimitReached, Error };
    Status status = Status::Error;
    std::string bytes;  // empty when the limit was reached
};

InflateResult inflate_limited(std::string_view input, bool zlib_header, std::uint64_t limit);
// Undoes the PNG row predictors that the parameters name; none when they
// are not usable or the data does not fit them.
std::optional<std::string> apply_png_predictor(std::string data, const PdfDictionary* parameters,
                                               std::uint64_t limit);
std::optional<std::string> decode_stream(const PdfDictionary& dictionary, std::string_view raw,
                                         ParseBudget& budget);

}  // namespace ostrel::print
