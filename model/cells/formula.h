// model/cells/formula.h — Formula: the record of a cell's formula (its parsed
// tree, which prints as its text, the array block and the dynamic-array flag)
// and FormulaPtr, the shared handle through which cells hold it.
//
// A formula is made once (from text or from a tree), has its array block and
// dynamic flag set by its maker, and is then shared by reference count and
// never changed: cells, bands and workbook versions copy the handle, not the
// record, and an edit that changes a formula puts a new record in the cell.
// The tree is parsed when the formula is made so that recalculation and the
// file writers never parse the text again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "core/rc.h"
#include "formula/expr.h"

namespace calvix::model {

// A cell's formula: its parsed tree (which is also its text: the text is the
// tree printed, so a formula read from a file or entered keeps no text of
// its own), and the rare parts kept apart, in one block, when present: the
// text of a formula that did not parse or was kept as given beside its tree,
// and the block of a legacy array formula.
//
// One record is made per formula cell, so it is 12 bytes (the tree's handle,
// and a word of flags that also holds the move of a tree moved from another
// cell's, such as a formula filled down: see formula::Expr::place); its
// reference count takes the padding after them (16 bytes in all).
class Formula {
  public:
    // A formula with no tree and an empty text.
    Formula() noexcept : tree_(), word_(0) {}
    Formula(const Formula& other);
    Formula(Formula&& other) noexcept;
    Formula& operator=(const Formula& other);
    Formula& operator=(Formula&& other) noexcept;
    ~Formula();

    // A formula from entered or read text. One leading "=" is dropped, then
    // the rest is parsed in the stored syntax: on success the tree is kept
    // (its text is the printed form of the tree, so spacing and
    // function-name case follow the printer); on failure the text after the
    // "=" is kept exactly as given and there is no tree. Never fails.
    static Formula from_text(std::string_view text);
    // A formula holding `tree`, whose text is its printed form.
    static Formula from_tree(formula::Expr tree);
    // from_tree(formula::offset_refs(tree, dr, dc)), the moved tree placed
    // in the formula's own record without a record of its own in between:
    // how the file reader makes the copies of a formula filled down.
    static Formula from_moved_tree(const formula::Expr& tree, std::int64_t dr, std::int64_t dc);
    // A formula keeping `text` exactly as given and, when there is one, the
    // tree parsed from it (for a text whose printed form may differ, such as
    // a defined name's).
    static Formula with_text(std::string_view text, std::optional<formula::Expr> tree);

    // The formula text in the stored syntax, without the "=" of entered
    // text: the kept text, else the tree printed.
    std::string text() const;
    // Appends text() to `out`.
    void write_text(std::string& out) const;
    // The text kept as given, if any (with_text, or text that did not parse).
    std::optional<std::string_view> kept_text() const noexcept;
    // Whether the formula's text is the text `tree` prints: a kept text
    // compared with the tree printed, a kept tree by structure (equal trees
    // print alike; unequal ones that print alike answer no).
    bool prints_as(const formula::Expr& tree) const;
    // Whether `pred` answers a piece of the text that may hold a sheet's, a
    // name's, a function's or a table's name: the kept text whole, else the
    // tree's pieces as formula::any_text_part gives them (not the tree
    // printed: a rewrite looking for a name asks this of every formula).
    bool any_text_part(FunctionRef<bool(std::string_view)> pred) const;
    // The kept tree, or null when the text did not parse or the record was
    // read back without one.
    const formula::Expr* parsed_tree() const noexcept {
        return has_extra() ? extra_tree() : (tree_.empty() ? nullptr : &tree_);
    }
    // The block an array formula fills as one formula, or null.
    const RangeRef* array() const noexcept;
    // A dynamic-array formula, whose array result spills next to it.
    bool dynamic() const noexcept { return (word_ & kDynamic) != 0; }

    void set_dynamic(bool dynamic) noexcept {
        word_ = dynamic ? word_ | kDynamic : word_ & ~kDynamic;
    }
    // Sets or clears the array block.
    void set_array(std::optional<RangeRef> block);
    void set_array(const RangeRef* block) {
        set_array(block ? std::optional<RangeRef>(*block) : std::nullopt);
    }

    // Keeps `tree` as the formula's tree. A text kept as given stays only
    // when the tree prints otherwise (read back from a saved form, a text
    // keeps its own spacing and case); the array block and the flag stay.
    void set_tree(formula::Expr tree);

    // Both without an array block, or both with the same one.
    bool same_array(const Formula& other) const noexcept;

    // The tree: another reference to the kept one, else the text parsed anew
    // (not stored: a caller that asks again parses again), or none when the
    // text does not parse.
    std::optional<formula::Expr> tree() const;

    // Equality of the saved fields and of the trees: the same `dynamic` flag,
    // the same text byte for byte, trees both absent or both present and
    // structurally equal, and the same array block. A formula with a tree and
    // an otherwise equal one without are not equal.
    bool eq(const Formula& other) const;

  private:
    struct Extra;
    // The flags, in the word's top bits (below them, a placed tree's move).
    static constexpr std::uint32_t kDynamic = 1u << 31;
    static constexpr std::uint32_t kExtra = 1u << 30;
    static_assert(formula::detail::kPlacedMoveBits <= 30);

    bool has_extra() const noexcept { return (word_ & kExtra) != 0; }
    const formula::Expr* extra_tree() const noexcept;
    // The rare parts, made when first needed.
    Extra& extra();
    // Keeps `text` beside the tree.
    void keep_text(std::string_view text);
    // Folds the rare parts back into the tree when none is left.
    void drop_empty_extra() noexcept;
    // Ends the tree or the rare parts this holds, leaving neither.
    void destroy() noexcept;
    // Takes what `other` holds, leaving it empty; this holds an empty tree.
    void take(Formula&& other) noexcept;
    // Keeps `tree` as the tree (this holds an empty one), placed when it is
    // a moved tree.
    void keep_tree(formula::Expr&& tree) noexcept { tree_.place(std::move(tree), word_); }

    union {
        formula::Expr tree_;  // without the rare parts
        Extra* extra_;        // with them (kExtra)
    };
    // The flags, and the move of a placed tree_: read by tree_ itself, as
    // the four bytes just after it.
    std::uint32_t word_;
};

}  // namespace calvix::model

namespace calvix {
// A file's formula cells make their records by the hundred thousand: they
// come from a pool of 16-byte records (formula.cpp), where a chunk of the C
// allocator would take 32.
template <>
struct RcBoxStorage<model::Formula> {
    static void* take(std::size_t bytes);
    static void give(void* box, std::size_t bytes) noexcept;
};
}  // namespace calvix

namespace calvix::model {

// A shared, immutable formula; the empty handle stands for "no formula".
using FormulaPtr = Rc<const Formula>;
// 16 bytes per formula record and its count; the tree is a block of its own.
static_assert(FormulaPtr::kBoxBytes <= 16, "a formula record and its count fit in 16 bytes");

}  // namespace calvix::model
