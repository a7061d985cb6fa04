// formats/xlsx/pivot/write/pivot_cache_writer.cpp — the cache definition and records
// parts and their relationships.
#include "formats/xlsx/pivot/write/pivot_cache_writer.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "core/date_serial.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/pivot/write/pivot_table_writer.h"
#include "formats/xlsx/write/doc_parts_xml.h"
#include "model/date_system.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Both XML parts declare these two namespaces on their root elements, while the two content types
// go to the package with the parts themselves. The relationship parts are added without a content
// type here.
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kDefinitionType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml";
constexpr std::string_view kRecordsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheRecords+xml";

// Builds part names and relationship targets from one running number, so the same number always
// yields the same name: "xl/pivotTables/pivotTable", 3 and ".xml" give
// xl/pivotTables/pivotTable3.xml.
std::string numbered(std::string_view head, std::uint64_t n, std::string_view tail) {
    std::string text(head);
    push_decimal(text, n);
    text += tail;
    return text;
}

// Maps a group level to the groupBy attribute of rangePr. None leaves the switch and shares the
// final return with any value outside the enum, so the attribute is never empty.
std::string_view group_by_text(model::DateGroup code) {
    switch (code) {
        case model::DateGroup::Years:
            return "years";
        case model::DateGroup::Quarters:
            return "quarters";
        case model::DateGroup::Months:
            return "months";
        case model::DateGroup::Days:
            return "days";
        case model::DateGroup::None:
            break;
    }
    return "range";
}

// Turns the field's folded statistics into the attributes of sharedItems, then lists the items if
// the field shares them. The attributes describe the whole column, so they are written even when
// no item list follows.
void append_shared_items(std::string& out, const CacheField& field, bool date1904) {
    const PivotFieldSummary& s = field.stats;
    out += "<sharedItems";
    if (field.is_group()) {
        out +=
            " containsSemiMixedTypes=\"0\" containsNonDate=\"0\" containsDate=\"1\" "
            "containsString=\"0\"";
        if (s.blank) out += " containsBlank=\"1\"";
        const auto min = pivot_iso_datetime(date1904, s.min);
        const auto max = pivot_iso_datetime(date1904, s.max);
        // The bounds are still zero when no number was folded in, so both dates depend on the
        // number flag as well as on the conversion. They are written as a pair or not at all.
        if (s.number && min && max) out += " minDate=\"" + *min + "\" maxDate=\"" + *max + "\"";
    } else {
        const bool non_numbers = s.text || s.boolean || s.error;
        // Attributes are written only where they differ from the format's defaults, which assume
        // text may occur. A column of 1, 2.5 and a blank gets containsString="0",
        // containsBlank="1", containsNumber="1", minValue 1 and maxValue 2.5;
        // containsSemiMixedTypes="0" is held back because of the blank, and containsInteger
        // because of 2.5. A column of short texts alone gets no attributes.
        if (!non_numbers) {
            if (!s.blank) out += " containsSemiMixedTypes=\"0\"";
            out += " containsString=\"0\"";
        }
        if (s.blank) out += " containsBlank=\"1\"";
        // Mixed means numbers next to text, booleans or errors; a blank among numbers does not
        // count, as containsBlank already tells it.
        if (s.number && non_numbers) out += " containsMixedTypes=\"1\"";
        if (s.number) {
            out += " containsNumber=\"1\"";
            if (!s.non_integer) out += " containsInteger=\"1\"";
            out += " minValue=\"" + format_xml_number(s.min) + "\" maxValue=\"" +
                   format_xml_number(s.max) + "\"";
        }
        if (s.long_text) out += " longText=\"1\"";
    }
    // Without a shared list the element closes here, and the records part then writes this field's
    // values inline instead of as indexes.
    if (!field.shared) {
        out += "/>";
        return;
    }
    out += " count=\"";
    push_decimal(out, field.shared_items.size());
    out += "\">";
    // Items keep their list order because the records refer to them by zero-based position: an x
    // element with v="2" means the third item written here.
    for (const Value& item : field.shared_items) append_pivot_value_xml(out, item, date1904, false);
    out += "</sharedItems>";
}

