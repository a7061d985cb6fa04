// formula/expr.h — Expr: the parsed form of a formula, an immutable tree of
// fourteen node kinds, with the records its nodes carry (SheetTarget, RefArea,
// CellAddr, StructRef) and the operator codes.
//
// Layout. A finished tree lives in ONE heap block: an 8-byte head (the
// handle count and the node count), an array of 16-byte node records, and,
// only when the tree holds more than nodes, a 16-byte record of where the
// other regions begin (as offsets: everything lies in the one block), the
// text literals (shared `Value`s), the slot words (child lists as 32-bit
// node ids, and structured-reference records), the sheet parts of references
// and one pool of characters for names. Children always have smaller ids than
// their parents, and the root is the last node. This buys:
//   - a block of 8 + 16 bytes a node for formulas of operators over
//     references and numbers (=A1+1 takes 56 bytes, within one malloc chunk
//     of 64), and about 32 bytes per node for typical formulas with
//     functions, text literals included;
//   - one allocation per tree (plus one per text literal, whose characters
//     are shared by reference count), and a node found from the head by its
//     id alone: the evaluator's accessors load no pointer first;
//   - destruction, copying and comparison without any recursion: freeing a
//     tree releases its text literals in a flat loop and frees one block, so a
//     left spine of thousands of `Expr::Binary` nodes costs no stack at all.
//
// Handles. `Expr` is a shared handle to an immutable tree: copying an `Expr`
// shares the tree (one atomic count), which is how a Formula, the calculation
// engine and the undo history hold it. `Expr::clone` makes a deep copy.
// `Node` is a read-only view of one node (a pointer, an id and a move,
// passed by value) through which every consumer reads the tree: kind,
// payload and children. Trees are built bottom-up with `ExprBuilder`
// (formula/expr_builder.h), which the parser, the rewriting walkers and tests
// use; nothing changes a finished tree.
//
// Moved trees. A formula filled down a column is one tree moved cell by
// cell, and the file reader makes hundreds of thousands of them. A moved
// tree (`offset_copy`) therefore shares its source's block: its handle
// points at a 16-byte record (detail::Moved: a count, the move and the
// shared block), and its Nodes carry the move beside the id, so that
// every reader of a reference (`area`, `cell_row`, `cell_col`,
// `ref_record`) sees the moved coordinates; absolute parts stay, "$" flags
// are unchanged. Through this API a moved tree cannot be told from a copy
// with its coordinates written in, which is what `clone` makes of it. A
// reader of the raw records (`rec`, `store`) must apply the move itself. A
// move by more columns than a Node carries (detail::kMaxColMove) is still
// written into a copy of the block. A formula record keeps a moved tree
// placed (`place`): the handle is the block's, tagged, and the move lies in
// the record's word just after it, so a cell's copied-down formula costs the
// record alone; a copy of a placed tree is a moved tree with its record.
//
// Invariants the parser guarantees (and consumers may rely on) are listed with
// each kind below. Traversal helpers (visit, rewrite, reference queries) live
// in formula/walk.h; printing in formula/printer.h.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "core/value.h"

