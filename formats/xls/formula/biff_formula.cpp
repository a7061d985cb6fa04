// formats/xls/formula/biff_formula.cpp — the token loop of the BIFF8 formula
// decoder, with its operand stack, references, names and array constants.
#include "formats/xls/formula/biff_formula.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "formats/shared/binary_error_code.h"
#include "formats/shared/limits.h"
#include "formats/shared/utf16_text.h"
#include "formula/expr_builder.h"

namespace calvix::xlsx {

namespace {

using Refusal = std::unexpected<std::string_view>;

// Turns the postfix tokens of one BIFF8 formula into an expression tree. A loop takes one token at
// a time: operands push a node, operators and calls pop theirs and push the result, and one entry
// must remain at the end. Array constants keep their values in a second byte run, which is read in
// step with the tokens that use it. Sheet and name indexes are looked up in link tables passed in
// by the caller. Input that cannot be decoded ends the work with one of the fixed texts below,
// passed up unchanged as a view.
constexpr std::string_view kTooLong = "formula too long";
constexpr std::string_view kTooComplex = "formula too complex";
constexpr std::string_view kTooDeep = "formula nested too deeply";
constexpr std::string_view kTruncated = "truncated formula";
constexpr std::string_view kOperandMissing = "malformed formula (operand missing)";
constexpr std::string_view kArgumentMissing = "malformed formula (argument missing)";
constexpr std::string_view kUnusedOperands = "malformed formula (unused operands)";
constexpr std::string_view kUnknownToken = "unknown formula token";
constexpr std::string_view kUnknownFunction = "unknown function";
constexpr std::string_view kUnknownArgCount = "unknown function argument count";
constexpr std::string_view kMacroCommands = "macro sheet commands";
constexpr std::string_view kMalformedCall = "malformed function call";
constexpr std::string_view kCallThroughExpr = "function call through an expression";
constexpr std::string_view kUnknownError = "unknown error constant";
constexpr std::string_view kUnknownArrayValue = "unknown array constant value";
constexpr std::string_view kInvalidNumber = "invalid number constant";
constexpr std::string_view kArrayTooLarge = "array constant too large";
constexpr std::string_view kMissingName = "reference to a missing defined name";
constexpr std::string_view kSkippedName = "defined names Tessary skipped";
constexpr std::string_view kMissingSheetLink = "reference to a missing sheet link";
constexpr std::string_view kMissingNameLink = "reference to a missing name link";
constexpr std::string_view kMissingWorkbookLink = "reference to a missing workbook link";
constexpr std::string_view kExternalRefs = "references to other workbooks (external links)";
constexpr std::string_view kExternalNames = "names in other workbooks (external links)";
constexpr std::string_view kInvalidNameIndex = "invalid name index";
constexpr std::string_view kMissingExternName = "reference to a missing name";
constexpr std::string_view kNestedShared = "nested shared or array formula reference";
constexpr std::string_view kDataTables = "what-if data tables";
constexpr std::string_view kNaturalLanguage = "natural-language formulas";

// A little-endian reader over one byte run; every read checks the bounds.
struct Bytes {
    std::string_view data;
    std::size_t at = 0;

