// engine/pivot/pivot_items.h — the items of a row or column field: one per
// identity key (texts fold case, numbers by their exact bits, dates grouped
// by year, quarter, month or day), their labels and their order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "engine/pivot/pivot_flat_map.h"
#include "engine/pivot/pivot_text_numbers.h"
#include "engine/pivot/pivot_text_positions.h"
#include "model/objects/pivot_table.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

struct PivotCache;

// Order classes of items.
inline constexpr std::uint8_t kItemNumber = 0;  // numbers and date groups
inline constexpr std::uint8_t kItemText = 1;
inline constexpr std::uint8_t kItemBool = 2;
inline constexpr std::uint8_t kItemError = 3;
inline constexpr std::uint8_t kItemBlank = 4;

struct PivotItem {
    std::string key;        // identity: "n…", "g…", "t…", "l…", "e…" or "b"
    std::string label;      // shown in the report
    std::string sort_text;  // the label in lower case
    Value value;            // what label cells hold
    double number = 0;      // sort key within the class
    std::uint64_t first_record = 0;
    bool plain_number = false;  // an ungrouped number: label cells take the field's format
    std::uint8_t rank_class = kItemBlank;
};

// The item of one source value (an array stands for its first element).
PivotItem pivot_item_for_value(const model::Workbook& workbook, const Value& value,
                               model::DateGroup group, std::string_view number_format,
                               std::uint64_t record);

// The label of that item.
std::string item_label(const model::Workbook& workbook, const Value& value, model::DateGroup group,
                       std::string_view number_format);

// An item as an index holds it: its texts and value by reference, into the
// cache (a numbered text's key and the cell it was first met in) or into
// what the index keeps, so a field of many distinct texts keeps small
// records and touches no text twice.
struct IndexedItem {
    std::string_view key;
    std::string_view sort_text;
    std::string_view shown;        // the label of an item other than a text
    const Value* value = nullptr;  // what label cells hold
    double number = 0;
    std::uint32_t first_record = 0;
    // A numbered text's place among the field's texts in sort text order.
    std::uint32_t text_rank = kNoTextRank;
    bool plain_number = false;
    std::uint8_t rank_class = kItemBlank;

    static constexpr std::uint32_t kNoTextRank = 0xFFFFFFFFu;

    // Shown in the report: a text item's own spelling.
    std::string_view label() const noexcept {
        return rank_class == kItemText ? value->as_text() : shown;
    }
};

// Item order: class, then number by IEEE total order, then sort text byte by
// byte. True when a sorts before b.
bool item_before(const IndexedItem& a, const IndexedItem& b) noexcept;

// Texts kept for the life of an index, in blocks that never move.
class ItemTextStore {
  public:
    std::string_view keep(std::string_view text);

  private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0, capacity_ = 0;
};

// The distinct items of one field in first-appearance order, with positions
// that never change.
class ItemIndex {
  public:
    // With `texts`, the field's numbered texts in the cache the values come
    // from: a text is then found by its record's number.
    ItemIndex(const model::Workbook& workbook, model::DateGroup group, std::string number_format,
              const PivotTextNumbers* texts = nullptr);
    // Items refer into what the index keeps, which a move leaves in place
    // and a copy would not.
    ItemIndex(const ItemIndex&) = delete;
    ItemIndex& operator=(const ItemIndex&) = delete;
    ItemIndex(ItemIndex&&) = default;
    ItemIndex& operator=(ItemIndex&&) = default;

    // The position of the value's item, appending it on first sight.
    // `record` is the value's record; with numbered texts, its index in the
    // cache they belong to, and `value` that cache's own cell, which a text
    // item refers to.
    // Inline for a text met before, found by its record's number, and a
    // number met before, by its bits: the common cases, once per record and
    // field.
    std::uint32_t intern(const Value& value, std::uint64_t record) {
        if (value.kind() == ValueKind::Number) {
            const std::uint32_t seen =
                by_bits_.find(std::bit_cast<std::uint64_t>(value.as_number()));
            if (seen != FlatMap::kNone) return seen;
        } else if (texts_ && value.kind() == ValueKind::Text && record < texts_->numbers.size()) {
            const std::uint32_t number = texts_->numbers[record];
            if (number != PivotTextNumbers::kNotText && by_number_[number] != TextPositions::kNone)
                return by_number_[number];
        }
        return intern_first(value, record);
    }

    const std::vector<IndexedItem>& items() const noexcept { return items_; }
    std::size_t size() const noexcept { return items_.size(); }
    // Room for `count` items, when that many are known to come.
    void reserve(std::size_t count) { items_.reserve(count); }

  private:
    std::uint32_t intern_first(const Value& value, std::uint64_t record);
    std::uint32_t intern_slowly(const Value& value, std::uint64_t record);
    std::uint32_t intern_numbered(std::uint32_t number, const Value& value, std::uint64_t record);

    const model::Workbook* workbook_;
    model::DateGroup group_;
    std::string number_format_;
    const PivotTextNumbers* texts_ = nullptr;
    std::vector<std::uint32_t> by_number_;  // with numbered texts: number → position
    std::vector<IndexedItem> items_;
    ItemTextStore store_;
    std::deque<Value> kept_;  // the values of items not found by number
    TextPositions by_key_;    // item positions by their identity key
    // Fast paths by value identity: numbers by bit pattern, texts by their
    // exact spelling (each leads to the item of its one key). The spellings
    // sit end to end in one buffer.
    FlatMap by_bits_;
    struct Spelling {
        std::size_t offset = 0;
        std::uint32_t size = 0;
        std::uint32_t position = 0;
    };
    std::string spelling_text_;
    std::vector<Spelling> spellings_;
    TextPositions by_spelling_;  // indexes into `spellings_`
    std::string_view spelling(std::uint32_t i) const noexcept {
        return std::string_view(spelling_text_).substr(spellings_[i].offset, spellings_[i].size);
    }
    // Texts shared between cells are met again by their storage: a slot per
    // storage address remembers the spelling seen there (checked byte for
    // byte, so a reused address never misleads).
    struct Recent {
        const char* data = nullptr;
        std::uint32_t spelling = TextPositions::kNone;
    };
    std::array<Recent, 1024> recent_{};
};

// One item of an area's tree with the items below it.
struct PivotNode {
    std::uint32_t item = 0;
    std::vector<PivotNode> children;
};

// Where each item of `index` stands in a hand-arranged order of labels
// (model::manual_item_places of the items' labels).
std::vector<std::uint32_t> manual_item_places(const ItemIndex& index,
                                              std::span<const std::string> order);

// The tree of an area's distinct keys (item positions, outermost field
// first) at `level`: keys longer than the level grouped by their item there
// in order of first occurrence, each group a node whose children are the
// tree at the next level; the nodes sorted stably by the level's sort (Asc:
// item order; Desc: its reverse; None: first appearance, or, when `places`
// holds a non-empty list for the level, by the item's place there first,
// unlisted items last). Empty at a level past the sorts or the indexes.
std::vector<PivotNode> build_item_tree(std::span<const std::span<const std::uint32_t>> keys,
                                       std::size_t level, std::span<const model::PivotSort> sorts,
                                       std::span<const ItemIndex> indexes,
                                       std::span<const std::vector<std::uint32_t>> places = {});

// The labels of the first `limit` items of a field in item order (the
// field's sort is not applied); gathering stops once more than 100,000 items
// exist.
std::vector<std::string> pivot_field_items(const model::Workbook& workbook, const PivotCache& cache,
                                           std::size_t field, model::DateGroup group,
                                           std::size_t limit);

}  // namespace calvix::engine
