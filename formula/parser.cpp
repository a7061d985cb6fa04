// formula/parser.cpp — the formula parser: precedence climbing over the
// lexer's tokens, building the tree bottom-up in one ExprBuilder.
//
// Failures are recorded in the Parser and signalled by kFailed, so that the
// hot path carries plain node ids. The recursion (parse_binary → parse_primary
// → parse_binary) is bounded by kMaxNestingDepth; operator chains of one
// precedence loop inside one parse_binary call.
#include "formula/parser.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/function_names.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "formula/expr_builder.h"
#include "formula/lexer.h"
#include "formula/lexer_core.h"
#include "formula/limits.h"
#include "formula/structured_ref.h"

namespace calvix::formula {

namespace {

// Stands in for a node id once an error is recorded. Each caller that gets it returns it at once,
// so it is never handed to the builder as an operand.
constexpr NodeId kFailed = 0xFFFFFFFFu;

bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}
bool is_ascii_letter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Folds ASCII letters only, by arithmetic and without the locale. The bytes of a multi-byte UTF-8
// character are outside a to z and pass through unchanged.
char upper(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Only `text` is folded, so `upper_prefix` must already be in upper case or it can never match.
bool starts_with_ignore_case(std::string_view text, std::string_view upper_prefix) noexcept {
    if (text.size() < upper_prefix.size()) return false;
    for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
        if (upper(text[i]) != upper_prefix[i]) return false;
    }
    return true;
}

std::string ascii_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

// The number of Unicode characters of a UTF-8 text (each byte that does not
// continue a sequence starts one).
std::size_t char_count(std::string_view s) noexcept {
    std::size_t n = 0;
    // The top two bits of a continuation byte are 10. "é" is C3 A9: C3 masks to C0 and counts, A9
    // masks to 80 and does not, so the two bytes add one.
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A column part of a whole-column reference: some "$", then one to three
// letters naming a column up to XFD.
std::optional<std::pair<std::uint32_t, bool>> parse_col_part(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '$') ++i;
    // Any number of "$" is accepted and they all mean the same thing, an absolute part.
    const bool abs = i > 0;
    const std::size_t letters = s.size() - i;
    if (letters < 1 || letters > 3) return std::nullopt;
    std::uint32_t col = 0;
    for (; i < s.size(); ++i) {
        if (!is_ascii_letter(s[i])) return std::nullopt;
        // Base 26 with digits running from 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28, returned
        // below as the zero-based index 27.
        col = col * 26 + static_cast<std::uint32_t>(upper(s[i]) - 'A' + 1);
    }
    // Three letters can go past the last column ("ZZZ" is 18278), so the length check above is not
    // enough.
    if (col > kMaxCols) return std::nullopt;
    return std::pair{col - 1, abs};
}

// A row part of a whole-row reference: some "$", then a decimal row number
// from 1 to the last row.
std::optional<std::pair<std::uint32_t, bool>> parse_row_part(std::string_view s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && s[i] == '$') ++i;
    const bool abs = i > 0;
    if (i == s.size()) return std::nullopt;
    std::uint64_t row = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return std::nullopt;
        row = row * 10 + static_cast<std::uint64_t>(s[i] - '0');
        // Checked after every digit, not once at the end, so a long run of digits is refused
        // before the sum can overflow. Leading zeros pass: "007" is row 7, index 6.
        if (row > kMaxRows) return std::nullopt;
    }
    // Refuses "0", for which the subtraction below would wrap around.
    if (row < 1) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(row - 1), abs};
}

