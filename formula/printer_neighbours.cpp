// formula/printer_neighbours.cpp — the formula printer's neighbour rules: from what
// stands before and after a node, whether its usual spelling reads back as
// the same tree, or the equivalent function form must be written instead.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "core/general_format.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "formula/lexer.h"
#include "formula/printer_parts.h"
#include "formula/qualified_name.h"
#include "formula/structured_ref.h"

namespace calvix::formula::printing {

bool is_sign(Node n) noexcept {
    return n.is(ExprKind::Unary) && (n.unary_op() == UnaryOp::Neg || n.unary_op() == UnaryOp::Plus);
}
bool is_ascii_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}
bool is_ascii_letter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The word of a name: the text after its sheet part, if any.
std::string_view name_word(std::string_view text) noexcept {
    const std::size_t split = qualified_name_split(text);
    return split == std::string_view::npos ? text : text.substr(split + 1);
}

// The parser's column part of a whole-column reference: some "$", then one to
// three letters naming a column up to the last one.
bool is_col_part(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '$') ++i;
    const std::size_t letters = s.size() - i;
    if (letters < 1 || letters > 3) return false;
    std::uint32_t col = 0;
    for (; i < s.size(); ++i) {
        if (!is_ascii_letter(s[i])) return false;
        col = col * 26 + static_cast<std::uint32_t>((s[i] | 0x20) - 'a' + 1);
    }
    return col <= kMaxCols;
}

// The parser's row part of a whole-row reference: some "$", then a row number
// from 1 to the last row.
bool is_row_part(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '$') ++i;
    if (i == s.size()) return false;
    std::uint64_t row = 0;
    for (; i < s.size(); ++i) {
        if (!is_ascii_digit(s[i])) return false;
        row = row * 10 + static_cast<std::uint64_t>(s[i] - '0');
        if (row > kMaxRows) return false;
    }
    return row >= 1;
}

WordShape word_shape(std::string_view w) noexcept {
    if (parse_cell_ref(w)) return WordShape::Cell;
    if (is_col_part(w)) return WordShape::Col;
    if (is_row_part(w)) return WordShape::Row;
    return WordShape::None;
}

// Whether the parser pairs a word of shape `a`, a range or trim operator and
// a word of shape `b` into one reference.
bool pairs(WordShape a, WordShape b) noexcept {
    return a != WordShape::None && a == b;
}

// The shape of the first part of a reference to more than one cell.
WordShape first_part_shape(Node ref) noexcept {
    switch (ref.area_kind()) {
        case RefArea::Cols:
            return WordShape::Col;
        case RefArea::Rows:
            return WordShape::Row;
        default:
            return WordShape::Cell;
    }
}

// Whether `x`, written after a prefix "@", is read back as the whole operand
// (the operand of "@" is read above every binary and postfix operator).
bool reads_after_at(Node x) noexcept {
    switch (x.kind()) {
        case ExprKind::Binary:
            return false;
        case ExprKind::Unary: {
            const UnaryOp op = x.unary_op();
            if (op == UnaryOp::Percent) return false;
            return !is_trim(op) || !is_range(x.operand());
        }
        default:
            return true;
    }
}

// Whether a Spill over `x` is written in its function form in context `c`:
// before an intersection blank (which the lexer drops after "#"), and after
// "<cell>:", where the cell would be read as the start of a range.
bool spill_as_function(Node x, Ctx c) noexcept {
    if (x.is(ExprKind::Error)) return false;
    if (c.trail == kPrecIntersect) return true;
    return c.lead_word == WordShape::Cell && x.is(ExprKind::Ref) &&
           x.sheet_kind() == SheetTarget::Current;
}

// Whether the text of `x` holds a union's comma outside any brackets: a
// union that is not under a parenthesis, a call or an array constant.
bool exposes_union(Node x) {
    std::vector<Node> pending{x};
    while (!pending.empty()) {
        const Node n = pending.back();
        pending.pop_back();
        if (n.is(ExprKind::Binary)) {
            if (n.binary_op() == BinaryOp::Union) return true;
            pending.push_back(n.left());
            pending.push_back(n.right());
        } else if (n.is(ExprKind::Unary)) {
            pending.push_back(n.operand());
        }
    }
    return false;
}

// Whether the text of a reference ends in a word: row digits at the end of a
// range are a number to the lexer (3:5), which drops a blank after it.
bool ref_ends_in_word(Node ref) noexcept {
    return ref.area_kind() != RefArea::Rows || ref.area().last_abs;
}

