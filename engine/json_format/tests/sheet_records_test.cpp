// The sheet record: its layout, every key through a round trip, defaults,
// array forms, refusals and hostile input.
#include "engine/json_format/sheet_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/row_col_records.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/slicer.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/protection/edit_range.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::engine {
namespace {

using Ordered = nlohmann::ordered_json;

// Writes the sheet as indented text in the writer's default key order. A failed write is recorded
// with EXPECT, so the test is marked failed but runs on with whatever text the writer holds.
std::string sheet_text(const model::Sheet& sheet) {
    JsonWriter writer;
    auto ok = write_sheet(writer, sheet);
    EXPECT_TRUE(ok) << (ok ? "" : ok.error().text());
    return writer.take();
}

// Reads one sheet record and then asks the reader for the end of the document. A read error is
// returned first; the end is tested only once a sheet has come back, so one call covers both ways
// a text can be refused.
JsonResult<model::Sheet> read_text(std::string_view text, SheetReadContext context = {}) {
    JsonReader reader(text);
    auto sheet = read_sheet(reader, context);
    if (sheet) {
        // Without this step, a record followed by stray text would count as a good read, because
        // read_sheet is done once its own value ends.
        if (auto ok = reader.end_of_document(); !ok) return std::unexpected(ok.error());
    }
    return sheet;
}

// "ok" or the error's message (without its position).
std::string outcome(std::string_view text) {
    // The tables compare this message with one exact string, so both the wording of an error and
    // which of several possible errors comes first are fixed by them.
    auto sheet = read_text(text, {.style_count = 8});
    return sheet ? "ok" : sheet.error().message;
}

// A new sheet as a JSON value whose members keep their order.
Ordered new_sheet_value() {
    // An ordered value is needed because plain nlohmann::json sorts its members by key on parsing.
    // ArrayForm turns member order into array positions, and the missing-key test relies on the
    // untouched keys staying where the writer put them.
    return Ordered::parse(sheet_text(model::Sheet("S")));
}

// Builds a sheet whose settings differ from a new sheet's wherever this function assigns them, so
// a key lost on writing or reading shows up as a default on the way back. Charts, tables, comments
// and the other object lists stay empty here. Tests that read this sheet's text back pass a
// style_count of 4, one more than the 3 given to the cell at row 70, column 3.
model::Sheet full_sheet() {
    model::Sheet sheet("Data \"1\"");
    EXPECT_TRUE(sheet.set_value(0, 0, Value::number(2.5)));
    EXPECT_TRUE(sheet.set_cell(
        70, 3, {Value::number(5), model::FormulaPtr::make(model::Formula::from_text("A1*2")), 3}));
    // This is the third cell of the sheet: the round trip counts three although only two get a
    // value. It also makes the writer emit "cell_pictures", a key a new sheet leaves out.
    EXPECT_TRUE(sheet.set_cell_picture(
        4, 1,
        model::CellPicturePtr::make(model::CellPicture{
            model::SharedBytes(std::vector<std::uint8_t>{1, 2, 3}), "image/png", "a cat"})));
    sheet.cols.write()[2] = model::LineInfo{80.5f, true, 1, false, 2, true};
    // Row 10 goes in before row 9, and the two also differ as text: in byte order "10" comes
    // before "9", since '1' is less than '9'. The sorted-key test needs such a pair to tell byte
    // order from numeric order.
    sheet.rows.write()[10] = model::LineInfo{std::nullopt, false, 2, true, std::nullopt, false};
    sheet.rows.write()[9] = model::LineInfo{30.0f, false, 0, false, std::nullopt, true};
    // Like the other sizes here, 70.25 and 18.5 are sums of powers of two, so a float and a double
    // hold exactly the same number. A size such as 70.1 would make the comparison in
    // ValueFormHoldsTheSameMembers depend on how it is widened.
    sheet.default_col_width = 70.25f;
    sheet.default_row_height = 18.5f;
    // The start must lie at or before the end in both row and column; a reversed range is refused
    // on reading.
    sheet.merges.write().push_back(RangeRef{{1, 1}, {2, 3}});
    sheet.freeze = std::pair<std::uint32_t, std::uint32_t>(1, 0);
    sheet.tab_color = model::Color::theme(4, -2500);
    sheet.visibility = model::SheetVisibility::VeryHidden;
    // Each of the eight flags from here to right_to_left is the opposite of what a new sheet
    // writes: the six that start true become false, and show_formulas and right_to_left become
    // true.
    sheet.show_gridlines = false;
    sheet.show_headings = false;
    sheet.show_formulas = true;
    sheet.show_zeros = false;
    sheet.show_outline_symbols = false;
    sheet.summary_below = false;
    sheet.summary_right = false;
    sheet.right_to_left = true;
    // The largest zoom the record can hold, as the field is read as a u16; 65536 is refused in
    // FieldValues.
    sheet.zoom = 65535;
    model::SheetProtection protection;
    protection.select_locked = true;
    protection.sort = true;
    sheet.protection.set(protection);
    // A sheet with no edit ranges leaves the key out, so one entry is needed to bring
    // "edit_ranges" into the text. With "cell_pictures" it raises the key count from 36 to 38.
    sheet.edit_ranges.write().push_back(
        model::EditRange{"Inputs", {RangeRef{{0, 0}, {4, 0}}}, std::nullopt, std::nullopt});
    model::PrintSettings print;
    print.paper = "A4";
    print.row_breaks = {10, 20};
    print.margins = model::Margins{0.5f, 0.5f, 1.0f, 1.0f, 0.25f, 0.25f};
    sheet.print.set(print);
    sheet.view_active = CellRef{3, 4};
    sheet.view_top_left = CellRef{1, 1};
    sheet.view = model::SheetView::PageBreakPreview;
    return sheet;
}

// Pins the exact text of an empty sheet: key order, indentation, floats written with a decimal
// point and empty optionals written as null. Changing a default or moving a key breaks this test.
TEST(SheetRecords, NewSheetIsWrittenWithItsDefaults) {
    const std::string text = sheet_text(model::Sheet("S"));
    // The expected head stops just after the opening brace of "print" and the tail starts at its
    // closing brace, so the members of the print settings are not fixed here.
    const std::string_view head = R"({
  "name": "S",
  "cells": {
    "bands": {},
    "len": 0
  },
  "cols": {},
  "rows": {},
  "default_col_width": 64.0,
  "default_row_height": 20.0,
  "merges": [],
  "freeze": null,
  "tab_color": null,
  "visibility": "Visible",
  "show_gridlines": true,
  "show_headings": true,
  "show_formulas": false,
  "show_zeros": true,
  "show_outline_symbols": true,
  "summary_below": true,
  "summary_right": true,
  "right_to_left": false,
  "zoom": 100,
  "cond_formats": [],
  "validations": [],
  "tables": [],
  "autofilter": null,
  "comments": {},
  "hyperlinks": {},
  "charts": [],
  "images": [],
  "shapes": [],
  "sparklines": [],
  "slicers": [],
  "pivots": [],
  "protection": null,
  "print": {
)";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string_view tail = R"(
  },
  "view_active": {
    "row": 0,
    "col": 0
  },
  "view_top_left": {
    "row": 0,
    "col": 0
  },
  "view": "normal"
})";
    // The subtraction below is unsigned: with a text shorter than the tail it would wrap round to
    // a huge offset and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The 36 keys are the 38 of the full record without "cell_pictures" and "edit_ranges", which
    // are written only when they hold something.
    EXPECT_EQ(Ordered::parse(text).size(), 36u);
}