// The whole word as one A1 cell, or none: the reading of
// parse_cell_ref_prefix (an optional "$", one to three letters naming A to
// XFD, an optional "$", one to seven digits naming 1 to 1,048,576) with
// nothing left over. It runs for every word of every formula, so it is
// written out here for whole words rather than going through the prefix
// reader and its rest.
std::optional<CellAddr> whole_cell(std::string_view w) noexcept {
    // The length limit of 12 is that of the longest spelling, "$XFD$1048576": two "$", three
    // letters and seven digits.
    const std::size_t n = w.size();
    // Most words that are no cell (names) fail at their last character.
    if (n < 2 || n > 12 || !is_digit(w[n - 1])) return std::nullopt;
    CellAddr a;
    std::size_t i = 0;
    if (w[0] == '$') {
        a.col_abs = true;
        i = 1;
    }
    std::uint32_t col = 0;
    const std::size_t letters_start = i;
    for (; i < n; ++i) {
        // Setting bit 0x20 turns an upper-case letter into its lower-case form. Digits, "$" and
        // bytes of non-ASCII characters still fall outside a to z, so they end the column part.
        const char c = static_cast<char>(w[i] | 0x20);
        if (c < 'a' || c > 'z') break;
        // Reached only on a fourth letter, so "ABCD1" is no cell, and `col` cannot overflow.
        if (i - letters_start == 3) return std::nullopt;
        col = col * 26 + static_cast<std::uint32_t>(c - 'a' + 1);
    }
    if (i == letters_start || col > kMaxCols) return std::nullopt;
    if (i < n && w[i] == '$') {
        a.row_abs = true;
        ++i;
    }
    // With at most seven digits left, the sum below stays under 10,000,000 and fits 32 bits, so
    // the range can be checked once after the loop.
    if (i == n || n - i > 7) return std::nullopt;
    std::uint32_t row = 0;
    for (; i < n; ++i) {
        if (!is_digit(w[i])) return std::nullopt;
        row = row * 10 + static_cast<std::uint32_t>(w[i] - '0');
    }
    if (row < 1 || row > kMaxRows) return std::nullopt;
    // Rows and columns are stored from zero: "$b7" gives col 1 with col_abs set, and row 6.
    a.row = row - 1;
    a.col = col - 1;
    return a;
}

// Whether the rest of a "_xleta." word, stored alone as an Expr::Name and
// written back as it is, reads as that same name again: it must start like a
// word and not read as a cell or a boolean.
bool reads_back_as_name(std::string_view name) noexcept {
    // Expects `name` in upper case, as parse_ref_or_name passes it: the comparison with TRUE and
    // FALSE at the end is exact.
    if (name.empty()) return false;
    const char first = name.front();
    if (is_digit(first) || first == '.') return false;
    if (whole_cell(name)) return false;
    if (starts_with_ignore_case(name, "_XLETA.")) return false;  // it would lose that prefix too
    return name != "TRUE" && name != "FALSE";
}

// Binding power of a binary operator token, or 0 when the token is none.
struct BinaryInfo {
    int precedence = 0;
    BinaryOp op = BinaryOp::Add;
};

// The unary strengths used by Parser fit between these: 60 for prefix "+" and "-", 70 for "%", 95
// for "@". So -2^2 reads as (-2)^2, because 50 is below 60, while -5% negates 5%. A new operator
// has to be placed against those numbers too.
[[gnu::always_inline]] inline BinaryInfo binary_info(const detail::RawToken& t) noexcept {
    switch (t.kind) {
        case TokenKind::Op:
            // The flag is the op_code: the character itself for a one-character operator, and the
            // small codes 1 to 3 for the two-character ones, which no printable character shares.
            switch (t.flag) {
                case '=':
                    return {10, BinaryOp::Eq};
                case '<':
                    return {10, BinaryOp::Lt};
                case '>':
                    return {10, BinaryOp::Gt};
                case detail::kOpNe:
                    return {10, BinaryOp::Ne};
                case detail::kOpLe:
                    return {10, BinaryOp::Le};
                case detail::kOpGe:
                    return {10, BinaryOp::Ge};
                case '&':
                    return {20, BinaryOp::Concat};
                case '+':
                    return {30, BinaryOp::Add};
                case '-':
                    return {30, BinaryOp::Sub};
                case '*':
                    return {40, BinaryOp::Mul};
                case '/':
                    return {40, BinaryOp::Div};
                case '^':
                    return {50, BinaryOp::Pow};
                // Operators that join no two operands, such as "%", "#" and "@", get precedence 0,
                // which ends the loop in parse_binary.
                default:
                    return {};
            }
        case TokenKind::Comma:
            return {80, BinaryOp::Union};
        // parse_formula has the lexer filter blanks, so a Space token that gets here is an
        // intersection and not mere layout.
        case TokenKind::Space:
            return {85, BinaryOp::Intersect};
        case TokenKind::Colon:
            return {90, BinaryOp::Range};
        default:
            return {};
    }
}

