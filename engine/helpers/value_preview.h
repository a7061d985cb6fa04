// engine/helpers/value_preview.h — the part of a large value that a listing
// of many values shows in its place: an array's top-left corner, a long
// text's first characters.
//
// A listing (the steps of an evaluation, the names of a workbook) holds one
// value per entry; a value reading a whole block of columns is an array of
// sixteen million elements, 256 MB. Keeping the preview instead of the value
// holds every entry to a small, fixed size, and a reply built from them stays
// small whatever the formulas read.
#pragma once

#include <cstddef>

#include "core/cell_ref.h"
#include "core/json_value.h"
#include "core/value.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

// How much of one value a listing shows: at most `elements` array elements,
// their texts taking at most `text_bytes` bytes together. At least one
// element is shown however long its text.
struct PreviewBounds {
    std::size_t elements = 0;
    std::size_t text_bytes = 0;
};

// The rows and columns of the top-left part of a rows × cols array holding
// at most `elements` elements (at least one): whole rows while they fit,
// else the first row's first elements.
struct PreviewShape {
    std::size_t rows = 0;
    std::size_t cols = 0;
};
PreviewShape preview_shape(std::size_t rows, std::size_t cols, std::size_t elements) noexcept;

struct ValuePreview {
    Value shown;
    // What a reply says of a value it shows cut: {"columns", "rows"} of the
    // whole array, {"characters"} of the whole text (Unicode scalar values);
    // null when `shown` is the whole value.
    JsonValue extent;
    bool cut() const noexcept { return !extent.is_null(); }
};

// `value` as a listing shows it: a text held to kMaxCellTextChars characters;
// an array held to its top-left part within `bounds`, each of its texts held
// likewise. The value itself, shared, when nothing is cut. Looks at no more
// elements than it keeps.
ValuePreview value_preview(const Value& value, PreviewBounds bounds);

// The preview of the array of the values that `range` of `sheet` shows
// (model::Sheet::value_at at each cell), read from the cells of its top-left
// part where they are stored: the whole range's array is never made. No
// sheet shows nothing anywhere.
ValuePreview area_preview(const model::Sheet* sheet, const RangeRef& range, PreviewBounds bounds);

}  // namespace calvix::engine