// Checks the round trip twice over. Writing the sheet again must give the same text, and the
// members are then compared one by one, because a field that both writer and reader dropped would
// leave the two texts equal.
TEST(SheetRecords, EveryKeySurvivesARoundTrip) {
    const model::Sheet sheet = full_sheet();
    const std::string text = sheet_text(sheet);

    std::vector<std::string> keys;
    const Ordered value = Ordered::parse(text);
    for (const auto& item : value.items()) keys.push_back(item.key());
    // This must be an ASSERT, as the fixed indexes below reach up to 34. The five keys looked up
    // are the two optional ones and their neighbours: "cell_pictures" sits between "cells" and
    // "cols", and "edit_ranges" between "protection" and "print".
    ASSERT_EQ(keys.size(), 38u);
    EXPECT_EQ(keys[2], "cell_pictures");
    EXPECT_EQ(keys[3], "cols");
    EXPECT_EQ(keys[32], "protection");
    EXPECT_EQ(keys[33], "edit_ranges");
    EXPECT_EQ(keys[34], "print");

    auto back = read_text(text, {.style_count = 4});
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(sheet_text(*back), text);
    EXPECT_EQ(back->name, sheet.name);
    EXPECT_EQ(back->cells().len(), 3u);
    // The cell is looked up and tested for null before the next line dereferences it.
    ASSERT_NE(back->cells().get(70, 3), nullptr);
    EXPECT_TRUE(back->cells().get(70, 3)->eq(*sheet.cells().get(70, 3)));
    ASSERT_EQ(back->cell_pictures->size(), 1u);
    // The picture is held through a pointer type, so both sides are dereferenced to compare
    // content and not identity.
    EXPECT_EQ(*back->cell_pictures->at(CellRef{4, 1}), *sheet.cell_pictures->at(CellRef{4, 1}));
    EXPECT_EQ(*back->cols, *sheet.cols);
    EXPECT_EQ(*back->rows, *sheet.rows);
    EXPECT_EQ(back->default_col_width, 70.25f);
    EXPECT_EQ(back->default_row_height, 18.5f);
    EXPECT_EQ(*back->merges, *sheet.merges);
    EXPECT_EQ(back->freeze, sheet.freeze);
    EXPECT_EQ(back->tab_color, sheet.tab_color);
    EXPECT_EQ(back->visibility, model::SheetVisibility::VeryHidden);
    // The chain of ors is false only when all six flags are false, so one flag that fell back to
    // its default of true fails the check.
    EXPECT_FALSE(back->show_gridlines || back->show_headings || back->show_zeros ||
                 back->show_outline_symbols || back->summary_below || back->summary_right);
    EXPECT_TRUE(back->show_formulas && back->right_to_left);
    EXPECT_EQ(back->zoom, 65535);
    EXPECT_EQ(*back->protection, *sheet.protection);
    EXPECT_EQ(*back->edit_ranges, *sheet.edit_ranges);
    EXPECT_EQ(*back->print, *sheet.print);
    EXPECT_EQ(back->view_active, (CellRef{3, 4}));
    EXPECT_EQ(back->view_top_left, (CellRef{1, 1}));
    EXPECT_EQ(back->view, model::SheetView::PageBreakPreview);
}