// Writes the grouping of a date field. Both par and base are positions in the cacheFields list, so
// the fields must be written in the order the build holds them.
void append_field_group(std::string& out, const CacheField& field, bool date1904) {
    out += "<fieldGroup";
    if (field.kind == CacheFieldKind::GroupWithParent) {
        out += " par=\"";
        push_decimal(out, field.parent);
        out += "\"";
    }
    out += " base=\"";
    push_decimal(out, field.base);
    out += "\"><rangePr groupBy=\"";
    out += group_by_text(field.group_code);
    out += "\"";
    const auto start = pivot_iso_datetime(date1904, field.group_start);
    const auto end = pivot_iso_datetime(date1904, field.group_end);
    if (start && end) out += " startDate=\"" + *start + "\" endDate=\"" + *end + "\"";
    out += "/><groupItems count=\"";
    push_decimal(out, field.group_items.size());
    out += "\">";
    // The first and last group items begin with "<" and ">", so the text must be escaped to keep
    // the attribute well-formed.
    for (const std::string& item : field.group_items)
        out += "<s v=\"" + escape_xml_attr(item) + "\"/>";
    out += "</groupItems></fieldGroup>";
}

}  // namespace

// Formats the parts of the serial under the workbook's date system. A four-digit year gives 19
// characters, well inside the buffer, and snprintf cuts off anything longer. Callers must handle
// the empty result, which here means either dropping the date attributes or writing a plain
// number.
std::optional<std::string> pivot_iso_datetime(bool date1904, double serial) {
    const auto parts = serial_to_datetime(date1904, serial);
    if (!parts) return std::nullopt;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", parts->year, parts->month,
                  parts->day, parts->hour, parts->minute, parts->second);
    return std::string(buffer);
}

void append_pivot_value_xml(std::string& out, const Value& value, bool date1904, bool as_date) {
    const Value* v = &value;
    // An array stands for its top-left element, and the loop repeats in case that element is
    // itself an array. An empty array at any depth becomes a missing value, the same reading the
    // field statistics use.
    while (v->is_array()) {
        const Array& array = v->as_array();
        if (array.data.empty()) {
            out += "<m/>";
            return;
        }
        v = &array.data.front();
    }
    switch (v->kind()) {
        case ValueKind::Number:
            // A number that does not convert to a date falls through to the plain number element,
            // so its value is still saved.
            if (as_date) {
                if (const auto iso = pivot_iso_datetime(date1904, v->as_number())) {
                    out += "<d v=\"" + *iso + "\"/>";
                    return;
                }
            }
            out += "<n v=\"" + format_xml_number(v->as_number()) + "\"/>";
            return;
        case ValueKind::Text:
            out += "<s v=\"" + escape_xml_attr(v->as_text()) + "\"/>";
            return;
        case ValueKind::Bool:
            out += v->as_bool() ? "<b v=\"1\"/>" : "<b v=\"0\"/>";
            return;
        case ValueKind::Error:
            out += "<e v=\"";
            out += error_literal(v->as_error());
            out += "\"/>";
            return;
        // The loop above has already unwrapped arrays, so in practice only empty values arrive
        // here.
        case ValueKind::Empty:
        case ValueKind::Array:
            out += "<m/>";
            return;
    }
}

std::string pivot_value_xml(const Value& value, bool date1904, bool as_date) {
    std::string out;
    append_pivot_value_xml(out, value, date1904, as_date);
    return out;
}

std::string pivot_cache_definition_xml(const PivotCacheBuild& build, bool date1904,
                                       std::string_view records_rel_id) {
    std::string out(kXmlDeclaration);
    out += "<pivotCacheDefinition xmlns=\"";
    out += kMainNs;
    out += "\" xmlns:r=\"";
    out += kRelNs;
    out += "\"";
    // The relationship id is used only when records exist; otherwise the caller passes an empty
    // string and saveData="0" states that the cache carries no records. The recordCount matches
    // the number of r elements in the records part.
    if (build.has_records) {
        out += " r:id=\"";
        out += records_rel_id;
        out += "\" recordCount=\"";
        push_decimal(out, build.record_rows.size());
        out += "\"";
    } else {
        out += " saveData=\"0\"";
    }
    out +=
        " refreshOnLoad=\"1\" refreshedBy=\"Tessary\" createdVersion=\"6\" "
        "refreshedVersion=\"6\" minRefreshableVersion=\"3\">";
    out += "<cacheSource type=\"worksheet\">";
    // Inserted as it stands, so the build must supply a complete element with its names already
    // escaped.
    out += build.area.source_xml;
    out += "</cacheSource><cacheFields count=\"";
    push_decimal(out, build.fields.size());
    out += "\">";
    for (const CacheField& field : build.fields) {
        out += "<cacheField name=\"" + escape_xml_attr(field.name) + "\" numFmtId=\"";
        out += field.is_group() ? "14" : "0";
        out += "\"";
        if (field.formula) out += " formula=\"" + escape_xml_attr(*field.formula) + "\"";
        // A field without a source column, such as a calculated field or a derived group level, is
        // marked as not coming from the source and gets no sharedItems. A grouped field that does
        // have a source column gets both sharedItems and fieldGroup.
        if (!field.source_col) out += " databaseField=\"0\"";
        out += ">";
        if (field.source_col) append_shared_items(out, field, date1904);
        if (field.is_group()) append_field_group(out, field, date1904);
        out += "</cacheField>";
    }
    out += "</cacheFields></pivotCacheDefinition>";
    return out;
}

