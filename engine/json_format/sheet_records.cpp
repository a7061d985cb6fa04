// engine/json_format/sheet_records.cpp — the sheet record.
#include "engine/json_format/sheet_records.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/limits.h"
#include "engine/json_format/chart_records.h"
#include "engine/json_format/comment_records.h"
#include "engine/json_format/index_map.h"
#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/picture_records.h"
#include "engine/json_format/pivot_records.h"
#include "engine/json_format/print_records.h"
#include "engine/json_format/protection_records.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/row_col_records.h"
#include "engine/json_format/rule_records.h"
#include "engine/json_format/shape_records.h"
#include "engine/json_format/sparkline_records.h"
#include "engine/json_format/table_records.h"
#include "engine/json_format/theme_records.h"
#include "engine/json_format/value_records.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"

namespace calvix::engine {

namespace {

// Reads and writes the sheet record around one numbering: Field is the position of each key in
// kSheetKeys, and both switches, the flag table and the sorted order go by it. Reading goes
// through SheetReader, which fills one Sheet from the readers of cells, tables, charts and the
// other parts. Writing walks the fields in Field order or in byte order of their keys, then
// reports a failure the writer has kept. A new field needs an enumerator and a table row at the
// same place and a case in both switches.
enum Field : std::uint8_t {
    kName,
    kCells,
    kCellPictures,
    kCols,
    kSheetRows,
    kDefaultColWidth,
    kDefaultRowHeight,
    kMerges,
    kFreeze,
    kTabColor,
    kVisibility,
    kShowGridlines,
    kShowHeadings,
    kShowFormulas,
    kShowZeros,
    kShowOutlineSymbols,
    kSummaryBelow,
    kSummaryRight,
    kRightToLeft,
    kZoom,
    kCondFormats,
    kValidations,
    kTables,
    kAutofilter,
    kComments,
    kHyperlinks,
    kCharts,
    kImages,
    kShapes,
    kSparklines,
    kSlicers,
    kPivots,
    kSheetProtection,
    kEditRanges,
    kSheetPrint,
    kViewActive,
    kViewTopLeft,
    kView,
    kFieldCount,
};

// The rows must stand in the order of Field. The array size stops a surplus row at compile time,
// but a swapped pair would compile and send each value to the wrong member. The four Optional keys
// are the ones read through read_optional and written as null when there is nothing to store.
constexpr std::array<RecordKey, kFieldCount> kSheetKeys{{
    {"name", KeyRule::Required},
    {"cells", KeyRule::Required},
    {"cell_pictures", KeyRule::Default},
    {"cols", KeyRule::Required},
    {"rows", KeyRule::Required},
    {"default_col_width", KeyRule::Required},
    {"default_row_height", KeyRule::Required},
    {"merges", KeyRule::Required},
    {"freeze", KeyRule::Optional},
    {"tab_color", KeyRule::Optional},
    {"visibility", KeyRule::Required},
    {"show_gridlines", KeyRule::Required},
    {"show_headings", KeyRule::Required},
    {"show_formulas", KeyRule::Required},
    {"show_zeros", KeyRule::Required},
    {"show_outline_symbols", KeyRule::Default},
    {"summary_below", KeyRule::Default},
    {"summary_right", KeyRule::Default},
    {"right_to_left", KeyRule::Required},
    {"zoom", KeyRule::Required},
    {"cond_formats", KeyRule::Required},
    {"validations", KeyRule::Required},
    {"tables", KeyRule::Required},
    {"autofilter", KeyRule::Optional},
    {"comments", KeyRule::Required},
    {"hyperlinks", KeyRule::Required},
    {"charts", KeyRule::Required},
    {"images", KeyRule::Required},
    {"shapes", KeyRule::Required},
    {"sparklines", KeyRule::Required},
    {"slicers", KeyRule::Default},
    {"pivots", KeyRule::Default},
    {"protection", KeyRule::Optional},
    {"edit_ranges", KeyRule::Default},
    {"print", KeyRule::Required},
    {"view_active", KeyRule::Required},
    {"view_top_left", KeyRule::Required},
    {"view", KeyRule::Default},
}};
constexpr RecordShape kSheet{"Sheet", kSheetKeys};

// `field` must be a real field; kFieldCount has no row in the table.
std::string_view sheet_key_of(Field field) noexcept {
    return kSheetKeys[field].key;
}

// The view and outline switches, fields kShowGridlines to kRightToLeft.
constexpr bool model::Sheet::*kFlags[] = {
    &model::Sheet::show_gridlines,       &model::Sheet::show_headings,
    &model::Sheet::show_formulas,        &model::Sheet::show_zeros,
    &model::Sheet::show_outline_symbols, &model::Sheet::summary_below,
    &model::Sheet::summary_right,        &model::Sheet::right_to_left,
};
// Fields 11 to 18 give 18 - 11 + 1 = 8 entries. This catches a flag added on one side only, but
// not two flags in a different order.
static_assert(std::size(kFlags) == kRightToLeft - kShowGridlines + 1);

// Valid only from kShowGridlines to kRightToLeft, as anything else would index outside the table.
// For kShowZeros the index is 14 - 11 = 3, which is show_zeros.
bool model::Sheet::*flag_of(Field field) noexcept {
    return kFlags[field - kShowGridlines];
}

// Reads the frozen rows and then the frozen columns. A number past the grid is pulled in and does
// not fail the load: a first number above kLastRow becomes kLastRow, and the second is limited by
// kLastCol on its own.
JsonResult<std::pair<std::uint32_t, std::uint32_t>> read_freeze(JsonReader& reader) {
    std::pair<std::uint32_t, std::uint32_t> freeze;
    auto status = read_pair(
        reader, [&] { return assign(freeze.first, reader.read_u32()); },
        [&] { return assign(freeze.second, reader.read_u32()); });
    if (!status) return std::unexpected(std::move(status.error()));
    // A split past the grid has no scrolling pane left to show; the furthest
    // split a command can make is at the last cell.
    freeze.first = std::min(freeze.first, kLastRow);
    freeze.second = std::min(freeze.second, kLastCol);
    return freeze;
}

JsonResult<model::LineMap> read_line_map(JsonReader& reader) {
    model::LineMap lines;
    auto status = read_index_map(reader, [&](std::uint32_t index) -> JsonStatus {
        auto info = read_line_info(reader);
        if (!info) return std::unexpected(std::move(info.error()));
        // If the same index is handed over twice, the later entry replaces the earlier one.
        lines.insert_or_assign(index, std::move(*info));
        return {};
    });
    if (!status) return std::unexpected(std::move(status.error()));
    return lines;
}

// Each line becomes one member with its index as the key, the form read_line_map takes back
// through read_index_map.
template <class Writer>
void write_line_map(Writer& writer, const model::LineMap& lines) {
    writer.begin_object();
    for (const auto& [index, info] : lines) {
        writer.key(index);
        write_line_info(writer, info);
    }
    writer.end_object();
}

class SheetReader {
  public:
    // Both arguments are kept by reference and must outlive this object.
    SheetReader(JsonReader& reader, const SheetReadContext& context)
        : reader_(reader), context_(context) {}

