// functions/arrays/unique.cpp — UNIQUE.
#include "functions/arrays/unique.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "functions/arrays/rest_lines.h"
#include "functions/arrays/row_key.h"
#include "functions/arrays/row_list.h"
#include "functions/arrays/sort_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// A hash of key texts that looks up by string_view without building a
// string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

constexpr std::size_t kDeduplicated[] = {0};

FnResult unique(Args given) {
    // The direction only decides how a whole column or row is compacted; the
    // option is read again below in its turn.
    const RestLineArgs rest(given, kDeduplicated, logical_option(given, 1).value_or(false));
    const Args args = rest.args();
    const calvix::Expected<ArrayView, ErrorKind> array = working_array(args, 0);
    if (!array) return array.error();
    const calvix::Expected<bool, ErrorKind> by_col = logical_option(args, 1);
    if (!by_col) return by_col.error();
    const calvix::Expected<bool, ErrorKind> exactly_once = logical_option(args, 2);
    if (!exactly_once) return exactly_once.error();

    const Array transposed = *by_col ? array->array().transpose() : Array();
    const Array& w = *by_col ? transposed : array->array();

    // Each row's key text is built once; the row keeps the number of its
    // distinct key, and each key counts its rows.
    std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> ids;
    std::vector<std::uint32_t> id_of_row(w.rows);
    std::vector<std::uint32_t> rows_of_id;
    std::string key;
    for (std::size_t r = 0; r < w.rows; ++r) {
        key.clear();
        for (const Value& v : array_row(w, r)) append_row_key(key, v);
        auto found = ids.find(std::string_view(key));
        if (found == ids.end()) {
            found = ids.emplace(key, static_cast<std::uint32_t>(rows_of_id.size())).first;
            rows_of_id.push_back(0);
        }
        id_of_row[r] = found->second;
        // The line of rest of a whole column or row counts for its run.
        const bool run = rest.compact() && r == rest.rest_line();
        rows_of_id[found->second] += run ? static_cast<std::uint32_t>(rest.run()) : 1;
    }

    std::vector<std::uint8_t> emitted(rows_of_id.size(), 0);
    RowList rows;
    for (std::size_t r = 0; r < w.rows; ++r) {
        const std::uint32_t id = id_of_row[r];
        if (*exactly_once && rows_of_id[id] > 1) continue;
        if (emitted[id] != 0) continue;
        emitted[id] = 1;
        rows.add_row(array_row(w, r));
    }
    FnResult result = rows_to_value(std::move(rows), Value());
    if (!*by_col || !result.value().is_array()) return result;
    return Value::from_array(result.value().as_array().transpose());
}

}  // namespace

Value fn_unique(Args args, EvalContext&) {
    return finish_result(unique(args));
}

}  // namespace calvix::functions