    // at stays within data, so the subtraction cannot wrap; code that moves at must test has()
    // first.
    std::size_t left() const noexcept { return data.size() - at; }
    // Compared with left() and not as at + n, so a large n cannot overflow the sum.
    bool has(std::size_t n) const noexcept { return n <= left(); }
    // This and the wider getters index data directly, relative to at, and do not move the reader.
    // The caller tests has() for the full width beforehand and advances at itself.
    std::uint8_t u8(std::size_t offset) const noexcept {
        return static_cast<std::uint8_t>(data[at + offset]);
    }
    std::uint16_t u16(std::size_t offset) const noexcept {
        return static_cast<std::uint16_t>(u8(offset) | (u8(offset + 1) << 8));
    }
    // Low half first: the bytes 78 56 34 12 give 0x12345678.
    std::uint32_t u32(std::size_t offset) const noexcept {
        return u16(offset) | (static_cast<std::uint32_t>(u16(offset + 2)) << 16);
    }
    double f64(std::size_t offset) const noexcept {
        const std::uint64_t bits =
            u32(offset) | (static_cast<std::uint64_t>(u32(offset + 4)) << 32);
        return std::bit_cast<double>(bits);
    }
};

// Infinities and NaNs have all eleven exponent bits set, so one mask finds both. 1.0 is
// 0x3FF0000000000000 and passes.
bool finite(double x) noexcept {
    return (std::bit_cast<std::uint64_t>(x) & 0x7FF0000000000000ull) != 0x7FF0000000000000ull;
}

// `count` characters at the reader, 8-bit or UTF-16LE; the reader moves past
// them, or stays where it was when they run past the end.
calvix::Expected<std::string, std::string_view> read_formula_string(Bytes& in, std::size_t count,
                                                                    bool high_byte) {
    // count is in characters, so 5 wide characters need 10 bytes. The bound is tested before
    // anything is reserved or copied, which keeps a large count from reserving more than the input
    // holds.
    const std::size_t bytes = high_byte ? 2 * count : count;
    if (!in.has(bytes)) return Refusal(kTruncated);
    std::string out;
    const std::string_view run = in.data.substr(in.at, bytes);
    if (high_byte) {
        decode_utf16_lossy(run, true, out);
    } else {
        out.reserve(count);
        // The 8-bit characters are code points below U+0100. Those from 0x80 up need two UTF-8
        // bytes, as 0xE9 becomes 0xC3 0xA9.
        for (const char c : run) {
            const auto unit = static_cast<unsigned char>(c);
            if (unit < 0x80) {
                out.push_back(c);
            } else {
                out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
                out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
            }
        }
    }
    in.at += bytes;
    return out;
}

// Called for tokens 0x03 to 0x11 alone, as step() tests the range. The default case therefore
// stands for 0x11, the range operator.
formula::BinaryOp biff_binary_op(std::uint8_t token) noexcept {
    switch (token) {
        case 0x03:
            return formula::BinaryOp::Add;
        case 0x04:
            return formula::BinaryOp::Sub;
        case 0x05:
            return formula::BinaryOp::Mul;
        case 0x06:
            return formula::BinaryOp::Div;
        case 0x07:
            return formula::BinaryOp::Pow;
        case 0x08:
            return formula::BinaryOp::Concat;
        case 0x09:
            return formula::BinaryOp::Lt;
        case 0x0A:
            return formula::BinaryOp::Le;
        case 0x0B:
            return formula::BinaryOp::Eq;
        case 0x0C:
            return formula::BinaryOp::Ge;
        case 0x0D:
            return formula::BinaryOp::Gt;
        case 0x0E:
            return formula::BinaryOp::Ne;
        case 0x0F:
            return formula::BinaryOp::Intersect;
        case 0x10:
            return formula::BinaryOp::Union;
        default:
            return formula::BinaryOp::Range;
    }
}

// The sheet part of a 3-D reference: a sheet or span, none for a deleted
// sheet (the reference becomes #REF!), or a refusal.
calvix::Expected<std::optional<formula::SheetTarget>, std::string_view> resolve_sheet_link(
    const XlsLinkTables& links, std::uint16_t index) {
    // Each index is checked before the table it leads to is used. A link to another workbook is
    // refused before its sheet numbers are looked at, because those would not index sheet_names.
    if (index >= links.sheet_links.size()) return Refusal(kMissingSheetLink);
    const XlsSheetLink& link = links.sheet_links[index];
    if (link.supbook >= links.supbooks.size()) return Refusal(kMissingWorkbookLink);
    if (!links.supbooks[link.supbook].internal) return Refusal(kExternalRefs);
    const auto sheets = static_cast<std::int64_t>(links.sheet_names.size());
    // A negative or too large sheet number is not a refusal: the empty optional lets the formula
    // survive with #REF! in place of the reference. The count is made signed so that the
    // comparison with the link's numbers is signed.
    if (link.first_sheet < 0 || link.last_sheet < 0 || link.first_sheet >= sheets ||
        link.last_sheet >= sheets)
        return std::optional<formula::SheetTarget>{};
    const std::string& first = links.sheet_names[static_cast<std::size_t>(link.first_sheet)];
    if (link.first_sheet == link.last_sheet) return formula::SheetTarget::named(first);
    return formula::SheetTarget::span(first,
                                      links.sheet_names[static_cast<std::size_t>(link.last_sheet)]);
}

// Holds the state of one decoding and serves one run(). The token bytes, the extra bytes and the
// link tables are borrowed, so they must stay alive until run() returns.
class Decoder {
  public:
    Decoder(std::string_view tokens, std::string_view extra, std::int32_t base_row,
            std::uint32_t base_col, BiffFormulaMode mode, const XlsLinkTables& links)
        : in_{tokens},
          extra_{extra},
          base_row_(base_row),
          base_col_(base_col),
          mode_(mode),
          links_(links) {}

