// functions/text/split.cpp — TEXTSPLIT.
#include "functions/text/split.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "functions/text/delimiters.h"
#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// A delimiter argument: omitted (absent or an empty place) gives no delimiters.
[[nodiscard]] calvix::Expected<DelimiterList, ErrorKind> delimiters_at(Args args, std::size_t pos) {
    if (arg_omitted(args, pos)) return DelimiterList{};
    return delimiter_list(args[pos].value);
}

FnResult textsplit(Args args) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    // The cells in grid are views into this string, so it has to stay alive and unchanged until
    // they are encoded back to UTF-8.
    const std::u32string chars = to_code_points(text->view());
    auto columns = delimiters_at(args, 1);
    if (!columns) return columns.error();
    auto rows = delimiters_at(args, 2);
    if (!rows) return rows.error();
    // One usable delimiter in either list is enough. This test comes before ignore_empty and
    // match_mode are read, so its #VALUE! wins over an error in those arguments.
    if (!has_non_empty(*columns) && !has_non_empty(*rows)) return ErrorKind::Value;
    auto ignore_empty = arg_bool_or(args, 3, false);
    if (!ignore_empty) return ignore_empty.error();
    std::int64_t mode = 0;
    if (args.size() > 4) {
        auto m = arg_int(args, 4);
        if (!m) return m.error();
        mode = *m;
    }
    if (mode != 0 && mode != 1) return ErrorKind::Value;
    const bool ignore_case = mode == 1;
    // An error used as padding, such as the default #N/A, is an ordinary cell value here and does
    // not fail the function.
    const Value pad =
        arg_omitted(args, 5) ? Value::error(ErrorKind::NA) : args[5].value.to_scalar();

    std::vector<std::vector<std::u32string_view>> grid;
    for (std::u32string_view row : split_by_delimiters(chars, *rows, ignore_case)) {
        if (*ignore_empty && row.empty()) continue;
        std::vector<std::u32string_view> cells = split_by_delimiters(row, *columns, ignore_case);
        if (*ignore_empty) {
            std::erase_if(cells, [](std::u32string_view c) { return c.empty(); });
            // A row made only of empty cells disappears whole, so it adds no line of padding.
            if (cells.empty()) continue;
        }
        grid.push_back(std::move(cells));
    }
    // Reached when ignore_empty has dropped every row, as for an empty text.
    if (grid.empty()) return ErrorKind::Calc;
    std::size_t width = 1;
    for (const auto& r : grid) width = std::max(width, r.size());
    // The size is tested before the reserve below, so an oversized grid is refused before its
    // values are allocated.
    if (!result_cells(grid.size(), width)) return ErrorKind::Num;

    std::vector<Value> values;
    values.reserve(grid.size() * width);
    for (const auto& r : grid) {
        for (std::u32string_view cell : r) values.push_back(Value::text_from_string(to_utf8(cell)));
        // Every row must reach the same width, since the array is stored flat, row by row: "a,b;c"
        // cut at "," and ";" gives a, b, c, pad.
        for (std::size_t i = r.size(); i < width; ++i) values.push_back(pad);
    }
    return make_array(grid.size(), width, std::move(values));
}

}  // namespace

Value fn_textsplit(Args args, EvalContext&) {
    return finish_result(textsplit(args));
}

}  // namespace calvix::functions