// Whether a trim over the reference `x` is written in its function form: when
// the word before the operator in front would pair with its first part, and
// before an intersection blank when the operator form would end in row
// digits.
bool trim_ref_as_function(Node x, Ctx c) noexcept {
    if (c.trail == kPrecIntersect && !ref_ends_in_word(x)) return true;
    return x.sheet_kind() == SheetTarget::Current && pairs(c.lead_word, first_part_shape(x));
}

// Whether a run of prefix operators starting at `x` holds a - or +, whose
// operand reaches over every operator of precedence 60 or more.
bool has_sign_prefix(Node x) noexcept {
    while (x.is(ExprKind::Unary)) {
        const UnaryOp op = x.unary_op();
        if (op == UnaryOp::Neg || op == UnaryOp::Plus) return true;
        if (op != UnaryOp::ImplicitIntersection) return false;
        x = x.operand();
    }
    return false;
}

// Whether `x` is a name that kept its "_xleta." prefix, under any number of
// "@": the parser keeps it only beside a range or trim operator, and drops it
// anywhere else.
bool keeps_let_prefix(Node x) noexcept {
    while (x.is(ExprKind::Unary) && x.unary_op() == UnaryOp::ImplicitIntersection) x = x.operand();
    return x.is(ExprKind::Name) && x.name().size() > 7 &&
           eq_ignore_ascii_case(x.name().substr(0, 7), "_xleta.");
}

// Whether the text of `x` ends where the lexer reads a following blank as
// the intersection operator.
bool keeps_intersection_blank(Node x) noexcept {
    switch (x.kind()) {
        case ExprKind::Ref:
            return ref_ends_in_word(x);
        case ExprKind::Name:
        case ExprKind::StructRef:
        case ExprKind::Func:
        case ExprKind::Call:
        case ExprKind::Paren:
            return true;
        default:
            return false;
    }
}

// Whether an implicit intersection over `x` is written SINGLE(x) in context
// `c` rather than @x (right after ":." or ".:.", always: "@" there would end
// the trim operator). Before a range or trim operator, a name that kept its
// "_xleta." prefix stays in the @ form, which keeps it beside that operator
// (such a name never pairs up with the word after it).
bool at_as_function(Node x, Ctx c) noexcept {
    if (c.trail == kPrecRange && !(c.lead & kAfterSpace) && keeps_let_prefix(x)) return false;
    // The lexer keeps an intersection blank only after a reference, a name or
    // a closing bracket: after the digits of "@325" or "@3:5" it drops it, and
    // "@325 A1" would not parse.
    if (c.trail == kPrecIntersect && !keeps_intersection_blank(x)) return true;
    if ((c.lead & (kAfterSpace | kAfterTrimDot)) || c.trail == kPrecRange || !reads_after_at(x))
        return true;
    return c.trail >= kPrecSign && c.trail < kPrecAt && has_sign_prefix(x);
}

// The contexts of the operands of a binary operator node `n` in context `c`
// (a range's right operand also needs the shape of the word ending the left
// one: see range_right_ctx).
WordShape leading_word(Node r) noexcept;
Ctx left_ctx(Node n, Ctx c) noexcept {
    const BinaryOp op = n.binary_op();
    return {c.lead, c.lead_word, c.level, binary_precedence(op),
            op == BinaryOp::Range ? leading_word(n.right()) : WordShape::None};
}

// The shape of the word that starts the text of `r`, standing right of a
// range or trim operator, where that text never changes with what stands
// before it: a reference on the current sheet, a name without a sheet part,
// a whole number (read as a row), a table's name before its brackets. A
// spill or a trimmed reference gives way to the word before it instead (it
// takes its function form), so it counts as none here.
WordShape leading_word(Node r) noexcept {
    switch (r.kind()) {
        case ExprKind::Ref:
            return r.sheet_kind() == SheetTarget::Current ? first_part_shape(r) : WordShape::None;
        case ExprKind::Name:
            if (qualified_name_split(r.name()) != std::string_view::npos) return WordShape::None;
            return word_shape(r.name());
        case ExprKind::Number: {
            const double x = r.number();
            return x >= 1 && x <= kMaxRows && x == std::trunc(x) ? WordShape::Row : WordShape::None;
        }
        case ExprKind::StructRef: {
            // A table named like a column or a cell ("U[Amount]") starts
            // with a word the parser pairs with the one before the operator.
            const std::string_view table = r.struct_ref().table;
            if (table.empty() || qualified_name_split(table) != std::string_view::npos)
                return WordShape::None;
            return word_shape(table);
        }
        default:
            return WordShape::None;
    }
}