    // Each successful step moves past at least its token byte, so the loop ends. "1+2" arrives as
    // 1E 01 00, 1E 02 00, 03: two pushes, then an operator that replaces both entries with one.
    calvix::Expected<formula::Expr, std::string_view> run() {
        if (in_.data.size() > kMaxBiffTokenBytes) return Refusal(kTooLong);
        while (in_.left() > 0) {
            const std::uint8_t raw = in_.u8(0);
            // Tokens from 0x20 up come in three classes that differ in bits 0x60. Folding them to
            // the 0x20 form lets step() list each token once: 0x44 and 0x64 both become 0x24.
            // Lower tokens have no class and stay as they are.
            const std::uint8_t token =
                (raw & 0x60) != 0 ? static_cast<std::uint8_t>((raw & 0x1F) | 0x20) : raw;
            if (auto done = step(token); !done) return Refusal(done.error());
            // Checked after each token, which is enough because a token adds at most one entry.
            if (stack_.size() > kMaxBiffStackEntries) return Refusal(kTooComplex);
        }
        // An empty stack means that no token left a value, as with an empty token run. More than
        // one entry means that some operand was never used by an operator or call.
        if (stack_.empty()) return Refusal(kOperandMissing);
        if (stack_.size() > 1) return Refusal(kUnusedOperands);
        return builder_.finish(stack_.back().node);
    }

  private:
    struct Entry {
        // depth counts the levels of the subtree under node, with a leaf as 1. It is kept beside
        // the node so the limit can be tested without walking the tree.
        formula::NodeId node;
        std::uint64_t depth;
    };

    using Step = calvix::Expected<void, std::string_view>;

    // The token's payload of `n` bytes after the token byte; moves past both.
    calvix::Expected<Bytes, std::string_view> payload(std::size_t n) {
        // The returned reader starts after the token byte, so payload offsets in step() begin at
        // 0. On failure nothing is consumed.
        if (!in_.has(1 + n)) return Refusal(kTruncated);
        Bytes p{in_.data.substr(in_.at + 1, n)};
        in_.at += 1 + n;
        return p;
    }

    // operand_depth is the depth of the deepest operand, or 0 for a leaf. In (1+2) the numbers
    // have depth 1, the sum 2 and the parentheses 3. The limit is tested before the entry is
    // added.
    Step push(formula::NodeId node, std::uint64_t operand_depth) {
        if (operand_depth + 1 > kMaxBiffFormulaDepth) return Refusal(kTooDeep);
        stack_.push_back({node, operand_depth + 1});
        return {};
    }
    Step push_leaf(formula::NodeId node) { return push(node, 0); }

    std::optional<Entry> pop() {
        if (stack_.empty()) return std::nullopt;
        Entry e = stack_.back();
        stack_.pop_back();
        return e;
    }