namespace calvix::formula {

// ---------------------------------------------------------------------------
// Kinds and operator codes (their numbers are fixed: code that stores or
// switches on them uses these values).

enum class ExprKind : std::uint8_t {
    Number = 0,  // a finite 64-bit float; never negative outside arrays
    Text = 1,    // shared immutable text, doubled quotes already undone
    Bool = 2,
    Error = 3,      // an ErrorKind; never Circ when parsed
    Array = 4,      // rows x cols (both >= 1) literal elements, row by row
    Ref = 5,        // SheetTarget + RefArea
    Name = 6,       // identifier text (with "Sheet!" when written with one)
    StructRef = 7,  // a StructRef record
    Unary = 8,      // UnaryOp + operand
    Binary = 9,     // BinaryOp + left + right
    Func = 10,      // normalised function name + arguments
    Call = 11,      // callee expression + arguments
    Missing = 12,   // an omitted argument (only inside Func/Call args)
    Paren = 13,     // parentheses written in the text, around one child
};
inline constexpr int kExprKindCount = 14;

// How a trim range trims: leading, trailing or both ends' blank rows/columns.
enum class TrimKind : std::uint8_t { Leading = 0, Trailing = 1, All = 2 };

// Unary operators. Codes 0 to 2 are the trim operator, carrying its TrimKind
// in the same byte (`UnaryOp::Trim` of the formula language): use
// `trim_op`, `is_trim` and `trim_kind` rather than the three names directly.
enum class UnaryOp : std::uint8_t {
    TrimLeading = 0,           // A1.:B9, _TRO_LEADING(x)
    TrimTrailing = 1,          // A1:.B9, _TRO_TRAILING(x)
    TrimAll = 2,               // A1.:.B9, _TRO_ALL(x)
    Neg = 3,                   // prefix -
    Plus = 4,                  // prefix +
    Percent = 5,               // postfix %
    ImplicitIntersection = 6,  // prefix @, SINGLE(x)
    Spill = 7,                 // postfix # on a cell, ANCHORARRAY(cell)
};
constexpr bool is_trim(UnaryOp op) noexcept {
    return static_cast<std::uint8_t>(op) <= 2;
}
constexpr TrimKind trim_kind(UnaryOp op) noexcept {
    return static_cast<TrimKind>(op);
}
constexpr UnaryOp trim_op(TrimKind kind) noexcept {
    return static_cast<UnaryOp>(kind);
}

enum class BinaryOp : std::uint8_t {
    Add = 0,
    Sub = 1,
    Mul = 2,
    Div = 3,
    Pow = 4,
    Concat = 5,
    Eq = 6,
    Ne = 7,
    Lt = 8,
    Gt = 9,
    Le = 10,
    Ge = 11,
    Range = 12,      // only where the sides could not be read as one reference
    Union = 13,      // ,
    Intersect = 14,  // a space
};
inline constexpr int kBinaryOpCount = 15;

// The operator's text: "+", "-", "*", "/", "^", "&", "=", "<>", "<", ">",
// "<=", ">=", ":", "," and a single space for Intersect.
std::string_view binary_op_text(BinaryOp op) noexcept;

// Special items of a structured reference.
enum class StructSpecial : std::uint8_t { All = 0, Data = 1, Headers = 2, Totals = 3, ThisRow = 4 };
inline constexpr int kStructSpecialCount = 5;

// ---------------------------------------------------------------------------
// Records carried by nodes (plain values).

// One corner of a reference: 0-based row (0 to kLastRow) and column (0 to
// kLastCol), and whether each part was written with "$".
struct CellAddr {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool row_abs = false;
    bool col_abs = false;

    friend bool operator==(const CellAddr&, const CellAddr&) = default;
};

// Which cells a reference covers, as written: corners and bounds are not
// reordered (D9:B3 keeps start D9 and end B3; 5:2 keeps first 4, last 1).
struct RefArea {
    enum Kind : std::uint8_t { Cell = 0, Area = 1, Rows = 2, Cols = 3 };

    Kind kind = Cell;
    CellAddr start;  // Cell, Area
    CellAddr end;    // Area
    // Rows: 0-based rows; Cols: 0-based columns (at most kLastCol).
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool first_abs = false;
    bool last_abs = false;

    static RefArea cell(CellAddr at) noexcept {
        RefArea a;
        a.start = at;
        return a;
    }
    static RefArea area(CellAddr start, CellAddr end) noexcept {
        RefArea a;
        a.kind = Area;
        a.start = start;
        a.end = end;
        return a;
    }
    static RefArea rows(std::uint32_t first, std::uint32_t last, bool first_abs,
                        bool last_abs) noexcept {
        RefArea a;
        a.kind = Rows;
        a.first = first;
        a.last = last;
        a.first_abs = first_abs;
        a.last_abs = last_abs;
        return a;
    }
    static RefArea cols(std::uint32_t first, std::uint32_t last, bool first_abs,
                        bool last_abs) noexcept {
        RefArea a = rows(first, last, first_abs, last_abs);
        a.kind = Cols;
        return a;
    }

    // Compares the kind and the fields that kind uses.
    friend bool operator==(const RefArea& a, const RefArea& b) noexcept;
};

// Which sheet or sheets a reference points into.
struct SheetTarget {
    enum Kind : std::uint8_t { Current = 0, Named = 1, Span = 2 };

    Kind kind = Current;
    std::string name;  // Named: the sheet; Span: the first sheet (unquoted)
    std::string last;  // Span: the last sheet

    static SheetTarget current() { return {}; }
    static SheetTarget named(std::string name) { return {Named, std::move(name), {}}; }
    static SheetTarget span(std::string first, std::string last) {
        return {Span, std::move(first), std::move(last)};
    }

    friend bool operator==(const SheetTarget&, const SheetTarget&) = default;
};

// A structured reference (Sales[[#Headers],[Q1]:[Q4]]), its column names with
// the escape characters removed.
struct StructRef {
    std::string table;                    // empty for [@Amount]
    std::vector<StructSpecial> specials;  // in written order, repeats kept
    std::optional<std::string> first_col;
    std::optional<std::string> last_col;  // only with first_col

