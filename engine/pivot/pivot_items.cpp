// engine/pivot/pivot_items.cpp — item keys, labels, order and the per-field
// item index.
#include "engine/pivot/pivot_items.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "core/date_serial.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_text_numbers.h"
#include "model/objects/pivot_item_order.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

namespace {

// Reduces a field's cell values to distinct items, each with a key that decides equality, a label
// and sort data, then orders them or nests them into trees. ItemIndex gives equal values one
// position in its item list and calls pivot_item_for_value only when its quicker lookups miss;
// texts that arrive already numbered skip that call altogether. build_item_tree works on those
// positions, so the indexes must be filled first and be the ones its keys were taken from.
// pivot_field_items runs the whole path for a single field and returns sorted labels.
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Distinct items beyond which pivot_field_items stops reading records.
constexpr std::size_t kGatherCap = 100'000;

bool date1904(const model::Workbook& workbook) {
    return workbook.date_system == model::DateSystem::D1904;
}

// The shortest digits that read back as the same double, so 3 gives "3". to_chars writes no
// terminator, hence the explicit end.
std::string shortest(double x) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    return std::string(buf, end);
}

// Reduces an array to its first element. An empty array yields a static empty value, so the
// returned reference stays valid after the call.
const Value& scalar(const Value& value) {
    static const Value empty;
    if (value.kind() != ValueKind::Array) return value;
    const Array& array = value.as_array();
    return array.data.empty() ? empty : array.data.front();
}

// IEEE total order as an integer key.
std::int64_t total_order(double x) noexcept {
    // Negative doubles grow in magnitude as their bits grow, so the bits below the sign are
    // flipped to reverse them. -0.0 becomes -1 and sorts just before +0.0, which is 0.
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

}  // namespace

// Builds the item of one value. The key's first letter names the kind of value, so a text "TRUE"
// (key "ttrue") never merges with the boolean (key "lTRUE"). Grouping applies to numbers only;
// other kinds ignore it.
PivotItem pivot_item_for_value(const model::Workbook& workbook, const Value& raw,
                               model::DateGroup group, std::string_view number_format,
                               std::uint64_t record) {
    const Value& value = scalar(raw);
    PivotItem item;
    item.first_record = record;
    switch (value.kind()) {
        case ValueKind::Number: {
            const double x = value.as_number();
            if (group != model::DateGroup::None) {
                // A number that does not convert to a date leaves this block without a break and
                // becomes a plain number item below.
                if (const auto dt = serial_to_datetime(date1904(workbook), x)) {
                    double number = 0;
                    switch (group) {
                        case model::DateGroup::Years:
                            number = dt->year;
                            item.label = std::to_string(dt->year);
                            break;
                        case model::DateGroup::Quarters:
                            // Integer division maps months 1-3 to 1 and 10-12 to 4; August gives 7
                            // / 3 + 1 = 3, "Qtr3".
                            number = (dt->month - 1) / 3 + 1;
                            item.label = "Qtr" + std::to_string((dt->month - 1) / 3 + 1);
                            break;
                        case model::DateGroup::Months:
                            number = dt->month;
                            item.label = std::string(kMonths[dt->month - 1]);
                            break;
                        default:
                            // Month and day without the year, so the same day of different years
                            // is one item. 5 March gives 305, which sorts after 28 February's 228,
                            // and the label "5-Mar".
                            number = dt->month * 100 + dt->day;
                            item.label =
                                std::to_string(dt->day) + "-" + std::string(kMonths[dt->month - 1]);
                            break;
                    }
                    // Built from the group number alone, so all dates of one group share a key,
                    // such as "g3" for March when grouping by months.
                    item.key = "g" + shortest(number);
                    item.value = Value::text_from_str(item.label);
                    item.number = number;
                    item.rank_class = kItemNumber;
                    break;
                }
            }
            // The key holds the exact bits, not the formatted text: 1.001 and 1.002 stay two items
            // even if the number format shows both as 1.00.
            item.key = "n" + std::to_string(std::bit_cast<std::uint64_t>(x));
            item.label = format_value_with(*numfmt::compile_number_format_cached(number_format),
                                           date1904(workbook), value);
            item.value = value;
            item.number = x;
            item.plain_number = true;
            item.rank_class = kItemNumber;
            break;
        }
        case ValueKind::Text:
            // The lowercase form makes the key, so "Apple" and "APPLE" are one item, while the
            // label keeps the spelling of the value passed in.
            item.sort_text = lowercase_full(value.as_text());
            item.key = "t" + item.sort_text;
            item.label = std::string(value.as_text());
            item.value = value;
            item.rank_class = kItemText;
            break;
        case ValueKind::Bool:
            item.key = value.as_bool() ? "lTRUE" : "lFALSE";
            item.label = value.as_bool() ? "TRUE" : "FALSE";
            item.value = value;
            item.number = value.as_bool() ? 1 : 0;
            item.rank_class = kItemBool;
            break;
        case ValueKind::Error:
            item.label = std::string(error_literal(value.as_error()));
            item.key = "e" + item.label;
            item.value = value;
            item.rank_class = kItemError;
            break;
        default:
            // Every remaining kind shares this key. A cell that really contains the text "(blank)"
            // has the key "t(blank)" and stays a separate item.
            item.key = "b";
            item.label = "(blank)";
            item.value = Value::text_from_str(item.label);
            item.rank_class = kItemBlank;
            break;
    }
    if (item.rank_class != kItemText) item.sort_text = lowercase_full(item.label);
    return item;
}

