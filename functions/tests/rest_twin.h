// functions/tests/rest_twin.h — calls over arrays that stand for larger ones
// (Array::rest) checked against the same calls over those arrays stored
// element by element: a function that reads the rest itself must give what
// it gives over the whole written out.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "functions/function_arg.h"
#include "functions/tests/fn_call.h"

namespace calvix::functions::testing {

// A column of `stored` standing for `total` rows (at least as many), the
// rows past them holding `rest`.
inline Value rest_column(std::vector<Value> stored, std::size_t total, Value rest) {
    const std::size_t n = stored.size();
    return with_rest(Value::from_array(Array::column_of(std::move(stored))), total - n, 0,
                     std::move(rest));
}

// The same value, an array taken as the whole it stands for: the same shape
// and every element the same as `same` tells (Value::eq when not given).
template <class Same>
bool same_whole_value(const Value& a, const Value& b, Same same) {
    if (!a.is_array() || !b.is_array()) return same(a, b);
    const Array& x = a.as_array();
    const Array& y = b.as_array();
    if (x.full_rows() != y.full_rows() || x.full_cols() != y.full_cols()) return false;
    for (std::size_t r = 0; r < x.full_rows(); ++r)
        for (std::size_t c = 0; c < x.full_cols(); ++c)
            if (!same(x.element(r, c), y.element(r, c))) return false;
    return true;
}
inline bool same_whole_value(const Value& a, const Value& b) {
    return same_whole_value(a, b, [](const Value& x, const Value& y) { return x.eq(y); });
}

// The call of `name` over `args` and over the args with every array stored
// whole; empty when they agree, else a line saying how they differ.
inline std::string twin_difference(std::string_view name, const std::vector<FunctionArg>& args,
                                   std::string_view label) {
    std::vector<FunctionArg> whole = args;
    for (FunctionArg& arg : whole) arg.value = stored_whole(arg.value, 20'000'000);
    const Value got = call_named(name, args);
    const Value want = call_named(name, whole);
    if (same_whole_value(got, want)) return {};
    const auto brief = [](const Value& v) {
        if (!v.is_array()) return show(v);
        const Array& a = v.as_array();
        std::string out = std::to_string(a.full_rows()) + "x" + std::to_string(a.full_cols());
        for (std::size_t i = 0; i < 4 && i < a.full_rows() * a.full_cols(); ++i)
            out += " " + show(a.element(i / a.full_cols(), i % a.full_cols()));
        return out;
    };
    return std::string(name) + " " + std::string(label) + ": " + brief(got) + ", not " +
           brief(want) + "\n";
}

}  // namespace calvix::functions::testing