TEST(SheetRecords, ValueFormHoldsTheSameMembers) {
    // Numbers chosen to be exact in 32 bits, so widening changes nothing.
    const model::Sheet sheet = full_sheet();
    JsonValueWriter writer;
    ASSERT_TRUE(write_sheet(writer, sheet));
    // Both sides are compared as plain nlohmann::json, where member order has no meaning, so this
    // proves equal members and values but says nothing about order.
    EXPECT_EQ(writer.take(), nlohmann::json::parse(sheet_text(sheet)));
}

// True when every object in `value` lists its members in byte order.
bool keys_in_byte_order(const Ordered& value) {
    // Walks arrays and objects to any depth; a scalar has no keys and passes. The members must
    // come in as Ordered, since plain json would have sorted them and the answer would be true for
    // any text. Keys "10", "9" pass, while "9", "10" fail because '9' is greater than '1'.
    if (value.is_array()) {
        for (const Ordered& element : value)
            if (!keys_in_byte_order(element)) return false;
        return true;
    }
    if (!value.is_object()) return true;
    std::string previous;
    // The first member has nothing before it to compare with. Without this flag a first key of ""
    // would fail, as the empty string is not less than itself.
    bool first = true;
    for (const auto& item : value.items()) {
        if (!first && !(previous < item.key())) return false;
        if (!keys_in_byte_order(item.value())) return false;
        previous = item.key();
        first = false;
    }
    return true;
}

