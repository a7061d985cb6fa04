// formats/xlsx/pivot/write/pivot_cache_builder.h — the pivot cache a save builds for
// each pivot table from its source at save time: the source rectangle, the
// cache fields with their statistics, date groups and shared items, the
// record rows, and where the pivot's row and column fields sit among the
// cache fields.
//
// The model keeps no caches; every save builds them anew, one per pivot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"
#include "model/objects/pivot_table.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// What one field's values hold, folded value by value; every flag starts
// false and the bounds mean nothing until `number` is set.
struct PivotFieldSummary {
    double min = 0;
    double max = 0;
    bool blank = false;
    bool text = false;
    bool number = false;
    bool non_integer = false;  // a number with a fractional part, or NaN
    bool boolean = false;
    bool error = false;
    bool long_text = false;  // a text of more than 255 characters

    // Folds one value; an array as its top-left element (an empty one as a
    // blank). Allocates nothing.
    void add_value(const Value& value) noexcept;

    friend bool operator==(const PivotFieldSummary&, const PivotFieldSummary&) = default;
};

// The rectangle a pivot's source stands for, and the worksheetSource element
// that names it in the cache definition.
struct SourceArea {
    std::uint32_t first_row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_row = 0;
    std::uint32_t last_col = 0;
    std::size_t sheet = 0;
    std::string source_xml;

    friend bool operator==(const SourceArea&, const SourceArea&) = default;
};

// The identity of a value among a field's shared items: numbers by their bit
// pattern (-0 as +0), texts by their full lower-case form.
struct ItemKey {
    enum class Kind : std::uint8_t { Blank, Number, Text, Bool, Error };
    Kind kind = Kind::Blank;
    std::uint64_t bits = 0;  // number pattern, boolean or error kind
    std::string text;

    friend bool operator==(const ItemKey&, const ItemKey&) = default;
};

struct ItemKeyHash {
    std::size_t operator()(const ItemKey& key) const noexcept;
};

enum class CacheFieldKind : std::uint8_t { Plain, Group, GroupWithParent };

struct CacheField {
    CacheFieldKind kind = CacheFieldKind::Plain;
    std::size_t parent = 0;  // for GroupWithParent: the next coarser level
    std::vector<std::string> group_items;
    std::size_t base = 0;  // the grouped field, for the group kinds
    double group_start = 0;
    double group_end = 0;
    model::DateGroup group_code = model::DateGroup::None;
    std::string name;
    std::vector<Value> shared_items;  // in first-seen order
    std::optional<std::string> formula;
    std::optional<std::uint32_t> source_col;  // offset within the rectangle
    PivotFieldSummary stats;
    std::unordered_map<ItemKey, std::uint32_t, ItemKeyHash> item_index;
    bool shared = false;

    bool is_group() const noexcept { return kind != CacheFieldKind::Plain; }
};

// The index a record value takes when its field's item list was full.
inline constexpr std::uint32_t kInlineRecordValue = 0xFFFFFFFFu;

struct PivotCacheBuild {
    SourceArea area;
    std::vector<CacheField> fields;
    std::vector<std::uint32_t> record_rows;  // sheet rows, in order
    // One entry per field of `rows` then `columns`: its cache field.
    std::vector<std::optional<std::size_t>> axis_map;
    // Whether the records part is written (record values within the limit).
    bool has_records = false;
    // With records: per record row, per field with a source column, the
    // shared-item index (kInlineRecordValue when the field shares none, or
    // the value did not fit the item list).
    std::vector<std::uint32_t> record_items;
    std::size_t source_field_count = 0;
};

// Why a pivot table could not be given a cache.
enum class PivotCacheProblem : std::uint8_t { NoSource, TooManyCells, NoSourceSheet };

// The source text resolved to a rectangle: a table, a (sheet-qualified)
// range, or a defined name naming either; `depth` counts the names passed
// through (0 for the first call).
std::optional<SourceArea> resolve_pivot_source(const model::Workbook& workbook,
                                               std::string_view source, std::size_t sheet_index,
                                               int depth);

// <worksheetSource ref="A1:D9" sheet="Data"/> with the first 31 characters
// of the sheet name.
std::string worksheet_source_xml(std::string_view sheet_name, const RangeRef& range);

// The group items of one date-group level between the start and end serials:
// "<start", the items of the unit, ">end".
std::vector<std::string> pivot_group_items(bool date1904, model::DateGroup code, double start,
                                           double end);

ItemKey pivot_item_key(const Value& value);

// The row fields followed by the column fields.
std::vector<const model::PivotField*> pivot_axis_fields(const model::PivotTable& pivot);

// The cache of the pivot on sheet `sheet_index`, or why it has none.
struct PivotCacheResult {
    std::optional<PivotCacheBuild> build;
    PivotCacheProblem problem = PivotCacheProblem::NoSource;
};
PivotCacheResult build_pivot_cache(const model::Workbook& workbook, std::size_t sheet_index,
                                   const model::PivotTable& pivot);

}  // namespace calvix::xlsx