using detail::RawToken;
using detail::RawTokens;

// A recursive reader for one formula, used for a single run() call. parse_binary handles operators
// and postfix calls, parse_primary one operand; both move pos_ forward and add nodes to builder_,
// children before parents. The first failure stays in error_ while kFailed travels up to run().
class Parser {
  public:
    // Keeps references to `raw` and its token list, so `raw` must outlive the parser and must not
    // change while it runs. References to tokens therefore stay good while pos_ moves.
    Parser(RawTokens& raw, bool localized) : raw_(raw), tokens_(raw.tokens), localized_(localized) {
        builder_.reserve(tokens_.size() + 1, 64);
    }

    [[nodiscard]] calvix::Expected<Expr, ParseError> run(bool union_at_top) {
        const NodeId root = parse_binary(0, union_at_top);
        if (root == kFailed) return std::unexpected(std::move(error_));
        // parse_binary stops quietly at a token it cannot use, so leftovers show up here: "1 )"
        // yields the node for 1 and then fails on the ")".
        if (cur().kind != TokenKind::Eof) {
            fail("unexpected " + describe(cur()));
            return std::unexpected(std::move(error_));
        }
        return builder_.finish(root);
    }

  private:
    // The current token; once the end has been consumed it stays the
    // current token (pos_ never passes it) and eof_taken_ is set.
    const RawToken& cur() const noexcept { return tokens_[pos_]; }
    std::string_view text(const RawToken& t) const noexcept { return raw_.text(t); }
    std::string describe(const RawToken& t) const { return raw_.describe(t); }
    bool is_op(const RawToken& t, char c) const noexcept {
        // A two-character operator never matches here, as its flag is a code from 1 to 3.
        return t.kind == TokenKind::Op && t.flag == static_cast<std::uint8_t>(c);
    }
    const RawToken& peek(std::size_t ahead) const noexcept {
        const std::size_t i = pos_ + ahead;
        // Looking past the end gives the last token, Eof, so callers can test the kind without a
        // bounds check.
        return tokens_[i < tokens_.size() ? i : tokens_.size() - 1];
    }
    // The position of an error: the start of the first token not consumed,
    // 0 when all of them (Eof included) have been.
    NodeId fail(std::string message) {
        // The first error wins; a later call changes neither message nor position. A token taken
        // with take() before the failure counts as consumed, so the position is then that of the
        // token after it: for "1+)" the message names ")" and the position is 3, the end.
        if (!failed_) {
            failed_ = true;
            error_.message = std::move(message);
            error_.position = eof_taken_ ? 0 : tokens_[pos_].start;
        }
        return kFailed;
    }
    NodeId fail_at(std::string message, std::uint64_t position) {
        fail(std::move(message));
        // Replaces the position that fail() chose, for callers that know a better place than the
        // next token.
        error_.position = position;
        return kFailed;
    }
    NodeId too_deep() { return fail("formula is nested too deeply"); }