    JsonResult<model::Sheet> read() {
        auto status = read_record(reader_, kSheet,
                                  [&](std::size_t field) { return read_field(Field(field)); });
        // The finished sheet is moved out, so one SheetReader serves a single read().
        return finish_record(std::move(status), std::move(sheet_));
    }

  private:
    // For members held in a Cow. The new value is complete before set() is called, and a failed
    // read returns first, leaving the member as it was.
    template <class T, class Result>
    static JsonStatus put(Cow<T>& target, Result&& result) {
        if (!result) return std::unexpected(std::move(result.error()));
        target.set(std::move(*result));
        return {};
    }

    JsonStatus read_field(Field field) {
        JsonReader& r = reader_;
        model::Sheet& s = sheet_;
        switch (field) {
            case kName:
                return assign(s.name, r.read_text());
            case kCells: {
                // The cells are the one part that needs the context. They are also not a plain
                // member: they go in through replace_cells and come out through cells().
                auto store = read_cell_store(r, context_);
                if (!store) return std::unexpected(std::move(store.error()));
                s.replace_cells(std::move(*store));
                return {};
            }
            case kCellPictures:
                return put(s.cell_pictures, read_cell_pictures(r));
            case kCols:
                return put(s.cols, read_line_map(r));
            case kSheetRows:
                return put(s.rows, read_line_map(r));
            case kDefaultColWidth:
                return assign(s.default_col_width, r.read_f32());
            case kDefaultRowHeight:
                return assign(s.default_row_height, r.read_f32());
            case kMerges:
                return put(s.merges, read_list<RangeRef>(r, [&] { return read_range_ref(r); }));
            case kFreeze:
                return read_optional(r, s.freeze, [&] { return read_freeze(r); });
            case kTabColor:
                return read_optional(r, s.tab_color, [&] { return read_color(r); });
            case kVisibility:
                return assign(s.visibility, read_enum<model::SheetVisibility>(r));
            case kShowGridlines:
            case kShowHeadings:
            case kShowFormulas:
            case kShowZeros:
            case kShowOutlineSymbols:
            case kSummaryBelow:
            case kSummaryRight:
            case kRightToLeft:
                // The eight switches share this line, with flag_of choosing the member;
                // kRightToLeft, for one, gives index 18 - 11 = 7.
                return assign(s.*flag_of(field), r.read_bool());
            case kZoom:
                return assign(s.zoom, r.read_u16());
            case kAutofilter:
                // The member is an optional inside a Cow, so write() is used to reach the optional
                // that read_optional fills. The sheet protection below is read the same way.
                return read_optional(r, s.autofilter.write(), [&] { return read_auto_filter(r); });
            case kComments:
                return put(s.comments, read_comment_map(r));
            case kHyperlinks:
                return put(s.hyperlinks, read_hyperlink_map(r));
            case kCondFormats:
                return put(s.cond_formats,
                           read_list<model::CondFormat>(r, [&] { return read_cond_format(r); }));
            case kValidations:
                return put(s.validations,
                           read_list<model::Validation>(r, [&] { return read_validation(r); }));
            case kTables:
                return put(s.tables, read_list<model::Table>(r, [&] { return read_table(r); }));
            case kImages:
                return put(s.images, read_list<model::Image>(r, [&] { return read_image(r); }));
            case kShapes:
                return put(s.shapes, read_list<model::Shape>(r, [&] { return read_shape(r); }));
            case kSlicers:
                return put(s.slicers, read_list<model::Slicer>(r, [&] { return read_slicer(r); }));
            case kCharts:
                return put(s.charts, read_list<model::Chart>(r, [&] { return read_chart(r); }));
            case kSparklines:
                return put(s.sparklines,
                           read_list<model::Sparkline>(r, [&] { return read_sparkline(r); }));
            case kPivots:
                return put(s.pivots,
                           read_list<model::PivotTable>(r, [&] { return read_pivot_table(r); }));
            case kSheetProtection:
                return read_optional(r, s.protection.write(),
                                     [&] { return read_sheet_protection(r); });
            case kEditRanges:
                return put(s.edit_ranges,
                           read_list<model::EditRange>(r, [&] { return read_edit_range(r); }));
            case kSheetPrint:
                return put(s.print, read_print_settings(r));
            case kViewActive:
                return assign(s.view_active, read_cell_ref(r));
            case kViewTopLeft:
                return assign(s.view_top_left, read_cell_ref(r));
            case kView:
            case kFieldCount:
                // kView is read after the switch, which gives the function its final return.
                // Without a default label, a compiler that checks switches over enums can point
                // out a new field that has no case here.
                break;
        }
        return assign(s.view, read_enum<model::SheetView>(r));
    }

