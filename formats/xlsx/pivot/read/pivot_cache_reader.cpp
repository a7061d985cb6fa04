// formats/xlsx/pivot/read/pivot_cache_reader.cpp — cache ids, cache definitions,
// field groups and item texts.
#include "formats/xlsx/pivot/read/pivot_cache_reader.h"

#include "core/general_format.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "formats/shared/limits.h"
#include "formats/xlsx/absolute_range_text.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/iso_date.h"

namespace calvix::xlsx {

namespace {

// Reads one pivot cache definition into a PivotCacheInfo, whose field and item positions the table
// reader later indexes into. read_pivot_cache loads the part, checks its root and source type,
// settles the source text, and only then walks the cacheField elements, passing shared items and
// groups to pivot_item_texts and read_field_group. A cache that cannot be used comes back as an
// empty optional, while an error from loading the part is passed up unchanged.
// read_pivot_cache_ids separately links the workbook's cache ids to their parts.
constexpr std::string_view kNoWorksheetSource =
    "a PivotTable's cache has no worksheet source; kept as plain cells";

// An empty optional compares unequal to every literal, so a missing groupBy needs no test of its
// own and ends at nullopt.
std::optional<model::DateGroup> date_group_of(std::optional<std::string_view> group_by) {
    if (group_by == "years") return model::DateGroup::Years;
    if (group_by == "quarters") return model::DateGroup::Quarters;
    if (group_by == "months") return model::DateGroup::Months;
    if (group_by == "days") return model::DateGroup::Days;
    return std::nullopt;
}

// The source text of a worksheetSource; none (with its note) when neither a
// name nor a usable reference is there.
std::optional<std::string> source_text(XlsxReadContext& ctx, const XmlElement& source,
                                       std::string_view sheet_name) {
    // A name takes precedence over ref. One made only of white space is passed over, and the
    // reference is tried instead.
    if (const auto name = source.attr("name")) {
        const std::string_view trimmed = trim_white_space(*name);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    // This only adds a note; the reference below is still read as written.
    if (source.attr("id"))
        ctx.note(
            "a PivotTable's source is in another workbook; its source reference may not "
            "resolve");
    const auto ref = source.attr("ref");
    const auto range = ref ? parse_range_ref(strip_dollar_signs(*ref)) : std::nullopt;
    if (!range) {
        ctx.note("a PivotTable's source reference is missing or invalid; kept as plain cells");
        return std::nullopt;
    }
    const auto sheet = source.attr("sheet");
    // A missing or empty sheet attribute means the sheet passed in by the caller, so the result is
    // qualified either way.
    const std::string_view on = sheet && !sheet->empty() ? *sheet : sheet_name;
    return quote_sheet_name(on) + "!" + absolute_range_text(*range);
}

}  // namespace

std::unordered_map<std::uint32_t, std::string> read_pivot_cache_ids(
    const XmlElement& workbook, std::span<const PartRelationship> rels) {
    std::unordered_map<std::uint32_t, std::string> out;
    const XmlElement* caches = workbook.child("pivotCaches");
    if (!caches) return out;
    for (const XmlElement* cache : caches->children_named("pivotCache")) {
        const auto id = cache->attr_u32("cacheId");
        const auto rel_id = cache->attr("id");
        // Entries without a usable id or relationship are left out silently. When two entries
        // share a cacheId, the later one that resolves replaces the earlier.
        if (!id || !rel_id) continue;
        const PartRelationship* rel = find_relationship_by_id(rels, *rel_id);
        if (!rel) continue;
        out[*id] = rel->target;
    }
    return out;
}

std::string pivot_item_text(const XmlElement& item, bool date1904) {
    const std::string_view v = item.attr("v").value_or("");
    if (item.name == "b") {
        const std::string_view t = trim_white_space(v);
        return t == "1" || t == "true" ? "TRUE" : "FALSE";
    }
    if (item.name == "d") {
        // A date becomes the text of its serial number, not a formatted date, and the serial
        // depends on date1904. A value that does not parse is kept as written.
        if (const auto serial = parse_iso_date_serial(v, date1904)) return format_general(*serial);
        return std::string(v);
    }
    if (item.name == "m") return "(blank)";
    if (item.name == "n") {
        if (const auto x = parse_xml_number(v)) return format_general(*x);
        return std::string(v);
    }
    // Every other element, strings included, keeps v unchanged; a missing v gives an empty text.
    return std::string(v);
}

// Gives exactly one text per child, whatever its element name, so that index n still means the nth
// child. Skipping a child would shift all later items.
std::vector<std::string> pivot_item_texts(std::span<const XmlElement> items, bool date1904) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (const XmlElement& item : items) out.push_back(pivot_item_text(item, date1904));
    return out;
}

FieldGroup read_field_group(const XmlElement& group, bool date1904) {
    FieldGroup out;
    out.base = group.attr_u32("base");
    if (const XmlElement* range = group.child("rangePr"))
        out.date_group = date_group_of(range->attr("groupBy"));
    if (const XmlElement* items = group.child("groupItems"))
        out.items = pivot_item_texts(items->children, date1904);
    return out;
}

calvix::Expected<std::optional<PivotCacheInfo>, XlsxError> read_pivot_cache(
    XlsxReadContext& ctx, std::string_view part, std::string_view sheet_name) {
    auto root = read_optional_xml_part(ctx, part);
    if (!root) return std::unexpected(std::move(root.error()));
    // Two layers are checked here: the outer one holds a read error, the inner one is empty when
    // there is no document to read.
    if (!*root) return std::optional<PivotCacheInfo>{};
    const XmlElement& definition = **root;
    if (definition.name != "pivotCacheDefinition") {
        ctx.note(std::string(part) +
                 " is not a pivot cache definition; its PivotTable was kept as plain cells");
        return std::optional<PivotCacheInfo>{};
    }
    const XmlElement* cache_source = definition.child("cacheSource");
    if (!cache_source) {
        ctx.note(kNoWorksheetSource);
        return std::optional<PivotCacheInfo>{};
    }
    // A cacheSource without a type counts as a worksheet source.
    const std::string_view type = cache_source->attr("type").value_or("worksheet");
    if (type != "worksheet") {
        ctx.note("PivotTables with a " + std::string(type) +
                 " data source are not supported; kept as plain cells");
        return std::optional<PivotCacheInfo>{};
    }
    const XmlElement* worksheet = cache_source->child("worksheetSource");
    if (!worksheet) {
        ctx.note(kNoWorksheetSource);
        return std::optional<PivotCacheInfo>{};
    }
    auto source = source_text(ctx, *worksheet, sheet_name);
    if (!source) return std::optional<PivotCacheInfo>{};

    PivotCacheInfo info;
    info.source = std::move(*source);
    if (const XmlElement* fields = definition.child("cacheFields")) {
        for (const XmlElement& field : fields->children) {
            if (field.name != "cacheField") continue;
            // Fields past the limit are dropped without a note; the table reader then finds their
            // indexes out of range.
            if (info.fields.size() >= kMaxPivotCacheFields) break;
            CacheFieldInfo f;
            if (const XmlElement* shared = field.child("sharedItems"))
                f.items = pivot_item_texts(shared->children, ctx.date1904);
            if (const XmlElement* group = field.child("fieldGroup"))
                f.group = read_field_group(*group, ctx.date1904);
            f.name = std::string(field.attr("name").value_or(""));
            f.database_field = field.attr_bool("databaseField").value_or(true);
            // The mere presence of the attribute marks a calculated field, even if its text is
            // empty. resolve_pivot_source_field relies on this to refuse the field on an axis.
            if (const auto formula = field.attr("formula")) f.formula = std::string(*formula);
            info.fields.push_back(std::move(f));
        }
    }
    if (info.fields.empty()) {
        ctx.note("a PivotTable's cache has no fields; kept as plain cells");
        return std::optional<PivotCacheInfo>{};
    }
    return std::optional<PivotCacheInfo>{std::move(info)};
}

}  // namespace calvix::xlsx
