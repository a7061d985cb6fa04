// formula/printer.cpp — printing Expr trees as canonical formula text, with an
// explicit work stack instead of recursion.
//
// The printer pops work items off a stack: a node to print, a node to go on
// with after one of its children, or a fixed text. Children are printed in
// order, leaves at once; at a child that is not a leaf the parent is pushed
// back (to go on after it) and then the child. A left spine of thousands of
// binary operators thus costs one stack entry per operator on the heap and no
// call stack at all. The text goes through a small buffer, since it is
// written in many pieces of a few characters.
//
// Each node item carries its context: what stands directly before its text and
// the precedence of the operator directly after it. The context exists because
// a few renderings, harmless elsewhere, read back differently next to certain
// neighbours:
//   - `A1#` right after `B1:` is swallowed into the range B1:A1, and before an
//     intersection space the `#` makes the lexer drop the space;
//   - `@x` before `:` would take the range into its operand, after an
//     intersection space the lexer drops the space, and `@-x` before `%`, `,`
//     or a space hands that operator to the minus (which reads its operand at
//     a lower precedence than `@`);
//   - a trim operator right of a `:` binds the wrong way.
// In those places the equivalent function form (ANCHORARRAY, SINGLE, _TRO_…)
// is written; it parses back to the very same node.
#include "formula/printer.h"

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
#include "formula/qualified_name.h"
#include "formula/structured_ref.h"

namespace calvix::formula {

namespace {

// What stands before a node's text.
enum : std::uint8_t {
    kAfterSpace = 1,  // an intersection space
};

// The shape of a word that the parser may pair with another across a ":" or
// a trim operator into one reference: two cells, two columns or two rows.
enum class WordShape : std::uint8_t { None, Cell, Col, Row };

// The parser's precedence of the operators that matter after a node.
constexpr std::uint8_t kPrecSign = 60;  // operand of prefix - and +
constexpr std::uint8_t kPrecPercent = 70;
constexpr std::uint8_t kPrecUnion = 80;
constexpr std::uint8_t kPrecIntersect = 85;
constexpr std::uint8_t kPrecRange = 90;
constexpr std::uint8_t kPrecAt = 95;  // operand of prefix @

std::uint8_t binary_precedence(BinaryOp op) noexcept {
    switch (op) {
        case BinaryOp::Eq:
        case BinaryOp::Ne:
        case BinaryOp::Lt:
        case BinaryOp::Gt:
        case BinaryOp::Le:
        case BinaryOp::Ge: return 10;
        case BinaryOp::Concat: return 20;
        case BinaryOp::Add:
        case BinaryOp::Sub: return 30;
        case BinaryOp::Mul:
        case BinaryOp::Div: return 40;
        case BinaryOp::Pow: return 50;
        case BinaryOp::Union: return kPrecUnion;
        case BinaryOp::Intersect: return kPrecIntersect;
        case BinaryOp::Range: return kPrecRange;
    }
    return 0;
}

// A node's context, as the parser meets its text:
//   - `lead`: flags for what stands before it;
//   - `lead_word`: when a range or trim operator stands right before it, the
//     shape of the word that begins the operand left of that operator (a
//     word of the same shape at the start of this node would be paired with
//     it into one reference);
//   - `level`: the lowest precedence of operator that the parser takes while
//     it reads this node's text (0 at the top, in parentheses and arguments;
//     the right operand of an operator is read above that operator);
//   - `trail`: the precedence of the operator right after it (0: none, or a
//     closing parenthesis or separator);
//   - `trail_word`: when a range or trim operator follows, the shape of the
//     word right after that operator, where nothing else can change it.
struct Ctx {
    std::uint8_t lead = 0;
    WordShape lead_word = WordShape::None;
    std::uint8_t level = 0;
    std::uint8_t trail = 0;
    WordShape trail_word = WordShape::None;
};

// How each trim kind is written: its operator, the function that reads back
// as the operator, and the closing arguments of TRIMRANGE (1, 2 or 3 twice).
struct TrimSpelling {
    std::string_view op;
    std::string_view function;
    std::string_view trimrange_tail;
};
constexpr TrimSpelling kTrimSpellings[] = {
    {".:", "_TRO_LEADING(", ",1,1)"},
    {":.", "_TRO_TRAILING(", ",2,2)"},
    {".:.", "_TRO_ALL(", ",3,3)"},
};
const TrimSpelling& spelling(TrimKind k) noexcept { return kTrimSpellings[static_cast<int>(k) % 3]; }

// The output text with a small buffer in front: formula text is written in
// many pieces of a few characters, and each append to a std::string checks
// capacity and writes a terminator; the buffer takes the pieces and goes to
// the text in a few large appends.
class Sink {
public:
    explicit Sink(std::string& text) noexcept : text_(text) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() { flush(); }

