// engine/macros/recorder/macro_tokens.cpp — recognising, reading and
// evaluating macro tokens, and the name and table lookup they share with
// plain references.
#include "engine/macros/recorder/macro_tokens.h"

#include <array>
#include <variant>
#include <vector>

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/limits.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Turns token text into a range on a sheet. A quick test reads just the leading word to tell a
// token from a plain reference; evaluation hands the trimmed text to a reader that finds the base
// range and then applies one '.method(args)' after another to the range so far, left to right. The
// reader carries its text position, the current range and what is still known about the header
// row, so the base has to be read before the methods. Picking by spans and looking up names and
// tables also serve callers outside the reader. Row and column indexes are 0-based, while the
// numbers that pick rows and columns in a token count from 1.
constexpr std::array<std::string_view, 10> kMethods{"col",    "row",    "cols", "rows",  "cell",
                                                    "offset", "resize", "data", "below", "right"};

// Letters and digits beyond ASCII count too, so an input with a non-English name can lead a token.
// A space, '.', '(' or '!' ends the word.
bool is_word_char(char32_t c) noexcept {
    return c == '_' || is_alphabetic(c) || is_numeric(c);
}

// The end of the word starting at `pos`: letters, digits and '_'.
std::size_t word_end(std::string_view text, std::size_t pos) {
    // `next` runs ahead by a whole code point and `pos` follows only once that character is
    // accepted, so the result stays on a character boundary. It equals the start when no word is
    // there.
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_word_char(next_code_point(text, next))) break;
        pos = next;
    }
    return pos;
}

std::size_t skip_space(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_white_space(next_code_point(text, next))) break;
        pos = next;
    }
    return pos;
}

bool starts_with_name_prefix(std::string_view text) {
    return text.size() >= 5 && eq_ignore_ascii_case(text.substr(0, 5), "name:");
}

// Helps name_base() find where methods begin after an unknown name. The list has to stay in step
// with the branches of apply().
bool is_method_name(std::string_view word) {
    for (std::string_view m : kMethods) {
        if (eq_ignore_ascii_case(word, m)) return true;
    }
    return false;
}

// base() tests these words before the input names, so they win over an input of the same name.
bool is_reserved_word(std::string_view word) {
    return eq_ignore_ascii_case(word, "row") || eq_ignore_ascii_case(word, "column") ||
           eq_ignore_ascii_case(word, "output");
}

// The names come through a callback so that bound inputs and a plain list share one test. It reads
// no further than the leading word: 'Input.foo(' still counts as a token when there is an input
// called Input, and its error comes from evaluation.
template <class NameAt>
bool is_token_with(std::string_view text, std::size_t count, NameAt name_at) {
    const std::string_view t = trim_white_space(text);
    if (starts_with_name_prefix(t)) return true;
    const std::size_t end = word_end(t, 0);
    const std::size_t after = skip_space(t, end);
    // A '!' behind the word, even after spaces, makes the word a sheet name: 'Output!A1' is a
    // plain reference, 'Output.right(2)' a token.
    if (after < t.size() && t[after] == '!') return false;
    const std::string_view word = t.substr(0, end);
    if (is_reserved_word(word)) return true;
    for (std::size_t i = 0; i < count; ++i) {
        if (eq_ignore_ascii_case(word, name_at(i))) return true;
    }
    return false;
}