std::string item_label(const model::Workbook& workbook, const Value& value, model::DateGroup group,
                       std::string_view number_format) {
    // The record number only feeds first_record, which is dropped here, so 0 will do.
    return pivot_item_for_value(workbook, value, group, number_format, 0).label;
}

// Ascending order by kind, then number, then lowercase text. entry_order compares the same three
// things in packed form, so the two must be changed together.
bool item_before(const IndexedItem& a, const IndexedItem& b) noexcept {
    if (a.rank_class != b.rank_class) return a.rank_class < b.rank_class;
    const std::int64_t x = total_order(a.number), y = total_order(b.number);
    if (x != y) return x < y;
    return a.sort_text < b.sort_text;
}

// Copies the text into a block and returns a view of the copy. Blocks are never resized, so
// earlier views stay valid while the store keeps its blocks.
std::string_view ItemTextStore::keep(std::string_view text) {
    if (text.empty()) return {};
    // A text that does not fit starts a new block and the rest of the old one stays unused: with
    // 16,000 of 16,384 bytes taken, a text of 500 bytes opens another. A text longer than a block
    // gets one of its own size.
    if (text.size() > capacity_ - used_) {
        constexpr std::size_t kBlock = 16 * 1024;
        capacity_ = std::max(kBlock, text.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::copy(text.begin(), text.end(), at);
    used_ += text.size();
    return {at, text.size()};
}

// Keeps pointers to the workbook and the text numbers, so both must outlive the index. Without
// numbered texts, texts_ is not set here and each text takes the slower path.
ItemIndex::ItemIndex(const model::Workbook& workbook, model::DateGroup group,
                     std::string number_format, const PivotTextNumbers* texts)
    : workbook_(&workbook), group_(group), number_format_(std::move(number_format)) {
    if (texts && !texts->empty()) {
        texts_ = texts;
        by_number_.assign(texts->count(), TextPositions::kNone);
    }
}

namespace {

std::uint64_t text_hash(std::string_view text) noexcept {
    return std::hash<std::string_view>()(text);
}

}  // namespace

// Chooses the path for a value: texts numbered in advance are found by record, anything else by
// content. The record must therefore be the one the value came from, or the wrong number is looked
// up.
std::uint32_t ItemIndex::intern_first(const Value& raw, std::uint64_t record) {
    const Value& value = raw.kind() == ValueKind::Array ? scalar(raw) : raw;
    if (texts_ && value.kind() == ValueKind::Text && record < texts_->numbers.size()) {
        const std::uint32_t number = texts_->numbers[record];
        if (number != PivotTextNumbers::kNotText) return intern_numbered(number, value, record);
    }
    return intern_slowly(value, record);
}

// Finds the item through one array read, with no hashing or lowercasing. by_number_ holds kNone
// until a number is first met.
std::uint32_t ItemIndex::intern_numbered(std::uint32_t number, const Value& value,
                                         std::uint64_t record) {
    std::uint32_t& position = by_number_[number];
    if (position != TextPositions::kNone) return position;
    position = static_cast<std::uint32_t>(items_.size());
    IndexedItem& item = items_.emplace_back();
    item.key = texts_->key(number);
    item.sort_text = item.key.substr(1);
    // Points at the caller's value instead of a copy, so that value must stay in place as long as
    // the index is used.
    item.value = &value;
    item.first_record = static_cast<std::uint32_t>(record);
    item.text_rank = texts_->ranks[number];
    item.rank_class = kItemText;
    return position;
}

// Tries the cheap lookups first (exact bits for a number, address and then spelling for a text)
// and builds a full item only when they miss. The result is then remembered, so the same bits or
// spelling is not built again.
std::uint32_t ItemIndex::intern_slowly(const Value& value, std::uint64_t record) {
    const bool number = value.kind() == ValueKind::Number;
    const bool text = value.kind() == ValueKind::Text;
    std::uint64_t spelling_hash = 0;
    if (number) {
        if (const std::uint32_t seen =
                by_bits_.find(std::bit_cast<std::uint64_t>(value.as_number()));
            seen != FlatMap::kNone)
            return seen;
    } else if (text) {
        const std::string_view written = value.as_text();
        // Picks a slot by the address of the characters, dropping the low four bits, which vary
        // little between allocations.
        Recent& slot =
            recent_[(reinterpret_cast<std::uintptr_t>(written.data()) >> 4) % recent_.size()];
        // An equal address is not proof, since the memory may have been reused or the length may
        // differ, so the remembered spelling is compared as well.
        if (slot.data == written.data() && slot.spelling != TextPositions::kNone &&
            spelling(slot.spelling) == written)
            return spellings_[slot.spelling].position;
        spelling_hash = text_hash(written);
        const std::uint32_t seen =
            by_spelling_.find(written, spelling_hash, [&](std::uint32_t i) { return spelling(i); });
        if (seen != TextPositions::kNone) {
            slot = {written.data(), seen};
            return spellings_[seen].position;
        }
    }
    PivotItem found = pivot_item_for_value(*workbook_, value, group_, number_format_, record);
    const std::uint64_t key_hash = text_hash(found.key);
    // A new spelling or number can still belong to a known item: "APPLE" after "Apple", or a
    // second March date when grouping by months. The first one met supplies the label and
    // first_record.
    std::uint32_t position = by_key_.find(
        found.key, key_hash, [&](std::uint32_t p) -> std::string_view { return items_[p].key; });
    if (position == TextPositions::kNone) {
        position = static_cast<std::uint32_t>(items_.size());
        IndexedItem& item = items_.emplace_back();
        item.key = store_.keep(found.key);
        // The item points into kept_, so kept_ must not move its elements when it grows.
        item.value = &kept_.emplace_back(std::move(found.value));
        if (text) {
            // A text's label is its own spelling and its sort text its key's.
            item.sort_text = item.key.substr(1);
        } else {
            item.shown = store_.keep(found.label);
            // Shares the label's storage when lowercasing changed nothing, as for "12.5"; "TRUE"
            // needs a second copy, "true".
            item.sort_text =
                found.sort_text == found.label ? item.shown : store_.keep(found.sort_text);
        }
        item.number = found.number;
        item.first_record = static_cast<std::uint32_t>(record);
        item.plain_number = found.plain_number;
        item.rank_class = found.rank_class;
        by_key_.add(key_hash, position);
    }
    if (number) {
        bool fresh = false;
        // Remembers the bits even when the item already existed, so each date serial of a group is
        // converted only once.
        by_bits_.get_or_add(
            std::bit_cast<std::uint64_t>(value.as_number()), [&] { return position; }, fresh);
    } else if (text) {
        const std::string_view written = value.as_text();
        // Stores an offset rather than a view, because appending may move spelling_text_. The
        // offset is its size before the append, so this must come first.
        spellings_.push_back(
            {spelling_text_.size(), static_cast<std::uint32_t>(written.size()), position});
        spelling_text_.append(written);
        by_spelling_.add(spelling_hash, static_cast<std::uint32_t>(spellings_.size() - 1));
    }
    return position;
}

namespace {

// An item's sort key packed next to its node, so sorting a level reads one
// small contiguous array instead of the items themselves.
// The first 16 bytes of the text, big-endian and padded with zeros, order
// two texts byte by byte whenever they differ; only equal heads (a text of
// NUL bytes, or two texts alike that far) compare the whole texts.
struct SortEntry {
    std::int64_t order = 0;
    std::uint64_t head[2] = {0, 0};
    std::string_view text;
    std::uint32_t node = 0;
    std::uint8_t rank_class = 0;
};

// Byte 0 goes to the top of head[0] and byte 8 to the top of head[1]: "ab" gives
// 0x6162000000000000. The bytes are OR-ed in, so head must start as zeros, and the unsigned cast
// keeps bytes from 0x80 up from spreading their sign.
void set_head(SortEntry& e) noexcept {
    for (std::size_t i = 0; i < 16 && i < e.text.size(); ++i)
        e.head[i / 8] |= std::uint64_t{static_cast<unsigned char>(e.text[i])} << (56 - 8 * (i % 8));
}

// Negative, zero or positive as a sorts before, with or after b.
int entry_order(const SortEntry& a, const SortEntry& b) noexcept {
    if (a.rank_class != b.rank_class) return a.rank_class < b.rank_class ? -1 : 1;
    if (a.order != b.order) return a.order < b.order ? -1 : 1;
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0] ? -1 : 1;
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1] ? -1 : 1;
    return a.text.compare(b.text);
}

// Nodes whose items are all numbered texts, placed by their ranks (distinct,
// as the items are) in one pass instead of sorted; none when another item
// is among them or the ranks spread far wider than the nodes.
std::optional<std::vector<PivotNode>> sort_by_text_rank(std::vector<PivotNode>& nodes,
                                                        const std::vector<IndexedItem>& items,
                                                        bool ascending) {
    std::uint32_t top = 0;
    for (const PivotNode& node : nodes) {
        const IndexedItem& item = items[node.item];
        // Both early returns come before any node is moved, so the caller can still sort the
        // untouched nodes.
        if (item.text_rank == IndexedItem::kNoTextRank) return std::nullopt;
        top = std::max(top, item.text_rank);
    }
    // Keeps the table to at most four entries per node: three nodes accept a top rank of 11 (11 /
    // 4 = 2) but not 12. An empty list also returns here.
    if (top / 4 >= nodes.size()) return std::nullopt;
    constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<std::uint32_t> at(std::size_t{top} + 1, kEmpty);
    // Ranks 5, 1 and 3 fill entries 5, 1 and 3 of a table of six; reading it forwards gives 1, 3,
    // 5 and backwards 5, 3, 1.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        at[items[nodes[i].item].text_rank] = static_cast<std::uint32_t>(i);
    std::vector<PivotNode> sorted;
    sorted.reserve(nodes.size());
    auto take = [&](std::uint32_t i) {
        if (i != kEmpty) sorted.push_back(std::move(nodes[i]));
    };
    if (ascending)
        for (std::uint32_t i : at) take(i);
    else
        for (auto i = at.rbegin(); i != at.rend(); ++i) take(*i);
    return sorted;
}

}  // namespace