// Sorted order may change only where members stand. The test checks the order itself, then the
// same members regardless of order, and then that the reader accepts sorted text and yields a
// sheet that writes the usual text.
TEST(SheetRecords, SortedKeyOrderWritesTheSameMembers) {
    model::Sheet sheet = full_sheet();
    // Rows 0 to 129 in steps of 3 give 44 cells in columns 0, 3, 6 and 9. The first replaces the
    // 2.5 at row 0, column 0; the cells at rows 70 and 4 are not hit, so the sheet ends up with 46
    // cells.
    for (std::uint32_t r = 0; r < 130; r += 3)
        ASSERT_TRUE(sheet.set_value(r, r % 12, Value::number(r)));
    JsonWriter writer(JsonWriter::KeyOrder::Sorted);
    ASSERT_TRUE(write_sheet(writer, sheet));
    const Ordered sorted = Ordered::parse(writer.text());
    EXPECT_TRUE(keys_in_byte_order(sorted));
    EXPECT_EQ(nlohmann::json::parse(writer.text()), nlohmann::json::parse(sheet_text(sheet)));
    auto back = read_text(writer.text(), {.style_count = 4});
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(sheet_text(*back), sheet_text(sheet));
}

// The keys removed here may be missing in the object form. Erasing "cell_pictures" and
// "edit_ranges" changes nothing, as a new sheet does not write them, but listing them keeps the
// set of optional keys in one place.
TEST(SheetRecords, AbsentKeysTakeTheirDefaults) {
    Ordered value = new_sheet_value();
    for (const char* key :
         {"cell_pictures", "show_outline_symbols", "summary_below", "summary_right", "slicers",
          "pivots", "edit_ranges", "view", "freeze", "tab_color", "autofilter", "protection"})
        value.erase(key);
    // A value other than the default on a key that is present shows that the reader still takes
    // what is given while it fills in the keys around it.
    value["show_gridlines"] = false;
    auto sheet = read_text(value.dump());
    ASSERT_TRUE(sheet) << sheet.error().text();
    EXPECT_TRUE(sheet->show_outline_symbols && sheet->summary_below && sheet->summary_right);
    EXPECT_FALSE(sheet->show_gridlines);
    EXPECT_EQ(sheet->view, model::SheetView::Normal);
    // False only when the freeze, the tab colour and the protection are all absent, so a missing
    // key reads the same as a written null.
    EXPECT_FALSE(sheet->freeze || sheet->tab_color || sheet->protection->has_value());
    EXPECT_TRUE(sheet->cell_pictures->empty() && sheet->edit_ranges->empty());
}

// The last cell is row 1048575, column 16383. Row and column are clamped separately, so [2, 70000]
// keeps its row and becomes {2, 16383}. A freeze past the grid is thus accepted, whereas
// view_active and view_top_left past the grid are refused in FieldValues.
TEST(SheetRecords, AFreezePastTheGridIsClampedToTheLastCell) {
    const struct {
        const char* freeze;
        std::pair<std::uint32_t, std::uint32_t> read;
    } cases[] = {
        {"[1048575, 16383]", {1048575, 16383}},
        {"[1048576, 0]", {1048575, 0}},
        {"[4294967295, 4294967295]", {1048575, 16383}},
        {"[2, 70000]", {2, 16383}},
    };
    for (const auto& c : cases) {
        Ordered value = new_sheet_value();
        value["freeze"] = Ordered::parse(c.freeze);
        auto sheet = read_text(value.dump());
        ASSERT_TRUE(sheet) << c.freeze << ": " << sheet.error().text();
        EXPECT_EQ(sheet->freeze, c.read) << c.freeze;
    }
}