// Needs a build with records: record_items must hold one entry per record row and source field.
// The first source_field_count fields must be those with a source column, since source_col is
// dereferenced unchecked below.
std::string pivot_cache_records_xml(const PivotCacheBuild& build, const model::Sheet& source,
                                    bool date1904) {
    std::string out(kXmlDeclaration);
    out += "<pivotCacheRecords xmlns=\"";
    out += kMainNs;
    out += "\" xmlns:r=\"";
    out += kRelNs;
    out += "\" count=\"";
    push_decimal(out, build.record_rows.size());
    out += "\">";
    const std::size_t width = build.source_field_count;
    for (std::size_t r = 0; r < build.record_rows.size(); ++r) {
        out += "<r>";
        for (std::size_t k = 0; k < width; ++k) {
            const CacheField& field = build.fields[k];
            // The indexes lie row by row: with a width of 4, row 2 and field 1 sit at 2 * 4 + 1 =
            // 9.
            const std::uint32_t item = build.record_items[r * width + k];
            if (field.shared && item != kInlineRecordValue) {
                out += "<x v=\"";
                push_decimal(out, item);
                out += "\"/>";
                continue;
            }
            // Inline values are read from the sheet again, so it must be the sheet of the source
            // area and unchanged since the build. The column is an offset: an area starting at
            // column 2 with source_col 3 reads column 5.
            const Value* value =
                source.value_ref_at(build.record_rows[r], build.area.first_col + *field.source_col);
            // A cell without a value still needs an element, because readers match the values of a
            // record to the fields by position.
            if (!value) {
                out += "<m/>";
                continue;
            }
            append_pivot_value_xml(out, *value, date1904, field.is_group());
        }
        out += "</r>";
    }
    out += "</pivotCacheRecords>";
    return out;
}

namespace {

// The save notes of the table's value fields that name no field of its cache
// (a field derived by grouping, say): the table part leaves them out.
void note_unresolved_values(std::vector<std::string>& left_out, const model::Sheet& sheet,
                            const model::PivotTable& pivot, std::span<const CacheField> fields) {
    // The resolved entries point back into pivot.values, so the test below compares addresses, not
    // names. Two value fields over the same source column are therefore judged separately.
    const auto resolved = resolve_pivot_data_fields(pivot.values, fields);
    for (const model::PivotValue& value : pivot.values) {
        if (std::ranges::any_of(resolved, [&](const auto& r) { return r.second == &value; }))
            continue;
        left_out.push_back(
            "sheet \"" + sheet.name + "\": PivotTable \"" + pivot.name + "\": the value field \"" +
            (value.name.empty() ? value.source_col : value.name) + "\" was not saved; \"" +
            value.source_col + "\" is neither a column of its source nor a calculated field");
    }
}

}  // namespace