// The shape of the word that ends the text of `x` printed in context `c`,
// when the parser reads that word as the start of a reference and so would
// pair it with a word after a following range or trim operator: a single
// cell or a name. None when the text ends otherwise (a closing parenthesis,
// a postfix operator, a literal, a range whose second part was read with its
// first).
WordShape trailing_word(Node x, Ctx c) {
    for (;;) {
        switch (x.kind()) {
            case ExprKind::Ref:
                return x.area_kind() == RefArea::Cell ? WordShape::Cell : WordShape::None;
            case ExprKind::Name:
                return word_shape(name_word(x.name()));
            case ExprKind::Binary:
                c = right_ctx(x.binary_op(), c);
                x = x.right();
                continue;
            case ExprKind::Unary: {
                const UnaryOp op = x.unary_op();
                const Node y = x.operand();
                if (op == UnaryOp::Neg || op == UnaryOp::Plus) {
                    c = sign_operand_ctx(c);
                    x = y;
                    continue;
                }
                if (op == UnaryOp::ImplicitIntersection) {
                    if (at_as_function(y, c)) return WordShape::None;
                    c = at_operand_ctx(c);
                    x = y;
                    continue;
                }
                if (!is_trim(op) || !is_range(y)) return WordShape::None;
                const Node r = y.right();
                if (!r.is(ExprKind::Ref) && !r.is(ExprKind::Name)) return WordShape::None;
                if (!trim_op_form(x, c)) return WordShape::None;
                x = r;
                continue;
            }
            default:
                return WordShape::None;
        }
    }
}

// Whether the left operand `n` of an operator read at `level` comes back
// whole: each binary operator down its left side must be one the parser
// takes at that level, and a postfix % is taken only at 70 or below. Below a
// trim the check stops: a trim takes its function form where it would not
// read back.
bool spine_reads_at(Node n, std::uint8_t level) noexcept {
    for (;;) {
        if (n.is(ExprKind::Binary)) {
            if (binary_precedence(n.binary_op()) < level) return false;
            n = n.left();
        } else if (n.is(ExprKind::Unary) && n.unary_op() == UnaryOp::Percent) {
            if (level > kPrecPercent) return false;
            n = n.operand();
        } else if (n.is(ExprKind::Call)) {
            n = n.callee();
        } else {
            return true;
        }
    }
}

// Whether the text of `n` starts with a token before which a blank stands as
// the intersection operator: a word, a sheet part, an error literal, a
// function or a parenthesis. (A prefix "@" there takes its function form.)
bool starts_after_space(Node n) noexcept {
    for (;;) {
        switch (n.kind()) {
            case ExprKind::Ref:
            case ExprKind::Error:
            case ExprKind::Func:
            case ExprKind::Paren:
                return true;
            case ExprKind::Name:
                return !n.name().empty();
            case ExprKind::StructRef:
                return !n.struct_ref().table.empty();
            case ExprKind::Binary:
                n = n.left();
                continue;
            case ExprKind::Call:
                n = n.callee();
                continue;
            case ExprKind::Unary:
                if (n.unary_op() == UnaryOp::Percent) {
                    n = n.operand();
                    continue;
                }
                return !is_sign(n);
            default:
                return false;
        }
    }
}

// Whether the text of `n` printed in context `c` ends with a token after
// which a blank stands as the intersection operator: a word, an error
// literal, a structured reference or a closing parenthesis.
bool ends_before_space(Node n, Ctx c) {
    for (;;) {
        switch (n.kind()) {
            case ExprKind::Ref:
                return ref_ends_in_word(n);
            case ExprKind::Error:
            case ExprKind::StructRef:
            case ExprKind::Func:
            case ExprKind::Call:
            case ExprKind::Paren:
                return true;
            case ExprKind::Name:
                return !n.name().empty();
            case ExprKind::Binary:
                c = right_ctx(n.binary_op(), c);
                n = n.right();
                continue;
            case ExprKind::Unary: {
                const UnaryOp op = n.unary_op();
                const Node x = n.operand();
                switch (op) {
                    case UnaryOp::Neg:
                    case UnaryOp::Plus:
                        c = sign_operand_ctx(c);
                        n = x;
                        continue;
                    case UnaryOp::ImplicitIntersection:
                        if (at_as_function(x, c)) return true;
                        c = at_operand_ctx(c);
                        n = x;
                        continue;
                    case UnaryOp::Percent:
                        return false;
                    case UnaryOp::Spill:
                        return x.is(ExprKind::Error) || spill_as_function(x, c);
                    default:  // a trim
                        if (is_range(x) && trim_op_form(n, c)) {
                            c = {0, WordShape::None, kPrecRange + 1, c.trail, c.trail_word};
                            n = x.right();
                            continue;
                        }
                        if (x.is(ExprKind::Ref) && !is_cell_ref(x) && !trim_ref_as_function(x, c)) {
                            return ref_ends_in_word(x);
                        }
                        return true;
                }
            }
            default:
                return false;
        }
    }
}

