// functions/results.cpp — FnResult normalisation and the result builders.
#include "functions/results.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/unicode.h"
#include "functions/limits.h"

namespace calvix::functions {

// Worker results pass through here to become cell values, while make_array and pieces_to_values
// build the arrays and text lists that workers return. Numbers and texts are checked by kind; an
// array goes through untouched, so its elements must already be fit for a cell. The byte length is
// tested first because a UTF-8 character takes at least one byte, which spares short texts the
// count.
Value finish_result(FnResult result) {
    Value value = std::move(result).value();
    switch (value.kind()) {
        case ValueKind::Number: {
            double x = value.as_number();
            if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
            if (x == 0.0 && std::signbit(x)) return Value::number(0.0);
            return value;
        }
        case ValueKind::Text: {
            std::string_view text = value.as_text();
            if (text.size() > kMaxTextChars &&
                count_lead_bytes_up_to(text, kMaxTextChars) > kMaxTextChars)
                return Value::error(ErrorKind::Value);
            return value;
        }
        default:
            return value;
    }
}

std::optional<std::size_t> result_cells(std::size_t rows, std::size_t cols) noexcept {
    std::size_t cells = 0;
    // The overflow test must come first: 2^32 rows by 2^32 columns would wrap to 0 cells and pass
    // the cap.
    if (__builtin_mul_overflow(rows, cols, &cells) || cells > kMaxResultCells) return std::nullopt;
    return cells;
}

FnResult make_array(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    if (!result_cells(rows, cols)) return ErrorKind::Num;  // `values` is released on return
    std::optional<Array> array = Array::from_vec(rows, cols, std::move(values));
    if (!array) return ErrorKind::Calc;
    return Value::from_array(std::move(*array));
}

std::vector<Value> pieces_to_values(std::span<const std::string_view> pieces, bool ignore_empty) {
    std::vector<Value> out;
    out.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        // The pieces "a", "" and "b" give two values with ignore_empty and three without it.
        if (ignore_empty && piece.empty()) continue;
        out.push_back(Value::text_from_str(piece));
    }
    return out;
}

}  // namespace calvix::functions