// Only set_checked() passes `at_edge` as true. A span that leaves its base range is an ordinary
// failure, because the sheet itself didn't end there.
ResolveError fail(std::string message, bool at_edge = false) {
    return ResolveError{std::move(message), at_edge};
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// An argument keeps the form it was written in: 3 is a number, "Qty" a string, 2..5 a span.
// apply() chooses its branch by that form, so cols(3..3) is accepted but cols(3) is not.
struct Arg {
    std::variant<std::int64_t, std::string, TokenSpan> value;
};

// Reads the state of one token from left to right.
class TokenReader {
  public:
    TokenReader(std::string_view token, const StepContext& context)
        : t_(token), context_(context) {}

    [[nodiscard]] calvix::Expected<SheetRange, ResolveError> run();

  private:
    [[nodiscard]] calvix::Expected<void, ResolveError> base();
    [[nodiscard]] calvix::Expected<void, ResolveError> name_base();
    [[nodiscard]] calvix::Expected<std::vector<Arg>, ResolveError> arguments();
    [[nodiscard]] calvix::Expected<std::int64_t, ResolveError> number();
    [[nodiscard]] calvix::Expected<void, ResolveError> apply(std::string_view method,
                                                             const std::vector<Arg>& args);
    [[nodiscard]] calvix::Expected<void, ResolveError> set_checked(std::int64_t r1, std::int64_t c1,
                                                                   std::int64_t r2,
                                                                   std::int64_t c2);
    [[nodiscard]] calvix::Expected<void, ResolveError> pick(std::optional<TokenSpan> rows,
                                                            std::optional<TokenSpan> cols);
    [[nodiscard]] calvix::Expected<void, ResolveError> col_by_header(const std::string& text);

    ResolveError error(std::string_view what) const {
        return fail(quoted(t_) + ": " + std::string(what));
    }

    // A view of the caller's text; like the context below, it must outlive the reader.
    std::string_view t_;
    const StepContext& context_;
    // Byte offset of the next unread character. The base sets it, and the argument and method
    // steps move it on.
    std::size_t pos_ = 0;
    // The range as narrowed or moved so far. A method that fails its check leaves it unchanged.
    SheetRange cur_;
    // Top row of the base, kept while methods change `cur_`, so headings can still be read after
    // data() has dropped their row.
    std::uint32_t header_row_ = 0;
    // True while the first row of `cur_` is still the header row; data() removes a row only then.
    bool header_top_ = false;
    // True while col("…") may look up headings: directly on an input with a header row, or with
    // nothing but data() in between.
    bool header_search_ = false;
};

// Sets the range the methods start from and leaves `pos_` just behind the leading word.
calvix::Expected<void, ResolveError> TokenReader::base() {
    if (starts_with_name_prefix(t_)) return name_base();
    const std::size_t end = word_end(t_, 0);
    const std::string_view word = t_.substr(0, end);
    pos_ = end;
    if (eq_ignore_ascii_case(word, "row") || eq_ignore_ascii_case(word, "column")) {
        // 'row' and 'column' read the same item, whichever way the Repeat step runs.
        if (!context_.repeat_item)
            return std::unexpected(
                fail(quoted(word) + " only means something inside a Repeat step."));
        cur_ = *context_.repeat_item;
    } else if (eq_ignore_ascii_case(word, "output")) {
        if (!context_.output_anchor)
            return std::unexpected(fail("'Output' is used, but the macro has no output anchor."));
        cur_ = *context_.output_anchor;
    } else {
        const ResolvedInput* input = nullptr;
        // The first input in declaration order wins if two names differ only in ASCII case.
        for (const ResolvedInput& candidate : context_.inputs) {
            if (eq_ignore_ascii_case(candidate.name, word)) {
                input = &candidate;
                break;
            }
        }
        if (!input) return std::unexpected(fail(quoted(word) + " isn't an input of this macro."));
        cur_ = input->range;
        // Only inputs bring headings. For the other bases both flags stay false, so data() changes
        // nothing and col("…") is refused.
        header_top_ = header_search_ = input->header;
    }
    header_row_ = cur_.range.start.row;
    return {};
}

// A defined name may contain dots, and a dot also starts a method, so the text alone doesn't show
// where the name ends. The longest run of name characters is taken first and then cut back at its
// dots until a known name or table is left.
calvix::Expected<void, ResolveError> TokenReader::name_base() {
    const std::size_t from = 5;
    std::size_t end = from;
    while (end < t_.size()) {
        std::size_t next = end;
        const char32_t c = next_code_point(t_, next);
        if (!(is_word_char(c) || c == '.' || c == '\\')) break;
        end = next;
    }
    const std::string_view candidate = t_.substr(from, end - from);
    const model::Workbook& book = *context_.workbook;
    // Workbook-wide names, names scoped to the context sheet and the tables of every sheet count
    // as known.
    auto known = [&](std::string_view name) {
        for (const model::DefinedName& d : *book.names) {
            if ((!d.scope || *d.scope == context_.context_sheet) &&
                eq_ignore_ascii_case(d.name, name))
                return true;
        }
        for (std::size_t s = 0; s < book.sheets.size(); ++s) {
            for (const model::Table& table : *book.sheet(s).tables) {
                if (eq_ignore_ascii_case(table.name, name)) return true;
            }
        }
        return false;
    };
    std::optional<std::size_t> length;
    // Longest match first: for 'name:Sales.2024.col(2)' the candidate is 'Sales.2024.col', then
    // 'Sales.2024', then 'Sales'. If 'Sales.2024' exists, the length is 10, `pos_` becomes 15 and
    // run() goes on at '.col(2)'. Trying the shortest first would take a name 'Sales' and read
    // '2024' as a method.
    for (std::size_t cut = candidate.size();; --cut) {
        if ((cut == candidate.size() || candidate[cut] == '.') && cut > 0 &&
            known(candidate.substr(0, cut))) {
            length = cut;
            break;
        }
        // Tested at the end of the body because `cut` is unsigned and would wrap around below 0.
        if (cut == 0) break;
    }
    // Nothing matched, so the cut only serves the error text: 'name:Foo.col(2)' is cut before
    // 'col', and the message speaks of 'Foo' instead of 'Foo.col'.
    if (!length) {
        length = candidate.size();
        for (std::size_t dot = candidate.find('.'); dot != std::string_view::npos;
             dot = candidate.find('.', dot + 1)) {
            const std::size_t next = candidate.find('.', dot + 1);
            const std::string_view segment =
                candidate.substr(dot + 1, next == std::string_view::npos ? next : next - dot - 1);
            if (is_method_name(segment)) {
                length = dot;
                break;
            }
        }
    }
    // Reached for 'name:' alone, and for 'name:.col(1)', where the first method name follows a dot
    // at position 0.
    if (*length == 0) return std::unexpected(fail("'Name:' needs a defined name after it."));
    auto range = resolve_name_or_table(candidate.substr(0, *length), book, context_.context_sheet);
    if (!range) return std::unexpected(std::move(range.error()));
    cur_ = *range;
    header_row_ = cur_.range.start.row;
    pos_ = from + *length;
    return {};
}

// Reads an optional '-' and digits, and moves `pos_` only on success. Reading stops at a '.',
// which leaves the '..' of a span such as 2..5 for arguments().
calvix::Expected<std::int64_t, ResolveError> TokenReader::number() {
    std::size_t p = pos_;
    const bool negative = p < t_.size() && t_[p] == '-';
    if (negative) ++p;
    const std::size_t digits_from = p;
    while (p < t_.size() && t_[p] >= '0' && t_[p] <= '9') ++p;
    const std::size_t digits = p - digits_from;
    // The digit limit is checked before the loop below adds the digits up, so a long run of digits
    // is refused instead of being accumulated.
    if (digits == 0 || digits > kMaxMacroTokenDigits)
        return std::unexpected(error("expected a whole number."));
    std::int64_t n = 0;
    for (std::size_t i = digits_from; i < p; ++i) n = n * 10 + (t_[i] - '0');
    pos_ = p;
    return negative ? -n : n;
}

// Must be called with `pos_` on the '('; on success it leaves `pos_` just behind the ')'.
calvix::Expected<std::vector<Arg>, ResolveError> TokenReader::arguments() {
    std::vector<Arg> args;
    ++pos_;  // '('
    pos_ = skip_space(t_, pos_);
    // Empty parentheses give the same empty list as none at all, so 'data' and 'data()' mean the
    // same. After a comma an argument is required.
    if (pos_ < t_.size() && t_[pos_] == ')') {
        ++pos_;
        return args;
    }
    for (;;) {
        if (args.size() == kMaxMacroTokenArgs) return std::unexpected(error("too many arguments."));
        pos_ = skip_space(t_, pos_);
        if (pos_ < t_.size() && t_[pos_] == '"') {
            // The text runs to the next quote mark; there is no escape for a quote inside it.
            const std::size_t close = t_.find('"', pos_ + 1);
            if (close == std::string_view::npos)
                return std::unexpected(error("a quote isn't closed."));
            args.push_back({std::string(t_.substr(pos_ + 1, close - pos_ - 1))});
            pos_ = close + 1;
        } else {
            TokenSpan span;
            bool is_span = false;
            // A span may lack either end: '..3' has no start, '2..' no end, and '..' neither.
            // pick_sub_range() fills the gaps with the first and last position.
            if (!t_.substr(pos_).starts_with("..")) {
                auto n = number();
                if (!n) return std::unexpected(std::move(n.error()));
                span.start = *n;
                pos_ = skip_space(t_, pos_);
            }
            if (t_.substr(pos_).starts_with("..")) {
                is_span = true;
                pos_ = skip_space(t_, pos_ + 2);
                if (pos_ < t_.size() && (t_[pos_] == '-' || (t_[pos_] >= '0' && t_[pos_] <= '9'))) {
                    auto n = number();
                    if (!n) return std::unexpected(std::move(n.error()));
                    span.end = *n;
                }
            }
            if (is_span) {
                args.push_back({span});
            } else {
                // `start` is set here: without a leading '..' a number was read, and with one the
                // argument is a span.
                args.push_back({*span.start});
            }
        }
        pos_ = skip_space(t_, pos_);
        if (pos_ < t_.size() && t_[pos_] == ',') {
            ++pos_;
            continue;
        }
        if (pos_ < t_.size() && t_[pos_] == ')') {
            ++pos_;
            return args;
        }
        return std::unexpected(error("expected ',' or ')'."));
    }
}

// Makes two 0-based corners the current range, on the same sheet. The corners arrive as signed
// 64-bit values so that a move past row 0 shows up as negative instead of wrapping.
calvix::Expected<void, ResolveError> TokenReader::set_checked(std::int64_t r1, std::int64_t c1,
                                                              std::int64_t r2, std::int64_t c2) {
    const std::int64_t last_row = kLastRow;
    const std::int64_t last_col = kLastCol;
    auto check_row = [&](std::int64_t r) -> std::optional<ResolveError> {
        if (r < 0) return fail(quoted(t_) + " runs past the top of the sheet.", true);
        if (r > last_row) return fail(quoted(t_) + " runs past the last row of the sheet.", true);
        return std::nullopt;
    };
    auto check_col = [&](std::int64_t c) -> std::optional<ResolveError> {
        if (c < 0 || c > last_col)
            return fail(quoted(t_) + " runs past the edge of the sheet.", true);
        return std::nullopt;
    };
    if (auto e = check_row(r1)) return std::unexpected(*e);
    if (auto e = check_col(c1)) return std::unexpected(*e);
    if (auto e = check_row(r2)) return std::unexpected(*e);
    if (auto e = check_col(c2)) return std::unexpected(*e);
    // Sorted and narrowed only after all four values passed, so the unsigned fields get values on
    // the sheet and start never lies behind end.
    cur_.range.start = {static_cast<std::uint32_t>(std::min(r1, r2)),
                        static_cast<std::uint32_t>(std::min(c1, c2))};
    cur_.range.end = {static_cast<std::uint32_t>(std::max(r1, r2)),
                      static_cast<std::uint32_t>(std::max(c1, c2))};
    return {};
}

// Narrows within the current range, unlike set_checked(), which is bound only by the sheet.
calvix::Expected<void, ResolveError> TokenReader::pick(std::optional<TokenSpan> rows,
                                                       std::optional<TokenSpan> cols) {
    auto picked = pick_sub_range(cur_.range, rows, cols, t_);
    if (!picked) return std::unexpected(std::move(picked.error()));
    cur_.range = *picked;
    return {};
}

calvix::Expected<void, ResolveError> TokenReader::col_by_header(const std::string& text) {
    if (!header_search_) {
        return std::unexpected(
            error("col(\"" + text + "\") needs an input with a header row; use col(n)."));
    }
    const model::Sheet* sheet = context_.workbook->find_sheet(cur_.sheet);
    const std::string_view wanted = trim_white_space(text);
    if (sheet) {
        // Compares the headings as displayed, trimmed and without regard to ASCII case; with
        // duplicates the leftmost column wins. The row is `header_row_`, since after data() the
        // range starts below it.
        for (std::uint32_t c = cur_.range.start.col; c <= cur_.range.end.col; ++c) {
            const std::string shown = cell_display_text(*context_.workbook, *sheet, header_row_, c);
            if (eq_ignore_ascii_case(trim_white_space(shown), wanted)) {
                // Back to a 1-based position: in B1:D10 a heading found in D (index 3) gives 3 - 1
                // + 1 = 3, the third column.
                const std::int64_t k = c - cur_.range.start.col + 1;
                return pick(std::nullopt, TokenSpan{k, k});
            }
        }
    }
    return std::unexpected(error("no column is headed '" + text + "'."));
}

// Runs one method on `cur_`. Name, argument count and argument form must all fit a branch,
// otherwise the error lists the methods.
calvix::Expected<void, ResolveError> TokenReader::apply(std::string_view method,
                                                        const std::vector<Arg>& args) {
    auto is = [&](std::string_view name) { return eq_ignore_ascii_case(method, name); };
    auto number_at = [&](std::size_t i) { return std::get_if<std::int64_t>(&args[i].value); };
    const auto& r = cur_.range;
    const std::int64_t top = r.start.row, left = r.start.col, bottom = r.end.row, right = r.end.col;
    const bool one = args.size() == 1;
    const bool two = args.size() == 2 && number_at(0) && number_at(1);
    calvix::Expected<void, ResolveError> done;
    // Both header flags are dropped unless the branch keeps them, as most moves leave the header
    // row. The col and cols branches keep the top row, so Input.col(2).data() still removes the
    // heading.
    bool keep_top = false;
    bool keep_search = false;
    if (is("row") && one && number_at(0)) {
        const std::int64_t n = *number_at(0);
        done = pick(TokenSpan{n, n}, std::nullopt);
    } else if (is("col") && one && number_at(0)) {
        const std::int64_t n = *number_at(0);
        done = pick(std::nullopt, TokenSpan{n, n});
        keep_top = true;
    } else if (is("col") && one && std::holds_alternative<std::string>(args[0].value)) {
        done = col_by_header(std::get<std::string>(args[0].value));
        keep_top = true;
    } else if (is("rows") && one && std::holds_alternative<TokenSpan>(args[0].value)) {
        done = pick(std::get<TokenSpan>(args[0].value), std::nullopt);
    } else if (is("cols") && one && std::holds_alternative<TokenSpan>(args[0].value)) {
        done = pick(std::nullopt, std::get<TokenSpan>(args[0].value));
        keep_top = true;
    } else if (is("cell") && two) {
        // Counted from the top left cell, and free to leave the range: on B2:C3, cell(3, 1) is B4.
        const std::int64_t row = top + *number_at(0) - 1, col = left + *number_at(1) - 1;
        done = set_checked(row, col, row, col);
    } else if (is("offset") && two) {
        const std::int64_t dr = *number_at(0), dc = *number_at(1);
        // Both corners move by the same amount, so the size stays: offset(0, 1) turns B2:B5 into
        // C2:C5.
        done = set_checked(top + dr, left + dc, bottom + dr, right + dc);
    } else if (is("resize") && two) {
        const std::int64_t h = *number_at(0), w = *number_at(1);
        if (h < 1 || w < 1)
            return std::unexpected(error("resize needs at least 1 row and 1 column."));
        done = set_checked(top, left, top + h - 1, left + w - 1);
    } else if (is("data") && args.empty()) {
        // Without a header row on top the range stays as it is, so a second data() removes nothing
        // more.
        if (header_top_) {
            if (bottom - top + 1 < 2)
                return std::unexpected(
                    error("the range is only a header row, with no data under it."));
            cur_.range.start.row += 1;
        }
        keep_search = true;
    } else if ((is("below") || is("right")) && (args.empty() || (one && number_at(0)))) {
        const std::int64_t n = args.empty() ? 1 : *number_at(0);
        if (n < 1) return std::unexpected(error("the count must be at least 1."));
        // Gives the strip that touches the range, not the range itself: for B2:C4, below(2) is
        // B5:C6 and right() is D2:D4.
        done = is("below") ? set_checked(bottom + 1, left, bottom + n, right)
                           : set_checked(top, right + 1, bottom, right + n);
    } else {
        return std::unexpected(error(quoted(method) +
                                     " with these arguments isn't a token method (col, row, cols, "
                                     "rows, cell, offset, resize, data, below, right)."));
    }
    if (!done) return done;
    if (!keep_top) header_top_ = false;
    if (!keep_search) header_search_ = false;
    return {};
}

// With Input bound to B1:E10, 'Input.rows(2..).col(3)' starts at B1:E10, becomes B2:E10 and ends
// as D2:D10.
calvix::Expected<SheetRange, ResolveError> TokenReader::run() {
    if (auto ok = base(); !ok) return std::unexpected(std::move(ok.error()));
    for (;;) {
        pos_ = skip_space(t_, pos_);
        if (pos_ >= t_.size()) return cur_;
        // Only a '.' may follow the base or a method, so leftover text is an error and not
        // ignored.
        if (t_[pos_] != '.') {
            return std::unexpected(
                fail(quoted(t_) + " isn't a token: unexpected " + quoted(t_.substr(pos_)) + "."));
        }
        pos_ = skip_space(t_, pos_ + 1);
        const std::size_t end = word_end(t_, pos_);
        const std::string_view method = t_.substr(pos_, end - pos_);
        if (method.empty()) return std::unexpected(error("expected a method name after '.'."));
        pos_ = skip_space(t_, end);
        std::vector<Arg> args;
        if (pos_ < t_.size() && t_[pos_] == '(') {
            auto read = arguments();
            if (!read) return std::unexpected(std::move(read.error()));
            args = std::move(*read);
        }
        if (auto ok = apply(method, args); !ok) return std::unexpected(std::move(ok.error()));
    }
}

}  // namespace

