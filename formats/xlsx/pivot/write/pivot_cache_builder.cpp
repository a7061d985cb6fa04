// formats/xlsx/pivot/write/pivot_cache_builder.cpp — resolving a pivot's source and
// building its cache fields, records and axis map.
#include "formats/xlsx/pivot/write/pivot_cache_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/date_serial.h"
#include "core/general_format.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/pivot_names.h"
#include "formats/xlsx/write/range_list_text.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// An array stands for its top-left element; an empty array for a blank.
const Value* first_of(const Value* value) noexcept {
    // Loops because the top-left element can itself be an array. A null pointer passes straight
    // through, so callers test the result once for both a missing cell and an empty array.
    while (value && value->is_array()) {
        const Array& array = value->as_array();
        if (array.data.empty()) return nullptr;
        value = &array.data.front();
    }
    return value;
}

// One static blank that outlives each call, which lets cell_value return a reference even where
// the sheet stores nothing.
const Value& empty_cache_value() {
    static const Value empty;
    return empty;
}

// The reference points into the sheet or at the shared blank, so it holds while the sheet is
// unchanged. An array cell yields its first element, so the callers here see a scalar or a blank.
const Value& cell_value(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value* value = first_of(sheet.value_ref_at(row, col));
    return value ? *value : empty_cache_value();
}

// Decides whether a table can be written by name in the source XML. "Sales_2024" passes; "AB12"
// fails because it reads as a cell reference, "2024" because a digit cannot come first, and "My
// Table" because of the space.
bool is_name_form(std::string_view name) {
    if (name.empty() || parse_cell_ref(name)) return false;
    std::size_t pos = 0;
    bool first = true;
    while (pos < name.size()) {
        const char32_t c = next_code_point(name, pos);
        const bool ok = c == '_' || is_alphabetic(c) || (!first && (c == '.' || is_numeric(c)));
        if (!ok) return false;
        first = false;
    }
    return true;
}

RangeRef rect_of(const SourceArea& area) {
    return RangeRef{CellRef{area.first_row, area.first_col}, CellRef{area.last_row, area.last_col}};
}

// Turns a table into an area whose first row is the header. A table without a header row yields
// nothing, since build_pivot_cache takes its field names from that row.
std::optional<SourceArea> table_source(const model::Workbook& workbook, std::string_view text) {
    const auto location = workbook.find_table(text);
    if (!location) return std::nullopt;
    const model::Sheet& sheet = workbook.sheet(location->sheet);
    const model::Table& table = (*sheet.tables)[location->table];
    if (!table.header_row) return std::nullopt;
    const std::uint32_t top = std::min(table.range.start.row, table.range.end.row);
    std::uint32_t bottom = std::max(table.range.start.row, table.range.end.row);
    // The totals row is not data, so it is left out: rows 0 to 10 with totals become 0 to 9. The
    // bottom > top test keeps a one-row table from ending above its own header.
    if (table.totals_row && bottom > top) --bottom;
    SourceArea area;
    area.first_row = top;
    area.last_row = bottom;
    area.first_col = std::min(table.range.start.col, table.range.end.col);
    area.last_col = std::max(table.range.start.col, table.range.end.col);
    area.sheet = location->sheet;
    // A name is written where it has a usable form; otherwise the table is described by its sheet
    // and the trimmed rectangle, which is why the bounds are filled in first.
    area.source_xml = is_name_form(table.name)
                          ? "<worksheetSource name=\"" + escape_xml_attr(table.name) + "\"/>"
                          : worksheet_source_xml(sheet.name, rect_of(area));
    return area;
}