    // Reads an operand and then each operator that binds at least as tightly as `min`; a weaker
    // one is left for the caller. `union_flag` says whether a comma is the union operator here or
    // a separator that must end the expression.
    NodeId parse_binary(int min, bool union_flag) {
        // Failure paths do not lower depth_ again, which does no harm because the parse ends
        // there. At the top level 255 nested parentheses around a number reach depth 256 and pass;
        // one more fails.
        if (++depth_ > kMaxNestingDepth) return too_deep();
        NodeId left = parse_primary(union_flag);
        if (left == kFailed) return kFailed;
        // Postfix operators loop here without recursion, yet each one puts another level on the
        // tree, so they count towards the nesting limit along with depth_.
        std::size_t postfix = 0;  // postfix operators and calls applied here
        for (;;) {
            const RawToken& t = cur();
            // A tighter context leaves "%" alone: the right side of a range is read with 91, so
            // the percent applies to the whole range, not to its last operand.
            if (is_op(t, '%') && min <= 70) {
                if (depth_ + postfix + 1 > kMaxNestingDepth) return too_deep();
                ++pos_;
                ++postfix;
                left = builder_.unary(UnaryOp::Percent, left);
                continue;
            }
            // No comparison with `min`: a call binds tighter than every operator. It takes the
            // second list in LAMBDA(x,x+1)(5), since the first "(" belongs to the Func token.
            if (t.kind == TokenKind::LParen && is_callee(left)) {
                if (depth_ + postfix + 1 > kMaxNestingDepth) return too_deep();
                ++pos_;
                ++postfix;
                // Arguments of enclosing calls may lie below `base`, so only the part from there
                // on belongs to this call, and the resize below removes just that part.
                const std::size_t base = scratch_.size();
                if (!parse_args()) return kFailed;
                left = builder_.call(left, std::span<const NodeId>(scratch_).subspan(base));
                scratch_.resize(base);
                continue;
            }
            // A trim operator is a range operator of strength 90 that also trims: it builds the
            // range node first and then puts the unary trim node over it.
            if (t.kind == TokenKind::Trim) {
                if (min > 90) break;
                const UnaryOp op = trim_op(static_cast<TrimKind>(t.flag));
                ++pos_;
                const NodeId right = parse_binary(91, union_flag);
                if (right == kFailed) return kFailed;
                left = builder_.unary(op, make_binary(BinaryOp::Range, left, right));
                continue;
            }
            const BinaryInfo info = binary_info(t);
            if (info.precedence == 0 || info.precedence < min) break;
            // Inside an argument list the comma is left in place for parse_args. In SUM(A1,B1) it
            // separates two arguments; in SUM((A1,B1)) the inner parentheses turn the union back
            // on and there is one.
            if (t.kind == TokenKind::Comma && !union_flag) break;
            ++pos_;
            // The right side must bind strictly tighter, which makes every binary operator
            // left-associative: 2^3^2 reads its right side with 51, stops at the second "^" and
            // becomes (2^3)^2 = 64.
            const NodeId right = parse_binary(info.precedence + 1, union_flag);
            if (right == kFailed) return kFailed;
            left = make_binary(info.op, left, right);
        }
        --depth_;
        return left;
    }

    // Limits calls to nodes that may yield a function. After a number or a plain cell, "(" ends
    // the expression and is reported as unexpected.
    bool is_callee(NodeId id) const noexcept {
        const ExprKind k = builder_.node(id).kind();
        return k == ExprKind::Name || k == ExprKind::Func || k == ExprKind::Call ||
               k == ExprKind::Paren;
    }

    NodeId make_binary(BinaryOp op, NodeId left, NodeId right) {
        // Two single cells become one area on the left one's sheet: Data!A1 with B2 gives
        // Data!A1:B2. A right side with a sheet of its own keeps the general binary node, as an
        // area has room for one sheet part only.
        if (op == BinaryOp::Range) {
            const Node l = builder_.node(left);
            const Node r = builder_.node(right);
            if (l.is(ExprKind::Ref) && r.is(ExprKind::Ref) && l.area_kind() == RefArea::Cell &&
                r.area_kind() == RefArea::Cell && r.sheet_kind() == SheetTarget::Current) {
                return builder_.ref_like(l, RefArea::area(l.area().start, r.area().start));
            }
        }
        return builder_.binary(op, left, right);
    }

