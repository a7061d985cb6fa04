// functions/text/slice.cpp — LEFT, RIGHT, MID and LEN. Slices are cut at
// character boundaries found from the UTF-8 lead bytes, so nothing is
// decoded and an ASCII text costs one scan at most.
#include "functions/text/slice.h"

#include <algorithm>
#include <cmath>

#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// The count of LEFT and RIGHT: 1 when only the text is given.
[[nodiscard]] calvix::Expected<std::size_t, ErrorKind> edge_count(Args args) {
    if (args.size() < 2) return 1;
    auto count = arg_number(args, 1);
    if (!count) return std::unexpected(count.error());
    if (std::isnan(*count) || *count < 0) return std::unexpected(ErrorKind::Value);
    return static_cast<std::size_t>(std::min(std::trunc(*count), kMaxCharCount));
}

FnResult left_or_right(Args args, bool left) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    auto count = edge_count(args);
    if (!count) return count.error();
    std::string_view t = text->view();
    if (left) return text_piece(args, 0, t.substr(0, char_offset(t, *count)));
    return text_piece(args, 0, t.substr(char_offset_from_end(t, *count)));
}

FnResult mid(Args args) {
    auto text = read_text(args, 0);
    if (!text) return text.error();
    const std::string_view t = text->view();
    auto run = read_char_run(args, 1, t);
    if (!run) return run.error();
    return text_piece(args, 0, t.substr(run->begin, run->end - run->begin));
}

}  // namespace

Value fn_left(Args args, EvalContext&) {
    return finish_result(left_or_right(args, true));
}
Value fn_right(Args args, EvalContext&) {
    return finish_result(left_or_right(args, false));
}
Value fn_mid(Args args, EvalContext&) {
    return finish_result(mid(args));
}

Value fn_len(Args args, EvalContext&) {
    auto text = read_text(args, 0);
    if (!text) return Value::error(text.error());
    return Value::number(static_cast<double>(count_chars(text->view())));
}

}  // namespace calvix::functions