// Labels are passed in item order, since build_item_tree looks up the resulting places by item
// position.
std::vector<std::uint32_t> manual_item_places(const ItemIndex& index,
                                              std::span<const std::string> order) {
    std::vector<std::string_view> labels;
    labels.reserve(index.size());
    for (const IndexedItem& item : index.items()) labels.push_back(item.label());
    return model::manual_item_places(labels, order);
}

// Groups the keys by their item at this level, builds each group's children from the next level,
// then sorts the siblings. Keys (0,2), (1,0), (0,3) give node 0 with children 2 and 3, and node 1
// with child 0, before sorting.
std::vector<PivotNode> build_item_tree(std::span<const std::span<const std::uint32_t>> keys,
                                       std::size_t level, std::span<const model::PivotSort> sorts,
                                       std::span<const ItemIndex> indexes,
                                       std::span<const std::vector<std::uint32_t>> places) {
    std::vector<PivotNode> nodes;
    if (level >= sorts.size() || level >= indexes.size()) return nodes;
    // Below the last level there is nothing to group.
    const bool inner = level + 1 < sorts.size() && level + 1 < indexes.size();
    std::vector<std::vector<std::span<const std::uint32_t>>> groups;
    // Each item's node: a table over the level's items when that costs no
    // more than a few steps per key, else a hash map.
    const std::size_t item_count = indexes[level].size();
    constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);
    std::vector<std::size_t> dense;
    std::unordered_map<std::uint32_t, std::size_t> sparse;
    // With 100 keys, up to 400 items use the table. Beyond that dense stays empty, so the size
    // test in the loop sends each item to the hash map.
    if (item_count <= 4 * keys.size()) dense.assign(item_count, kNoNode);
    for (const std::span<const std::uint32_t> key : keys) {
        // A key that ends above this level adds no node here.
        if (key.size() <= level) continue;
        const std::uint32_t item = key[level];
        std::size_t* at = nullptr;
        if (item < dense.size()) {
            at = &dense[item];
        } else {
            at = &sparse.try_emplace(item, kNoNode).first->second;
        }
        if (*at == kNoNode) {
            *at = nodes.size();
            nodes.push_back(PivotNode{item, {}});
            // Keeps groups parallel to nodes, so one index serves both.
            if (inner) groups.emplace_back();
        }
        if (inner) groups[*at].push_back(key);
    }
    // Children are built before the sort because groups[i] matches nodes[i] only in the order of
    // first appearance.
    if (inner)
        for (std::size_t i = 0; i < nodes.size(); ++i)
            nodes[i].children = build_item_tree(groups[i], level + 1, sorts, indexes, places);
    const std::vector<IndexedItem>& items = indexes[level].items();
    if (sorts[level] == model::PivotSort::None) {
        // Without a manual order each item gets kUnlistedItem, so all tie and fall back to the
        // record in which they first appeared.
        const std::vector<std::uint32_t>* placed =
            level < places.size() && !places[level].empty() ? &places[level] : nullptr;
        const auto place = [&](std::uint32_t item) {
            return placed && item < placed->size() ? (*placed)[item] : model::kUnlistedItem;
        };
        std::ranges::stable_sort(nodes, [&](const PivotNode& a, const PivotNode& b) {
            const std::uint32_t pa = place(a.item), pb = place(b.item);
            if (pa != pb) return pa < pb;
            return items[a.item].first_record < items[b.item].first_record;
        });
        return nodes;
    }
    if (auto ranked = sort_by_text_rank(nodes, items, sorts[level] == model::PivotSort::Asc))
        return std::move(*ranked);
    std::vector<SortEntry> entries;
    entries.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const IndexedItem& item = items[nodes[i].item];
        SortEntry& e = entries.emplace_back();
        e.order = total_order(item.number);
        e.node = static_cast<std::uint32_t>(i);
        e.rank_class = item.rank_class;
        // Numbered texts are ranked already, and an index numbers all its
        // texts or none.
        if (item.text_rank != IndexedItem::kNoTextRank) {
            // The rank alone decides here: text stays empty and head[1] zero, so entry_order
            // settles on head[0].
            e.head[0] = item.text_rank;
        } else {
            e.text = item.sort_text;
            set_head(e);
        }
    }
    // Equal items keep their nodes' order, as a stable sort would, without
    // its buffer: the node number breaks ties.
    const int sign = sorts[level] == model::PivotSort::Asc ? 1 : -1;
    // The sign reverses only the comparison of items; ties follow the node number in both
    // directions.
    std::ranges::sort(entries, [sign](const SortEntry& a, const SortEntry& b) {
        const int order = entry_order(a, b) * sign;
        return order < 0 || (order == 0 && a.node < b.node);
    });
    std::vector<PivotNode> sorted;
    sorted.reserve(nodes.size());
    // Only the small entries were sorted; each node, with its whole subtree, is moved once.
    for (const SortEntry& e : entries) sorted.push_back(std::move(nodes[e.node]));
    return sorted;
}