// When several required keys are missing, the error names the one that comes first in the record
// and not the first one removed: without "zoom" and "rows" it is "rows", which is written earlier.
TEST(SheetRecords, MissingAndRepeatedKeys) {
    const struct {
        std::vector<std::string_view> removed;
        std::string_view message;
    } cases[] = {
        {{"zoom"}, "missing field `zoom`"},
        {{"zoom", "rows"}, "missing field `rows`"},
        {{"name"}, "missing field `name`"},
        {{"print", "view_top_left"}, "missing field `print`"},
        {{"comments"}, "missing field `comments`"},
    };
    for (const auto& c : cases) {
        Ordered value = new_sheet_value();
        for (auto key : c.removed) value.erase(std::string(key));
        // dump() with no indent gives a single line, so the 1-based column of the closing brace
        // equals the length of the text. An indented dump would break the column check below.
        const std::string text = value.dump();
        auto sheet = read_text(text);
        ASSERT_FALSE(sheet) << c.message;
        EXPECT_EQ(sheet.error().message, c.message);
        // A missing key points at the record's closing brace.
        EXPECT_EQ(sheet.error().column, text.size());
    }

    // Key names are matched by exact case. The stray "Name" is passed over without an error of its
    // own, so what gets reported is the absent "name".
    Ordered renamed = new_sheet_value();
    renamed.erase("name");
    renamed["Name"] = "S";
    EXPECT_EQ(outcome(renamed.dump()), "missing field `name`");

    std::string twice = new_sheet_value().dump();
    // Position 1 is just after the opening brace, so this zoom is read first and the record's own
    // becomes the repeat. The value 5 is valid, which leaves the repetition as the only thing to
    // refuse.
    twice.insert(1, R"("zoom": 5, )");
    EXPECT_EQ(outcome(twice), "duplicate field `zoom`");
}

// A sheet may also be an array that holds its fields by position. All 38 positions count there,
// including the two that the object form leaves out when empty, so the array is built from a new
// sheet's values with those two put back.
TEST(SheetRecords, ArrayForm) {
    Ordered fields = Ordered::array();
    const Ordered value = new_sheet_value();
    for (const auto& item : value.items()) {
        if (item.key() == "slicers") fields.push_back(Ordered::array());  // its position
        fields.push_back(item.value());
    }
    // The new sheet leaves out "cell_pictures" and "edit_ranges": put them back
    // in place so every position holds its own field.
    fields.insert(fields.begin() + 2, Ordered::array());
    // The list has 38 elements at this point, with equal empty lists at 30 and 31. Dropping one
    // leaves slicers at 30, pivots at 31 and protection at 32, so the edit ranges belong at 33,
    // just before print.
    fields.erase(fields.begin() + 31);  // the extra slicers list
    fields.insert(fields.begin() + 33, Ordered::array());
    ASSERT_EQ(fields.size(), 38u);
    // Position 37 is the view. It gets a value other than the default so that the full array and
    // the one cut to 37 elements give different sheets.
    fields[37] = "pageLayout";

    // The length in the message is the position of the first field that is needed but absent, not
    // always the number of elements given. With 15 elements the fields at 15, 16 and 17 take their
    // defaults and right_to_left at 18 is the first one needed, hence 18. With 30 or 31 it is
    // protection at 32, which may be absent as a key but not as a position. With 37 only the view
    // is missing, and that has a default.
    const struct {
        std::size_t count;
        std::string_view result;
    } cases[] = {
        {38, "ok"},
        {37, "ok"},
        {36, "invalid length 36, expected struct Sheet with 38 elements"},
        {31, "invalid length 32, expected struct Sheet with 38 elements"},
        {30, "invalid length 32, expected struct Sheet with 38 elements"},
        {15, "invalid length 18, expected struct Sheet with 38 elements"},
        {2, "invalid length 3, expected struct Sheet with 38 elements"},
        {0, "invalid length 0, expected struct Sheet with 38 elements"},
    };
    for (const auto& c : cases) {
        // Copies the first c.count elements into a new array; a count of 0 gives an empty array,
        // which is still an array and not null.
        Ordered part(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(c.count));
        EXPECT_EQ(outcome(part.dump()), c.result) << c.count;
    }
    auto full = read_text(fields.dump());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->view, model::SheetView::PageLayout);
    auto short_form = read_text(Ordered(fields.begin(), fields.begin() + 37).dump());
    ASSERT_TRUE(short_form);
    EXPECT_EQ(short_form->view, model::SheetView::Normal);

    Ordered longer = fields;
    longer.push_back(1);
    EXPECT_EQ(outcome(longer.dump()), "trailing characters");
}

// The record of a line of `size` pixels.
std::string line_info_text(float size) {
    // Uses the real record writer, so the "cols" and "rows" cases carry valid line records and can
    // fail only on their keys.
    model::LineInfo info;
    info.size = size;
    JsonWriter writer;
    write_line_info(writer, info);
    return writer.take();
}