    // Row and column of one corner: relative parts move with the base cell
    // where the form asks it, wrapping as the format's 16-bit rows and 8-bit
    // columns do.
    formula::CellAddr corner(std::uint16_t row, std::uint16_t col_field, bool relative_form) const {
        // The column field carries the column in its low 8 bits and two flags at the top, 0x4000
        // for a relative column and 0x8000 for a relative row.
        const bool col_rel = (col_field & 0x4000) != 0;
        const bool row_rel = (col_field & 0x8000) != 0;
        std::uint32_t r = row;
        std::uint32_t c = col_field & 0xFF;
        // A relative part is an offset here, and the mask makes large values act as negative ones.
        // With base row 5 and base column 3, row 0xFFFF and column field 0xC001 give row (65535 +
        // 5) & 0xFFFF = 4 and column 4. In the other form the stored numbers are the address, and
        // the flags just mark it as relative.
        if (relative_form) {
            if (row_rel)
                r = static_cast<std::uint32_t>(static_cast<std::int64_t>(r) + base_row_) & 0xFFFF;
            if (col_rel) c = (c + base_col_) & 0xFF;
        }
        return formula::CellAddr{r, c, !row_rel, !col_rel};
    }

    // The eight bytes at at hold first row, last row, first column and last column, so each corner
    // takes its row and column from fields 4 bytes apart.
    formula::RefArea area(Bytes p, std::size_t at, bool relative_form) const {
        const formula::CellAddr a = corner(p.u16(at), p.u16(at + 4), relative_form);
        const formula::CellAddr b = corner(p.u16(at + 2), p.u16(at + 6), relative_form);
        // Tested after the offsets are applied. Rows 0 to 0xFFFF cover the sheet's height, so rows
        // 0 to 65535 of column 2 become C:C. When the columns span the full width as well, this
        // first test wins and the result is a column range.
        if (a.row == 0 && b.row == 0xFFFF)
            return formula::RefArea::cols(a.col, b.col, a.col_abs, b.col_abs);
        if (a.col == 0 && b.col == 0xFF)
            return formula::RefArea::rows(a.row, b.row, a.row_abs, b.row_abs);
        return formula::RefArea::area(a, b);
    }

    // An empty sheet is the deleted-sheet result of resolve_sheet_link(). References without a
    // sheet part pass SheetTarget::current() and so do not take the #REF! branch.
    Step push_ref(const std::optional<formula::SheetTarget>& sheet, const formula::RefArea& where) {
        if (!sheet) return push_leaf(builder_.error(ErrorKind::Ref));
        return push_leaf(builder_.ref(*sheet, where));
    }