// An explicit sheet text overrides sheet_index, and an unknown sheet name fails instead of falling
// back to the pivot's own sheet.
std::optional<SourceArea> range_source(const model::Workbook& workbook, std::size_t sheet_index,
                                       std::optional<std::string_view> sheet_text,
                                       const RangeRef& range) {
    std::size_t sheet_at = sheet_index;
    if (sheet_text) {
        const std::string wanted = unquote_sheet_name(*sheet_text);
        const std::optional<std::size_t> found = workbook.sheet_index(wanted);
        if (!found) return std::nullopt;
        sheet_at = *found;
    }
    if (sheet_at >= workbook.sheets.size()) return std::nullopt;
    const model::Sheet& sheet = workbook.sheet(sheet_at);
    RangeRef rect = range;
    const bool all_rows = rect.start.row == 0 && rect.end.row >= kLastRow;
    const bool all_cols = rect.start.col == 0 && rect.end.col >= kLastCol;
    // Whole-row and whole-column references are clipped to the used cells, or they would span the
    // full grid. With A:C and used cells B2:D50 the result is B2:C50. No overlap, or an empty
    // sheet, means no source. Other ranges keep their size, blank cells included.
    if (all_rows || all_cols) {
        const auto used = sheet.used_range();
        if (!used) return std::nullopt;
        const std::uint32_t r1 = std::max(rect.start.row, used->start.row);
        const std::uint32_t c1 = std::max(rect.start.col, used->start.col);
        const std::uint32_t r2 = std::min(rect.end.row, used->end.row);
        const std::uint32_t c2 = std::min(rect.end.col, used->end.col);
        if (r1 > r2 || c1 > c2) return std::nullopt;
        rect = RangeRef{CellRef{r1, c1}, CellRef{r2, c2}};
    }
    SourceArea area{rect.start.row, rect.start.col, rect.end.row, rect.end.col, sheet_at, {}};
    area.source_xml = worksheet_source_xml(sheet.name, rect);
    return area;
}

// Picks the next free name "{base}{n}" from the base's counter on, for
// names compared by their lower-case forms.
class UniqueFieldNames {
  public:
    bool taken(std::string_view name) const { return used_.contains(lowercase_full(name)); }
    // Three claims of "Sales" give "Sales", "Sales2" and "Sales3". The counter belongs to the
    // lower-cased base and is kept between calls, so many equal headers do not search again from
    // 2; a number already taken by a real header is passed over.
    std::string claim(const std::string& base) {
        std::string candidate = base;
        const std::string base_key = lowercase_full(base);
        std::uint64_t& counter = next_.try_emplace(base_key, 2).first->second;
        while (used_.contains(lowercase_full(candidate))) {
            candidate = base + std::to_string(counter);
            ++counter;
        }
        used_.insert(lowercase_full(candidate));
        return candidate;
    }

  private:
    std::unordered_set<std::string> used_;
    std::unordered_map<std::string, std::uint64_t> next_;
};

// Dates come out as month/day/year without padding, such as 3/7/2024. A serial that has no date in
// the workbook's date system is shown as a plain number.
std::string date_text(bool date1904, double serial) {
    if (const auto parts = serial_to_datetime(date1904, serial)) {
        return std::to_string(parts->month) + "/" + std::to_string(parts->day) + "/" +
               std::to_string(parts->year);
    }
    return format_general(serial);
}

std::string_view group_name(model::DateGroup code) {
    switch (code) {
        case model::DateGroup::Years:
            return "Years";
        case model::DateGroup::Quarters:
            return "Quarters";
        case model::DateGroup::Months:
            return "Months";
        case model::DateGroup::Days:
            return "Days";
        case model::DateGroup::None:
            break;
    }
    return "";
}

// The first field with a source column named `name` (case-insensitive).
std::optional<std::size_t> source_field(const std::vector<CacheField>& fields,
                                        std::string_view name) {
    // Fields without a source column are passed over, so an added date group called "Years" cannot
    // be mistaken for a column of that name.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].source_col && lowercase_forms_equal(fields[i].name, name)) return i;
    return std::nullopt;
}

// Blanks do not count here, so a date column with gaps can still be grouped.
bool shows_non_numbers(const PivotFieldSummary& stats) {
    return stats.text || stats.boolean || stats.error;
}