// Puts one value at a time into an otherwise valid new sheet, so the result depends on that field
// alone. The limits are tried just past their ends: 65536 for a u16, 4294967296 for a u32, 1e39
// for a 32-bit float, and row 1048576 or column 16384 for the grid.
TEST(SheetRecords, FieldValues) {
    const std::string first = line_info_text(10.0f);
    const std::string second = line_info_text(20.0f);
    // Some results depend on the order of checks. A comment under the bad key "B0" with an empty
    // record reports the missing author, so the record is read before the key is judged; the
    // hyperlink under "B0" has a complete record and so gets as far as the key. A column repeated
    // inside "cols" is accepted, unlike a repeated field of the sheet.
    const struct {
        std::string_view key;
        std::string value;
        std::string_view result;
    } cases[] = {
        {"cols", R"({"12": )" + first + R"(, "12": )" + second + "}", "ok"},
        {"cols", R"({"AB": )" + first + "}",
         "invalid value: expected key to be a number in quotes"},
        {"rows", R"({" 1": )" + first + "}",
         "invalid value: expected key to be a number in quotes"},
        {"rows", R"({"1 ": )" + first + "}", "expected `\"`"},
        {"rows", R"({"4294967296": )" + first + "}",
         "invalid value: integer `4294967296`, expected u32"},
        {"rows", "null", "invalid type: null, expected a map"},
        {"visibility", R"("hidden")",
         "unknown variant `hidden`, expected one of `Visible`, `Hidden`, `VeryHidden`"},
        {"visibility", R"({"Hidden": null})", "ok"},
        {"visibility", "1", "expected value"},
        {"visibility", "null", "expected value"},
        {"view", R"("PageLayout")",
         "unknown variant `PageLayout`, expected one of `normal`, `pageLayout`, "
         "`pageBreakPreview`"},
        {"zoom", "0", "ok"},
        {"zoom", "65536", "invalid value: integer `65536`, expected u16"},
        {"zoom", "null", "invalid type: null, expected u16"},
        {"freeze", "[1, 0]", "ok"},
        {"freeze", "[1]", "invalid length 1, expected a tuple of size 2"},
        {"freeze", "[1, 0, 2]", "trailing characters"},
        {"tab_color", R"({"Rgb": 255})", "ok"},
        {"default_col_width", "1e39", "invalid value: floating point `1e+39`, expected f32"},
        {"merges", R"([{"start": {"row": 0, "col": 0}, "end": {"row": 1, "col": 1}}])", "ok"},
        {"merges", R"([{"start": {"row": 2, "col": 0}, "end": {"row": 1, "col": 1}}])",
         "invalid value: range from row 2, column 0 to row 1, column 1, expected a range whose "
         "start lies at or before its end"},
        {"view_active", R"({"row": 1048575, "col": 16383})", "ok"},
        {"view_active", R"({"row": 1048576, "col": 0})",
         "invalid value: cell at row 1048576, column 0, expected a cell of the grid of 1048576 "
         "rows and 16384 columns"},
        {"view_top_left", R"({"row": 0, "col": 16384})",
         "invalid value: cell at row 0, column 16384, expected a cell of the grid of 1048576 "
         "rows and 16384 columns"},
        {"slicers", "null", "invalid type: null, expected a sequence"},
        {"name", "7", "invalid type: integer `7`, expected a string"},
        {"cell_pictures", "[]", "ok"},
        {"edit_ranges", "[]", "ok"},
        // The objects go to their own readers.
        {"charts", "[1]", "invalid type: integer `1`, expected struct Chart"},
        {"sparklines", "[{}]", "missing field `cell`"},
        {"pivots", "[{}]", "ok"},
        {"pivots", "[[0, \"P\", \"\", {\"row\": 1048576, \"col\": 0}]]",
         "invalid value: cell at row 1048576, column 0, expected a cell of the grid of 1048576 "
         "rows and 16384 columns"},
        {"tables", "[{}]", "missing field `id`"},
        {"comments", R"({"B3": {}})", "missing field `author`"},
        {"comments", R"({"B0": {}})", "missing field `author`"},
        {"hyperlinks", R"({"B0": {"target": ""}})", "invalid cell reference `B0`"},
        {"autofilter", "{}", "missing field `range`"},
        {"autofilter", "null", "ok"},
        {"tables", "{}", "invalid type: map, expected a sequence"},
        {"hyperlinks", "[]", "invalid type: sequence, expected a map"},
    };
    for (const auto& c : cases) {
        std::string text = new_sheet_value().dump();
        // The quotes and the colon are part of the search, so "view" does not match "view_active".
        // This relies on the compact dump, which puts no space before or after the colon.
        const std::string key = "\"" + std::string(c.key) + "\":";
        const std::size_t at = text.find(key);
        if (at == std::string::npos) {
            // "cell_pictures" and "edit_ranges" are not in a new sheet's text, so their cases are
            // added as the first member.
            text.insert(1, key + c.value + ",");
        } else {
            // The end of the old value is found by plain text search. An object ends at the first
            // closing brace, so the {} of "cols" is two characters long. A nested value such as
            // "cells" cannot be replaced this way, because the first closing brace is that of its
            // inner "bands".
            const std::size_t start = at + key.size();
            // The values replaced are scalars, empty lists and flat objects.
            const std::size_t end =
                text[start] == '{' ? text.find('}', start) + 1 : text.find(",\"", start);
            text.replace(start, end - start, c.value);
        }
        EXPECT_EQ(outcome(text), c.result) << text;
    }

    // The table shows only that a repeated column is accepted. This part shows which one stays:
    // the later record, of size 20, replaces the one of size 10 and a single entry is left.
    std::string text = new_sheet_value().dump();
    const std::string cols = R"("cols":{})";
    text.replace(text.find(cols), cols.size(),
                 R"("cols": {"12": )" + first + R"(, "12": )" + second + "}");
    auto sheet = read_text(text);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->cols->size(), 1u);
    EXPECT_EQ(sheet->cols->at(12).size, 20.0f);
}