    // Handles one token whose class is already folded. A case must consume the token byte and its
    // whole payload, even the parts it ignores, or the next round would read payload bytes as
    // tokens.
    Step step(std::uint8_t token) {
        switch (token) {
            case 0x01:
                return Refusal(kNestedShared);
            case 0x02:
                return Refusal(kDataTables);
            case 0x18:
                return Refusal(kNaturalLanguage);
            case 0x12:
            case 0x13:
            case 0x14:
            case 0x15: {
                // Parentheses get a node of their own, so they remain in the tree though the
                // postfix order does not need them. They add a level of depth just as the three
                // unary operators do.
                in_.at += 1;
                const auto operand = pop();
                if (!operand) return Refusal(kOperandMissing);
                const formula::NodeId node =
                    token == 0x15 ? builder_.paren(operand->node)
                                  : builder_.unary(token == 0x12   ? formula::UnaryOp::Plus
                                                   : token == 0x13 ? formula::UnaryOp::Neg
                                                                   : formula::UnaryOp::Percent,
                                                   operand->node);
                return push(node, operand->depth);
            }
            // An omitted argument still takes a stack entry, so IF(A1,,2) has the three operands
            // that its call token counts.
            case 0x16:
                in_.at += 1;
                return push_leaf(builder_.missing());
            case 0x17: {
                // The two-byte head is the character count and the option byte. payload() has
                // already moved in_ past it, so the characters are read from in_ and not from
                // head.
                auto head = payload(2);
                if (!head) return Refusal(head.error());
                auto text = read_formula_string(in_, head->u8(0), (head->u8(1) & 1) != 0);
                if (!text) return Refusal(text.error());
                return push_leaf(builder_.text(*text));
            }
            case 0x19:
                return attribute();
            case 0x1C: {
                auto p = payload(1);
                if (!p) return Refusal(p.error());
                const auto kind = binary_error_kind(p->u8(0));
                if (!kind) return Refusal(kUnknownError);
                return push_leaf(builder_.error(*kind));
            }
            case 0x1D: {
                auto p = payload(1);
                if (!p) return Refusal(p.error());
                return push_leaf(builder_.boolean(p->u8(0) != 0));
            }
            case 0x1E: {
                auto p = payload(2);
                if (!p) return Refusal(p.error());
                // The 16 bits are unsigned, so this form holds 0 to 65535.
                return push_leaf(builder_.number(p->u16(0)));
            }
            case 0x1F: {
                auto p = payload(8);
                if (!p) return Refusal(p.error());
                const double x = p->f64(0);
                if (!finite(x)) return Refusal(kInvalidNumber);
                return push_number(x);
            }
            case 0x20: {
                // The 7 payload bytes are passed over unread; the values come from the next unread
                // part of extra_.
                if (auto p = payload(7); !p) return Refusal(p.error());
                return array_constant();
            }
            case 0x21: {
                // This form stores the function number but no argument count, so the count must
                // come from the function table. A function with a variable count cannot be decoded
                // from it.
                auto p = payload(2);
                if (!p) return Refusal(p.error());
                const auto fn = builtin_function(p->u16(0));
                if (!fn) return Refusal(kUnknownFunction);
                if (fn->fixed_args == kBiffVariableArgs) return Refusal(kUnknownArgCount);
                return call(fn->name, fn->fixed_args, false);
            }
            case 0x22: {
                auto p = payload(3);
                if (!p) return Refusal(p.error());
                // The argument count is byte 0 and the function number follows in bytes 1 and 2.
                // The top bit marks a macro command and is refused before any lookup. Number 255
                // is a call by name, where the first of the counted operands is the function's
                // name.
                const std::uint16_t function_number = p->u16(1);
                if ((function_number & 0x8000) != 0) return Refusal(kMacroCommands);
                if (function_number == 255) return call({}, p->u8(0), true);
                const auto fn = builtin_function(function_number);
                if (!fn) return Refusal(kUnknownFunction);
                return call(fn->name, p->u8(0), false);
            }
            case 0x23: {
                auto p = payload(4);
                if (!p) return Refusal(p.error());
                return defined_name(p->u32(0));
            }
            case 0x24:
            case 0x2C: {
                auto p = payload(4);
                if (!p) return Refusal(p.error());
                // 0x2C is the form that stores relative parts as offsets from the base cell; 0x24
                // stores the address itself.
                const formula::CellAddr at = corner(p->u16(0), p->u16(2), token == 0x2C);
                return push_ref(formula::SheetTarget::current(), formula::RefArea::cell(at));
            }
            case 0x25:
            case 0x2D: {
                auto p = payload(8);
                if (!p) return Refusal(p.error());
                return push_ref(formula::SheetTarget::current(), area(*p, 0, token == 0x2D));
            }
            case 0x26: {
                // The token leaves the stack alone, but its data in extra_ must be stepped over: a
                // count and 8 bytes for each entry, so 3 entries take 26 bytes. Otherwise the next
                // array constant would start reading in the wrong place.
                if (auto p = payload(6); !p) return Refusal(p.error());
                if (!extra_.has(2)) return Refusal(kTruncated);
                const std::size_t bytes = 2 + 8 * static_cast<std::size_t>(extra_.u16(0));
                if (!extra_.has(bytes)) return Refusal(kTruncated);
                extra_.at += bytes;
                return {};
            }
            // These tokens, like 0x29 below, add nothing to the tree. What follows them is decoded
            // as ordinary tokens.
            case 0x27:
            case 0x28:
                if (auto p = payload(6); !p) return Refusal(p.error());
                return {};
            case 0x29:
                if (auto p = payload(2); !p) return Refusal(p.error());
                return {};
            case 0x2A:
            case 0x2B:
            case 0x3C:
            case 0x3D: {
                // References marked as deleted. The old position is skipped by its size and is not
                // looked at, not even the sheet link of the two 3-D forms.
                const std::size_t n = token == 0x2A   ? 4
                                      : token == 0x2B ? 8
                                      : token == 0x3C ? 6
                                                      : 10;
                if (auto p = payload(n); !p) return Refusal(p.error());
                return push_leaf(builder_.error(ErrorKind::Ref));
            }
            case 0x39: {
                auto p = payload(6);
                if (!p) return Refusal(p.error());
                return external_name(p->u16(0), p->u32(2));
            }
            case 0x3A: {
                auto p = payload(6);
                if (!p) return Refusal(p.error());
                auto sheet = resolve_sheet_link(links_, p->u16(0));
                if (!sheet) return Refusal(sheet.error());
                // The same token stores offsets inside a defined name and plain addresses
                // elsewhere, so the mode decides, not the token.
                const bool relative = mode_ == BiffFormulaMode::DefinedName;
                return push_ref(*sheet,
                                formula::RefArea::cell(corner(p->u16(2), p->u16(4), relative)));
            }
            case 0x3B: {
                auto p = payload(10);
                if (!p) return Refusal(p.error());
                auto sheet = resolve_sheet_link(links_, p->u16(0));
                if (!sheet) return Refusal(sheet.error());
                // The corners start at offset 2, after the sheet link index.
                return push_ref(*sheet, area(*p, 2, mode_ == BiffFormulaMode::DefinedName));
            }
            default:
                if (token >= 0x03 && token <= 0x11) return binary(token);
                return Refusal(kUnknownToken);
        }
    }