// Turns grouped date columns into group fields. The first unit takes over the column's own field
// and each further unit is appended as a new field, linked through parent. Needs complete
// statistics, and must run before map_axis_fields, which looks these fields up.
void add_date_groups(const model::Workbook& workbook, const model::PivotTable& pivot,
                     std::vector<CacheField>& fields, UniqueFieldNames& names) {
    const bool date1904 = model::is_1904(workbook.date_system);
    // Fields in the order first met, each with its codes.
    std::vector<std::pair<std::size_t, std::vector<model::DateGroup>>> grouped;
    for (const model::PivotField* field : pivot_axis_fields(pivot)) {
        if (field->date_group == model::DateGroup::None) continue;
        const auto at = source_field(fields, field->source_col);
        if (!at) continue;
        const PivotFieldSummary& stats = fields[*at].stats;
        // A column that holds no numbers, or mixes in text, booleans or errors, stays ungrouped.
        // map_axis_fields then finds no group for it and falls back to the plain column. The same
        // happens when either end of its range is not a valid date.
        if (!stats.number || shows_non_numbers(stats)) continue;
        if (!serial_to_datetime(date1904, stats.min) || !serial_to_datetime(date1904, stats.max))
            continue;
        auto entry = std::find_if(grouped.begin(), grouped.end(),
                                  [&](const auto& e) { return e.first == *at; });
        if (entry == grouped.end()) {
            grouped.push_back({*at, {}});
            entry = grouped.end() - 1;
        }
        // The same unit used twice on one column is recorded once, so it yields a single group
        // field.
        if (std::find(entry->second.begin(), entry->second.end(), field->date_group) ==
            entry->second.end())
            entry->second.push_back(field->date_group);
    }
    for (auto& [index, codes] : grouped) {
        // Sorts by enumerator value, highest first, so the chain does not depend on the order of
        // the axis fields. Changing the values of DateGroup would change which unit the source
        // column itself carries.
        std::sort(codes.begin(), codes.end(), std::greater<>());
        const double start = std::floor(fields[index].stats.min);
        // The end is exclusive and falls on a whole day: values from 45000.25 to 45010.75 give
        // start 45000 and end 45011.
        const double end = std::floor(fields[index].stats.max) + 1;
        // This reference is good only until the push_back below, which may move the vector's
        // storage. The loop that follows therefore goes through indexes.
        CacheField& own = fields[index];
        own.kind = CacheFieldKind::Group;
        own.base = index;
        own.group_start = start;
        own.group_end = end;
        own.group_code = codes.front();
        own.group_items = pivot_group_items(date1904, codes.front(), start, end);
        std::size_t previous = index;
        // Three units on column 2 of a five-column source: field 2 gets parent 5, field 5 gets
        // parent 6, and field 6 ends the chain as a plain Group. All three keep base 2, the column
        // that holds the dates.
        for (std::size_t k = 1; k < codes.size(); ++k) {
            CacheField added;
            added.kind = CacheFieldKind::Group;
            added.name = names.claim(std::string(group_name(codes[k])));
            added.base = index;
            added.group_start = start;
            added.group_end = end;
            added.group_code = codes[k];
            added.group_items = pivot_group_items(date1904, codes[k], start, end);
            fields.push_back(std::move(added));
            fields[previous].kind = CacheFieldKind::GroupWithParent;
            fields[previous].parent = fields.size() - 1;
            previous = fields.size() - 1;
        }
    }
}

// Returns one entry per axis field, in the order of pivot_axis_fields. A field whose column is not
// found still gets an empty entry, so positions in the two lists stay aligned.
std::vector<std::optional<std::size_t>> map_axis_fields(const model::PivotTable& pivot,
                                                        std::vector<CacheField>& fields) {
    std::vector<std::optional<std::size_t>> map;
    for (const model::PivotField* field : pivot_axis_fields(pivot)) {
        const auto at = source_field(fields, field->source_col);
        if (!at) {
            map.push_back(std::nullopt);
            continue;
        }
        std::optional<std::size_t> entry;
        if (field->date_group != model::DateGroup::None) {
            // The search covers the source column's own field too, since add_date_groups set its
            // base to its own index.
            for (std::size_t g = 0; g < fields.size() && !entry; ++g)
                if (fields[g].is_group() && fields[g].base == *at &&
                    fields[g].group_code == field->date_group)
                    entry = g;
        }
        if (!entry) {
            entry = *at;
            // An ungrouped axis field needs a list of distinct items, so its column is marked
            // shared. A group field has its group_items instead.
            if (!fields[*at].is_group()) fields[*at].shared = true;
        }
        map.push_back(entry);
    }
    return map;
}

// Strips white space and one leading equals sign, so " = Price*Qty" is stored as "Price*Qty". A
// field with an empty name or formula is skipped. A name already in use, whether by a column, a
// date group or an earlier calculated field, drops the new field instead of renumbering it.
void add_calculated_fields(const model::PivotTable& pivot, std::vector<CacheField>& fields) {
    for (const model::PivotCalcField& calc : pivot.calculated_fields) {
        std::string_view formula = trim_white_space(calc.formula);
        if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
        formula = trim_white_space(formula);
        if (formula.empty() || trim_white_space(calc.name).empty()) continue;
        const bool taken = std::any_of(fields.begin(), fields.end(), [&](const CacheField& f) {
            return lowercase_forms_equal(f.name, calc.name);
        });
        if (taken) continue;
        CacheField field;
        field.name = calc.name;
        field.formula = std::string(formula);
        fields.push_back(std::move(field));
    }
}

}  // namespace