    Sink& operator+=(char c) {
        if (used_ == kSize) flush();
        buf_[used_++] = c;
        return *this;
    }
    Sink& operator+=(std::string_view s) {
        append(s);
        return *this;
    }
    [[gnu::always_inline]] void append(std::string_view s) {
        if (s.size() <= kSize - used_) [[likely]] {
            // Most pieces are a few characters: a byte loop beats a call.
            char* d = buf_ + used_;
            for (const char c : s) *d++ = c;
            used_ += s.size();
            return;
        }
        append_long(s);
    }
    void append(const char* p, std::size_t n) { append(std::string_view(p, n)); }
    // `s` with every `q` doubled, written straight into the buffer when even
    // a text of nothing but `q` would fit: one pass, no search call. False
    // when it does not fit, and nothing is written.
    bool append_doubled_in_place(std::string_view s, char q) noexcept {
        if (s.size() > (kSize - used_) / 2) return false;
        char* d = buf_ + used_;
        for (const char c : s) {
            *d++ = c;
            if (c == q) *d++ = q;
        }
        used_ = static_cast<std::size_t>(d - buf_);
        return true;
    }
    void flush() {
        text_.append(buf_, used_);
        used_ = 0;
    }

private:
    void append_long(std::string_view s) {
        flush();
        if (s.size() > kSize) {
            text_.append(s);
            return;
        }
        std::memcpy(buf_, s.data(), s.size());
        used_ = s.size();
    }