    // A number node; the tree keeps numbers outside arrays non-negative, so a
    // negative constant (never written by the format's own writers) is the
    // negation of its magnitude.
    Step push_number(double x) {
        // signbit() also catches -0.0, which x < 0 misses; it becomes a plain 0. For -2.5 the tree
        // gets a negation over 2.5, and the operand depth of 1 makes the entry 2 deep.
        if (x < 0 || std::signbit(x)) {
            if (x == 0) return push_leaf(builder_.number(0));
            return push(builder_.unary(formula::UnaryOp::Neg, builder_.number(-x)), 1);
        }
        return push_leaf(builder_.number(x));
    }

    Step binary(std::uint8_t token) {
        in_.at += 1;
        // The right operand was pushed last and so is popped first. Swapping the two pops would
        // turn 5-3 into 3-5.
        const auto right = pop();
        if (!right) return Refusal(kOperandMissing);
        const auto left = pop();
        if (!left) return Refusal(kOperandMissing);
        const formula::NodeId node =
            builder_.binary(biff_binary_op(token), left->node, right->node);
        return push(node, std::max(left->depth, right->depth));
    }

    Step attribute() {
        auto p = payload(3);
        if (!p) return Refusal(p.error());
        const std::uint8_t flags = p->u8(0);
        if ((flags & 0x04) != 0) {
            // A jump table follows the token, with one more 2-byte entry than the stored count: a
            // count of 3 means 8 bytes. Its contents are not needed for the tree, but they would
            // be taken for tokens if they were not skipped.
            const std::size_t table = 2 * static_cast<std::size_t>(p->u16(1)) + 2;
            if (!in_.has(table)) return Refusal(kTruncated);
            in_.at += table;
        }
        // Without this flag the token changes nothing on the stack. With it, it is a short form of
        // SUM with one argument.
        if ((flags & 0x10) == 0) return {};
        const auto operand = pop();
        if (!operand) return Refusal(kOperandMissing);
        const formula::NodeId node = builder_.func("SUM", {operand->node});
        return push(node, operand->depth);
    }