// Folds one value into the running summary. min and max have meaning only once number is set;
// until then the first number seen initialises both.
void PivotFieldSummary::add_value(const Value& value) noexcept {
    const Value* v = first_of(&value);
    if (!v || v->is_empty()) {
        blank = true;
        return;
    }
    switch (v->kind()) {
        case ValueKind::Number: {
            const double x = v->as_number();
            if (!number) {
                min = max = x;
            } else {
                if (x < min) min = x;
                if (x > max) max = x;
            }
            number = true;
            if (x - std::trunc(x) != 0.0 || std::isnan(x)) non_integer = true;
            break;
        }
        case ValueKind::Text: {
            text = true;
            if (!long_text) {
                std::size_t characters = 0;
                for (const char c : v->as_text()) {
                    // Counts code points by skipping UTF-8 continuation bytes, so a two-byte
                    // letter counts once. Counting stops at the 256th character, and later texts
                    // are not counted once the flag is set.
                    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u && ++characters > 255) {
                        long_text = true;
                        break;
                    }
                }
            }
            break;
        }
        case ValueKind::Bool:
            boolean = true;
            break;
        case ValueKind::Error:
            error = true;
            break;
        // Not reached in practice, as first_of and the test above have dealt with blanks and
        // arrays; the cases keep the switch complete.
        case ValueKind::Empty:
        case ValueKind::Array:
            blank = true;
            break;
    }
}

// Keys other than text all have an empty text, so bits and kind are what spread them over the
// buckets.
std::size_t ItemKeyHash::operator()(const ItemKey& key) const noexcept {
    std::size_t h = std::hash<std::string>{}(key.text);
    h ^= (key.bits + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)) * 31u +
         static_cast<std::size_t>(key.kind);
    return h;
}

// Two values with equal keys become one shared item. "East" and "EAST" match, while the number 1,
// the text "1" and TRUE stay apart by kind. A blank, or an empty array, gives the default key.
ItemKey pivot_item_key(const Value& value) {
    const Value* v = first_of(&value);
    ItemKey key;
    if (!v || v->is_empty()) return key;
    switch (v->kind()) {
        case ValueKind::Number: {
            const double x = v->as_number();
            key.kind = ItemKey::Kind::Number;
            // Negative zero equals zero but has other bits, so it is normalised first; otherwise a
            // column could list 0 twice.
            key.bits = std::bit_cast<std::uint64_t>(x == 0.0 ? 0.0 : x);
            break;
        }
        case ValueKind::Text:
            key.kind = ItemKey::Kind::Text;
            key.text = lowercase_full(v->as_text());
            break;
        case ValueKind::Bool:
            key.kind = ItemKey::Kind::Bool;
            key.bits = v->as_bool() ? 1 : 0;
            break;
        case ValueKind::Error:
            key.kind = ItemKey::Kind::Error;
            key.bits = static_cast<std::uint64_t>(v->as_error());
            break;
        case ValueKind::Empty:
        case ValueKind::Array:
            break;
    }
    return key;
}

std::string worksheet_source_xml(std::string_view sheet_name, const RangeRef& range) {
    std::size_t pos = 0;
    // Keeps at most 31 code points, the longest sheet name Excel accepts. Stepping by code point
    // avoids cutting a character in half, and escaping after the cut avoids splitting an entity.
    for (std::size_t n = 0; n < 31 && pos < sheet_name.size(); ++n)
        next_code_point(sheet_name, pos);
    return "<worksheetSource ref=\"" + cell_range_text(range) + "\" sheet=\"" +
           escape_xml_attr(sheet_name.substr(0, pos)) + "\"/>";
}