bool is_macro_token(std::string_view text, const StepContext& context) {
    return is_token_with(text, context.inputs.size(),
                         [&](std::size_t i) -> std::string_view { return context.inputs[i].name; });
}

bool is_macro_token_among(std::string_view text, std::span<const std::string> input_names) {
    return is_token_with(text, input_names.size(),
                         [&](std::size_t i) -> std::string_view { return input_names[i]; });
}

calvix::Expected<SheetRange, ResolveError> eval_macro_token(std::string_view text,
                                                            const StepContext& context) {
    // Checked once here, because the name lookup and the heading search dereference the workbook.
    if (!context.workbook) return std::unexpected(fail("There is no workbook to resolve against."));
    TokenReader reader(trim_white_space(text), context);
    return reader.run();
}

calvix::Expected<RangeRef, ResolveError> pick_sub_range(const RangeRef& range,
                                                        std::optional<TokenSpan> rows,
                                                        std::optional<TokenSpan> cols,
                                                        std::string_view token) {
    // Widened to 64 bits before subtracting, so the signed span values can be compared without
    // wrapping.
    const std::int64_t height = std::int64_t{range.end.row} - range.start.row + 1;
    const std::int64_t width = std::int64_t{range.end.col} - range.start.col + 1;
    const std::int64_t r1 = rows && rows->start ? *rows->start : 1;
    const std::int64_t r2 = rows && rows->end ? *rows->end : height;
    const std::int64_t c1 = cols && cols->start ? *cols->start : 1;
    const std::int64_t c2 = cols && cols->end ? *cols->end : width;
    // Zero, negative and reversed spans are refused; negative numbers don't count from the end.
    if (r1 < 1 || r2 < r1 || r2 > height || c1 < 1 || c2 < c1 || c2 > width) {
        return std::unexpected(fail(quoted(token) + " is outside the range it starts from (" +
                                    std::to_string(height) + " rows by " + std::to_string(width) +
                                    " columns)."));
    }
    RangeRef out;
    // For B2:D10 (9 rows) the span 2.. becomes 2 to 9, which gives row indexes 1 + 2 - 1 = 2 to 1
    // + 9 - 1 = 9, that is B3:D10.
    out.start = {static_cast<std::uint32_t>(range.start.row + r1 - 1),
                 static_cast<std::uint32_t>(range.start.col + c1 - 1)};
    out.end = {static_cast<std::uint32_t>(range.start.row + r2 - 1),
               static_cast<std::uint32_t>(range.start.col + c2 - 1)};
    return out;
}