    [[gnu::always_inline]] NodeId parse_primary(bool union_flag) {
        // The token is consumed before it is examined, so the error at the end of this method is
        // placed at the token that follows it.
        const RawToken& t = take();
        switch (t.kind) {
            case TokenKind::Number:
                return builder_.number(t.number);
            case TokenKind::Text:
                return builder_.text(text(t));
            case TokenKind::Bool:
                return builder_.boolean(t.flag != 0);
            case TokenKind::Error:
                return builder_.error(static_cast<ErrorKind>(t.flag));
            case TokenKind::Word:
                // A word directly before a bracket is a table name, unless it reads as a cell. For
                // A1[x] the cell is returned alone and the bracket is then reported as unexpected.
                if (cur().kind == TokenKind::Struct && !whole_cell(text(t))) {
                    const RawToken& s = cur();
                    ++pos_;
                    return struct_ref(text(t), s, true);
                }
                return parse_ref_or_name(SheetTarget::Current, {}, {}, text(t));
            case TokenKind::Sheet: {
                const SheetTarget::Kind kind = t.flag ? SheetTarget::Span : SheetTarget::Named;
                const RawToken& next = take();
                if (next.kind == TokenKind::Error &&
                    static_cast<ErrorKind>(next.flag) == ErrorKind::Ref) {
                    // The sheet is dropped: Data!#REF! becomes the plain error value.
                    return builder_.error(ErrorKind::Ref);
                }
                if (next.kind == TokenKind::Word) {
                    return parse_ref_or_name(
                        kind, text(t), t.flag ? raw_.last(t) : std::string_view(), text(next));
                }
                return fail("expected a reference after the sheet name, found " + describe(next));
            }
            case TokenKind::Func:
                return parse_function(text(t), t.flag != 0);
            case TokenKind::Struct:
                return struct_ref({}, t, false);
            case TokenKind::Op:
                if (is_op(t, '+') || is_op(t, '-') || is_op(t, '@')) {
                    const UnaryOp op = is_op(t, '+')   ? UnaryOp::Plus
                                       : is_op(t, '-') ? UnaryOp::Neg
                                                       : UnaryOp::ImplicitIntersection;
                    // At 95 "@" takes less than a ":" between names, so @x:y is (@x):y. In @A1:B2
                    // it covers the whole area all the same, because parse_ref_or_name joins the
                    // two cells as a single operand.
                    const NodeId operand =
                        parse_binary(op == UnaryOp::ImplicitIntersection ? 95 : 60, union_flag);
                    if (operand == kFailed) return kFailed;
                    return builder_.unary(op, operand);
                }
                break;
            case TokenKind::LParen: {
                // Starts again from the weakest precedence and allows unions, whatever the
                // surrounding expression permits.
                const NodeId inner = parse_binary(0, true);
                if (inner == kFailed) return kFailed;
                if (cur().kind != TokenKind::RParen) {
                    return fail("expected `)`, found " + describe(cur()));
                }
                ++pos_;
                return builder_.paren(inner);
            }
            case TokenKind::LBrace:
                return parse_array();
            default:
                break;
        }
        return fail("unexpected " + describe(t));
    }

    NodeId struct_ref(std::string_view table, const RawToken& s, bool with_table) {
        detail::StructRefParts parts;
        if (auto error = detail::read_structured_ref(text(s), parts)) {
            // Both the table name and the bracket are consumed by now, so fail() would point past
            // them; with a table the error is placed at the start of the bracket instead.
            if (with_table) return fail_at(std::move(*error), s.start);
            return fail(std::move(*error));
        }
        return builder_.struct_ref(parts.view(table));
    }

    NodeId parse_function(std::string_view written, bool needs_normalizing) {
        // Most names are written in upper case without a prefix already.
        std::string normalized;
        std::string_view name = written;
        if (needs_normalizing) {
            // `name` becomes a view into `normalized`, which is why that string is declared
            // outside this block.
            normalized = normalize_func_name(written);
            name = normalized;
        }
        const std::size_t base = scratch_.size();
        // No "(" is consumed here: the Func token already takes it in, and parse_args starts at
        // the first argument.
        if (!parse_args()) return kFailed;
        // A view into scratch_, good only until something is pushed there; the code below reads
        // nodes and builds one, but parses nothing more.
        const std::span<const NodeId> args = std::span<const NodeId>(scratch_).subspan(base);
        NodeId result;
        // Functions that are the long spelling of an operator become that operator's node, so
        // _xlfn.SINGLE(x) and @x give the same kind of tree. With another argument count, or an
        // operand the operator cannot stand over, they stay ordinary calls.
        if (args.size() == 1 && name == "SINGLE") {
            result = builder_.unary(UnaryOp::ImplicitIntersection, args[0]);
        } else if (args.size() == 1 && name == "_TRO_LEADING" && trimmable(args[0])) {
            result = builder_.unary(UnaryOp::TrimLeading, args[0]);
        } else if (args.size() == 1 && name == "_TRO_TRAILING" && trimmable(args[0])) {
            result = builder_.unary(UnaryOp::TrimTrailing, args[0]);
        } else if (args.size() == 1 && name == "_TRO_ALL" && trimmable(args[0])) {
            result = builder_.unary(UnaryOp::TrimAll, args[0]);
        } else if (args.size() == 1 && name == "ANCHORARRAY" &&
                   builder_.node(args[0]).is(ExprKind::Ref) &&
                   builder_.node(args[0]).area_kind() == RefArea::Cell) {
            result = builder_.unary(UnaryOp::Spill, args[0]);
        } else {
            result = builder_.func(name, args);
        }
        scratch_.resize(base);
        return result;
    }