// Tries a table name, then a range with a sheet, then a bare range, then a defined name, whose
// formula is resolved by recursion. The first form that matches decides: a table without a header
// row fails here and is not tried as anything else.
std::optional<SourceArea> resolve_pivot_source(const model::Workbook& workbook,
                                               std::string_view source, std::size_t sheet_index,
                                               int depth) {
    std::string_view text = source;
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    text = trim_white_space(text);
    // The depth limit ends chains of names that refer to each other, such as A to B and back to A.
    if (depth > kMaxPivotSourceDepth || text.empty()) return std::nullopt;
    if (workbook.find_table(text)) return table_source(workbook, text);
    // Splits at the last exclamation mark because a quoted sheet name may contain one:
    // 'Q1!Data'!A1:C9 gives the sheet 'Q1!Data' and the range A1:C9.
    const std::size_t bang = text.rfind('!');
    if (bang != std::string_view::npos) {
        const auto range = parse_range_ref(text.substr(bang + 1));
        if (!range) return std::nullopt;
        return range_source(workbook, sheet_index, text.substr(0, bang), *range);
    }
    if (const auto range = parse_range_ref(text))
        return range_source(workbook, sheet_index, std::nullopt, *range);
    const model::DefinedName* name = workbook.find_name(text, sheet_index);
    if (!name) return std::nullopt;
    auto area = resolve_pivot_source(workbook, name->formula, sheet_index, depth + 1);
    if (!area) return std::nullopt;
    // Replaces the XML made for the inner source. A workbook-wide name is written by name; a name
    // with a scope is written as the sheet and rectangle it resolved to.
    area->source_xml = name->scope
                           ? worksheet_source_xml(workbook.sheet(area->sheet).name, rect_of(*area))
                           : "<worksheetSource name=\"" + escape_xml_attr(name->name) + "\"/>";
    return area;
}

// The first and last items stand for values before start and from end on, so months give 14 items
// and quarters 6.
std::vector<std::string> pivot_group_items(bool date1904, model::DateGroup code, double start,
                                           double end) {
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // February has 29 days so that each day of the year keeps the same position whatever the years
    // covered; with the two outer items the list has 368 entries.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<std::string> items;
    items.push_back("<" + date_text(date1904, start));
    switch (code) {
        case model::DateGroup::Years: {
            const auto first = serial_to_datetime(date1904, start);
            const std::int32_t y0 = first ? first->year : 1900;
            // end is exclusive, so the last day covered is end - 1. For data up to 31 December
            // 2024, end is 1 January 2025 and the list still stops at 2024. The span limit below
            // bounds the list when a stray date lies far away.
            const auto last = serial_to_datetime(date1904, end - 1);
            std::int32_t y1 = last ? std::max(y0, last->year) : y0;
            y1 = std::min(y1, y0 + kMaxPivotYearSpan);
            for (std::int32_t y = y0; y <= y1; ++y) items.push_back(std::to_string(y));
            break;
        }
        case model::DateGroup::Quarters:
            for (int q = 1; q <= 4; ++q) items.push_back("Qtr" + std::to_string(q));
            break;
        case model::DateGroup::Months:
            for (const std::string_view month : kMonths) items.emplace_back(month);
            break;
        case model::DateGroup::Days:
            for (int m = 0; m < 12; ++m)
                for (int d = 1; d <= kDays[m]; ++d)
                    items.push_back(std::to_string(d) + "-" + std::string(kMonths[m]));
            break;
        case model::DateGroup::None:
            break;
    }
    items.push_back(">" + date_text(date1904, end));
    return items;
}

// The pointers lead into the pivot's own rows and columns, rows first, so the pivot must outlive
// the list and stay unchanged meanwhile.
std::vector<const model::PivotField*> pivot_axis_fields(const model::PivotTable& pivot) {
    std::vector<const model::PivotField*> out;
    out.reserve(pivot.rows.size() + pivot.columns.size());
    for (const model::PivotField& field : pivot.rows) out.push_back(&field);
    for (const model::PivotField& field : pivot.columns) out.push_back(&field);
    return out;
}