    JsonReader& reader_;
    const SheetReadContext& context_;
    // A Sheet is constructed with a name. "name" is a required key, so this empty one is replaced
    // in every successful read.
    model::Sheet sheet_{std::string()};
};

}  // namespace

JsonResult<model::Sheet> read_sheet(JsonReader& reader, const SheetReadContext& context) {
    // The temporary reader lasts until the end of this statement, by which time the sheet has been
    // moved into the result.
    return SheetReader(reader, context).read();
}

namespace {

// The fields in byte order of their keys, for a writer that keeps objects
// in that order: written so, the sheet's text (its cells above all) need not
// be moved to sort it.
constexpr std::array<Field, kFieldCount> kSortedFields = [] {
    std::array<Field, kFieldCount> order{};
    // Starts as 0, 1, 2 and so on, and is then sorted at compile time, so it follows kSheetKeys by
    // itself. "autofilter", field 23, comes first, and "cell_pictures" goes before "cells" because
    // the underscore is a smaller byte than "s".
    for (std::size_t i = 0; i < kFieldCount; ++i) order[i] = Field(i);
    std::sort(order.begin(), order.end(),
              [](Field a, Field b) { return kSheetKeys[a].key < kSheetKeys[b].key; });
    return order;
}();

// `write` must write exactly one value for its element, since nothing is added around it. An empty
// list still gives an empty array, which the required list keys depend on.
template <class Writer, class List, class Write>
void write_list(Writer& writer, const List& list, Write write) {
    writer.begin_array();
    for (const auto& element : list) write(element);
    writer.end_array();
}

// The member of `field`, or nothing where an empty field is left out.
template <class Writer>
void write_field(Writer& writer, const model::Sheet& sheet, Field field) {
    constexpr std::string_view kRecord = "the sheet record";
    // These two tests must come before the key is written, or the object would hold a key with no
    // value. Leaving the fields out is possible because both are Default in kSheetKeys; an empty
    // "merges" is Required and has to be written as an empty array.
    if (field == kCellPictures && sheet.cell_pictures->empty()) return;
    if (field == kEditRanges && sheet.edit_ranges->empty()) return;
    // From here on, every path has to write exactly one value for this key.
    writer.key(sheet_key_of(field));
    switch (field) {
        case kName:
            writer.string(sheet.name);
            return;
        case kCells:
            write_cell_store(writer, sheet.cells());
            return;
        case kCellPictures:
            write_cell_pictures(writer, *sheet.cell_pictures);
            return;
        case kCols:
            write_line_map(writer, *sheet.cols);
            return;
        case kSheetRows:
            write_line_map(writer, *sheet.rows);
            return;
        case kDefaultColWidth:
            // A width that is not finite is not reported here; the writer keeps the failure and
            // write_sheet_to asks for it at the end.
            writer.number(sheet.default_col_width, kRecord);
            return;
        case kDefaultRowHeight:
            writer.number(sheet.default_row_height, kRecord);
            return;
        case kMerges:
            writer.begin_array();
            for (const RangeRef& merge : *sheet.merges) write_range_ref(writer, merge);
            writer.end_array();
            return;
        case kFreeze:
            // One frozen row and no frozen column give [1,0]. The limits of read_freeze are not
            // applied again: the numbers go out as the sheet holds them.
            if (sheet.freeze) {
                writer.begin_array();
                writer.u64(sheet.freeze->first);
                writer.u64(sheet.freeze->second);
                writer.end_array();
            } else {
                writer.null();
            }
            return;
        case kTabColor:
            if (sheet.tab_color) {
                write_color(writer, *sheet.tab_color);
            } else {
                writer.null();
            }
            return;
        case kVisibility:
            write_enum(writer, sheet.visibility);
            return;
        case kShowGridlines:
        case kShowHeadings:
        case kShowFormulas:
        case kShowZeros:
        case kShowOutlineSymbols:
        case kSummaryBelow:
        case kSummaryRight:
        case kRightToLeft:
            // Goes through the same table as the reader, so a flag cannot be read into one member
            // and written from another.
            writer.boolean(sheet.*flag_of(field));
            return;
        case kZoom:
            writer.u64(sheet.zoom);
            return;
        case kAutofilter:
            // The arrow looks through the Cow to the optional, and the double star below takes
            // first the Cow and then the optional apart. The order matters: the inner value may be
            // taken only after has_value() has said yes.
            if (sheet.autofilter->has_value()) {
                write_auto_filter(writer, **sheet.autofilter);
            } else {
                writer.null();
            }
            return;
        case kComments:
            write_comment_map(writer, *sheet.comments);
            return;
        case kHyperlinks:
            write_hyperlink_map(writer, *sheet.hyperlinks);
            return;
        case kCondFormats:
            // The lambda binds the writer and lets its type choose the overload; the bare name of
            // an overloaded function could not be passed to write_list.
            write_list(writer, *sheet.cond_formats,
                       [&](const model::CondFormat& f) { write_cond_format(writer, f); });
            return;
        case kValidations:
            write_list(writer, *sheet.validations,
                       [&](const model::Validation& v) { write_validation(writer, v); });
            return;
        case kTables:
            write_list(writer, *sheet.tables,
                       [&](const model::Table& t) { write_table(writer, t); });
            return;
        case kImages:
            write_list(writer, *sheet.images,
                       [&](const model::Image& i) { write_image(writer, i); });
            return;
        case kShapes:
            write_list(writer, *sheet.shapes,
                       [&](const model::Shape& h) { write_shape(writer, h); });
            return;
        case kSlicers:
            write_list(writer, *sheet.slicers,
                       [&](const model::Slicer& l) { write_slicer(writer, l); });
            return;
        case kCharts:
            write_list(writer, *sheet.charts,
                       [&](const model::Chart& c) { write_chart(writer, c); });
            return;
        case kSparklines:
            write_list(writer, *sheet.sparklines,
                       [&](const model::Sparkline& l) { write_sparkline(writer, l); });
            return;
        case kPivots:
            write_list(writer, *sheet.pivots,
                       [&](const model::PivotTable& p) { write_pivot_table(writer, p); });
            return;
        case kSheetProtection:
            // Like the autofilter, an optional inside a Cow; an unprotected sheet keeps the key
            // with null.
            if (sheet.protection->has_value()) {
                write_sheet_protection(writer, **sheet.protection);
            } else {
                writer.null();
            }
            return;
        case kEditRanges:
            writer.begin_array();
            for (const model::EditRange& range : *sheet.edit_ranges)
                write_edit_range(writer, range);
            writer.end_array();
            return;
        case kSheetPrint:
            write_print_settings(writer, *sheet.print);
            return;
        case kViewActive:
            write_cell_ref(writer, sheet.view_active);
            return;
        case kViewTopLeft:
            write_cell_ref(writer, sheet.view_top_left);
            return;
        case kView:
        case kFieldCount:
            // As in read_field, kView is handled after the switch and there is no default label.
            break;
    }
    write_enum(writer, sheet.view);
}

// `sorted` changes only the order of the members: both orders hold each field once, so the content
// is the same.
template <class Writer>
JsonStatus write_sheet_to(Writer& writer, const model::Sheet& sheet, bool sorted) {
    // Remembered so that only a failure new to this sheet is returned. If the writer had already
    // failed before the call, the result is success even though failure() is still set, so a
    // caller that went on after an error must keep that error.
    const bool failed_before = writer.failure().has_value();
    // Tells the writer that the members come in the order of their keys, so for a writer that
    // sorts, `sorted` has to be true.
    writer.begin_object_in_key_order();
    for (std::size_t i = 0; i < kFieldCount; ++i)
        write_field(writer, sheet, sorted ? kSortedFields[i] : Field(i));
    writer.end_object();
    if (!failed_before && writer.failure()) return std::unexpected(JsonError{*writer.failure()});
    return {};
}

}  // namespace

JsonStatus write_sheet(JsonWriter& writer, const model::Sheet& sheet) {
    // The order is taken from the writer itself, so the promise made to it at the start of the
    // object holds.
    return write_sheet_to(writer, sheet, writer.sorted());
}

JsonStatus write_sheet(JsonValueWriter& writer, const model::Sheet& sheet) {
    // Here the fields are handed over in Field order.
    return write_sheet_to(writer, sheet, false);
}

}  // namespace calvix::engine
