// formula/printer_parts.h — what the formula printer's files share
// (private to the formula module): a node's context, the output sink, the
// precedences that matter next to a node, and the writers of literals and
// references and the neighbour rules that the work stack calls.
//
// printer.cpp holds the work stack and the public entry points;
// printer_literals.cpp numbers, names and structured references;
// printer_references.cpp sheet prefixes and cell references;
// printer_neighbours.cpp the rules that decide, from a node's neighbours,
// which of two equivalent spellings reads back as the same tree.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "formula/expr.h"
#include "formula/structured_ref.h"

namespace calvix::formula::printing {

// What stands before a node's text.
enum : std::uint8_t {
    kAfterSpace = 1,  // an intersection space
    // ":." or ".:.", which the lexer reads as a trim operator only before a
    // letter, a digit or "$"
    kAfterTrimDot = 2,
};

// The shape of a word that the parser may pair with another across a ":" or
// a trim operator into one reference: two cells, two columns or two rows.
enum class WordShape : std::uint8_t { None, Cell, Col, Row };

// The parser's precedence of the operators that matter after a node.
inline constexpr std::uint8_t kPrecSign = 60;  // operand of prefix - and +
inline constexpr std::uint8_t kPrecPercent = 70;
inline constexpr std::uint8_t kPrecUnion = 80;
inline constexpr std::uint8_t kPrecIntersect = 85;
inline constexpr std::uint8_t kPrecRange = 90;
inline constexpr std::uint8_t kPrecAt = 95;  // operand of prefix @

inline std::uint8_t binary_precedence(BinaryOp op) noexcept {
    switch (op) {
        case BinaryOp::Eq:
        case BinaryOp::Ne:
        case BinaryOp::Lt:
        case BinaryOp::Gt:
        case BinaryOp::Le:
        case BinaryOp::Ge:
            return 10;
        case BinaryOp::Concat:
            return 20;
        case BinaryOp::Add:
        case BinaryOp::Sub:
            return 30;
        case BinaryOp::Mul:
        case BinaryOp::Div:
            return 40;
        case BinaryOp::Pow:
            return 50;
        case BinaryOp::Union:
            return kPrecUnion;
        case BinaryOp::Intersect:
            return kPrecIntersect;
        case BinaryOp::Range:
            return kPrecRange;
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
inline constexpr TrimSpelling kTrimSpellings[] = {
    {".:", "_TRO_LEADING(", ",1,1)"},
    {":.", "_TRO_TRAILING(", ",2,2)"},
    {".:.", "_TRO_ALL(", ",3,3)"},
};
inline const TrimSpelling& spelling(TrimKind k) noexcept {
    return kTrimSpellings[static_cast<int>(k) % 3];
}

// The output text with a small buffer in front: formula text is written in
// many pieces of a few characters, and each append to a std::string checks
// capacity and writes a terminator; the buffer takes the pieces and goes to
// the text in a few large appends. Its owner flushes it when the text is
// whole: a destructor that appended could throw while the stack unwinds from
// an allocation failure, and a text cut short by one is thrown away anyway.
class Sink {
  public:
    explicit Sink(std::string& text) noexcept : text_(text) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink() = default;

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

// The contexts of an operator's right operand and of the operands of the
// sign and @ prefixes.
inline Ctx right_ctx(BinaryOp op, Ctx c) noexcept {
    return {op == BinaryOp::Intersect ? std::uint8_t(kAfterSpace) : std::uint8_t(0),
            WordShape::None, static_cast<std::uint8_t>(binary_precedence(op) + 1), c.trail,
            c.trail_word};
}
inline Ctx sign_operand_ctx(Ctx c) noexcept {
    return {0, WordShape::None, kPrecSign, c.trail, c.trail_word};
}
inline Ctx at_operand_ctx(Ctx c) noexcept {
    return {0, WordShape::None, kPrecAt, c.trail, c.trail_word};
}

inline bool is_range(Node n) noexcept {
    return n.is(ExprKind::Binary) && n.binary_op() == BinaryOp::Range;
}
inline bool is_cell_ref(Node n) noexcept {
    return n.is(ExprKind::Ref) && n.area_kind() == RefArea::Cell;
}

// -- Literals and names (printer_literals.cpp) ---------------------------------

void append_number(Sink& out, double x);
void append_name(Sink& out, std::string_view text, bool bare = false);
void append_function_name(Sink& out, std::string_view name);
void append_escaped_struct_name(Sink& out, std::string_view name);
void append_struct_ref(Sink& out, const StructRefView& s, bool shorthand);

// -- Sheet prefixes and references (printer_references.cpp) --------------------

bool sheet_needs_quotes(std::string_view name) noexcept;
void append_doubling(Sink& out, std::string_view s, char q);
void append_sheet_name(Sink& out, std::string_view name);
void append_sheet_prefix(Sink& out, SheetTarget::Kind kind, std::string_view name,
                         std::string_view last);
void append_ref(Sink& out, Node ref, std::string_view sep = ":", bool bare = false);

// -- Neighbour rules (printer_neighbours.cpp) ----------------------------------

bool bare_sheet_reads_back(Node leaf);
Ctx left_ctx(Node n, Ctx c) noexcept;
bool at_as_function(Node x, Ctx c) noexcept;
bool spill_as_function(Node x, Ctx c) noexcept;
bool trim_ref_as_function(Node x, Ctx c) noexcept;
bool trim_op_form(Node t, Ctx c);
WordShape leading_word(Node r) noexcept;
WordShape trailing_word(Node x, Ctx c);
Node rightmost_leaf(Node n, bool& via_trim) noexcept;
Node leftmost_leaf(Node n, Ctx c) noexcept;
bool blank_before_trim(Node lt, Node rl);
bool starts_with_word_char(Node n, Ctx c, std::optional<Node>& bare);
bool is_word_leaf(Node n) noexcept;
bool starts_like_row_part(std::string_view s) noexcept;
std::optional<std::string_view> unquoted_leading_sheet(Node leaf);
bool span_reads_as_corner(Node lt, Node rl);

}  // namespace calvix::formula::printing
