// core/finite_value.cpp — replacing non-finite numbers by #NUM! before a
// value is stored.
#include "core/finite_value.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace calvix {

bool holds_non_finite(const Value& v) noexcept {
    if (v.is_number()) return !std::isfinite(v.as_number());
    if (!v.is_array()) return false;
    const Array& a = v.as_array();
    if (a.has_rest() && holds_non_finite(a.rest())) return true;
    if (std::any_of(a.column_rests().begin(), a.column_rests().end(),
                    [](const Value& e) { return holds_non_finite(e); }))
        return true;
    return std::any_of(a.data.begin(), a.data.end(),
                       [](const Value& e) { return holds_non_finite(e); });
}

Value finite_value(Value v) {
    if (!holds_non_finite(v)) return v;
    if (v.is_number()) return Value::error(ErrorKind::Num);
    // Array storage is immutable: the mended elements go into a new array.
    const Array& a = v.as_array();
    std::vector<Value> data;
    data.reserve(a.data.size());
    for (const Value& e : a.data) data.push_back(finite_value(e));
    // An array that stands for a larger one keeps its shape, its rests mended.
    Value block = Value::from_array(Array{a.rows, a.cols, std::move(data)});
    if (!a.uniform_rest()) {
        std::vector<Value> rests;
        rests.reserve(a.column_rests().size());
        for (const Value& e : a.column_rests()) rests.push_back(finite_value(e));
        return with_column_rests(std::move(block), a.more_rows, std::move(rests));
    }
    return with_rest(std::move(block), a.more_rows, a.more_cols,
                     a.has_rest() ? finite_value(a.rest()) : Value());
}

}  // namespace calvix