    // Whether a trim operator may stand over the node: a reference to more
    // than one cell or a range between two expressions. Over anything else
    // the _TRO_ function stays an ordinary call, whose text reads back the
    // same.
    bool trimmable(NodeId id) const noexcept {
        const Node n = builder_.node(id);
        return (n.is(ExprKind::Ref) && n.area_kind() != RefArea::Cell) ||
               (n.is(ExprKind::Binary) && n.binary_op() == BinaryOp::Range);
    }

    // Reads an argument list whose "(" is consumed, pushing the argument ids
    // onto scratch_.
    bool parse_args() {
        // Only "()" gives no arguments at all. An empty place elsewhere counts as a missing one:
        // F(1,) has two arguments, and so has F(,).
        if (cur().kind == TokenKind::RParen) {
            ++pos_;
            return true;
        }
        const std::size_t base = scratch_.size();
        for (;;) {
            NodeId arg;
            if (cur().kind == TokenKind::Comma || cur().kind == TokenKind::RParen) {
                arg = builder_.missing();
            } else {
                arg = parse_binary(0, false);
                if (arg == kFailed) return false;
            }
            scratch_.push_back(arg);
            const RawToken& t = take();
            if (t.kind == TokenKind::Comma) continue;
            if (t.kind == TokenKind::RParen) {
                // Counted from `base`, so arguments of enclosing calls still waiting in scratch_
                // are left out.
                if (scratch_.size() - base > kMaxCallArgs) {
                    fail("too many arguments");
                    return false;
                }
                return true;
            }
            fail("expected `,` or `)`, found " + describe(t));
            return false;
        }
    }

    // Consumes the current token (the end counts as consumed too).
    const RawToken& take() noexcept {
        const RawToken& t = tokens_[pos_];
        // The end is never stepped over, so repeated calls keep returning Eof and pos_ stays a
        // valid index.
        if (t.kind == TokenKind::Eof) {
            eof_taken_ = true;
        } else {
            ++pos_;
        }
        return t;
    }

    // Reads an array constant whose "{" is consumed, element and separator by turns. A Comma token
    // ends a column, a Semicolon a row. Since an element must come first each time, "{}" and
    // "{1,}" are refused.
    NodeId parse_array() {
        const std::size_t base = scratch_.size();
        std::size_t first_row = 0;  // length of the first row, once ended
        std::size_t row_len = 0;
        std::size_t rows = 1;
        // Uneven rows are only noted here and reported after the closing brace, so a wrong token
        // further on gets its own message first.
        bool ragged = false;
        for (;;) {
            const RawToken& t = take();
            NodeId element;
            switch (t.kind) {
                case TokenKind::Number:
                    element = builder_.number(t.number);
                    break;
                case TokenKind::Text:
                    element = builder_.text(text(t));
                    break;
                case TokenKind::Bool:
                    element = builder_.boolean(t.flag != 0);
                    break;
                case TokenKind::Error:
                    element = builder_.error(static_cast<ErrorKind>(t.flag));
                    break;
                case TokenKind::Word:
                    // A local spelling of a boolean arrives as an ordinary word, so it is tried
                    // here before the word is refused.
                    if (localized_) {
                        if (const auto b = local_bool_word(text(t))) {
                            element = builder_.boolean(*b);
                            break;
                        }
                    }
                    return fail("array constants may only contain constants, found " + describe(t));
                case TokenKind::Op:
                    // The sign is folded into the number, so {-1} holds one constant and no unary
                    // node. Only one sign is read: {--1} fails on the second.
                    if (is_op(t, '-') || is_op(t, '+')) {
                        const RawToken& n = take();
                        if (n.kind != TokenKind::Number) {
                            return fail("expected a number in array, found " + describe(n));
                        }
                        element = builder_.number(is_op(t, '-') ? -n.number : n.number);
                        break;
                    }
                    [[fallthrough]];
                default:
                    return fail("array constants may only contain constants, found " + describe(t));
            }
            scratch_.push_back(element);
            ++row_len;
            const RawToken& sep = take();
            if (sep.kind == TokenKind::Comma) continue;
            if (sep.kind == TokenKind::Semicolon || sep.kind == TokenKind::RBrace) {
                // The first row sets the length for the others. In {1,2;3} first_row becomes 2,
                // the second row ends with row_len 1, and the array is ragged.
                if (rows == 1)
                    first_row = row_len;
                else if (row_len != first_row)
                    ragged = true;
                if (sep.kind == TokenKind::RBrace) break;
                ++rows;
                row_len = 0;
                continue;
            }
            return fail("expected `,`, `;` or `}`, found " + describe(sep));
        }
        if (ragged) return fail("array rows must have the same length");
        const NodeId id =
            builder_.array(static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(first_row),
                           std::span<const NodeId>(scratch_).subspan(base));
        scratch_.resize(base);
        return id;
    }