// The steps depend on each other: names, then statistics, date groups, axis map, shared flags,
// item indexes and calculated fields. On failure build stays unset; a source that does not resolve
// leaves problem at its default.
PivotCacheResult build_pivot_cache(const model::Workbook& workbook, std::size_t sheet_index,
                                   const model::PivotTable& pivot) {
    PivotCacheResult result;
    auto area = resolve_pivot_source(workbook, pivot.source, sheet_index, 0);
    if (!area) return result;
    // Multiplies in 64 bits, since 1,048,576 rows by 5,000 columns already exceeds 32 bits. The
    // check comes before any cell is read.
    const std::uint64_t cells = std::uint64_t{area->last_row - area->first_row + 1} *
                                std::uint64_t{area->last_col - area->first_col + 1};
    if (cells > kMaxPivotSourceCells) {
        result.problem = PivotCacheProblem::TooManyCells;
        return result;
    }
    if (area->sheet >= workbook.sheets.size()) {
        result.problem = PivotCacheProblem::NoSourceSheet;
        return result;
    }
    const model::Sheet& sheet = workbook.sheet(area->sheet);
    PivotCacheBuild build;
    const std::uint32_t width = area->last_col - area->first_col + 1;

    // Field names from the header row, unique by their lower-case forms.
    UniqueFieldNames names;
    build.fields.reserve(width);
    for (std::uint32_t k = 0; k < width; ++k) {
        const Value& header = cell_value(sheet, area->first_row, area->first_col + k);
        std::string name;
        // A header that is blank or only white space takes its position as name, so the third
        // column becomes "Column3". claim then settles duplicates, including a clash with a real
        // header of that text.
        if (!header.is_empty()) name = std::string(trim_white_space(pivot_value_text(header)));
        if (name.empty()) name = "Column" + std::to_string(k + 1);
        CacheField field;
        field.name = names.claim(name);
        field.source_col = k;
        build.fields.push_back(std::move(field));
    }
    build.source_field_count = width;

    // Record rows: every non-empty row below the header; statistics as we go.
    for (std::uint32_t row = area->first_row; row < area->last_row;) {
        // Advancing first skips the header and lets the continue below move on safely. A source of
        // one row gives no records.
        ++row;
        bool any = false;
        for (std::uint32_t k = 0; k < width && !any; ++k)
            any = !cell_value(sheet, row, area->first_col + k).is_empty();
        if (!any) continue;
        build.record_rows.push_back(row);
        for (std::uint32_t k = 0; k < width; ++k)
            build.fields[k].stats.add_value(cell_value(sheet, row, area->first_col + k));
    }

    add_date_groups(workbook, pivot, build.fields, names);
    build.axis_map = map_axis_fields(pivot, build.fields);
    const auto axis = pivot_axis_fields(pivot);
    // A filter on a field outside the rows and columns needs an item list to choose from, so its
    // column is shared too. Fields on an axis were settled by map_axis_fields.
    for (const model::PivotFilter& filter : pivot.filters) {
        const bool on_axis = std::any_of(axis.begin(), axis.end(), [&](const auto* f) {
            return lowercase_forms_equal(f->source_col, filter.source_col);
        });
        if (on_axis) continue;
        if (const auto at = source_field(build.fields, filter.source_col))
            build.fields[*at].shared = true;
    }
    // Columns with text, booleans or errors are shared even when the pivot does not use them.
    // Purely numeric ones stay inline unless an axis or filter asked for items.
    for (CacheField& field : build.fields) {
        if (field.is_group())
            field.shared = false;
        else if (field.source_col && shows_non_numbers(field.stats))
            field.shared = true;
    }

    const std::uint64_t record_values = std::uint64_t{build.record_rows.size()} * width;
    // Above the limit the records are left out, but the shared items are still collected below.
    build.has_records = record_values <= kMaxPivotRecordValues;
    if (build.has_records) build.record_items.assign(record_values, kInlineRecordValue);

    // Shared items in first-seen order, row by row.
    std::vector<std::size_t> shared;
    // Stops at width because the appended group fields have no cells of their own.
    for (std::size_t i = 0; i < width; ++i)
        if (build.fields[i].shared) shared.push_back(i);
    for (std::size_t r = 0; r < build.record_rows.size() && !shared.empty(); ++r) {
        const std::uint32_t row = build.record_rows[r];
        for (const std::size_t i : shared) {
            CacheField& field = build.fields[i];
            const Value& value = cell_value(sheet, row, area->first_col + *field.source_col);
            ItemKey key = pivot_item_key(value);
            std::uint32_t index = kInlineRecordValue;
            if (const auto found = field.item_index.find(key); found != field.item_index.end()) {
                // Once a field has reached the item limit, new values stay marked inline, while
                // values already listed still get their index. The index is the size before the
                // push, so it equals the item's position; the spelling kept is the first one met.
                index = found->second;
            } else if (field.shared_items.size() < kMaxPivotFieldItems) {
                index = static_cast<std::uint32_t>(field.shared_items.size());
                field.item_index.emplace(std::move(key), index);
                field.shared_items.push_back(value);
            }
            // Records lie row by row, width entries each: with width 5, column 3 of record 2 is
            // entry 13.
            if (build.has_records) build.record_items[r * width + i] = index;
        }
    }

    add_calculated_fields(pivot, build.fields);
    build.area = std::move(*area);
    result.build = std::move(build);
    return result;
}

}  // namespace calvix::xlsx
