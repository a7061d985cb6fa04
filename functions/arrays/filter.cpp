// functions/arrays/filter.cpp — FILTER.
#include "functions/arrays/filter.h"

#include <cstddef>
#include <optional>

#include "functions/arrays/rest_lines.h"
#include "functions/arrays/row_list.h"
#include "functions/arrays/sort_args.h"
#include "functions/results.h"

namespace calvix::functions {

// Keeps the lines of an array whose include value is true. The filter worker first lets
// RestLineArgs prepare the array and include arguments, then checks their shapes against each
// other, turns include into 0 or 1 flags and copies the kept cells into a RowList. The same
// RestLineArgs object finally expands the result, so it has to last for the whole call. All flags
// are read before anything is copied, so a bad include value fails the call even if it stands
// last.
calvix::Expected<std::vector<std::uint8_t>, ErrorKind> include_flags(
    std::span<const Value> values) {
    std::vector<std::uint8_t> flags;
    flags.reserve(values.size());
    for (const Value& v : values) {
        // `continue` moves on to the next value; only an array leaves the switch by `break` and
        // reaches the to_bool conversion below.
        switch (v.kind()) {
            case ValueKind::Empty:
                flags.push_back(0);
                continue;
            case ValueKind::Number:  // the common case, read without a conversion
                flags.push_back(v.as_number() != 0.0 ? 1 : 0);
                continue;
            case ValueKind::Bool:
                flags.push_back(v.as_bool() ? 1 : 0);
                continue;
            case ValueKind::Text:
                return std::unexpected(ErrorKind::Value);
            case ValueKind::Error:
                return std::unexpected(v.as_error());
            case ValueKind::Array:
                break;
        }
        const calvix::Expected<bool, ErrorKind> flag = v.to_bool();
        if (!flag) return std::unexpected(flag.error());
        flags.push_back(*flag ? 1 : 0);
    }
    return flags;
}

namespace {

// What a FILTER that kept nothing gives.
FnResult nothing_kept(Args args) {
    // An if_empty left blank between commas counts as omitted and gives #CALC!, while a reference
    // to a blank cell does not.
    if (args.size() < 3 || arg_omitted(args, 2)) return ErrorKind::Calc;
    return args[2].value;  // a blank cell gives a blank
}

constexpr std::size_t kFilteredLines[] = {0, 1};

FnResult filter(Args given) {
    if (given.size() < 2) return ErrorKind::Value;
    const RestLineArgs rest(given, kFilteredLines, rest_by_col(given[0].value).value_or(false));
    const Args args = rest.args();
    const calvix::Expected<ArrayView, ErrorKind> array = working_array(args, 0);
    if (!array) return array.error();
    const calvix::Expected<ArrayView, ErrorKind> include = working_array(args, 1);
    if (!include) return include.error();
    const Array& a = array->array();
    const Array& inc = include->array();
    bool by_rows = false;
    // The column test comes first, so a 1 x 1 include over a 1 x 3 array keeps or drops the whole
    // row. Either match makes the number of flags equal the number of lines tested, which keeps
    // the indexing below in bounds.
    if (inc.cols == 1 && inc.rows == a.rows) {
        by_rows = true;
    } else if (!(inc.rows == 1 && inc.cols == a.cols)) {
        return ErrorKind::Value;
    }
    const calvix::Expected<std::vector<std::uint8_t>, ErrorKind> flags = include_flags(inc.data);
    if (!flags) return flags.error();

    std::size_t kept = 0;
    // Flags are 0 or 1, so their sum is the number of lines kept.
    for (std::uint8_t f : *flags) kept += f;
    // Leaving here when nothing is kept also means `kept - 1` below cannot wrap around.
    if (kept == 0) return nothing_kept(args);
    RowList rows;
    if (by_rows) {
        rows.reserve(kept, kept * a.cols);
        for (std::size_t r = 0; r < a.rows; ++r)
            if ((*flags)[r] != 0) rows.add_row(array_row(a, r));
    } else {
        // Every row stays but holds only the kept columns: 10 rows with 3 columns kept reserve 30
        // cells.
        rows.reserve(a.rows, a.rows * kept);
        for (std::size_t r = 0; r < a.rows; ++r) {
            rows.start_row();
            const std::span<const Value> row = array_row(a, r);
            for (std::size_t c = 0; c < a.cols; ++c)
                if ((*flags)[c] != 0) rows.push(row[c]);
        }
    }
    // Kept, the line of rest of a whole column or row is the last one kept.
    const bool run_kept = rest.compact() && (*flags)[rest.rest_line()] != 0;
    // The position is counted among the kept lines: flags 1, 0, 1 with the rest line at index 2
    // give kept = 2 and pass 1.
    return rest.expand(rows_to_value(std::move(rows), Value()),
                       run_kept ? std::optional<std::size_t>(kept - 1) : std::nullopt);
}

}  // namespace

Value fn_filter(Args args, EvalContext&) {
    return finish_result(filter(args));
}

}  // namespace calvix::functions