TEST(SheetRecords, SavingRefusesWhatWouldNotReadBack) {
    model::Sheet not_finite("S");
    // JSON has no notation for infinity, so the save has to fail with an error instead of
    // producing text that cannot be read back.
    not_finite.default_row_height = std::numeric_limits<float>::infinity();
    // Holds pointers to sheets that live in this test, so a further case needs its own sheet
    // declared before the table.
    const std::pair<const model::Sheet*, std::string_view> cases[] = {
        {&not_finite, "cannot save a number that is not finite in the sheet record"},
    };
    for (const auto& [sheet, message] : cases) {
        JsonWriter writer;
        auto ok = write_sheet(writer, *sheet);
        ASSERT_FALSE(ok) << message;
        EXPECT_EQ(ok.error().message, message);
    }
}

TEST(SheetRecords, HostileInput) {
    const std::string text = sheet_text(full_sheet());
    // Tries every proper prefix, from the empty text to all but the last character. Each one must
    // fail because the text ends with the record's closing brace and no newline; a newline at the
    // end would make the longest prefix a complete record. The line number must be at least 1 even
    // for empty input.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        auto sheet = read_text(std::string_view(text).substr(0, cut), {.style_count = 4});
        ASSERT_FALSE(sheet) << cut;
        EXPECT_GT(sheet.error().line, 0u) << cut;
    }

    // One million open brackets would exhaust the stack of a reader that recurses without a limit.
    // The test therefore passes only if an ordinary error comes back.
    const std::string deep(1'000'000, '[');
    for (std::string_view key : {"unknown", "cells", "merges", "tables", "cols"}) {
        std::string hostile = new_sheet_value().dump();
        // The deep value goes in as the first member, ahead of the record's own key of the same
        // name. "unknown" covers values the reader has to skip, and the other names cover values
        // it tries to read.
        hostile.insert(1, "\"" + std::string(key) + "\": " + deep);
        auto sheet = read_text(hostile);
        ASSERT_FALSE(sheet) << key;
        EXPECT_GT(sheet.error().line, 0u);
    }
}

}  // namespace
}  // namespace calvix::engine