    NodeId unexpected_word(std::string_view word) {
        return fail("unexpected `" + std::string(word) + "`");
    }

    // Reads `word` (after a sheet part of `kind`) as a reference or a name.
    // The current token is the one after the word.
    NodeId parse_ref_or_name(SheetTarget::Kind kind, std::string_view sheet, std::string_view last,
                             std::string_view word) {
        // Refers to the token right after the word and keeps doing so when pos_ moves on, which
        // lets `wrap` read the trim kind after the range has been consumed.
        const RawToken& next = cur();
        const bool ranged = next.kind == TokenKind::Colon || next.kind == TokenKind::Trim;
        const auto wrap = [&](NodeId ref) {
            return next.kind == TokenKind::Trim
                       ? builder_.unary(trim_op(static_cast<TrimKind>(next.flag)), ref)
                       : ref;
        };
        if (const auto cell = whole_cell(word)) {
            // Two plain cells around a range operator are joined here, and pos_ moves over the
            // operator and the second word. If the right side is anything else, such as a name or
            // a call, the cell is returned alone and parse_binary handles the operator.
            if (ranged && peek(1).kind == TokenKind::Word) {
                if (const auto second = whole_cell(text(peek(1)))) {
                    pos_ += 2;
                    return wrap(builder_.ref(kind, sheet, last, RefArea::area(*cell, *second)));
                }
            }
            const NodeId ref = builder_.ref(kind, sheet, last, RefArea::cell(*cell));
            if (is_op(next, '#')) {
                ++pos_;
                return builder_.unary(UnaryOp::Spill, ref);
            }
            return ref;
        }
        // Not a cell, but maybe half of a whole-column or whole-row range such as A:C or $1:3,
        // which only the word on the other side can settle.
        if (ranged) {
            std::string digits;
            std::string_view second;
            const RawToken& after = peek(1);
            if (after.kind == TokenKind::Word) {
                second = text(after);
            } else if (after.kind == TokenKind::Number && after.number >= 1 &&
                       after.number <= 1e15 && std::floor(after.number) == after.number) {
                // The row after the ":" may have been read as a number, so it is spelled out again
                // for parse_row_part. Only whole values up to 1e15 are taken; these are exact in a
                // double and fit the integer type. `second` views `digits`, so both live in the
                // same block.
                digits = std::to_string(static_cast<std::uint64_t>(after.number));
                second = digits;
            }
            if (!second.empty()) {
                std::optional<RefArea> area;
                const auto c1 = parse_col_part(word);
                const auto c2 = c1 ? parse_col_part(second) : std::nullopt;
                if (c1 && c2) {
                    area = RefArea::cols(c1->first, c2->first, c1->second, c2->second);
                } else {
                    // Both halves must be of one sort: $1:3 gives rows 0 and 2 with the first
                    // absolute, while A:3 gives no area and goes on to be read as a name.
                    const auto r1 = parse_row_part(word);
                    const auto r2 = r1 ? parse_row_part(second) : std::nullopt;
                    if (r1 && r2)
                        area = RefArea::rows(r1->first, r2->first, r1->second, r2->second);
                }
                if (area) {
                    pos_ += 2;
                    return wrap(builder_.ref(kind, sheet, last, *area));
                }
            }
        }
        switch (kind) {
            case SheetTarget::Named: {
                // A digit-initial word is no name with or without a sheet part:
                // no text would read back as it (Data!51 alone is a number).
                if (is_digit(word.front())) return unexpected_word(word);
                // A name on a sheet is kept as one text with the sheet in front, such as
                // Data!Rate.
                std::string text(sheet);
                text += '!';
                text += word;
                return builder_.name(text);
            }
            case SheetTarget::Span:
                // A span of sheets can qualify cells, columns and rows, which have all returned by
                // now, but not a name.
                return fail("invalid 3-D reference");
            case SheetTarget::Current:
                break;
        }
        if (is_digit(word.front())) return unexpected_word(word);
        // A word longer than the seven-character prefix leaves a non-empty rest. So _xleta.sum
        // becomes the name SUM, while _xleta.T1 keeps its prefix, because T1 alone would be a
        // cell.
        if (word.size() > 7 && starts_with_ignore_case(word, "_XLETA.")) {
            // Next to a ":" the bare rest could pair up into a column or row
            // range when written back (SUM:A), so the prefix stays there.
            const auto is_range_op = [](const RawToken& t) {
                return t.kind == TokenKind::Colon || t.kind == TokenKind::Trim;
            };
            // pos_ is one past the word, so the token before the word is at pos_ - 2. This holds
            // because a word with a sheet part has already returned.
            const bool beside_range = ranged || (pos_ >= 2 && is_range_op(tokens_[pos_ - 2]));
            const std::string rest = ascii_upper(word.substr(7));
            if (!beside_range && reads_back_as_name(rest)) return builder_.name(rest);
        }
        return builder_.name(word);
    }

