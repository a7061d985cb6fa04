// engine/pivot/pivot_items.h — the items of a row or column field: one per
// identity key (texts fold case, numbers by their exact bits, dates grouped
// by year, quarter, month or day), their labels and their order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/value.h"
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

// Item order: class, then number by IEEE total order, then sort text byte by
// byte. True when a sorts before b.
bool item_before(const PivotItem& a, const PivotItem& b) noexcept;

// The distinct items of one field in first-appearance order, with positions
// that never change.
// Positions looked up by text, the texts kept by the caller: open
// addressing over (hash, position) slots, so an index of many distinct texts
// costs no allocation per text and a lookup touches one or two slots.
class TextPositions {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The position whose text (`text_of(position)`) equals `text`, or kNone.
    template <class TextOf>
    std::uint32_t find(std::string_view text, std::uint64_t hash, TextOf&& text_of) const {
        if (slots_.empty()) return kNone;
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.position == kNone) return kNone;
            if (slot.hash == hash && text_of(slot.position) == text) return slot.position;
        }
    }
    // Adds a text known to be absent.
    void add(std::uint64_t hash, std::uint32_t position);

  private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t position = kNone;
    };
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

class ItemIndex {
  public:
    ItemIndex(const model::Workbook& workbook, model::DateGroup group, std::string number_format);

    // The position of the value's item, appending it on first sight.
    std::uint32_t intern(const Value& value, std::uint64_t record);

    const std::vector<PivotItem>& items() const noexcept { return items_; }
    std::size_t size() const noexcept { return items_.size(); }

  private:
    const model::Workbook* workbook_;
    model::DateGroup group_;
    std::string number_format_;
    std::vector<PivotItem> items_;
    TextPositions by_key_;  // item positions by their identity key
    // Fast paths by value identity: numbers by bit pattern, texts by their
    // exact spelling (each leads to the item of its one key). The spellings
    // sit end to end in one buffer.
    std::unordered_map<std::uint64_t, std::uint32_t> by_bits_;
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

// The tree of an area's distinct keys (item positions, outermost field
// first) at `level`: keys longer than the level grouped by their item there
// in order of first occurrence, each group a node whose children are the
// tree at the next level; the nodes sorted stably by the level's sort (Asc:
// item order; Desc: its reverse; None: first appearance). Empty at a level
// past the sorts or the indexes.
std::vector<PivotNode> build_item_tree(std::span<const std::span<const std::uint32_t>> keys,
                                       std::size_t level, std::span<const model::PivotSort> sorts,
                                       std::span<const ItemIndex> indexes);

// The labels of the first `limit` items of a field in item order (the
// field's sort is not applied); gathering stops once more than 100,000 items
// exist.
std::vector<std::string> pivot_field_items(const model::Workbook& workbook, const PivotCache& cache,
                                           std::size_t field, model::DateGroup group,
                                           std::size_t limit);

}  // namespace calvix::engine
