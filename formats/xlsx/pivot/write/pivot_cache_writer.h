// formats/xlsx/pivot/write/pivot_cache_writer.h — the pivot cache parts of a save:
// per pivot table its cache definition, its records, the relationships that
// tie them to the sheet and the workbook, and the registration of the table
// for the pivot table part written later in the save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/value.h"
#include "formats/xlsx/pivot/write/pivot_cache_builder.h"
#include "formats/xlsx/write/package_parts.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// A pivot table whose cache is written, waiting for its table part.
struct PendingPivotTable {
    std::string part_name;  // xl/pivotTables/pivotTable{m}.xml
    std::size_t sheet = 0;
    std::size_t pivot = 0;  // index in the sheet's pivots
    std::uint32_t cache_id = 0;
    std::vector<CacheField> fields;
    std::vector<std::optional<std::size_t>> axis_map;
};

// The pivot state of one save.
struct PivotSaveState {
    // (cacheId, target from the workbook part), in write order.
    std::vector<std::pair<std::uint32_t, std::string>> caches;
    std::vector<PendingPivotTable> pending;
    std::uint32_t table_counter = 0;
};

// Builds and writes the cache of each pivot of the sheet, in order, adding
// the pivotTable relationships to the sheet's list. A pivot that gets no
// cache is left out of the file and named in `left_out`.
void write_pivot_cache_parts(PivotSaveState& state, const model::Workbook& workbook,
                             std::size_t sheet_index, PackageParts& package,
                             RelationshipList& sheet_rels, std::vector<std::string>& left_out);

// The workbook part's pivotCaches element, adding one relationship per cache
// to the workbook's list; empty without caches.
std::string write_pivot_caches_element(const PivotSaveState& state,
                                       RelationshipList& workbook_rels);

// The distinct number formats of the pending tables' value fields, in
// first-seen order.
std::vector<std::string> collect_pivot_number_formats(const PivotSaveState& state,
                                                      const model::Workbook& workbook);

// One value element of a cache: <n v=""/>, <s v=""/>, <b v=""/>, <e v=""/>,
// <m/>, and <d v=""/> for a date when `as_date`.
void append_pivot_value_xml(std::string& out, const Value& value, bool date1904, bool as_date);
std::string pivot_value_xml(const Value& value, bool date1904, bool as_date);

// 2024-01-05T00:00:00; none when the serial is no date.
std::optional<std::string> pivot_iso_datetime(bool date1904, double serial);

// The parts of one built cache, as text.
std::string pivot_cache_definition_xml(const PivotCacheBuild& build, bool date1904,
                                       std::string_view records_rel_id);
std::string pivot_cache_records_xml(const PivotCacheBuild& build, const model::Sheet& source,
                                    bool date1904);

}  // namespace calvix::xlsx