// The labels of a field in ascending order, at most `limit` of them. The limit is applied after
// sorting, so it keeps the first labels in sort order, not the first found.
std::vector<std::string> pivot_field_items(const model::Workbook& workbook, const PivotCache& cache,
                                           std::size_t field, model::DateGroup group,
                                           std::size_t limit) {
    const std::string format =
        field < cache.number_formats.size() ? cache.number_formats[field] : "General";
    ItemIndex index(workbook, group, format,
                    field < cache.texts.size() ? &cache.texts[field] : nullptr);
    const std::size_t records = cache.record_count();
    // The width test makes a field outside the cache give an empty list instead of reading past a
    // record.
    for (std::size_t r = 0; r < records && field < cache.width(); ++r) {
        // Checked before each record, so up to 100,001 distinct items are gathered; items that
        // first appear in later records are not listed.
        if (r > 0 && index.size() > kGatherCap) break;
        index.intern(cache.record(r)[field], r);
    }
    std::vector<const IndexedItem*> order;
    for (const IndexedItem& item : index.items()) order.push_back(&item);
    // Sorts pointers so that the index's items stay at their positions; nothing may be interned
    // from here on, as that could move the items.
    std::ranges::stable_sort(
        order, [](const IndexedItem* a, const IndexedItem* b) { return item_before(*a, *b); });
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < order.size() && i < limit; ++i)
        labels.emplace_back(order[i]->label());
    return labels;
}

}  // namespace calvix::engine