// Numbers run on across sheets through the shared state, so one state must serve the whole save.
// For each pivot the records come first, since the definition needs their relationship id, and the
// fields are moved into the pending entry last.
void write_pivot_cache_parts(PivotSaveState& state, const model::Workbook& workbook,
                             std::size_t sheet_index, PackageParts& package,
                             RelationshipList& sheet_rels, std::vector<std::string>& left_out) {
    const model::Sheet& sheet = workbook.sheet(sheet_index);
    const bool date1904 = model::is_1904(workbook.date_system);
    for (std::size_t p = 0; p < sheet.pivots->size(); ++p) {
        const model::PivotTable& pivot = (*sheet.pivots)[p];
        PivotCacheResult built = build_pivot_cache(workbook, sheet_index, pivot);
        // A failed pivot leaves before any number is taken, so part names stay without gaps: if
        // the second of three fails, the others become 1 and 2.
        if (!built.build) {
            std::string text =
                "sheet \"" + sheet.name + "\": PivotTable \"" + pivot.name + "\" was not saved; ";
            switch (built.problem) {
                case PivotCacheProblem::NoSource:
                    text += "its source \"" + pivot.source +
                            "\" does not resolve to cells of this workbook (a range, a table "
                            "with a header row, or a defined name of one)";
                    break;
                case PivotCacheProblem::TooManyCells:
                    text += "its source holds more than 10,000,000 cells";
                    break;
                case PivotCacheProblem::NoSourceSheet:
                    text += "its source sheet is missing";
                    break;
            }
            left_out.push_back(std::move(text));
            continue;
        }
        PivotCacheBuild& build = *built.build;
        note_unresolved_values(left_out, sheet, pivot, build.fields);
        // The number is one more than the caches registered so far, so it serves as cache id and
        // part number only if the entry is appended below in the same pass.
        const std::uint32_t n = static_cast<std::uint32_t>(state.caches.size()) + 1;
        std::string records_id;
        if (build.has_records) {
            RelationshipList definition_rels;
            records_id = add_relationship(definition_rels, "pivotCacheRecords",
                                          numbered("pivotCacheRecords", n, ".xml"));
            package.add(numbered("xl/pivotCache/_rels/pivotCacheDefinition", n, ".xml.rels"),
                        relationships_xml(definition_rels));
            package.add(numbered("xl/pivotCache/pivotCacheRecords", n, ".xml"),
                        pivot_cache_records_xml(build, workbook.sheet(build.area.sheet), date1904),
                        kRecordsType);
        }
        package.add(numbered("xl/pivotCache/pivotCacheDefinition", n, ".xml"),
                    pivot_cache_definition_xml(build, date1904, records_id), kDefinitionType);
        // Targets are relative to the part that owns the relationship. The workbook part lies in
        // xl/, so this one has no "../", unlike those for the sheet and the table part.
        state.caches.emplace_back(n, numbered("pivotCache/pivotCacheDefinition", n, ".xml"));
        const std::uint32_t m = ++state.table_counter;
        add_relationship(sheet_rels, "pivotTable",
                         numbered("../pivotTables/pivotTable", m, ".xml"));
        RelationshipList table_rels;
        add_relationship(table_rels, "pivotCacheDefinition",
                         numbered("../pivotCache/pivotCacheDefinition", n, ".xml"));
        package.add(numbered("xl/pivotTables/_rels/pivotTable", m, ".xml.rels"),
                    relationships_xml(table_rels));
        PendingPivotTable pending;
        pending.part_name = numbered("xl/pivotTables/pivotTable", m, ".xml");
        pending.sheet = sheet_index;
        pending.pivot = p;
        pending.cache_id = n;
        // The lookup maps are emptied so that they do not stay in memory with the pending tables
        // until the end of the save.
        for (CacheField& field : build.fields) field.item_index.clear();
        // After this move the build has no fields left, so everything that reads them must come
        // earlier.
        pending.fields = std::move(build.fields);
        pending.axis_map = std::move(build.axis_map);
        state.pending.push_back(std::move(pending));
    }
}

// Must run after the last sheet's pivots are written and before the workbook's relationships are
// turned into text, since it reads the finished cache list and adds to those relationships. The
// ids written here are the ones the pending tables carry as cache_id.
std::string write_pivot_caches_element(const PivotSaveState& state,
                                       RelationshipList& workbook_rels) {
    if (state.caches.empty()) return {};
    std::string out = "<pivotCaches>";
    for (const auto& [id, target] : state.caches) {
        const std::string rel = add_relationship(workbook_rels, "pivotCacheDefinition", target);
        out += "<pivotCache cacheId=\"";
        push_decimal(out, id);
        out += "\" r:id=\"" + rel + "\"/>";
    }
    out += "</pivotCaches>";
    return out;
}

// The set only filters repeats while the vector keeps the order: formats "0.00", "0%", "0.00"
// return "0.00", "0%". Value fields without a format add nothing.
std::vector<std::string> collect_pivot_number_formats(const PivotSaveState& state,
                                                      const model::Workbook& workbook) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const PendingPivotTable& table : state.pending) {
        // Pending tables hold indexes rather than pointers, so both are checked against the given
        // workbook before use.
        if (table.sheet >= workbook.sheets.size()) continue;
        const model::Sheet& sheet = workbook.sheet(table.sheet);
        if (table.pivot >= sheet.pivots->size()) continue;
        for (const model::PivotValue& value : (*sheet.pivots)[table.pivot].values)
            if (value.number_format && seen.insert(*value.number_format).second)
                out.push_back(*value.number_format);
    }
    return out;
}

}  // namespace calvix::xlsx