calvix::Expected<SheetRange, ResolveError> resolve_name_or_table(std::string_view text,
                                                                 const model::Workbook& workbook,
                                                                 std::size_t sheet) {
    if (const model::DefinedName* name = workbook.find_name(text, sheet)) {
        std::string_view refers = trim_white_space(name->formula);
        while (refers.starts_with('=')) refers.remove_prefix(1);
        // A reference without a sheet belongs to the sheet the name is scoped to, or to the
        // caller's sheet for a workbook-wide name.
        std::optional<std::size_t> target = name->scope ? std::optional<std::size_t>(*name->scope)
                                                        : std::optional<std::size_t>(sheet);
        std::string_view range_text = refers;
        // The last '!' is the separator, since a quoted sheet name may hold one itself: in
        // 'A!B'!$A$1 the sheet is A!B.
        if (const std::size_t bang = refers.rfind('!'); bang != std::string_view::npos) {
            target = workbook.sheet_index(unquote_sheet_name(refers.substr(0, bang)));
            range_text = refers.substr(bang + 1);
        }
        std::string plain;
        // Absolute markers are dropped before parsing: $A$1:$C$9 is read as A1:C9.
        for (const char c : range_text) {
            if (c != '$') plain += c;
        }
        const std::optional<RangeRef> range = parse_range_ref(plain);
        // A name that was found but gives no range, or points to an unknown sheet, ends here; a
        // table of the same name isn't tried.
        if (!target || !range || !workbook.find_sheet(*target))
            return std::unexpected(
                fail("The name '" + std::string(text) + "' doesn't refer to a range."));
        return SheetRange{*target, *range};
    }
    if (const auto found = workbook.find_table(text)) {
        const model::Table& table = (*workbook.sheet(found->sheet).tables)[found->table];
        const auto rows = table.data_rows();
        if (!rows)
            return std::unexpected(fail("The table '" + std::string(text) + "' has no data rows."));
        return SheetRange{found->sheet, RangeRef{{rows->first, table.range.start.col},
                                                 {rows->second, table.range.end.col}}};
    }
    return std::unexpected(fail("There is no name or table called '" + std::string(text) + "'."));
}

}  // namespace calvix::engine
