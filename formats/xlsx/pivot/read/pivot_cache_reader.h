// formats/xlsx/pivot/read/pivot_cache_reader.h — the pivot cache definitions of an
// opened package: where each cache id's part is, and per part its source and
// fields with their item texts, groupings and formulas.
//
// Only definitions are read; the records part is never opened, since the
// engine computes a pivot table from its source.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/expected.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/objects/pivot_table.h"

namespace calvix::xlsx {

// One fieldGroup: the field it is built on, its unit (none for a unit the
// model cannot hold: numeric ranges, hours, a missing groupBy) and its items.
struct FieldGroup {
    std::optional<std::uint32_t> base;
    std::optional<model::DateGroup> date_group;
    std::vector<std::string> items;

    friend bool operator==(const FieldGroup&, const FieldGroup&) = default;
};

struct CacheFieldInfo {
    std::string name;
    std::vector<std::string> items;  // texts of the shared items
    std::optional<FieldGroup> group;
    std::optional<std::string> formula;  // a calculated field
    bool database_field = true;          // false: derived from another field

    // The texts item indexes of the table definition count in.
    const std::vector<std::string>& item_texts() const noexcept {
        return group && !group->items.empty() ? group->items : items;
    }

    friend bool operator==(const CacheFieldInfo&, const CacheFieldInfo&) = default;
};

struct PivotCacheInfo {
    std::string source;  // a name, or a sheet-qualified absolute range
    std::vector<CacheFieldInfo> fields;

    friend bool operator==(const PivotCacheInfo&, const PivotCacheInfo&) = default;
};

// The caches of one open, shared by the sheets read in turn.
struct PivotCacheIndex {
    std::unordered_map<std::uint32_t, std::string> cache_parts;  // cacheId -> part
    // Parsed definitions by part name; none for a cache found unusable.
    std::map<std::string, std::optional<PivotCacheInfo>, std::less<>> parsed;
    // The size errors of caches too large to read, by part name: each sheet
    // whose tables they drop says so.
    std::map<std::string, XlsxError, std::less<>> too_large;
    std::uint32_t next_id = 1;
};

// cacheId -> definition part from the workbook's pivotCaches.
std::unordered_map<std::uint32_t, std::string> read_pivot_cache_ids(
    const XmlElement& workbook, std::span<const PartRelationship> rels);

// The display text of one shared or group item.
std::string pivot_item_text(const XmlElement& item, bool date1904);
std::vector<std::string> pivot_item_texts(std::span<const XmlElement> items, bool date1904);

FieldGroup read_field_group(const XmlElement& group, bool date1904);

// The cache of one definition part; none (with a note) when it cannot be
// used. A part over the size limits is the one error.
[[nodiscard]] calvix::Expected<std::optional<PivotCacheInfo>, XlsxError> read_pivot_cache(
    XlsxReadContext& ctx, std::string_view part, std::string_view sheet_name);

}  // namespace calvix::xlsx
