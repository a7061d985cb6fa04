// model/cells/formula.h — Formula: the record of a cell's formula (its stored text,
// the parsed tree kept beside it, the array block and the dynamic-array flag)
// and FormulaPtr, the shared handle through which cells hold it.
//
// A formula is made once (from text or from a tree), has its `array` and
// `dynamic` fields set by its maker, and is then shared by reference count and
// never changed: cells, bands and workbook versions copy the handle, not the
// record, and an edit that changes a formula puts a new record in the cell.
// The tree is parsed when the formula is made so that recalculation and the
// file writers never parse the text again; it is not part of the saved record.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "core/rc.h"
#include "formula/expr.h"
#include "model/cells/compact_text.h"

namespace calvix::model {

// The parsed tree a formula keeps, read like std::optional<formula::Expr>
// but held in one pointer: the tree's empty handle stands for "no tree".
// (A formula record is made per formula cell, and the optional's flag word
// would cost 8 bytes in each.)
class KeptTree {
  public:
    KeptTree() noexcept = default;
    KeptTree(std::nullopt_t) noexcept {}
    KeptTree(formula::Expr tree) noexcept : tree_(std::move(tree)) {}
    KeptTree& operator=(std::nullopt_t) noexcept {
        tree_ = formula::Expr();
        return *this;
    }

    bool has_value() const noexcept { return !tree_.empty(); }
    explicit operator bool() const noexcept { return has_value(); }
    // The tree; requires one.
    const formula::Expr& operator*() const noexcept { return tree_; }
    const formula::Expr* operator->() const noexcept { return &tree_; }
    void reset() noexcept { tree_ = formula::Expr(); }
    // Another reference to the tree, or none.
    operator std::optional<formula::Expr>() const {
        if (!has_value()) return std::nullopt;
        return tree_;
    }

  private:
    formula::Expr tree_;
};
static_assert(sizeof(KeptTree) == sizeof(void*), "a kept tree is one pointer");

// The block an array formula fills, read like std::optional<RangeRef> but
// held in one pointer: array formulas are few, and the optional's 20 bytes
// would sit in every formula record.
class ArrayBlock {
  public:
    ArrayBlock() noexcept = default;
    ArrayBlock(std::nullopt_t) noexcept {}
    ArrayBlock(const RangeRef& block) : block_(std::make_unique<const RangeRef>(block)) {}
    ArrayBlock(const ArrayBlock& other)
        : block_(other ? std::make_unique<const RangeRef>(*other) : nullptr) {}
    ArrayBlock(ArrayBlock&&) noexcept = default;
    ArrayBlock& operator=(const ArrayBlock& other) {
        if (this != &other) block_ = other ? std::make_unique<const RangeRef>(*other) : nullptr;
        return *this;
    }
    ArrayBlock& operator=(ArrayBlock&&) noexcept = default;
    ArrayBlock& operator=(std::nullopt_t) noexcept {
        block_.reset();
        return *this;
    }

    bool has_value() const noexcept { return block_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    // The block; requires one.
    const RangeRef& operator*() const noexcept { return *block_; }
    const RangeRef* operator->() const noexcept { return block_.get(); }
    void reset() noexcept { block_.reset(); }

    // Both absent, or both present and the same block.
    friend bool operator==(const ArrayBlock& a, const ArrayBlock& b) noexcept {
        return a.has_value() == b.has_value() && (!a || *a == *b);
    }
    friend bool operator==(const ArrayBlock& a, const RangeRef& b) noexcept { return a && *a == b; }

  private:
    std::unique_ptr<const RangeRef> block_;
};
static_assert(sizeof(ArrayBlock) == sizeof(void*), "an array block is one pointer");

struct Formula {
    // The formula text in the stored syntax, without the "=" of entered text.
    CompactText text;
    // The parsed tree of `text`; absent when the text did not parse or the
    // record was read back without one.
    KeptTree parsed_tree;
    // The block an array formula fills as one formula; absent otherwise.
    ArrayBlock array;
    // A dynamic-array formula, whose array result spills next to it.
    bool dynamic = false;

    // A formula from entered or read text. One leading "=" is dropped, then
    // the rest is parsed in the stored syntax: on success `text` is the
    // printed form of the tree (so spacing and function-name case follow the
    // printer) and the tree is kept; on failure `text` is the text after the
    // "=" exactly as given and there is no tree. Never fails.
    static Formula from_text(std::string_view text);
    // A formula holding `tree`, with `text` its printed form.
    static Formula from_tree(formula::Expr tree);

    // The tree: another reference to the kept one, else the text parsed anew
    // (not stored: a caller that asks again parses again), or none when the
    // text does not parse.
    std::optional<formula::Expr> tree() const;

    // Equality of the saved fields and of the trees: the same `dynamic` flag,
    // the same text byte for byte, trees both absent or both present and
    // structurally equal, and the same array block. A formula with a tree and
    // an otherwise equal one without are not equal.
    bool eq(const Formula& other) const;
};

}  // namespace calvix::model

namespace calvix {
// A file's formula cells make their records by the hundred thousand: they
// come from a pool of 40-byte records (formula.cpp), where a chunk of the C
// allocator would take 48.
template <>
struct RcBoxStorage<model::Formula> {
    static void* take(std::size_t bytes);
    static void give(void* box, std::size_t bytes) noexcept;
};
}  // namespace calvix

namespace calvix::model {

// A shared, immutable formula; the empty handle stands for "no formula".
using FormulaPtr = Rc<const Formula>;
// 40 bytes per formula record and its count; the tree is a block of its own.
static_assert(FormulaPtr::kBoxBytes <= 40, "a formula record and its count fit in 40 bytes");

}  // namespace calvix::model