// Whether `w` is one run of the lexer's identifier characters: letters and
// digits (of any script), "$", ".", "?", "\\" and "_".
bool is_identifier_run(std::string_view w) noexcept {
    if (w.empty()) return false;
    for (std::size_t i = 0; i < w.size();) {
        const char c = w[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '$' && c != '.' && c != '?' &&
                c != '\\' && c != '_') {
                return false;
            }
            ++i;
            continue;
        }
        const Utf8Char ch = decode_utf8_at(w, i);
        if (!ch.valid || !is_alphanumeric(ch.cp)) return false;
        i += ch.length;
    }
    return true;
}

// Whether the sheet part of `leaf` (a reference or a name with a sheet part),
// written without quotes right after ":.", reads back as that sheet: a run of
// identifier characters that starts with an ASCII letter or "$" and runs up
// to the "!", or for a span two such runs with a ":" between them.
bool bare_sheet_reads_back(Node leaf) {
    const auto word = is_identifier_run;
    std::string_view sheet;
    if (leaf.is(ExprKind::Ref) && leaf.sheet_kind() != SheetTarget::Current) {
        sheet = leaf.sheet_name();
        if (leaf.sheet_kind() == SheetTarget::Span && !word(leaf.sheet_last())) return false;
    } else if (leaf.is(ExprKind::Name)) {
        const std::string_view text = leaf.name();
        const std::size_t split = qualified_name_split(text);
        if (split == std::string_view::npos) return false;
        sheet = text.substr(0, split);
    } else {
        return false;
    }
    return word(sheet) && (is_ascii_letter(sheet.front()) || sheet.front() == '$');
}

// Whether the text of `n` printed in context `c` begins with an ASCII letter,
// a digit or "$", as it must right after ":." and ".:." (otherwise the lexer
// reads ":" or ".:" and a stray "."). A sheet name that needs quotes
// elsewhere but reads back bare here is written without them: `bare` is set
// to its leaf.
bool starts_with_word_char(Node n, Ctx c, std::optional<Node>& bare) {
    const auto word_char = [](char ch) {
        return is_ascii_letter(ch) || is_ascii_digit(ch) || ch == '$';
    };
    // A leaf with a sheet part.
    const auto sheet_starts = [&](Node leaf, std::string_view first, std::string_view last) {
        if (!sheet_needs_quotes(first) && (last.empty() || !sheet_needs_quotes(last))) {
            return !first.empty() && word_char(first.front());
        }
        if (!bare_sheet_reads_back(leaf)) return false;
        bare = leaf;
        return true;
    };
    for (;;) {
        switch (n.kind()) {
            case ExprKind::Number:
            case ExprKind::Bool:
                return true;
            case ExprKind::Ref:
                switch (n.sheet_kind()) {
                    case SheetTarget::Current:
                        return true;
                    case SheetTarget::Named:
                        return sheet_starts(n, n.sheet_name(), {});
                    case SheetTarget::Span:
                        return sheet_starts(n, n.sheet_name(), n.sheet_last());
                }
                return false;
            case ExprKind::Name: {
                const std::string_view text = n.name();
                const std::size_t split = qualified_name_split(text);
                if (split == std::string_view::npos)
                    return !text.empty() && word_char(text.front());
                return sheet_starts(n, text.substr(0, split), {});
            }
            case ExprKind::Func: {
                const std::string_view name = n.name();
                const auto prefixed = [name](std::string_view p) {
                    return name.size() >= p.size() &&
                           eq_ignore_ascii_case(name.substr(0, p.size()), p);
                };
                return !name.empty() && word_char(name.front()) && !prefixed("_XLFN.") &&
                       !prefixed("_XLWS.");
            }
            case ExprKind::Call:
                c = {c.lead, c.lead_word, c.level, 0, WordShape::None};
                n = n.callee();
                continue;
            case ExprKind::Binary:
                c = left_ctx(n, c);
                n = n.left();
                continue;
            case ExprKind::Unary: {
                const Node x = n.operand();
                switch (n.unary_op()) {
                    case UnaryOp::Percent:
                        c = {c.lead, c.lead_word, c.level, kPrecPercent, WordShape::None};
                        n = x;
                        continue;
                    case UnaryOp::ImplicitIntersection:
                        return at_as_function(x, c);
                    case UnaryOp::Spill:
                        if (x.is(ExprKind::Error)) return false;
                        if (spill_as_function(x, c)) return true;
                        n = x;
                        continue;
                    case UnaryOp::Neg:
                    case UnaryOp::Plus:
                        return false;
                    default:  // a trim
                        if (x.is(ExprKind::Error)) return false;
                        if (x.is(ExprKind::Ref) && !is_cell_ref(x)) {
                            if (trim_ref_as_function(x, c)) return false;
                            n = x;
                            continue;
                        }
                        if (!is_range(x)) return true;  // TRIMRANGE(…)
                        if (!trim_op_form(n, c)) return false;
                        c = left_ctx(x, c);
                        n = x.left();
                        continue;
                }
            }
            default:
                return false;
        }
    }
}

