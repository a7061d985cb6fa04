// engine/helpers/value_preview.cpp — previews of large values.
#include "engine/helpers/value_preview.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "core/cell_text_limit.h"
#include "model/sheet_values.h"

namespace calvix::engine {

namespace {

// Cuts a value down to bounds on element count and text bytes, and records the full size in the
// extent when something was left out. A single text is only held to the cell text limit. An array
// gets its shape from preview_shape, which within_text_bytes may shrink further, and is rebuilt
// only if something must go. area_preview reads just the corner it may show, passes it through
// value_preview and then restores the size of the whole rectangle.
bool continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes an element's text takes once held to the cell text limit.
std::size_t text_cost(const Value& v) {
    return v.kind() == ValueKind::Text ? within_cell_text_limit(v.as_text()).size() : 0;
}

// The element as the preview holds it; `cut` set when its text was cut.
Value held(const Value& v, bool& cut) {
    if (v.kind() != ValueKind::Text) return v;
    const std::string_view text = v.as_text();
    const std::string_view kept = within_cell_text_limit(text);
    if (kept.size() == text.size()) return v;
    cut = true;
    return Value::text_from_str(kept);
}

// The shape's whole rows whose texts fit `text_bytes`; when not even the
// first row fits, the first row's elements that do (at least one).
PreviewShape within_text_bytes(const Array& array, PreviewShape shape, std::size_t text_bytes) {
    if (shape.rows == 0 || shape.cols == 0) return shape;
    std::size_t bytes = 0;
    std::size_t rows = 0;
    for (; rows < shape.rows; ++rows) {
        std::size_t row_bytes = 0;
        for (std::size_t c = 0; c < shape.cols; ++c) row_bytes += text_cost(array.at(rows, c));
        // Rows count whole: at 40 bytes each and a bound of 100, two rows make 80 and a third
        // would make 120, so two stay.
        if (bytes + row_bytes > text_bytes) break;
        bytes += row_bytes;
    }
    if (rows > 0) return {rows, shape.cols};
    std::size_t cols = 0;
    bytes = 0;
    while (cols < shape.cols) {
        const std::size_t cost = text_cost(array.at(0, cols));
        // The first element is taken whatever its cost, so the result has at least one column:
        // texts of 20 bytes under a bound of 10 give a 1 by 1 shape.
        if (cols > 0 && bytes + cost > text_bytes) break;
        bytes += cost;
        ++cols;
    }
    return {1, cols};
}

// {"columns", "rows"} of an array of that size.
JsonValue array_extent(std::size_t rows, std::size_t cols) {
    return JsonValue(nlohmann::json{{"columns", cols}, {"rows", rows}});
}

}  // namespace

PreviewShape preview_shape(std::size_t rows, std::size_t cols, std::size_t elements) noexcept {
    // A bound of 0 counts as 1, so an array that has elements shows at least one.
    elements = std::max<std::size_t>(elements, 1);
    if (rows == 0 || cols == 0) return {rows, cols};
    if (cols > elements) return {1, elements};
    // cols is at most elements here, so the division gives at least 1: 16 columns within 100
    // elements allow 6 rows.
    return {std::min(rows, elements / cols), cols};
}

ValuePreview value_preview(const Value& value, PreviewBounds bounds) {
    bool cut = false;
    if (value.kind() == ValueKind::Text) {
        Value shown = held(value, cut);
        if (!cut) return {std::move(shown), {}};
        const std::string_view text = value.as_text();
        // Counts the characters of the full text, not of the cut one, by skipping UTF-8
        // continuation bytes: "é" takes two bytes and counts once.
        const auto characters = static_cast<std::size_t>(
            std::count_if(text.begin(), text.end(), [](char c) { return !continuation_byte(c); }));
        return {std::move(shown), JsonValue(nlohmann::json{{"characters", characters}})};
    }
    if (value.kind() != ValueKind::Array) return {value, {}};
    const Array& array = value.as_array();
    PreviewShape shape = preview_shape(array.rows, array.cols, bounds.elements);
    shape = within_text_bytes(array, shape, bounds.text_bytes);
    cut = shape.rows < array.rows || shape.cols < array.cols;
    const auto long_text = [](const Value& v) {
        return v.kind() == ValueKind::Text && text_cost(v) < v.as_text().size();
    };
    // An uncut shape is not enough, since a 1 by 1 array may hold a text over the limit. If no
    // text is, the value itself is returned and its elements are not copied.
    if (!cut && std::none_of(array.data.begin(), array.data.end(), long_text)) return {value, {}};
    std::vector<Value> kept;
    kept.reserve(shape.rows * shape.cols);
    for (std::size_t r = 0; r < shape.rows; ++r)
        for (std::size_t c = 0; c < shape.cols; ++c) kept.push_back(held(array.at(r, c), cut));
    // The extent gives the array's full size even when only an element's text was shortened.
    return {Value::from_array(Array{shape.rows, shape.cols, std::move(kept)}),
            array_extent(array.rows, array.cols)};
}

ValuePreview area_preview(const model::Sheet* sheet, const RangeRef& range, PreviewBounds bounds) {
    const std::size_t rows = std::size_t{range.end.row} - range.start.row + 1;
    const std::size_t cols = std::size_t{range.end.col} - range.start.col + 1;
    const PreviewShape shape = preview_shape(rows, cols, bounds.elements);
    // Range ends are inclusive, so an ordered range has at least one row and column, and so does
    // the shape; subtracting 1 cannot wrap.
    const RangeRef corner{range.start,
                          {range.start.row + static_cast<std::uint32_t>(shape.rows - 1),
                           range.start.col + static_cast<std::uint32_t>(shape.cols - 1)}};
    // Starts with default values, so places the walk does not visit stay empty, as do all of them
    // without a sheet.
    Array shown{shape.rows, shape.cols, std::vector<Value>(shape.rows * shape.cols)};
    if (sheet)
        model::for_each_shown_value(*sheet, corner, [&](CellRef at, const Value& value) {
            shown.data[(at.row - range.start.row) * shape.cols + (at.col - range.start.col)] =
                value;
        });
    ValuePreview preview = value_preview(Value::from_array(std::move(shown)), bounds);
    // value_preview saw only the corner, so its extent would be too small. For 1000 by 4 cells
    // within 10 elements the corner is 2 by 4 and may pass uncut, yet the extent must say 1000
    // rows.
    if (preview.cut() || shape.rows < rows || shape.cols < cols)
        preview.extent = array_extent(rows, cols);
    return preview;
}

}  // namespace calvix::engine