    friend bool operator==(const StructRef&, const StructRef&) = default;
};

// A view of the StructRef record inside a tree (valid while the tree lives).
struct StructRefView {
    std::string_view table;
    std::span<const StructSpecial> specials;
    std::optional<std::string_view> first_col;
    std::optional<std::string_view> last_col;

    StructRef to_owned() const;
};

// ---------------------------------------------------------------------------
// Storage (read through Node; exposed only so that Node's accessors inline).

using NodeId = std::uint32_t;

namespace detail {

// One node in 16 bytes. Field use by kind (off/len index the char pool,
// `slots` the word array that holds child lists and record words):
//   Number   b,c: the double's bits          Text   a: index into texts
//   Bool     op: 0/1                         Error  op: ErrorKind
//   Array    a: rows, b: cols, c: slots (rows*cols element ids)
//   Ref      op: area kind | sheet kind<<2 | flags<<4, small: sheet entry,
//            a: start row / first row, b: end row / last row,
//            c: start col | end col<<16 (Cols: first | last<<16)
//   Name     a: off, b: len                  StructRef  a: slots (a StructRec)
//   Unary    op, a: operand                  Binary op, a: left, b: right
//   Func     a: name off, b: name len, c: slots, small: argc
//   Call     a: callee, c: slots, small: argc
//   Paren    a: inner                        Missing (nothing)
struct NodeRec {
    ExprKind kind;
    std::uint8_t op;
    std::uint16_t small;
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
};
static_assert(sizeof(NodeRec) == 16);

// Flag bits of a Ref's `op` (after the 4 bits of area and sheet kind).
inline constexpr std::uint8_t kRefStartColAbs = 0x10;  // Rows/Cols: first_abs
inline constexpr std::uint8_t kRefStartRowAbs = 0x20;
inline constexpr std::uint8_t kRefEndColAbs = 0x40;  // Rows/Cols: last_abs
inline constexpr std::uint8_t kRefEndRowAbs = 0x80;

// The "$" flags of a Ref record, decoded once for the readers that need all
// four.
struct RefFlags {
    bool start_col_abs;
    bool start_row_abs;
    bool end_col_abs;
    bool end_row_abs;
};
inline RefFlags ref_flags(const NodeRec& r) noexcept {
    return {(r.op & kRefStartColAbs) != 0, (r.op & kRefStartRowAbs) != 0,
            (r.op & kRefEndColAbs) != 0, (r.op & kRefEndRowAbs) != 0};
}

// A sheet part: its characters in the pool, the last sheet of a span
// right after the first. (Names are far shorter than 64 KB: a formula's
// whole text is.)
struct SheetRec {
    std::uint32_t name_off;
    std::uint16_t name_len, last_len;
};

// The words of a structured reference in the slot array. Its characters lie
// in the pool one after the other: table, first column, last column, then
// the special items as bytes.
struct StructRec {
    std::uint32_t off;
    std::uint16_t table_len, first_len;
    std::uint16_t last_len;
    std::uint16_t specials;  // the count of special items | kStructHasFirst | kStructHasLast
};
inline constexpr std::uint16_t kStructHasFirst = 0x8000u;
inline constexpr std::uint16_t kStructHasLast = 0x4000u;
inline constexpr std::uint16_t kStructSpecialsMask = 0x3FFFu;
static_assert(sizeof(SheetRec) == 8 && sizeof(StructRec) == 12);

// The words that follow the nodes of a tree holding anything besides nodes
// (text literals, child lists, sheet parts or characters): the size of the
// whole block and where the regions after the texts begin, as byte offsets
// from the head. The texts come right after this record. A tree of nodes
// alone (=A1+1, =A1*B1+C1) has none of this.
struct Regions {
    std::uint32_t bytes;  // the whole block (a builder's buffer: its size)
    std::uint32_t slots;
    std::uint32_t sheets;
    std::uint32_t chars;
};
static_assert(sizeof(Regions) == 16);

// The head of a finished tree's block (or of a builder's current buffer):
// eight bytes, then the nodes, so that a node is found from the head by its
// id alone, without loading any pointer first.
struct Store {
    std::atomic<std::uint32_t> refs{1};  // the handles sharing a finished tree
    // The node count (a builder: the room for nodes), | kHasRegions when a
    // Regions record follows the nodes.
    std::uint32_t shape = 0;

    static constexpr std::uint32_t kHasRegions = 0x8000'0000u;