    // A call of `name` with `count` operands from the stack (in the order
    // they were pushed); `through_name` takes the called name from the first.
    Step call(std::string_view name, std::size_t count, bool through_name) {
        // Tested before the subtraction, which would otherwise wrap when fewer operands are there
        // than the call asks for.
        if (stack_.size() < count) return Refusal(kArgumentMissing);
        const std::size_t first = stack_.size() - count;
        // Taken over all counted operands, including the name in a call by name, before the stack
        // is cut back.
        std::uint64_t depth = 0;
        for (std::size_t i = first; i < stack_.size(); ++i)
            depth = std::max(depth, stack_[i].depth);
        args_.clear();
        // Declared outside the block below because name becomes a view of it and is still used
        // when the node is built.
        std::string called;
        std::size_t from = first;
        if (through_name) {
            // The name is one of the counted operands, so a count of 3 means the name and two
            // arguments. A count of 0 leaves no name to call.
            if (count == 0) return Refusal(kMalformedCall);
            const formula::Node callee = builder_.node(stack_[first].node);
            if (callee.kind() != formula::ExprKind::Name) return Refusal(kCallThroughExpr);
            called = addin_function_name(callee.name());
            name = called;
            from = first + 1;
        }
        for (std::size_t i = from; i < stack_.size(); ++i) args_.push_back(stack_[i].node);
        // The arguments are already in args_, so the operands can go, the name among them. The
        // result then takes their place.
        stack_.resize(first);
        const formula::NodeId node = builder_.func(name, args_);
        return push(node, depth);
    }

    Step defined_name(std::uint32_t index) {
        // Indexes start at 1, so 0 is as invalid as one past the end. An entry with empty text is
        // treated as missing as well.
        if (index == 0 || index > links_.defined_names.size()) return Refusal(kMissingName);
        const std::string& text = links_.defined_names[index - 1];
        if (text.empty()) return Refusal(kMissingName);
        // name_failed may be shorter than defined_names; a name beyond its end counts as not
        // failed. While a defined name is itself being decoded the test is left out, so one name
        // may refer to another whatever its mark.
        if (mode_ != BiffFormulaMode::DefinedName && index - 1 < links_.name_failed.size() &&
            links_.name_failed[index - 1] == 1)
            return Refusal(kSkippedName);
        return push_leaf(builder_.name(text));
    }

    // The first index leads through a sheet link to its workbook entry, the second, counted from
    // 1, to a name in that entry. Names of the workbook itself and of add-ins are accepted.
    Step external_name(std::uint16_t link_index, std::uint32_t name_index) {
        if (link_index >= links_.sheet_links.size()) return Refusal(kMissingNameLink);
        const XlsSheetLink& link = links_.sheet_links[link_index];
        if (link.supbook >= links_.supbooks.size()) return Refusal(kMissingWorkbookLink);
        const XlsSupBook& book = links_.supbooks[link.supbook];
        if (!book.internal && !book.add_in) return Refusal(kExternalNames);
        if (name_index == 0) return Refusal(kInvalidNameIndex);
        if (name_index > book.external_names.size()) return Refusal(kMissingExternName);
        return push_leaf(builder_.name(book.external_names[name_index - 1]));
    }