    static constexpr std::size_t kSize = 256;
    std::string& text_;
    std::size_t used_ = 0;
    char buf_[kSize];
};

void append_number(Sink& out, double x) {
    // Whole numbers below 1e15 are their digits in General.
    const double b = std::abs(x);
    if (b < 1e15 && x == std::trunc(x)) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        out.append(buf, static_cast<std::size_t>(r.ptr - buf));
        return;
    }
    // In General's plain range, a number whose shortest round-trip decimal
    // has at most 15 significant digits is written as exactly that decimal:
    // rounding the binary value to 15 digits lands on it, since the two are
    // closer than half a unit of the 15th digit.
    //
    // Most such numbers have a few decimal places, and that decimal is found
    // without the general conversion: for the fewest places k that work, the
    // nearest integer m to x * 10^k gives back x as m / 10^k (both exact
    // doubles, so the quotient rounds as reading "m e-k" would). With m below
    // 10^15 the product is off by far less than the distance from x * 10^k to
    // a half, so no other decimal of k places could read back as x.
    if (b >= 1e-9 && b < 1e15) {
        static constexpr double kPow10[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        for (int k = 0; k < 9; ++k) {
            const double scaled = b * kPow10[k];
            if (scaled >= 1e15) break;
            const auto m = static_cast<std::uint64_t>(scaled + 0.5);
            if (static_cast<double>(m) / kPow10[k] != b) continue;
            if (m % 10 == 0) break;  // not the fewest places after all: leave it to the general path
            char m_text[24];
            const auto digits = static_cast<std::size_t>(std::to_chars(m_text, m_text + sizeof m_text, m).ptr - m_text);
            const auto places = static_cast<std::size_t>(k + 1);
            char text[48];
            char* q = text;
            if (x < 0) *q++ = '-';
            if (digits <= places) {
                *q++ = '0';
                *q++ = '.';
                for (std::size_t z = digits; z < places; ++z) *q++ = '0';
                std::memcpy(q, m_text, digits);
                q += digits;
            } else {
                std::memcpy(q, m_text, digits - places);
                q += digits - places;
                *q++ = '.';
                std::memcpy(q, m_text + digits - places, places);
                q += places;
            }
            out.append(text, static_cast<std::size_t>(q - text));
            return;
        }
        char buf[48];
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
        if (r.ec == std::errc()) {
            int significant = 0;
            bool leading = true;
            for (const char* p = buf; p != r.ptr; ++p) {
                if (*p < '0' || *p > '9') continue;
                if (leading && *p == '0') continue;
                leading = false;
                ++significant;
            }
            if (significant <= 15) {
                out.append(buf, static_cast<std::size_t>(r.ptr - buf));
                return;
            }
        }
    }
    out += std::string_view(format_general(x));
}

// sheet_name_needs_quotes, answered at once for a name holding an ASCII
// character that no bare sheet name has (a blank, an apostrophe, a hyphen…).
bool sheet_needs_quotes(std::string_view name) noexcept {
    for (const char c : name) {
        const bool word_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '.' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
        if (!word_char) return true;
    }
    // Most sheet names are a plain word of ASCII letters: such a name of three
    // or more letters can be no cell (no row digits) and no R1C1 reference (R,
    // C and RC are the only letter-only ones), so only the two logical words
    // are left to rule out, without the full check's decoding and parsing.
    if (name.size() >= 3 && std::ranges::all_of(name, [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; })) {
        return eq_ignore_ascii_case(name, "TRUE") || eq_ignore_ascii_case(name, "FALSE");
    }
    return sheet_name_needs_quotes(name);
}

// `s` with every occurrence of `q` doubled.
void append_doubling(Sink& out, std::string_view s, char q) {
    if (out.append_doubled_in_place(s, q)) return;
    for (;;) {
        const std::size_t at = s.find(q);
        if (at == std::string_view::npos) {
            out.append(s);
            return;
        }
        out.append(s.substr(0, at + 1));
        out += q;
        s.remove_prefix(at + 1);
    }
}

void append_sheet_name(Sink& out, std::string_view name) {
    if (!sheet_needs_quotes(name)) {
        out.append(name);
        return;
    }
    out += '\'';
    append_doubling(out, name, '\'');
    out += '\'';
}

void append_sheet_prefix(Sink& out, SheetSpec::Kind kind, std::string_view name, std::string_view last) {
    switch (kind) {
        case SheetSpec::Current: return;
        case SheetSpec::Named: append_sheet_name(out, name); break;
        case SheetSpec::Span:
            if (sheet_needs_quotes(name) || sheet_needs_quotes(last)) {
                out += '\'';
                append_doubling(out, name, '\'');
                out += ':';
                append_doubling(out, last, '\'');
                out += '\'';
            } else {
                out.append(name);
                out += ':';
                out.append(last);
            }
            break;
    }
    out += '!';
}

// The area part of a reference, built in place and appended at once (the
// longest, two corners of any 32-bit coordinates, takes 41 characters).
class AreaText {
public:
    void put(char c) noexcept { *p_++ = c; }
    void put(std::string_view s) noexcept {
        for (const char c : s) *p_++ = c;  // a few characters: no call
    }
    void dollar(bool on) noexcept {
        if (on) *p_++ = '$';
    }
    // The letters of a 0-based column (bijective base 26: A, Z, AA, XFD).
    void column(std::uint32_t col) noexcept {
        if (col < 26) {  // the common case: one letter

            *p_++ = static_cast<char>('A' + col);
            return;
        }
        char tmp[8];
        char* q = tmp + sizeof tmp;
        std::uint64_t n = std::uint64_t(col) + 1;
        while (n > 0) {
            --n;
            *--q = static_cast<char>('A' + n % 26);
            n /= 26;
        }
        put(std::string_view(q, static_cast<std::size_t>(tmp + sizeof tmp - q)));
    }
    // A 0-based row as its 1-based number.
    void row(std::uint32_t r) noexcept { p_ = std::to_chars(p_, buf_ + sizeof buf_, std::uint64_t(r) + 1).ptr; }
    void cell(std::uint32_t r, std::uint32_t c, bool row_abs, bool col_abs) noexcept {
        dollar(col_abs);
        column(c);
        dollar(row_abs);
        row(r);
    }
    void append_to(Sink& out) const { out.append(buf_, static_cast<std::size_t>(p_ - buf_)); }

private:
    char buf_[64];
    char* p_ = buf_;
};

// A reference; `sep` (":" or a trim operator) stands between the two parts
// of a range.
// `bare`: the sheet name is written without quotes (see bare_sheet_reads_back).
void append_ref(Sink& out, Node ref, std::string_view sep = ":", bool bare = false) {
    const SheetSpec::Kind sheet = ref.sheet_kind();
    if (sheet == SheetSpec::Current) {
        // nothing before the area
    } else if (bare) {
        out.append(ref.sheet_name());
        if (sheet == SheetSpec::Span) {
            out += ':';
            out.append(ref.sheet_last());
        }
        out += '!';
    } else {
        append_sheet_prefix(out, sheet, ref.sheet_name(), ref.sheet_last());
    }
    // The area straight from the node's fields (see detail::NodeRec).
    const detail::NodeRec& r = ref.rec();
    const bool start_col_abs = (r.op & detail::kRefStartColAbs) != 0;
    const bool end_col_abs = (r.op & detail::kRefEndColAbs) != 0;
    AreaText t;
    switch (ref.area_kind()) {
        case RefArea::Cell:
            t.cell(r.a, r.c & 0xFFFFu, (r.op & detail::kRefStartRowAbs) != 0, start_col_abs);
            break;
        case RefArea::Area:
            t.cell(r.a, r.c & 0xFFFFu, (r.op & detail::kRefStartRowAbs) != 0, start_col_abs);
            t.put(sep);
            t.cell(r.b, r.c >> 16, (r.op & detail::kRefEndRowAbs) != 0, end_col_abs);
            break;
        case RefArea::Rows:
            // Both parts are always written (3:3, A:A).
            t.dollar(start_col_abs);
            t.row(r.a);
            t.put(sep);
            t.dollar(end_col_abs);
            t.row(r.b);
            break;
        case RefArea::Cols:
            t.dollar(start_col_abs);
            t.column(r.c & 0xFFFFu);
            t.put(sep);
            t.dollar(end_col_abs);
            t.column(r.c >> 16);
            break;
    }
    t.append_to(out);
}

void append_name(Sink& out, std::string_view text, bool bare = false) {
    const std::size_t split = qualified_name_split(text);
    if (split == std::string_view::npos || bare) {
        out.append(text);
        return;
    }
    append_sheet_name(out, text.substr(0, split));
    out.append(text.substr(split));
}

// A function name as stored. One whose text begins with a file-format prefix
// (_XLFN._XLFN.X is stored as _XLFN.X, since reading takes off one prefix) gets
// one more in front, which reading takes off again.
void append_function_name(Sink& out, std::string_view name) {
    const auto has_prefix = [name](std::string_view prefix) {
        return name.size() >= prefix.size() && eq_ignore_ascii_case(name.substr(0, prefix.size()), prefix);
    };
    if (!name.empty() && name.front() == '_' && (has_prefix("_XLFN.") || has_prefix("_XLWS."))) out += "_XLWS.";
    out.append(name);
}

void append_escaped_struct_name(Sink& out, std::string_view name) {
    for (const char c : name) {
        switch (c) {
            case '\'': out += "''"; break;
            case '[':
            case ']':
            case '#':
                out += '\'';
                out += c;
                break;
            default: out += c;
        }
    }
}

bool has_edge_white_space(std::string_view s) noexcept {
    return !s.empty() && trim_white_space(s).size() != s.size();
}

// Whether a this-row column must be written `[@[name]]` rather than `[@name]`.
bool this_row_needs_brackets(std::string_view col) noexcept {
    // Leading or trailing white space would be trimmed away when read back
    // from the short form, so it needs the brackets as well.
    return col.find_first_of(" #',:[]") != std::string_view::npos || has_edge_white_space(col);
}

void append_struct_ref(Sink& out, const StructRefView& s, bool shorthand) {
    out.append(s.table);
    const bool this_row_only = s.specials.size() == 1 && s.specials[0] == StructSpecial::ThisRow;
    if (!s.first_col) {
        if (s.specials.empty()) {
            out += "[]";
            return;
        }
        if (this_row_only && shorthand) {
            out += "[@]";
            return;
        }
        if (s.specials.size() == 1) {
            out += '[';
            out.append(struct_special_text(s.specials[0]));
            out += ']';
            return;
        }
    } else if (!s.last_col) {
        const std::string_view col = *s.first_col;
        if (s.specials.empty()) {
            // An empty name, or one starting with "@", would read back as no
            // column or as a this-row reference without the inner brackets.
            const bool inner = col.empty() || col.front() == '@' || has_edge_white_space(col);
            out += inner ? "[[" : "[";
            append_escaped_struct_name(out, col);
            out += inner ? "]]" : "]";
            return;
        }
        // `[@]` and `[@[]]` both mean "no column": an empty name takes the
        // general form below.
        if (this_row_only && shorthand && !col.empty()) {
            const bool inner = this_row_needs_brackets(col);
            out += inner ? "[@[" : "[@";
            append_escaped_struct_name(out, col);
            out += inner ? "]]" : "]";
            return;
        }
    }
    out += '[';
    bool first = true;
    for (const StructSpecial sp : s.specials) {
        if (!first) out += ',';
        first = false;
        out += '[';
        out.append(struct_special_text(sp));
        out += ']';
    }
    if (s.first_col) {
        if (!first) out += ',';
        out += '[';
        append_escaped_struct_name(out, *s.first_col);
        out += ']';
        if (s.last_col) {
            out += ":[";
            append_escaped_struct_name(out, *s.last_col);
            out += ']';
        }
    }
    out += ']';
}

bool is_range(Node n) noexcept { return n.is(ExprKind::Binary) && n.binary_op() == BinaryOp::Range; }
bool is_cell_ref(Node n) noexcept { return n.is(ExprKind::Ref) && n.area_kind() == RefArea::Cell; }
bool is_sign(Node n) noexcept {
    return n.is(ExprKind::Unary) && (n.unary_op() == UnaryOp::Neg || n.unary_op() == UnaryOp::Plus);
}
bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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
bool pairs(WordShape a, WordShape b) noexcept { return a != WordShape::None && a == b; }

// The shape of the first part of a reference to more than one cell.
WordShape first_part_shape(Node ref) noexcept {
    switch (ref.area_kind()) {
        case RefArea::Cols: return WordShape::Col;
        case RefArea::Rows: return WordShape::Row;
        default: return WordShape::Cell;
    }
}

// Whether `x`, written after a prefix "@", is read back as the whole operand
// (the operand of "@" is read above every binary and postfix operator).
bool reads_after_at(Node x) noexcept {
    switch (x.kind()) {
        case ExprKind::Binary: return false;
        case ExprKind::Unary: {
            const UnaryOp op = x.unary_op();
            if (op == UnaryOp::Percent) return false;
            return !is_trim(op) || !is_range(x.operand());
        }
        default: return true;
    }
}

// Whether a Spill over `x` is written in its function form in context `c`:
// before an intersection blank (which the lexer drops after "#"), and after
// "<cell>:", where the cell would be read as the start of a range.
bool spill_as_function(Node x, Ctx c) noexcept {
    if (x.is(ExprKind::Error)) return false;
    if (c.trail == kPrecIntersect) return true;
    return c.lead_word == WordShape::Cell && x.is(ExprKind::Ref) && x.sheet_kind() == SheetSpec::Current;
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
bool ref_ends_in_word(Node ref) noexcept { return ref.area_kind() != RefArea::Rows || ref.area().last_abs; }

// Whether a trim over the reference `x` is written in its function form: when
// the word before the operator in front would pair with its first part, and
// before an intersection blank when the operator form would end in row
// digits.
bool trim_ref_as_function(Node x, Ctx c) noexcept {
    if (c.trail == kPrecIntersect && !ref_ends_in_word(x)) return true;
    return x.sheet_kind() == SheetSpec::Current && pairs(c.lead_word, first_part_shape(x));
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
    return x.is(ExprKind::Name) && x.name().size() > 7 && eq_ignore_ascii_case(x.name().substr(0, 7), "_xleta.");
}

// Whether an implicit intersection over `x` is written SINGLE(x) in context
// `c` rather than @x. Before a range or trim operator, a name that kept its
// "_xleta." prefix stays in the @ form, which keeps it beside that operator
// (such a name never pairs up with the word after it).
bool at_as_function(Node x, Ctx c) noexcept {
    if (c.trail == kPrecRange && !(c.lead & kAfterSpace) && keeps_let_prefix(x)) return false;
    if ((c.lead & kAfterSpace) || c.trail == kPrecRange || !reads_after_at(x)) return true;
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
Ctx right_ctx(BinaryOp op, Ctx c) noexcept {
    return {op == BinaryOp::Intersect ? std::uint8_t(kAfterSpace) : std::uint8_t(0), WordShape::None,
            static_cast<std::uint8_t>(binary_precedence(op) + 1), c.trail, c.trail_word};
}
Ctx sign_operand_ctx(Ctx c) noexcept { return {0, WordShape::None, kPrecSign, c.trail, c.trail_word}; }
Ctx at_operand_ctx(Ctx c) noexcept { return {0, WordShape::None, kPrecAt, c.trail, c.trail_word}; }

// The shape of the word that starts the text of `r`, standing right of a
// range or trim operator, where that text never changes with what stands
// before it: a reference on the current sheet, a name without a sheet part,
// a whole number (read as a row). A spill or a trimmed reference gives way to
// the word before it instead (it takes its function form), so it counts as
// none here.
WordShape leading_word(Node r) noexcept {
    switch (r.kind()) {
        case ExprKind::Ref: return r.sheet_kind() == SheetSpec::Current ? first_part_shape(r) : WordShape::None;
        case ExprKind::Name:
            if (qualified_name_split(r.name()) != std::string_view::npos) return WordShape::None;
            return word_shape(r.name());
        case ExprKind::Number: {
            const double x = r.number();
            return x >= 1 && x <= kMaxRows && x == std::trunc(x) ? WordShape::Row : WordShape::None;
        }
        default: return WordShape::None;
    }
}

bool trim_op_form(Node t, Ctx c);

// The shape of the word that ends the text of `x` printed in context `c`,
// when the parser reads that word as the start of a reference and so would
// pair it with a word after a following range or trim operator: a single
// cell or a name. None when the text ends otherwise (a closing parenthesis,
// a postfix operator, a literal, a range whose second part was read with its
// first).
WordShape trailing_word(Node x, Ctx c) {
    for (;;) {
        switch (x.kind()) {
            case ExprKind::Ref: return x.area_kind() == RefArea::Cell ? WordShape::Cell : WordShape::None;
            case ExprKind::Name: return word_shape(name_word(x.name()));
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
            default: return WordShape::None;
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
            case ExprKind::Paren: return true;
            case ExprKind::Name: return !n.name().empty();
            case ExprKind::StructRef: return !n.struct_ref().table.empty();
            case ExprKind::Binary: n = n.left(); continue;
            case ExprKind::Call: n = n.callee(); continue;
            case ExprKind::Unary:
                if (n.unary_op() == UnaryOp::Percent) {
                    n = n.operand();
                    continue;
                }
                return !is_sign(n);
            default: return false;
        }
    }
}

// Whether the text of `n` printed in context `c` ends with a token after
// which a blank stands as the intersection operator: a word, an error
// literal, a structured reference or a closing parenthesis.
bool ends_before_space(Node n, Ctx c) {
    for (;;) {
        switch (n.kind()) {
            case ExprKind::Ref: return ref_ends_in_word(n);
            case ExprKind::Error:
            case ExprKind::StructRef:
            case ExprKind::Func:
            case ExprKind::Call:
            case ExprKind::Paren: return true;
            case ExprKind::Name: return !n.name().empty();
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
                    case UnaryOp::Percent: return false;
                    case UnaryOp::Spill: return x.is(ExprKind::Error) || spill_as_function(x, c);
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
            default: return false;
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
            if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '$' && c != '.' && c != '?' && c != '\\' &&
                c != '_') {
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
    if (leaf.is(ExprKind::Ref) && leaf.sheet_kind() != SheetSpec::Current) {
        sheet = leaf.sheet_name();
        if (leaf.sheet_kind() == SheetSpec::Span && !word(leaf.sheet_last())) return false;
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
    const auto word_char = [](char ch) { return is_ascii_letter(ch) || is_ascii_digit(ch) || ch == '$'; };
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
            case ExprKind::Bool: return true;
            case ExprKind::Ref:
                switch (n.sheet_kind()) {
                    case SheetSpec::Current: return true;
                    case SheetSpec::Named: return sheet_starts(n, n.sheet_name(), {});
                    case SheetSpec::Span: return sheet_starts(n, n.sheet_name(), n.sheet_last());
                }
                return false;
            case ExprKind::Name: {
                const std::string_view text = n.name();
                const std::size_t split = qualified_name_split(text);
                if (split == std::string_view::npos) return !text.empty() && word_char(text.front());
                return sheet_starts(n, text.substr(0, split), {});
            }
            case ExprKind::Func: {
                const std::string_view name = n.name();
                const auto prefixed = [name](std::string_view p) {
                    return name.size() >= p.size() && eq_ignore_ascii_case(name.substr(0, p.size()), p);
                };
                return !name.empty() && word_char(name.front()) && !prefixed("_XLFN.") && !prefixed("_XLWS.");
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
                    case UnaryOp::ImplicitIntersection: return at_as_function(x, c);
                    case UnaryOp::Spill:
                        if (x.is(ExprKind::Error)) return false;
                        if (spill_as_function(x, c)) return true;
                        n = x;
                        continue;
                    case UnaryOp::Neg:
                    case UnaryOp::Plus: return false;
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
            default: return false;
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
            if (op == UnaryOp::Neg || op == UnaryOp::Plus || (op == UnaryOp::ImplicitIntersection && keeps_let_prefix(x))) {
                // (Before a range or trim operator such a name keeps the @
                // form: see at_as_function.)
                n = x;
            } else if (is_trim(op) && is_range(x)) {
                n = x.right();
            } else if (is_trim(op) && (x.is(ExprKind::Error) || (x.is(ExprKind::Ref) && !is_cell_ref(x)))) {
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
    return n.is(ExprKind::Ref) || n.is(ExprKind::Bool) || (n.is(ExprKind::Name) && !n.name().empty());
}

// Whether a blank must stand between the text ending in leaf `lt` and a trim
// operator before the text starting with leaf `rl`: the lexer would take the
// operator's "." into a number ("2.") or a word that is no reference piece
// ("Rate."), read row digits before it as a number, or read a word before it
// and a sheet name after it as one 3-D sheet part.
bool blank_before_trim(Node lt, Node rl) {
    switch (lt.kind()) {
        case ExprKind::Number:
        case ExprKind::Bool: return true;
        case ExprKind::Ref:
            if (lt.area_kind() == RefArea::Rows && !lt.area().last_abs) return true;
            break;
        case ExprKind::Name:
            if (lt.name().empty()) return false;
            if (!looks_like_ref_part(name_word(lt.name()))) return true;
            break;
        default: return false;
    }
    if (rl.is(ExprKind::Ref)) return rl.sheet_kind() != SheetSpec::Current;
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
        if (leaf.sheet_kind() != SheetSpec::Named) return std::nullopt;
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

struct Item {
    const char* text;     // a fixed text to append, or nullptr for a node
    std::uint32_t value;  // the text's length, or the node's id
    std::uint32_t index;  // kStart, or the child at which a node goes on
    Ctx ctx;              // the context of a node
};
constexpr std::uint32_t kStart = 0xFFFFFFFFu;

// The work stack: a few dozen items inline (a typical formula never needs
// more), the rest on the heap.
class ItemStack {
public:
    ItemStack() = default;
    ItemStack(const ItemStack&) = delete;
    ItemStack& operator=(const ItemStack&) = delete;

    bool empty() const noexcept { return size_ == 0; }
    [[gnu::always_inline]] void push(const Item& it) {
        if (size_ == capacity_) [[unlikely]] grow();
        new (data_ + size_++) Item(it);
    }
    Item pop() noexcept { return data_[--size_]; }

private:
    // Out of line and cold: keeps push small enough to inline everywhere.
    [[gnu::noinline, gnu::cold]] void grow() {
        std::vector<Item> bigger(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.begin());
        heap_ = std::move(bigger);
        data_ = heap_.data();
        capacity_ = heap_.size();
    }

    // Raw storage: the items are written before they are read, and a typical
    // formula touches only a few of the inline slots.
    static constexpr std::size_t kInline = 32;
    alignas(Item) unsigned char inline_[kInline * sizeof(Item)];
    Item* data_ = reinterpret_cast<Item*>(inline_);
    std::size_t size_ = 0;
    std::size_t capacity_ = kInline;
    std::vector<Item> heap_;
};

bool is_leaf(Node n) noexcept {
    switch (n.kind()) {
        case ExprKind::Array:
        case ExprKind::Unary:
        case ExprKind::Binary:
        case ExprKind::Func:
        case ExprKind::Call:
        case ExprKind::Paren: return false;
        default: return true;
    }
}

// The printer proper. Children are printed in order: a leaf child at once; at
// the first child that is not a leaf, the parent is put back on the stack to
// go on after it ("resume" items), then the child.
class Printer {
public:
    Printer(std::string& out, const detail::Store* store) : out_(out), store_(store) {}

    void print(NodeId root, Ctx c) {
        push_node(root, c);
        drain();
        out_.flush();
    }

private:
    void drain() {
        while (!stack_.empty()) {
            const Item it = stack_.pop();
            if (it.text) {
                out_.append(it.text, it.value);
            } else if (it.index == kStart) {
                node(Node(store_, it.value), it.ctx);
            } else {
                resume(Node(store_, it.value), it.index, it.ctx);
            }
        }
    }

    void push_node(NodeId id, Ctx c) { stack_.push({nullptr, id, kStart, c}); }
    void push_node(Node n, Ctx c) { push_node(n.id(), c); }
    void push_resume(Node n, std::uint32_t index, Ctx c) { stack_.push({nullptr, n.id(), index, c}); }
    void push_text(std::string_view s) {
        if (!s.empty()) stack_.push({s.data(), static_cast<std::uint32_t>(s.size()), 0, {}});
    }
    // `name(` x `)` (the name's text includes the parenthesis).
    void function_form(std::string_view name_paren, Node x) {
        out_.append(name_paren);
        push_text(")");
        push_node(x, {});
    }

    void node(Node n, Ctx c);
    void leaf(Node n);
    void resume(Node n, std::uint32_t index, Ctx c);
    void items(Node n, std::uint32_t from, Ctx c);
    void binary_rest(Node n, Ctx c);
    void unary(Node n, Ctx c);
    void trim(Node n, Ctx c);
    void range(Node left, Node right, std::string_view sep, Ctx c);

    Sink out_;
    const detail::Store* store_;
    ItemStack stack_;
    // The leaves whose sheet names are written without quotes (few: one per
    // trim operator that needs it).
    std::vector<NodeId> bare_sheets_;
    bool bare_sheet(Node n) const noexcept {
        return !bare_sheets_.empty() && std::ranges::find(bare_sheets_, n.id()) != bare_sheets_.end();
    }
};

void Printer::leaf(Node n) {
    switch (n.kind()) {
        case ExprKind::Number: append_number(out_, n.number()); return;
        case ExprKind::Text:
            out_ += '"';
            append_doubling(out_, n.text(), '"');
            out_ += '"';
            return;
        case ExprKind::Bool: out_ += n.boolean() ? "TRUE" : "FALSE"; return;
        case ExprKind::Error: out_ += error_literal(n.error()); return;
        case ExprKind::Ref: append_ref(out_, n, ":", bare_sheet(n)); return;
        case ExprKind::Name: append_name(out_, n.name(), bare_sheet(n)); return;
        case ExprKind::StructRef: append_struct_ref(out_, n.struct_ref(), true); return;
        default: return;  // Missing: nothing
    }
}

void Printer::node(Node n, Ctx c) {
    switch (n.kind()) {
        case ExprKind::Array:
            out_ += '{';
            items(n, 0, c);
            return;
        case ExprKind::Unary: unary(n, c); return;
        case ExprKind::Binary: {
            if (n.binary_op() == BinaryOp::Range) {
                range(n.left(), n.right(), ":", c);
                return;
            }
            const Node left = n.left();
            if (is_leaf(left)) {
                leaf(left);
                binary_rest(n, c);
            } else {
                push_resume(n, 1, c);
                push_node(left, left_ctx(n, c));
            }
            return;
        }
        case ExprKind::Func:
            append_function_name(out_, n.name());
            out_ += '(';
            items(n, 0, c);
            return;
        case ExprKind::Call: {
            const Node callee = n.callee();
            if (is_leaf(callee)) {
                leaf(callee);
                resume(n, 1, c);
            } else {
                push_resume(n, 1, c);
                push_node(callee, {c.lead, c.lead_word, c.level, 0, WordShape::None});
            }
            return;
        }
        case ExprKind::Paren: {
            out_ += '(';
            const Node inner = n.inner();
            if (is_leaf(inner)) {
                leaf(inner);
                out_ += ')';
            } else {
                push_text(")");
                push_node(inner, {});
            }
            return;
        }
        default: leaf(n); return;
    }
}

void Printer::resume(Node n, std::uint32_t index, Ctx c) {
    switch (n.kind()) {
        case ExprKind::Binary: binary_rest(n, c); return;
        case ExprKind::Call:
            if (index == 1) out_ += '(';
            items(n, index, c);
            return;
        default: items(n, index, c); return;
    }
}

// The children of an array, a function or a call from child `from` on, with
// their separators and the closing bracket.
void Printer::items(Node n, std::uint32_t from, Ctx c) {
    const std::uint32_t count = n.child_count();
    const bool array = n.is(ExprKind::Array);
    const std::uint32_t first = n.is(ExprKind::Call) ? 1 : 0;
    const std::uint32_t cols = array ? n.array_cols() : 0;
    for (std::uint32_t i = from; i < count; ++i) {
        if (i > first) out_ += array && i % cols == 0 ? ';' : ',';
        const Node x = n.child(i);
        if (is_leaf(x)) {
            leaf(x);
            continue;
        }
        push_resume(n, i + 1, c);
        push_node(x, {});
        return;
    }
    out_ += array ? '}' : ')';
}

// The operator and the right operand of a binary node (not a range).
void Printer::binary_rest(Node n, Ctx c) {
    const BinaryOp op = n.binary_op();
    out_ += binary_op_text(op);
    const Node right = n.right();
    if (is_leaf(right)) {
        leaf(right);
    } else {
        push_node(right, right_ctx(op, c));
    }
}

void Printer::unary(Node n, Ctx c) {
    const UnaryOp op = n.unary_op();
    const Node x = n.operand();
    switch (op) {
        case UnaryOp::Neg:
        case UnaryOp::Plus:
            out_ += op == UnaryOp::Neg ? '-' : '+';
            push_node(x, sign_operand_ctx(c));
            return;
        case UnaryOp::Percent:
            push_text("%");
            push_node(x, {c.lead, c.lead_word, c.level, kPrecPercent, WordShape::None});
            return;
        case UnaryOp::ImplicitIntersection:
            if (at_as_function(x, c)) {
                function_form("SINGLE(", x);
            } else {
                out_ += '@';
                push_node(x, at_operand_ctx(c));
            }
            return;
        case UnaryOp::Spill:
            if (x.is(ExprKind::Error)) {
                // A spilled reference that became #REF! is written #REF!.
                push_node(x, c);
            } else if (spill_as_function(x, c)) {
                function_form("ANCHORARRAY(", x);
            } else {
                push_text("#");
                push_node(x, {c.lead, c.lead_word, c.level, 0, WordShape::None});
            }
            return;
        default: trim(n, c); return;
    }
}

void Printer::trim(Node n, Ctx c) {
    const TrimKind k = trim_kind(n.unary_op());
    const Node x = n.operand();
    if (x.is(ExprKind::Error)) {
        push_node(x, c);
        return;
    }
    if (x.is(ExprKind::Ref) && !is_cell_ref(x)) {
        if (trim_ref_as_function(x, c)) {
            function_form(spelling(k).function, x);
        } else {
            append_ref(out_, x, spelling(k).op, bare_sheet(x));
        }
        return;
    }
    if (is_range(x)) {
        if (trim_op_form(n, c)) {
            range(x.left(), x.right(), spelling(k).op, c);
        } else {
            function_form(spelling(k).function, x);
        }
        return;
    }
    out_ += "TRIMRANGE(";
    push_text(spelling(k).trimrange_tail);
    push_node(x, {});
}

// A range or a trim operator in its operator form: the two sides with `sep`
// (":" or the trim's operator) between them, and blanks where the lexer would
// otherwise glue the operator to a side; the parser drops them again.
void Printer::range(Node left, Node right, std::string_view sep, Ctx c) {
    const Ctx lc{c.lead, c.lead_word, c.level, kPrecRange, leading_word(right)};
    const Ctx rc{0, trailing_word(left, lc), kPrecRange + 1, c.trail, c.trail_word};
    bool via_trim = false;
    const Node lt = rightmost_leaf(left, via_trim);
    const Node rl = leftmost_leaf(right, rc);
    std::string rl_text;
    if (rl.is(ExprKind::Number) || rl.is(ExprKind::Ref) || rl.is(ExprKind::Name)) rl_text = formula_text(rl);
    // The characters the right side starts with (a function or table name
    // may begin like a row part or with a ".").
    std::string_view rl_start = rl_text;
    if (rl.is(ExprKind::Func)) rl_start = rl.name();
    if (rl.is(ExprKind::StructRef)) rl_start = rl.struct_ref().table;

    std::string_view before, after;
    if (sep != ":") {
        if (blank_before_trim(lt, rl)) before = " ";
        // ":." and ".:." are trim operators only before a letter, a digit or
        // a "$": a quoted sheet name after them is written bare where the
        // lexer reads it back as the same sheet.
        std::optional<Node> bare;
        if (sep.back() == '.') {
            if (!starts_with_word_char(right, rc, bare)) {
                // Only a union in the open keeps a trim in its operator form
                // here (see trim_op_form). A #REF! right of it was written
                // after a sheet part, which the parser drops: one stands in
                // for it again.
                if (right.is(ExprKind::Error)) after = "REF!";
            } else if (bare) {
                bare_sheets_.push_back(bare->id());
            }
        }
    } else if (is_word_leaf(lt) || lt.is(ExprKind::Number)) {
        const std::string lt_text = formula_text(lt);
        bool split = false;
        if (lt.is(ExprKind::Number)) {
            // 1:3 would be read as the rows 1 to 3.
            split = lt_text.find_first_not_of("0123456789") == std::string::npos && starts_like_row_part(rl_start);
        } else {
            // A word ending in "." before ":" reads as a trim operator; a
            // word before ":Data!" reads as the 3-D sheet span word:Data,
            // except after the same sheet (Data!A1:Data!C3).
            split = lt_text.back() == '.';
            if (!split) {
                if (const auto sheet = unquoted_leading_sheet(rl)) {
                    const bool same_sheet = !via_trim && is_cell_ref(lt) && lt.sheet_kind() == SheetSpec::Named &&
                                            eq_ignore_case(lt.sheet_name(), *sheet);
                    split = !same_sheet;
                }
            }
        }
        if (split) before = " ";
    }
    // ":" or ".:" followed by "." and a letter reads as another trim operator
    // (a word, a function or a table may begin with ".").
    if (after.empty() && !rl_start.empty() && rl_start.front() == '.') after = " ";
    push_node(right, rc);
    push_text(after);
    push_text(sep);
    push_text(before);
    push_node(left, lc);
}

}  // namespace

void write_formula(std::string& out, Node node) {
    Printer p(out, node.store());
    p.print(node.id(), {});
}

void write_formula(std::string& out, const Expr& tree) {
    if (tree.empty()) return;
    write_formula(out, tree.root());
}

std::string formula_text(const Expr& tree) {
    std::string out;
    write_formula(out, tree);
    return out;
}

std::string formula_text(Node node) {
    std::string out;
    write_formula(out, node);
    return out;
}

namespace {

// The text that `write(sink)` writes.
template <class Write>
std::string text_of(Write&& write) {
    std::string text;
    {
        Sink out(text);
        write(out);
    }
    return text;
}

}  // namespace

std::string write_sheet_prefix(const SheetSpec& sheet) {
    return text_of([&](Sink& out) { append_sheet_prefix(out, sheet.kind, sheet.name, sheet.last); });
}

std::string write_sheet_prefix(Node ref) {
    return text_of([&](Sink& out) { append_sheet_prefix(out, ref.sheet_kind(), ref.sheet_name(), ref.sheet_last()); });
}

std::string write_struct_ref(const StructRefView& ref, bool this_row_shorthand) {
    return text_of([&](Sink& out) { append_struct_ref(out, ref, this_row_shorthand); });
}

std::string write_struct_ref(const StructRef& ref, bool this_row_shorthand) {
    StructRefView v;
    v.table = ref.table;
    v.specials = ref.specials;
    if (ref.first_col) v.first_col = *ref.first_col;
    if (ref.last_col) v.last_col = *ref.last_col;
    return write_struct_ref(v, this_row_shorthand);
}

std::string escape_struct_name(std::string_view name) {
    return text_of([&](Sink& out) { append_escaped_struct_name(out, name); });
}

}  // namespace calvix::formula