// Whether a trim over a range `t` is written as its operator (left side,
// operator, right side) in context `c`, rather than as its function form
// `_TRO_…(left:right)`. The operator form is what the parser reads with the
// least nesting, so it is written wherever it reads back as this very node:
//   - the parser takes a trim operator only at level 90 or below (not right of
//     a range, not after "@"), and the left side must come back whole at that
//     level;
//   - a sign right of the operator would take in the operator that follows;
//   - after an intersection blank, the text must start with a word;
//   - ":." and ".:." must be followed directly by a letter, a digit or "$";
//   - before a range or trim operator, the word ending the right side must
//     not pair up with the word after that operator;
//   - before an intersection blank, the text must end with a word or ")".
// A union whose comma stands in the open cannot go into a function's
// argument, so the operator form is the only form it has.
bool trim_op_form(Node t, Ctx c) {
    const Node x = t.operand();
    const Node left = x.left();
    const Node right = x.right();
    const bool ok = [&] {
        if (c.level > kPrecRange || !spine_reads_at(left, c.level)) return false;
        if (c.trail >= kPrecSign && is_sign(right)) return false;
        if ((c.lead & kAfterSpace) && !starts_after_space(left)) return false;
        Ctx rc{0, WordShape::None, kPrecRange + 1, c.trail, c.trail_word};
        if (spelling(trim_kind(t.unary_op())).op.back() == '.') {
            if (right.is(ExprKind::Unary)) {
                rc.lead_word = trailing_word(left, left_ctx(x, c));
            }
            std::optional<Node> bare;
            if (!starts_with_word_char(right, rc, bare)) return false;
        }
        if (c.trail == kPrecRange && pairs(trailing_word(right, rc), c.trail_word)) return false;
        if (c.trail == kPrecIntersect && !ends_before_space(right, rc)) return false;
        return true;
    }();
    return ok || exposes_union(x);
}

// The leaf whose text ends the text of `n` when `n` stands before a range or
// trim operator, taking every trim over a range in its operator form; a node
// of another kind (Func, Paren, …) when the text ends in punctuation.
// `via_trim` tells that the leaf is the end of a trimmed reference.
Node rightmost_leaf(Node n, bool& via_trim) noexcept {
    via_trim = false;
    for (;;) {
        if (n.is(ExprKind::Binary)) {
            n = n.right();
        } else if (n.is(ExprKind::Unary)) {
            const UnaryOp op = n.unary_op();
            const Node x = n.operand();
            if (op == UnaryOp::Neg || op == UnaryOp::Plus ||
                (op == UnaryOp::ImplicitIntersection && keeps_let_prefix(x))) {
                // (Before a range or trim operator such a name keeps the @
                // form: see at_as_function.)
                n = x;
            } else if (is_trim(op) && is_range(x)) {
                n = x.right();
            } else if (is_trim(op) &&
                       (x.is(ExprKind::Error) || (x.is(ExprKind::Ref) && !is_cell_ref(x)))) {
                via_trim = x.is(ExprKind::Ref);
                return x;
            } else {
                return n;
            }
        } else {
            return n;
        }
    }
}

