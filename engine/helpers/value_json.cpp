// engine/helpers/value_json.cpp — cell values as JSON.
//
// Replies carry ranges of thousands of values, and each row of one is a JSON
// list of its own: rows and elements are built in place, each list sized
// once, so a value costs no temporary and no copy on its way in. A number,
// a boolean or an empty cell (most of any range) is placed directly in its
// row; only texts, errors and nested arrays go through value_to_json. The
// rows of a sheet's rectangle start as nulls, and only the cells that show
// a value are converted and put in their place.
#include "engine/helpers/value_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "model/sheet.h"
#include "model/sheet_values.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Places the JSON form of `value` at the end of `list`, built where it lies.
void append_value(Json::array_t& list, const Value& value) {
    switch (value.kind()) {
        case ValueKind::Number:
            if (std::isfinite(value.as_number())) {
                list.emplace_back(value.as_number());
                return;
            }
            break;
        case ValueKind::Bool:
            list.emplace_back(value.as_bool());
            return;
        case ValueKind::Empty:
            break;
        case ValueKind::Text:
        case ValueKind::Error:
        case ValueKind::Array:
            list.push_back(value_to_json(value));
            return;
    }
    list.emplace_back();
}

// Places a new list for a row of `cols` values at the end of `rows`, sized
// for them and still empty.
Json::array_t& add_row(Json::array_t& rows, std::size_t cols) {
    auto& cells = rows.emplace_back(Json::value_t::array).get_ref<Json::array_t&>();
    cells.reserve(cols);
    return cells;
}

// One list per row of the array; positions beyond its data give null.
Json array_rows_json(const Array& array) {
    Json rows(Json::value_t::array);
    auto& row_list = rows.get_ref<Json::array_t&>();
    row_list.reserve(array.rows);
    for (std::size_t r = 0; r < array.rows; ++r) {
        auto& cells = add_row(row_list, array.cols);
        for (std::size_t c = 0; c < array.cols; ++c) {
            const std::size_t at = r * array.cols + c;
            if (at < array.data.size())
                append_value(cells, array.data[at]);
            else
                cells.emplace_back();
        }
    }
    return rows;
}

}  // namespace

Json area_rows_json(const model::Sheet* sheet, const RangeRef& range) {
    const std::size_t rows = std::size_t{range.end.row} - range.start.row + 1;
    const std::size_t cols = std::size_t{range.end.col} - range.start.col + 1;
    Json out(Json::value_t::array);
    auto& row_list = out.get_ref<Json::array_t&>();
    row_list.reserve(rows);
    // Every place null, as an empty cell shows, then the cells that show a
    // value filled in where the walk meets them.
    for (std::size_t r = 0; r < rows; ++r) add_row(row_list, cols).resize(cols);
    if (!sheet) return out;
    model::for_each_shown_value(*sheet, range, [&](CellRef at, const Value& value) {
        auto& cells = row_list[at.row - range.start.row].get_ref<Json::array_t&>();
        cells[at.col - range.start.col] = value_to_json(value);
    });
    return out;
}

Json value_to_json(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty:
            break;
        case ValueKind::Number:
            if (std::isfinite(value.as_number())) return value.as_number();
            break;
        case ValueKind::Text:
            return value.as_text();
        case ValueKind::Bool:
            return value.as_bool();
        case ValueKind::Error: {
            Json error(Json::value_t::object);
            error.get_ref<Json::object_t&>().emplace("error", error_literal(value.as_error()));
            return error;
        }
        case ValueKind::Array:
            return array_rows_json(value.as_array());
    }
    return nullptr;
}

}  // namespace calvix::engine