    const RawTokens& raw_;
    const SmallVector<RawToken, 48>& tokens_;
    std::size_t pos_ = 0;
    bool eof_taken_ = false;
    std::size_t depth_ = 0;
    bool localized_;
    bool failed_ = false;
    ParseError error_;
    ExprBuilder builder_;
    // Used as a stack: a reader notes the size, pushes its ids, hands them to the builder as one
    // span and shrinks back. Nested calls push above that mark, so the outer call's arguments stay
    // contiguous.
    SmallVector<NodeId, 32> scratch_;  // arguments and array elements being read
};

}  // namespace

std::string normalize_func_name(std::string_view name) {
    std::string upper_name = ascii_upper(name);
    std::string_view rest = upper_name;
    // A prefix goes only when what remains can still be written as a
    // function name on its own.
    const auto strip = [&rest](std::size_t n) {
        const std::string_view tail = rest.substr(n);
        const bool starts_like_word =
            !tail.empty() && !is_digit(tail.front()) && tail.front() != '.';
        if (starts_like_word) rest = tail;
    };
    // The double prefix is tested first; otherwise only its first half would go and
    // _xlfn._xlws.sort would end as _XLWS.SORT rather than SORT.
    if (rest.starts_with("_XLFN._XLWS.")) {
        strip(12);
    } else if (rest.starts_with("_XLFN.") || rest.starts_with("_XLWS.")) {
        strip(6);
    }
    // Tested after the stripping, so _xlfn._xludf.foo is caught too. The prefix goes back to lower
    // case and the rest stays upper: _xludf.FOO.
    if (rest.starts_with("_XLUDF.")) return "_xludf." + std::string(rest.substr(7));
    return std::string(rest);
}

calvix::Expected<Expr, ParseError> parse_formula(std::string_view text, bool localized,
                                                 bool union_at_top) {
    // Removes one "=" at most, and error positions count from after it. In "==1" the second one
    // reaches the parser and is reported as unexpected.
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    // A text never has more characters than bytes, so the count runs only for texts over the limit
    // in bytes: 5000 two-byte characters are 10000 bytes, are counted, and pass.
    if (text.size() > kMaxFormulaChars && char_count(text) > kMaxFormulaChars) {
        return std::unexpected(ParseError{
            "formula is longer than " + std::to_string(kMaxFormulaChars) + " characters", 0});
    }
    detail::RawTokens raw;
    if (auto error = detail::lex_raw(text, localized, true, raw))
        return std::unexpected(std::move(*error));
    return Parser(raw, localized).run(union_at_top);
}

}  // namespace calvix::formula