    std::uint32_t node_room() const noexcept { return shape & ~kHasRegions; }
    bool has_regions() const noexcept { return (shape & kHasRegions) != 0; }
    const NodeRec* nodes() const noexcept { return reinterpret_cast<const NodeRec*>(this + 1); }
    // Only when has_regions().
    const Regions& regions() const noexcept {
        return *reinterpret_cast<const Regions*>(nodes() + node_room());
    }
    const Value* texts() const noexcept { return reinterpret_cast<const Value*>(&regions() + 1); }
    const std::uint32_t* slots() const noexcept {
        return reinterpret_cast<const std::uint32_t*>(at(regions().slots));
    }
    const SheetRec* sheets() const noexcept {
        return reinterpret_cast<const SheetRec*>(at(regions().sheets));
    }
    const char* chars() const noexcept { return at(regions().chars); }

  private:
    const char* at(std::uint32_t offset) const noexcept {
        return reinterpret_cast<const char*>(this) + offset;
    }
};
static_assert(sizeof(Store) == 8 && sizeof(NodeRec) % alignof(Value) == 0);

// The move of a view, as a Node carries it beside the node id: the row move
// in the low 21 bits and the column move in the high 11, each in two's
// complement. A move that keeps a reference on the grid is at most the
// grid's height, so every row move fits; a tree moved by more columns than
// the word holds (a rare fill, across more than a thousand columns) is
// copied with its coordinates written in instead.
inline constexpr unsigned kRowMoveBits = 21;
inline constexpr unsigned kColMoveBits = 11;
inline constexpr std::int32_t kMaxColMove = (1 << (kColMoveBits - 1)) - 1;
static_assert(kRowMoveBits + kColMoveBits == 32);
static_assert(kLastRow < (1u << (kRowMoveBits - 1)),
              "a move by up to the grid's height each way fits the row bits");

// The move (dr, dc): |dr| at most kLastRow, |dc| at most kMaxColMove.
constexpr std::uint32_t pack_move(std::int32_t dr, std::int32_t dc) noexcept {
    return (static_cast<std::uint32_t>(dr) & ((1u << kRowMoveBits) - 1)) |
           (static_cast<std::uint32_t>(dc) << kRowMoveBits);
}
constexpr std::int32_t row_move_of(std::uint32_t move) noexcept {
    return static_cast<std::int32_t>(move << kColMoveBits) >> kColMoveBits;
}
constexpr std::int32_t col_move_of(std::uint32_t move) noexcept {
    return static_cast<std::int32_t>(move) >> kRowMoveBits;
}
static_assert(row_move_of(pack_move(-std::int32_t{kLastRow}, kMaxColMove)) ==
                  -std::int32_t{kLastRow} &&
              col_move_of(pack_move(kLastRow, -kMaxColMove)) == -kMaxColMove &&
              col_move_of(pack_move(-1, kMaxColMove)) == kMaxColMove);

// The record of a Ref with the relative parts of its coordinates moved by
// (dr, dc), as a view of a moved tree shows it; the caller knows that every
// moved part stays on the grid (offset_copy checked it when it made the
// view), so no column leaves its half of `c`. Whole rows keep their "$"
// flags in the column flag bits.
constexpr NodeRec moved_ref(NodeRec r, std::int32_t dr, std::int32_t dc) noexcept {
    // The delta of one part: `d` unless the part's "$" flag is set.
    const auto by = [&r](std::uint8_t absolute, std::int32_t d) {
        return (r.op & absolute) != 0 ? 0u : static_cast<std::uint32_t>(d);
    };
    const auto cols = [&r](std::uint32_t start, std::uint32_t end) {
        return ((r.c + start) & 0xFFFFu) | ((r.c & 0xFFFF'0000u) + (end << 16));
    };
    switch (r.op & 3) {
        case 0:  // RefArea::Cell
            r.a += by(kRefStartRowAbs, dr);
            r.c = cols(by(kRefStartColAbs, dc), 0);
            break;
        case 1:  // RefArea::Area
            r.a += by(kRefStartRowAbs, dr);
            r.b += by(kRefEndRowAbs, dr);
            r.c = cols(by(kRefStartColAbs, dc), by(kRefEndColAbs, dc));
            break;
        case 2:  // RefArea::Rows
            r.a += by(kRefStartColAbs, dr);
            r.b += by(kRefEndColAbs, dr);
            break;
        default:  // RefArea::Cols
            r.c = cols(by(kRefStartColAbs, dc), by(kRefEndColAbs, dc));
            break;
    }
    return r;
}

// The row and column of a one-cell reference's record moved as moved_ref
// moves them, without the rest of the record.
constexpr std::uint32_t moved_cell_row(const NodeRec& r, std::int32_t dr) noexcept {
    return r.a + ((r.op & kRefStartRowAbs) != 0 ? 0u : static_cast<std::uint32_t>(dr));
}
constexpr std::uint32_t moved_cell_col(const NodeRec& r, std::int32_t dc) noexcept {
    return (r.c & 0xFFFFu) + ((r.op & kRefStartColAbs) != 0 ? 0u : static_cast<std::uint32_t>(dc));
}

// The record a moved tree's handle points at: the block it shares (holding
// one of the block's handle counts) and its move, as its Nodes carry it.
// 16 bytes, the smallest malloc chunk (32) where a copied block took at
// least 64. The move is never zero: a tree moved back onto its source is the
// source's own handle.
struct Moved {
    std::atomic<std::uint32_t> refs{1};  // the handles sharing this moved tree
    std::uint32_t move = 0;              // pack_move(dr, dc)
    Store* base = nullptr;
};
static_assert(sizeof(Moved) == 16);

// A moved tree kept in place by the record that holds it (model::Formula,
// one per formula cell): its handle is the shared block's, tagged, and its
// move lies in the low kPlacedMoveBits of the four bytes just after the
// handle, which its holder keeps there (the top bits are the holder's own).
// So a cell's moved formula costs its record alone, not a record and a
// detail::Moved. The column move has fewer bits than a Node carries: a
// tree moved further is kept as a detail::Moved instead.
inline constexpr unsigned kPlacedMoveBits = 30;
inline constexpr unsigned kPlacedColBits = kPlacedMoveBits - kRowMoveBits;
inline constexpr std::int32_t kMaxPlacedColMove = (1 << (kPlacedColBits - 1)) - 1;
inline constexpr std::uint32_t kPlacedMoveMask = (1u << kPlacedMoveBits) - 1;

// The move (as pack_move packs it) of the placed word `word`.
constexpr std::uint32_t placed_move(std::uint32_t word) noexcept {
    const auto col =
        static_cast<std::int32_t>(word << (32 - kPlacedMoveBits)) >> (32 - kPlacedColBits);
    return (word & ((1u << kRowMoveBits) - 1)) | (static_cast<std::uint32_t>(col) << kRowMoveBits);
}
// The placed word's bits for a move (as pack_move packs it) whose column
// move is at most kMaxPlacedColMove either way.
constexpr std::uint32_t placed_word(std::uint32_t move) noexcept {
    return (move & ((1u << kRowMoveBits) - 1)) |
           ((static_cast<std::uint32_t>(col_move_of(move)) << kRowMoveBits) & kPlacedMoveMask);
}
static_assert(placed_move(placed_word(pack_move(-5, -kMaxPlacedColMove))) ==
                  pack_move(-5, -kMaxPlacedColMove) &&
              placed_move(placed_word(pack_move(std::int32_t{kLastRow}, kMaxPlacedColMove))) ==
                  pack_move(std::int32_t{kLastRow}, kMaxPlacedColMove));

}  // namespace detail

// ---------------------------------------------------------------------------
// Node: a read-only view of one node. Cheap to copy; valid while its tree
// lives (for a builder's node: while the builder lives). Each accessor
// requires the matching kind. A view of a moved tree carries the move, and
// every node reached from it (children, `at`) carries it too.

class Node {
  public:
    Node() = default;

    ExprKind kind() const noexcept { return rec().kind; }
    bool is(ExprKind k) const noexcept { return rec().kind == k; }
    NodeId id() const noexcept { return id_; }
    // The node `id` of the same tree, seen the same way (a pass over a
    // tree's node array in storage order builds its views so).
    Node at(NodeId id) const noexcept { return Node(store_, id, move_); }
    // True when both views show the same node of the same tree.
    bool same_node(Node other) const noexcept {
        return store_ == other.store_ && id_ == other.id_ && move_ == other.move_;
    }
    // True when both views show nodes of one tree: the same block seen with
    // the same move.
    bool same_tree(Node other) const noexcept {
        return store_ == other.store_ && move_ == other.move_;
    }
    // The block the view reads, which trees moved elsewhere may share.
    const detail::Store* store() const noexcept { return store_; }
    // The move the view applies to relative reference parts (zero but for
    // a moved tree).
    bool moved() const noexcept { return move_ != 0; }
    std::int32_t row_move() const noexcept { return detail::row_move_of(move_); }
    std::int32_t col_move() const noexcept { return detail::col_move_of(move_); }

    // Number
    double number() const noexcept {
        return std::bit_cast<double>(std::uint64_t(rec().b) | (std::uint64_t(rec().c) << 32));
    }
    // Text
    const Value& text_value() const noexcept { return store_->texts()[rec().a]; }
    std::string_view text() const noexcept { return text_value().as_text(); }
    // Bool
    bool boolean() const noexcept { return rec().op != 0; }
    // Error
    ErrorKind error() const noexcept { return static_cast<ErrorKind>(rec().op); }

    // Array: rows x cols elements, element(r, c) in row-major order.
    std::uint32_t array_rows() const noexcept { return rec().a; }
    std::uint32_t array_cols() const noexcept { return rec().b; }
    Node element(std::uint32_t r, std::uint32_t c) const noexcept {
        return at_slot(rec().c + r * rec().b + c);
    }

    // Ref
    SheetTarget::Kind sheet_kind() const noexcept {
        return static_cast<SheetTarget::Kind>((rec().op >> 2) & 3);
    }
    // The sheet name (Named) or the first sheet (Span); empty for Current.
    std::string_view sheet_name() const noexcept;
    // The last sheet of a Span; empty otherwise.
    std::string_view sheet_last() const noexcept;
    SheetTarget sheet() const;
    RefArea::Kind area_kind() const noexcept { return static_cast<RefArea::Kind>(rec().op & 3); }
    RefArea area() const noexcept;
    // The 0-based row and column of a one-cell reference (area_kind() is
    // Cell), without decoding the whole area.
    // (A tree's own nodes, the evaluator's usual case, take one test of
    // the move.)
    std::uint32_t cell_row() const noexcept {
        return moved() ? detail::moved_cell_row(rec(), row_move()) : rec().a;
    }
    std::uint32_t cell_col() const noexcept {
        return moved() ? detail::moved_cell_col(rec(), col_move()) : rec().c & 0xFFFFu;
    }
    // The record of a Ref with the view's move written into its coordinates:
    // what a copy of the moved tree would store, for readers of the layout.
    detail::NodeRec ref_record() const noexcept {
        return moved() ? detail::moved_ref(rec(), row_move(), col_move()) : rec();
    }

    // Name: the stored text. Func: the normalised function name.
    std::string_view name() const noexcept { return chars(rec().a, rec().b); }

    // StructRef
    StructRefView struct_ref() const noexcept;

    // Unary
    UnaryOp unary_op() const noexcept { return static_cast<UnaryOp>(rec().op); }
    Node operand() const noexcept { return at(rec().a); }
    // Binary
    BinaryOp binary_op() const noexcept { return static_cast<BinaryOp>(rec().op); }
    Node left() const noexcept { return at(rec().a); }
    Node right() const noexcept { return at(rec().b); }
    // Func and Call
    std::uint32_t arg_count() const noexcept { return rec().small; }
    Node arg(std::uint32_t i) const noexcept { return at_slot(rec().c + i); }
    Node callee() const noexcept { return at(rec().a); }
    // Paren
    Node inner() const noexcept { return at(rec().a); }

    // All children in visiting order, whatever the kind: array elements row
    // by row; the operand; left then right; arguments; callee then arguments;
    // the inner node. Leaves have none.
    std::uint32_t child_count() const noexcept;
    Node child(std::uint32_t i) const noexcept;

    // The node's record as stored in the block. A Ref's coordinates there
    // are before the view's move: read them through area, cell_row,
    // cell_col or ref_record.
    const detail::NodeRec& rec() const noexcept { return store_->nodes()[id_]; }

  private:
    friend class Expr;
    friend class ExprBuilder;
    Node(const detail::Store* store, NodeId id, std::uint32_t move = 0) noexcept
        : store_(store), id_(id), move_(move) {}

    Node at_slot(std::uint32_t slot) const noexcept { return at(store_->slots()[slot]); }
    std::string_view chars(std::uint32_t off, std::uint32_t len) const noexcept {
        // An empty name may be all a tree holds besides nodes, and then the
        // tree has no pool to point into.
        if (len == 0) return {};
        return {store_->chars() + off, len};
    }

    const detail::Store* store_ = nullptr;
    NodeId id_ = 0;
    std::uint32_t move_ = 0;  // detail::pack_move of the view's move
};
static_assert(sizeof(Node) == 16, "a Node is passed in two registers");

// ---------------------------------------------------------------------------
// Expr: a shared handle to an immutable tree.

class Expr {
  public:
    // Expr::Number, Expr::Text, … name the kinds.
    using enum ExprKind;

    // An empty handle that holds no tree (only for default construction and
    // moved-from handles; parsing and building always give a tree).
    Expr() noexcept = default;
    // A copy of a placed tree (see detail::kPlacedMoveBits) is a moved tree
    // of its own, which takes a record: only that copy can fail.
    Expr(const Expr& other) : handle_(other.handle_) {
        if (handle_ & kPlacedTag) {
            handle_ = other.unplaced();
        } else {
            retain();
        }
    }
    // A placed tree is moved only by its holder, with its word.
    Expr(Expr&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
    Expr& operator=(const Expr& other);
    Expr& operator=(Expr&& other) noexcept;
    ~Expr() { release(); }

    bool empty() const noexcept { return handle_ == 0; }
    // Whether this is a moved tree (placed or not), which shares its block
    // with the tree it was moved from; told from the handle alone.
    bool moved() const noexcept { return (handle_ & (kMovedTag | kPlacedTag)) != 0; }

    // Starts loading the tree's block (its header and first nodes) into the
    // cache, for a caller about to walk many trees one after another. Of a
    // moved tree, its record: the block it shares is shared by the other
    // trees moved from one source, and so usually in the cache already.
    void prefetch() const noexcept {
        if (handle_ == 0) return;
        if (handle_ & kMovedTag) {
            __builtin_prefetch(moved_record());
            return;
        }
        __builtin_prefetch(own_block());
        __builtin_prefetch(reinterpret_cast<const char*>(own_block()) + 64);
    }

    // Keeps `tree` placed in `*this` with its move in `word` (the four bytes
    // just after this handle, in the holder's record; their top bits stay):
    // `tree` is a moved tree whose column move fits, else it is kept as it
    // is. This handle must be empty.
    void place(Expr&& tree, std::uint32_t& word) noexcept;
    // Places this tree moved by (dr, dc) in `into` (empty, its word just
    // after it, as place takes them), as place(offset_copy(dr, dc)) would
    // but without the moved record in between: a formula filled down a
    // column takes its own record alone. False, and nothing changed, where
    // that would not be a tree of this one's block placed with its move
    // (a part off the grid, a move by more columns than a placed word
    // holds): offset_refs then makes the tree.
    bool place_moved(std::int64_t dr, std::int64_t dc, Expr& into,
                     std::uint32_t& word) const noexcept;

    // The root node and its kind (requires a tree).
    Node root() const noexcept;
    ExprKind kind() const noexcept { return root().kind(); }

    // The number of nodes, and the heap bytes the tree holds (its block and
    // the storage of its text literals; a moved tree adds its own record to
    // the block it shares), for memory accounting.
    std::size_t node_count() const noexcept;
    std::size_t heap_bytes() const noexcept;

    // True when both handles read one tree: the same block with the same
    // move (identity, not structure; a moved tree and its copies, each with
    // a record of its own, are one tree). Two trees moved apart from one
    // source share its block but are not one tree.
    bool same_tree(const Expr& other) const noexcept {
        if (handle_ == other.handle_ && (handle_ & kPlacedTag) == 0) return true;
        if (handle_ == 0 || other.handle_ == 0) return false;
        return block() == other.block() && move() == other.move();
    }
    // The number of handles sharing this tree.
    std::uint32_t use_count() const noexcept;

    // A deep copy: a new tree with copies of every node (of a moved tree,
    // with the moved coordinates written in); the characters of text
    // literals are shared.
    Expr clone() const;
    // A copy with every relative part of its references moved by (dr, dc),
    // as offset_refs moves them; none when a moved part would leave the
    // grid (offset_refs makes that reference #REF!). A tree with no part
    // that moves is shared, not copied. Otherwise the result shares this
    // tree's block and carries the move (moves add up, and a tree moved back
    // where its block lies is that block's tree again): one pass over the
    // nodes to check the grid's edges and one small record. Only a move by
    // more than detail::kMaxColMove columns copies the block.
    std::optional<Expr> offset_copy(std::int64_t dr, std::int64_t dc) const;
    // The same tree as offset_copy gives, but always in a block of its own
    // with the moved coordinates written into its nodes, as every moved tree
    // was before moved trees shared their source's block: what clone makes
    // of a moved tree, and the form tests hold the shared one against.
    std::optional<Expr> offset_block_copy(std::int64_t dr, std::int64_t dc) const;

    // Structural equality: same kinds in the same shape with equal payloads.
    // Numbers compare as floats (NaN equals nothing, 0 equals -0); texts,
    // names, function and sheet names and structured-reference parts byte by
    // byte; references every field, "$" flags included; operators by code.
    // Works with an explicit stack: no recursion, whatever the shape.
    static bool eq(const Expr& a, const Expr& b);
    static bool eq(Node a, Node b);
    friend bool operator==(const Expr& a, const Expr& b) { return eq(a, b); }

  private:
    friend class ExprBuilder;
    explicit Expr(detail::Store* block) noexcept
        : handle_(reinterpret_cast<std::uintptr_t>(block)) {}
    explicit Expr(detail::Moved* moved) noexcept
        : handle_(reinterpret_cast<std::uintptr_t>(moved) | kMovedTag) {}
    void retain() const noexcept;
    void release() noexcept;
    // The block the tree reads (its own, or the one a moved tree shares).
    detail::Store* block() const noexcept {
        return (handle_ & kMovedTag) ? moved_record()->base : own_block();
    }
    // The block of a handle that is not a detail::Moved (placed or not).
    detail::Store* own_block() const noexcept {
        return reinterpret_cast<detail::Store*>(handle_ & ~kPlacedTag);
    }
    detail::Moved* moved_record() const noexcept {
        return reinterpret_cast<detail::Moved*>(handle_ & ~kMovedTag);
    }
    // The word just after a placed handle, and the move it holds.
    std::uint32_t placed_word() const noexcept {
        std::uint32_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(this) + sizeof(Expr),
                    sizeof word);
        return word;
    }
    // The move of the tree (pack_move; 0 for a block's own tree).
    std::uint32_t move() const noexcept {
        if (handle_ & kMovedTag) return moved_record()->move;
        return (handle_ & kPlacedTag) ? detail::placed_move(placed_word()) : 0;
    }
    // A moved tree's handle with a record of its own for this placed tree.
    std::uintptr_t unplaced() const;
    // Makes this empty handle `base` placed with `move` in `word` (the four
    // bytes just after it), the hold on the block already taken.
    void hold_placed(detail::Store* base, std::uint32_t move, std::uint32_t& word) noexcept;
    // What a move by (dr, dc) makes of this tree: none when a moved part
    // leaves the grid, a block of its own when the move takes more columns
    // than a Node carries, else this block with the whole move (pack_move).
    struct MoveOutcome {
        enum Kind : std::uint8_t { OffGrid, OwnBlock, Shared } kind;
        std::uint32_t move;
    };
    MoveOutcome move_outcome(std::int64_t dr, std::int64_t dc) const noexcept;

    // The low bits tell a moved tree's record and a placed tree from a
    // block (records and blocks are aligned to 16).
    static constexpr std::uintptr_t kMovedTag = 1;
    static constexpr std::uintptr_t kPlacedTag = 2;
    // a detail::Store*, a detail::Moved* | kMovedTag, or a placed tree's
    // detail::Store* | kPlacedTag
    std::uintptr_t handle_ = 0;
};

// ---------------------------------------------------------------------------
// Out-of-line parts of Node and Expr that stay cheap.

// Inlined at every call: reached once per formula the evaluator or the
// reference collector looks at.
[[gnu::always_inline]] inline Node Expr::root() const noexcept {
    if (handle_ & kMovedTag) {
        const detail::Moved* m = moved_record();
        return Node(m->base, m->base->node_room() - 1, m->move);
    }
    if (handle_ & kPlacedTag) {
        const detail::Store* b = own_block();
        return Node(b, b->node_room() - 1, detail::placed_move(placed_word()));
    }
    return Node(own_block(), own_block()->node_room() - 1);
}

inline std::uint32_t Node::child_count() const noexcept {
    const detail::NodeRec& r = rec();
    switch (r.kind) {
        case ExprKind::Array:
            return r.a * r.b;
        case ExprKind::Unary:
        case ExprKind::Paren:
            return 1;
        case ExprKind::Binary:
            return 2;
        case ExprKind::Func:
            return r.small;
        case ExprKind::Call:
            return 1u + r.small;
        default:
            return 0;
    }
}

inline Node Node::child(std::uint32_t i) const noexcept {
    const detail::NodeRec& r = rec();
    switch (r.kind) {
        case ExprKind::Array:
        case ExprKind::Func:
            return at_slot(r.c + i);
        case ExprKind::Binary:
            return at(i == 0 ? r.a : r.b);
        case ExprKind::Call:
            return i == 0 ? at(r.a) : at_slot(r.c + i - 1);
        default:
            return at(r.a);
    }
}

}  // namespace calvix::formula