    Step array_constant() {
        if (!extra_.has(3)) return Refusal(kTruncated);
        // The header stores both sizes less one, so the bytes 02 01 00 mean 3 columns and 2 rows.
        // The largest product, 256 * 65,536, fits easily in 64 bits and is tested before any
        // element is read.
        const std::uint64_t cols = std::uint64_t{extra_.u8(0)} + 1;
        const std::uint64_t rows = std::uint64_t{extra_.u16(1)} + 1;
        if (cols * rows > kMaxBiffArrayElements) return Refusal(kArrayTooLarge);
        extra_.at += 3;
        elements_.clear();
        for (std::uint64_t i = 0; i < cols * rows; ++i) {
            if (!extra_.has(1)) return Refusal(kTruncated);
            const std::uint8_t type = extra_.u8(0);
            extra_.at += 1;
            // Strings vary in length, so they are consumed here, and continue keeps them away from
            // the fixed 8-byte step at the end of the loop.
            if (type == 0x02) {
                if (!extra_.has(3)) return Refusal(kTruncated);
                const std::size_t count = extra_.u16(0);
                const bool high = (extra_.u8(2) & 1) != 0;
                extra_.at += 3;
                auto text = read_formula_string(extra_, count, high);
                if (!text) return Refusal(text.error());
                elements_.push_back(builder_.text(*text));
                continue;
            }
            // The other types fill 8 bytes whatever they use of them, so a boolean or an error
            // reads the first byte and an empty value none.
            if (!extra_.has(8)) return Refusal(kTruncated);
            switch (type) {
                case 0x00:
                    elements_.push_back(builder_.missing());
                    break;
                case 0x01: {
                    const double x = extra_.f64(0);
                    if (!finite(x)) return Refusal(kInvalidNumber);
                    // Negative numbers stay as they are here, unlike in push_number(). The
                    // comparison with 0 also matches -0.0, which is stored as 0.0.
                    elements_.push_back(builder_.number(x == 0 ? 0.0 : x));
                    break;
                }
                case 0x04:
                    elements_.push_back(builder_.boolean(extra_.u8(0) != 0));
                    break;
                case 0x10: {
                    const auto kind = binary_error_kind(extra_.u8(0));
                    if (!kind) return Refusal(kUnknownError);
                    elements_.push_back(builder_.error(*kind));
                    break;
                }
                default:
                    return Refusal(kUnknownArrayValue);
            }
            extra_.at += 8;
        }
        // The elements are handed over in the order they were read. The array counts as one leaf
        // for the depth limit, whatever its size.
        return push_leaf(builder_.array(static_cast<std::uint32_t>(rows),
                                        static_cast<std::uint32_t>(cols), elements_));
    }

    // in_ and extra_ advance separately: in_ with the tokens, extra_ with those tokens alone that
    // have data there.
    Bytes in_;
    Bytes extra_;
    // Signed, unlike the column, so the row sum in corner() is made in 64-bit signed arithmetic
    // before it is masked.
    std::int32_t base_row_;
    std::uint32_t base_col_;
    BiffFormulaMode mode_;
    const XlsLinkTables& links_;
    formula::ExprBuilder builder_;
    std::vector<Entry> stack_;
    // Scratch lists kept between tokens to reuse their storage. Postfix order means that a call or
    // array is finished before the next one begins, so clearing them at the start of each is
    // enough.
    std::vector<formula::NodeId> args_;
    std::vector<formula::NodeId> elements_;
};

}  // namespace

// A new Decoder is made for each formula, so no operand or read position carries over to the next.
calvix::Expected<formula::Expr, std::string_view> decode_biff_formula(
    std::string_view tokens, std::string_view extra, std::int32_t base_row, std::uint32_t base_col,
    BiffFormulaMode mode, const XlsLinkTables& links) {
    return Decoder(tokens, extra, base_row, base_col, mode, links).run();
}

// Removes one prefix at most, in lower case as written, then raises ASCII letters alone, without
// regard to the locale: "_xlfn.concat" becomes "CONCAT". Other bytes, such as those of UTF-8
// letters, pass unchanged.
std::string addin_function_name(std::string_view name) {
    if (name.size() >= 6 && (name.starts_with("_xlfn.") || name.starts_with("_xlws.")))
        name.remove_prefix(6);
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace calvix::xlsx