// The leaf whose text starts the text of `n` printed in context `c`, or a node
// of another kind when the text starts with punctuation or a function name.
Node leftmost_leaf(Node n, Ctx c) noexcept {
    for (;;) {
        if (n.is(ExprKind::Binary)) {
            c = left_ctx(n, c);
            n = n.left();
        } else if (n.is(ExprKind::Call)) {
            c = {c.lead, c.lead_word, c.level, 0, WordShape::None};
            n = n.callee();
        } else if (n.is(ExprKind::Unary)) {
            const UnaryOp op = n.unary_op();
            const Node x = n.operand();
            if (op == UnaryOp::Percent) {
                c = {c.lead, c.lead_word, c.level, kPrecPercent, WordShape::None};
                n = x;
            } else if (op == UnaryOp::Spill) {
                if (spill_as_function(x, c)) return n;
                n = x;
            } else if (is_trim(op)) {
                if (x.is(ExprKind::Error)) return x;
                if (x.is(ExprKind::Ref) && !is_cell_ref(x) && !trim_ref_as_function(x, c)) return x;
                return n;
            } else {
                return n;
            }
        } else {
            return n;
        }
    }
}

bool is_word_leaf(Node n) noexcept {
    return n.is(ExprKind::Ref) || n.is(ExprKind::Bool) ||
           (n.is(ExprKind::Name) && !n.name().empty());
}

// Whether a blank must stand between the text ending in leaf `lt` and a trim
// operator before the text starting with leaf `rl`: the lexer would take the
// operator's "." into a number ("2.") or a word that is no reference piece
// ("Rate."), read row digits before it as a number, or read a word before it
// and a sheet name after it (or the stand-in of a #REF!) as one 3-D sheet
// part.
bool blank_before_trim(Node lt, Node rl) {
    switch (lt.kind()) {
        case ExprKind::Number:
        case ExprKind::Bool:
            return true;
        case ExprKind::Ref:
            if (lt.area_kind() == RefArea::Rows && !lt.area().last_abs) return true;
            break;
        case ExprKind::Name:
            if (lt.name().empty()) return false;
            if (!looks_like_ref_part(name_word(lt.name()))) return true;
            break;
        default:
            return false;
    }
    if (rl.is(ExprKind::Ref)) return rl.sheet_kind() != SheetTarget::Current;
    // A #REF! right of the operator is written after a stand-in sheet part
    // ("REF!"), which the word would join as well.
    if (rl.is(ExprKind::Error)) return true;
    return rl.is(ExprKind::Name) && qualified_name_split(rl.name()) != std::string_view::npos;
}

// Whether text starting with `s` would, after digits and ":", make the lexer
// read those digits as the first row of a row range: an optional ".", an
// optional "$", then a digit.
bool starts_like_row_part(std::string_view s) noexcept {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '.') ++i;
    if (i < s.size() && s[i] == '$') ++i;
    return i < s.size() && is_ascii_digit(s[i]);
}

// The sheet name that the text of `leaf` starts with when written unquoted
// (the lexer could join it to a word before ":"), or nothing.
std::optional<std::string_view> unquoted_leading_sheet(Node leaf) {
    std::string_view sheet;
    if (leaf.is(ExprKind::Ref)) {
        if (leaf.sheet_kind() != SheetTarget::Named) return std::nullopt;
        sheet = leaf.sheet_name();
    } else if (leaf.is(ExprKind::Name)) {
        const std::string_view text = leaf.name();
        const std::size_t split = qualified_name_split(text);
        if (split == std::string_view::npos) return std::nullopt;
        sheet = text.substr(0, split);
    } else {
        return std::nullopt;
    }
    if (sheet_needs_quotes(sheet)) return std::nullopt;
    return sheet;
}

// Whether a 3-D span written bare right after `lt` and ":" would read as
// the end of lt's range instead: a span First:Data! whose first name looks
// like a reference piece, after a reference on the sheet Data (the lexer
// keeps Data!A1:A and then reads Data!).
bool span_reads_as_corner(Node lt, Node rl) {
    if (!lt.is(ExprKind::Ref) || lt.sheet_kind() != SheetTarget::Named || !rl.is(ExprKind::Ref) ||
        rl.sheet_kind() != SheetTarget::Span)
        return false;
    const std::string_view first = rl.sheet_name();
    const std::string_view last = rl.sheet_last();
    return !sheet_needs_quotes(first) && !sheet_needs_quotes(last) && looks_like_ref_part(first) &&
           eq_ignore_case(lt.sheet_name(), last);
}

}  // namespace calvix::formula::printing
