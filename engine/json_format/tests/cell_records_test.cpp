// The cell store and pictures in cells: exact text, round trips, refusals.
#include "engine/json_format/cell_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/json_format/formula_trees.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {
namespace {

// Checks the JSON form of the cell store and of pictures in cells. Small helpers build formulas
// and pictures, write a store to text, and read text back into either a store or a one-line
// summary that the case tables compare with. The tests pin the exact layout, key order and error
// texts, and hold the writer's output against a second, plainer way of writing the same store. The
// last two compare work done on several threads with the same work done in one go.
model::FormulaPtr formula(std::string_view text, bool dynamic = false,
                          std::optional<RangeRef> array = std::nullopt) {
    model::Formula f = model::Formula::from_text(text);
    f.set_dynamic(dynamic);
    // The array range is set just when one is given, so a plain formula is written with a null
    // array.
    if (array) f.set_array(*array);
    return model::FormulaPtr::make(std::move(f));
}

std::string cells_text(const model::CellStore& store) {
    JsonWriter writer;
    write_cell_store(writer, store);
    // Checked before the text is taken, so a writer failure is reported as such and not merely as
    // a text that differs.
    EXPECT_FALSE(writer.failure());
    return writer.take();
}

// The text without its line breaks and indentation (the fixtures hold no
// spaces inside strings).
std::string squeezed(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out.push_back(c);
    return out;
}

// The default context suits cases that do not depend on a style count or on formula trees.
JsonResult<model::CellStore> read_cells(std::string_view text, SheetReadContext context = {}) {
    JsonReader reader(text);
    auto store = read_cell_store(reader, context);
    if (store) {
        // Text left over after the record turns a good read into an error. It is checked after a
        // successful read alone, so an error from the store itself is the one returned.
        if (auto ok = reader.end_of_document(); !ok) return std::unexpected(ok.error());
    }
    return store;
}

// "ok" with the cells as "row,col=value-text/style" in walk order, or the
// error text.
std::string read_result(std::string_view text, SheetReadContext context = {}) {
    auto store = read_cells(text, context);
    if (!store) return store.error().text();
    // The count comes from the store and the cells from walking it, so a count that disagrees with
    // the contents shows in the compared text.
    std::string out = "ok len=" + std::to_string(store->len());
    // A store without cells has no extent, which leaves the result at "ok len=0".
    if (auto extent = store->extent()) {
        for (const auto& c : store->range_iter(*extent)) {
            out += " " + std::to_string(c.row) + "," + std::to_string(c.col) + "=" +
                   c.cell.input_text() + "/" + std::to_string(c.cell.style);
        }
    }
    return out;
}

// Collects the cells of the first store in walk order, then walks the second in step with that
// list. Position and content must agree at every step, so a cell that moved is reported as well as
// one that changed.
void expect_same_cells(const model::CellStore& a, const model::CellStore& b) {
    ASSERT_EQ(a.len(), b.len());
    std::vector<std::pair<CellRef, model::CellPtr>> left;
    if (auto extent = a.extent())
        for (const auto& c : a.range_iter(*extent))
            left.push_back({{c.row, c.col}, model::CellPtr(c.cell)});
    std::size_t i = 0;
    if (auto extent = b.extent()) {
        for (const auto& c : b.range_iter(*extent)) {
            // Keeps the index inside the list if the second walk yields more cells than the first.
            ASSERT_LT(i, left.size());
            EXPECT_EQ(left[i].first, (CellRef{c.row, c.col}));
            EXPECT_TRUE(left[i].second->eq(c.cell)) << c.row << "," << c.col;
            ++i;
        }
    }
    // Catches the opposite case, a second walk that ends early.
    EXPECT_EQ(i, left.size());
}

// A band covers 64 rows, so row 2 lies in band 0 and row 70 in band 1. The row key is the row of
// the sheet, "70", and not its offset of 6 inside the band.
TEST(CellRecords, WritesBandsRowsAndCellsInTheirLayout) {
    model::CellStore store;
    store.set(2, 1, {Value::number(1), {}, 0});
    store.set(70, 3, {Value::number(6), formula("SUM(A1:A3)", true), 2});
    // Whole numbers keep a decimal part, as in 1.0, and "dynamic" appears for the formula that has
    // it set. A formula without it is written with no such key, as the next test shows.
    EXPECT_EQ(cells_text(store), R"~({
  "bands": {
    "0": {
      "rows": {
        "2": {
          "1": {
            "value": {
              "t": "Number",
              "v": 1.0
            },
            "formula": null,
            "style": 0
          }
        }
      }
    },
    "1": {
      "rows": {
        "70": {
          "3": {
            "value": {
              "t": "Number",
              "v": 6.0
            },
            "formula": {
              "text": "SUM(A1:A3)",
              "array": null,
              "dynamic": true
            },
            "style": 2
          }
        }
      }
    }
  },
  "len": 2
})~");

    // Without bands the inner map closes on the same line, with no break between its braces.
    EXPECT_EQ(cells_text(model::CellStore()), "{\n  \"bands\": {},\n  \"len\": 0\n}");
}

// The cells are set out of order, and the pairs 9 and 10 are chosen because as texts "10" would
// sort before "9". Row 999 falls in band 15, which starts at row 960.
TEST(CellRecords, NumberKeysFollowNumericOrder) {
    model::CellStore store;
    store.set(999, 10, {Value::text_from_str("b"), {}, 0});
    store.set(999, 9, {Value::text_from_str("a"), {}, 0});
    store.set(9, 0, {Value::boolean(true), {}, 0});
    store.set(10, 0, {Value::error(ErrorKind::NA), {}, 0});
    // An empty value is still stored here because the cell has a formula.
    store.set(0, 0, {Value::empty(), formula("{1,2}", false, RangeRef{{0, 0}, {0, 1}}), 0});
    EXPECT_EQ(squeezed(cells_text(store)),
              R"({"bands":{"0":{"rows":{"0":{"0":{"value":{"t":"Empty"},"formula":{"text":"{1,2}",)"
              R"("array":{"start":{"row":0,"col":0},"end":{"row":0,"col":1}}},"style":0}},)"
              R"("9":{"0":{"value":{"t":"Bool","v":true},"formula":null,"style":0}},)"
              R"("10":{"0":{"value":{"t":"Error","v":"NA"},"formula":null,"style":0}}}},)"
              R"("15":{"rows":{"999":{"9":{"value":{"t":"Text","v":"a"},"formula":null,"style":0},)"
              R"("10":{"value":{"t":"Text","v":"b"},"formula":null,"style":0}}}}},"len":5})");
}

// The store written through the writer's general calls, which put the members
// of every object in byte order themselves in sorted mode.
std::string general_cells_text(const model::CellStore& store, JsonWriter::KeyOrder order) {
    JsonWriter writer(order);
    writer.begin_object();
    writer.key("bands");
    writer.begin_object();
    for (const std::uint32_t band : store.band_numbers()) {
        writer.key(band);
        writer.begin_object();
        writer.key("rows");
        writer.begin_object();
        // The walk is limited to the 64 rows of one band and spans the whole column range. Band 2,
        // for example, covers rows 128 to 191.
        const std::uint32_t first = band * 64;
        // Holds the row whose object is open. It starts without a value, so even row 0 counts as a
        // change and opens its object.
        std::optional<std::uint32_t> row;
        for (const auto& c : store.range_iter(RangeRef{{first, 0}, {first + 63, 0xFFFFFFFFu}})) {
            // An optional without a value is unequal to any number. On later changes the previous
            // row is closed first, since the objects of two rows stand side by side.
            if (row != c.row) {
                if (row) writer.end_object();
                writer.key(c.row);
                writer.begin_object();
                row = c.row;
            }
            writer.key(c.col);
            writer.begin_object();
            writer.key("value");
            write_cell_value(writer, c.cell.value);
            writer.key("formula");
            if (c.cell.formula) {
                write_formula_record(writer, *c.cell.formula);
            } else {
                writer.null();
            }
            writer.key("style");
            writer.u64(c.cell.style);
            writer.end_object();
        }
        // The loop closes a row when the next one starts, so the last row is still open here. If
        // the band yielded no cell, there is nothing to close.
        if (row) writer.end_object();
        writer.end_object();
        writer.end_object();
    }
    writer.end_object();
    writer.key("len");
    writer.u64(store.len());
    writer.end_object();
    return writer.take();
}

// The store writer has its own way of forming text, and this holds it to the general calls byte
// for byte. A change to the layout has to be made in both.
TEST(CellRecords, FastTextMatchesTheGeneralWriterInBothKeyOrders) {
    model::CellStore store;
    // The rows fall in bands 0, 1, 2 and 10, and the columns are 1, 2, 10 and 100. By number band
    // 2 comes before 10, by text after it, and the columns differ likewise, so a wrong order shows
    // at both levels.
    for (std::uint32_t row : {0u, 9u, 10u, 100u, 64u * 10, 64u * 2 + 5}) {
        for (std::uint32_t col : {2u, 10u, 1u, 100u}) {
            store.set(row, col, {Value::number(row * 0.5 + col), {}, col % 3});
        }
    }
    auto array = Array::from_vec(1, 2, {Value::text_from_str("x"), Value::boolean(true)});
    ASSERT_TRUE(array);
    store.set(9, 3,
              {Value::from_array(std::move(*array)),
               formula("{1,2}", false, RangeRef{{9, 3}, {9, 4}}), 1});
    store.set(10, 3, {Value::error(ErrorKind::Spill), formula("SEQUENCE(3)", true), 0});
    store.set(10, 4, {Value::empty(), formula("A1"), 2});
    // A line break and quotes make the text need escapes.
    store.set(10, 5, {Value::text_from_str("line\nbreak \"q\""), {}, 0});
    // Sorting also affects the records: a cell declared as value, formula, style becomes formula,
    // style, value.
    for (auto order : {JsonWriter::KeyOrder::Declared, JsonWriter::KeyOrder::Sorted}) {
        JsonWriter writer(order);
        write_cell_store(writer, store);
        EXPECT_EQ(writer.take(), general_cells_text(store, order));
    }
}

// Compares twice: the cells after reading, then the text after writing them again. The second
// check would catch a difference that cell equality lets pass.
TEST(CellRecords, RoundTripKeepsEveryCellAndTheBytes) {
    model::CellStore store;
    // Covers the smallest positive and the largest finite double, a negative zero, and 0.1, which
    // has no exact binary form, so digits lost in writing or reading would show.
    const double numbers[] = {5e-324, 1.7976931348623157e308, 1e16, -0.0, 0.1, -3, 123456789};
    std::uint32_t row = 0;
    // The counter runs on after the loop: the numbers take rows 0 to 6, and the text, boolean,
    // error and array follow in rows 7 to 10, each a column further right.
    for (double x : numbers) store.set(row++, 0, {Value::number(x), {}, 0});
    store.set(row++, 1, {Value::text_from_str("quote \" back \\ tab\t é"), {}, 1});
    store.set(row++, 2, {Value::boolean(false), {}, 0});
    store.set(row++, 3, {Value::error(ErrorKind::Div0), {}, 0});
    auto array = Array::from_vec(2, 1, {Value::number(1), Value::text_from_str("a")});
    ASSERT_TRUE(array);
    store.set(row++, 4, {Value::from_array(std::move(*array)), formula("A1:A2"), 0});
    // The style alone keeps this cell in the store. A blank cell with style 0 is dropped on
    // reading, as a case further down shows.
    store.set(200, 5, {Value::empty(), {}, 3});  // a styled blank position
    store.set(5000, 16383, {Value::number(2), formula("A1*2"), 0});

    const std::string text = cells_text(store);
    // Style indexes must be below the count, so 4 is the least that admits the style 3 used above.
    auto back = read_cells(text, {.style_count = 4});
    ASSERT_TRUE(back) << back.error().text();
    expect_same_cells(store, *back);
    EXPECT_EQ(cells_text(*back), text);
}

// The odd spacing and lower case would be lost if the text were rebuilt from the parsed tree, so
// they show that the original text is kept whether or not a tree is built.
TEST(CellRecords, FormulaTextIsKeptAsWritten) {
    const std::string text =
        R"~({"bands": {"0": {"rows": {"0": {"0": {"value": {"t": "Number", "v": 6},
            "formula": {"text": "sum( a1:a3 )", "array": null}, "style": 0}}}}}, "len": 1})~";
    for (bool trees : {true, false}) {
        auto store = read_cells(text, {.build_formula_trees = trees});
        ASSERT_TRUE(store) << store.error().text();
        model::CellPtr cell = store->get(0, 0);
        ASSERT_TRUE(cell && cell->formula);
        EXPECT_EQ(cell->formula->text(), "sum( a1:a3 )");
        // The option decides whether a tree exists straight after reading; the text is the same
        // either way.
        EXPECT_EQ(cell->formula->parsed_tree() != nullptr, trees);
        // The record has no "dynamic" key, which reads as false.
        EXPECT_FALSE(cell->formula->dynamic());
    }
}

// Records may be given as lists, with elements taken by position: a cell is value, formula, style.
// That is why ["rows", 1] for a band fails on its first element, which stands where the rows map
// belongs. Repeats act differently by level: a repeated column replaces one cell, while a repeated
// row discards all the cells read for it before. In the last such case row 5 first holds columns 0
// and 1, then is given again with column 1 alone, and 5,1=3 is all that remains.
TEST(CellRecords, ReadingFilesCellsAsTheStoreHoldsThem) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {R"({"bands": {}, "len": 0})", "ok len=0"},
        // The count is recounted, whatever the file says.
        {R"({"bands": {"0": {"rows": {"1": {"2": {"value": {"t": "Bool", "v": true},
            "style": 0}}}}}, "len": 99})",
         "ok len=1 1,2=TRUE/0"},
        // Keys in any order; a repeated column keeps the later cell.
        {R"({"bands": {"1": {"rows": {"70": {"3": {"value": ["Number", 1], "style": 0},
            "3": {"value": ["Number", 2], "style": 0}}, "64": {"0": ["Text", null, 0]}}}},
            "len": 2})",
         "invalid type: string \"Text\", expected adjacently tagged enum Value at line 2 column "
         "75"},
        {R"({"bands": {"1": {"rows": {"70": {"3": {"value": ["Number", 1], "style": 0},
            "3": {"value": ["Number", 2], "style": 0}}, "64": {"0": [["Text", "x"], null, 0]}}}},
            "len": 2})",
         "ok len=2 64,0=x/0 70,3=2/0"},
        // A repeated band or row drops what the earlier one held.
        {R"({"bands": {"0": {"rows": {"1": {"0": [["Number", 1], null, 0]},
                                      "2": {"0": [["Number", 2], null, 0]}}},
                       "0": {"rows": {"3": {"0": [["Number", 3], null, 0]}}}}, "len": 3})",
         "ok len=1 3,0=3/0"},
        {R"({"bands": {"0": ["rows", 1]}, "len": 0})",
         "invalid type: string \"rows\", expected a map at line 1 column 23"},
        {R"({"bands": {"0": [{"5": {"0": [["Number", 1], null, 0], "1": [["Number", 2], null, 0]},
            "4": {}, "5": {"1": [["Number", 3], null, 0]}}]}, "len": 3})",
         "ok len=1 5,1=3/0"},
        // A cell with nothing in it is not stored.
        {R"({"bands": {"0": {"rows": {"1": {"0": {"value": {"t": "Empty"}, "formula": null,
            "style": 0}}}}}, "len": 1})",
         "ok len=0"},
        {R"({"bands": {"0": {"rows": {}}}, "len": 0})", "ok len=0"},
    };
    // The input is added to the message, as the cases carry no names.
    for (const auto& c : cases) EXPECT_EQ(read_result(c.text), c.result) << c.text;
}

// A row must lie in the band it is filed under: band 2 starts at row 128, so 127 is refused. The
// type check comes before the style limit, so -1 and 4294967296, one past the largest u32, are
// refused as numbers and not as style indexes.
TEST(CellRecords, RefusesWhatTheStoreCouldNotHold) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {R"({"bands": {"0": {"rows": {"64": {}}}}, "len": 0})",
         "invalid value: integer `64`, expected a row of band 0 (rows 0 to 63) at line 1 "
         "column 31"},
        {R"({"bands": {"2": {"rows": {"127": {}}}}, "len": 0})",
         "invalid value: integer `127`, expected a row of band 2 (rows 128 to 191) at line 1 "
         "column 32"},
        {R"({"bands": {"0": {"rows": {"0": {"0": {"value": {"t": "Bool", "v": true},
            "style": 2}}}}}, "len": 1})",
         "invalid value: integer `2`, expected a style index below 2 at line 2 column 22"},
        {R"({"bands": {"0": {"rows": {"0": {"0": {"value": {"t": "Bool", "v": true},
            "style": -1}}}}}, "len": 1})",
         "invalid value: integer `-1`, expected u32 at line 2 column 23"},
        {R"({"bands": {"0": {"rows": {"0": {"0": {"value": {"t": "Bool", "v": true},
            "style": 4294967296}}}}}, "len": 1})",
         "invalid value: integer `4294967296`, expected u32 at line 2 column 31"},
    };
    // With two styles the valid indexes are 0 and 1, so index 2 is the first one refused.
    for (const auto& c : cases)
        EXPECT_EQ(read_result(c.text, {.style_count = 2}), c.result) << c.text;
}

// A missing field is reported at the closing brace, once the whole record has been seen; with both
// missing, "bands" is named first. A cell in object form may omit "formula", but the list form
// needs all three elements. Keys are read as a number and then a closing quote, so a space before
// the digits and one after them give different errors. The "len" value must be a valid unsigned
// number even though the cells are counted anew.
TEST(CellRecords, RecordAndKeyErrors) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {R"({"bands": {}})", "missing field `len` at line 1 column 13"},
        {R"({})", "missing field `bands` at line 1 column 2"},
        {R"([{}])",
         "invalid length 1, expected struct CellStore with 2 elements at line 1 column 4"},
        {R"({"bands": null, "len": 0})", "invalid type: null, expected a map at line 1 column 14"},
        {R"({"bands": {"a": {}}, "len": 0})",
         "invalid value: expected key to be a number in quotes at line 1 column 13"},
        {R"({"bands": {" 1": {}}, "len": 0})",
         "invalid value: expected key to be a number in quotes at line 1 column 13"},
        {R"({"bands": {"1 ": {}}, "len": 0})", "expected `\"` at line 1 column 14"},
        {R"({"bands": {"-1": {}}, "len": 0})",
         "invalid value: integer `-1`, expected u32 at line 1 column 15"},
        {R"({"bands": {"1.5": {}}, "len": 0})",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 16"},
        {R"({"bands": {"007": {}}, "len": 0})", "invalid number at line 1 column 14"},
        {R"({"bands": {"0": []}, "len": 0})",
         "invalid length 0, expected struct Band with 1 element at line 1 column 18"},
        {R"({"bands": {"0": {"rows": {"0": {"0": {"value": {"t": "Bool", "v": true}}}}}}, "len": 0})",
         "missing field `style` at line 1 column 72"},
        {R"({"bands": {"0": {"rows": {"0": {"0": [{"t": "Bool", "v": true}, null]}}}}, "len": 0})",
         "invalid length 2, expected struct Cell with 3 elements at line 1 column 69"},
        {R"({"bands": {"0": {"rows": {"0": {"0": {"style": 0}}}}}, "len": 0})",
         "missing field `value` at line 1 column 49"},
        {R"({"bands": {}, "len": -1})",
         "invalid value: integer `-1`, expected usize at line 1 column 23"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_result(c.text), c.result) << c.text;
}

// All pictures share one type and one alternative text, so the tests vary just the position and
// the bytes.
model::CellPictureMap pictures_of(
    std::initializer_list<std::pair<CellRef, std::vector<std::uint8_t>>> list) {
    model::CellPictureMap map;
    for (const auto& [ref, bytes] : list) {
        map.emplace(ref, model::CellPicturePtr::make(
                             model::CellPicture{model::SharedBytes(bytes), "image/png", "alt"}));
    }
    return map;
}

TEST(CellRecords, PicturesAreWrittenInCellOrderWithBase64Data) {
    // Listed with row 2 first, while the text must come out by row and then by column. The byte
    // counts of three, one and none cover a full base64 group, a padded one and an empty string.
    const auto pictures = pictures_of({{{2, 0}, {1, 2, 3}}, {{1, 1}, {0xff}}, {{1, 3}, {}}});
    JsonWriter writer;
    write_cell_pictures(writer, pictures);
    EXPECT_EQ(squeezed(writer.text()),
              R"([[{"row":1,"col":1},{"data":"/w==","mime":"image/png","alt":"alt"}],)"
              R"([{"row":1,"col":3},{"data":"","mime":"image/png","alt":"alt"}],)"
              R"([{"row":2,"col":0},{"data":"AQID","mime":"image/png","alt":"alt"}]])");

    JsonReader reader(writer.text());
    auto back = read_cell_pictures(reader);
    ASSERT_TRUE(back) << back.error().text();
    // The sizes are compared first, because the loop goes over the original pictures and would not
    // notice an extra one.
    ASSERT_EQ(back->size(), pictures.size());
    // Compares the pictures themselves and not the pointers, which differ after a read.
    for (const auto& [ref, picture] : pictures) EXPECT_EQ(*back->at(ref), *picture);
}

TEST(CellRecords, ReadingPictures) {
    // Two entries name the same cell. The first has base64 without padding; the second has spaces,
    // an escaped line break and more padding than its four digits need. Both are accepted, and the
    // later entry is kept.
    const std::string_view later_wins =
        R"([[{"row": 1, "col": 1}, {"data": "AQ", "mime": "a", "alt": ""}],
            [{"row": 1, "col": 1}, {"data": " AQ\nID ==", "mime": "b", "alt": "x"}]])";
    JsonReader reader(later_wins);
    auto pictures = read_cell_pictures(reader);
    ASSERT_TRUE(pictures) << pictures.error().text();
    ASSERT_EQ(pictures->size(), 1u);
    const model::CellPicture& kept = *pictures->begin()->second;
    EXPECT_EQ(kept.mime, "b");
    // The digits AQID decode to the bytes 1, 2 and 3 once the spaces and the line break are passed
    // over.
    EXPECT_EQ(std::vector<std::uint8_t>(kept.data.view().begin(), kept.data.view().end()),
              (std::vector<std::uint8_t>{1, 2, 3}));

    // An entry is a pair of position and picture, so a list of the wrong length and an object in
    // its place are refused with different errors.
    const struct {
        std::string_view text;
        std::string_view error;
    } cases[] = {
        {R"([[{"row": 0, "col": 0}, {"data": "A*", "mime": "", "alt": ""}]])",
         "invalid base64 at line 1 column 37"},
        {R"([[{"row": 0, "col": 0}]])",
         "invalid length 1, expected a tuple of size 2 at line 1 column 23"},
        {R"([[]])", "invalid length 0, expected a tuple of size 2 at line 1 column 3"},
        {R"([{"row": 0, "col": 0}])",
         "invalid type: map, expected a tuple of size 2 at line 1 column 1"},
        {R"([[{"row": 0, "col": 0}, {"data": "", "mime": ""}]])",
         "missing field `alt` at line 1 column 48"},
        {R"(null)", "invalid type: null, expected a sequence at line 1 column 4"},
    };
    for (const auto& c : cases) {
        // A new reader for each case, so positions in the errors count from the start of that
        // text.
        JsonReader r(c.text);
        auto read = read_cell_pictures(r);
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error().text(), c.error) << c.text;
    }
}

TEST(CellRecords, FormulaTreesOnWorkerThreadsMatchOneByOne) {
    // Texts as a file gives them: without trees, some not parseable.
    model::CellStore without_trees;
    for (std::uint32_t r = 0; r < 20000; ++r) {
        // with_text stores the text without a tree, unlike a formula whose tree is already there,
        // so the trees found later must come from build_formula_trees. Every 97th text, starting
        // with row 0, is an unfinished call that cannot be parsed.
        model::Formula f = model::Formula::with_text(
            r % 97 == 0
                ? std::string("SUM(")
                : "A" + std::to_string(r + 1) + "*2+sum(B1:C" + std::to_string(r % 50 + 1) + ")",
            std::nullopt);
        f.set_dynamic(r % 5 == 0);
        without_trees.set(r, r % 7, {Value::number(r), model::FormulaPtr::make(std::move(f)), 0});
    }
    // Both stores start as copies of the same one, so the builder has to leave the cells they
    // share with it untouched.
    model::CellStore parallel = without_trees;
    model::CellStore sequential = without_trees;
    build_formula_trees(parallel, 4);
    build_formula_trees(sequential, 1);
    expect_same_cells(parallel, sequential);
    // Row 1 has a formula that parses and row 0 one that does not. A failed parse leaves the cell
    // without a tree and is no error.
    EXPECT_TRUE(parallel.get(1, 1)->formula->parsed_tree());
    EXPECT_FALSE(parallel.get(0, 0)->formula->parsed_tree());
    // The text keeps its lower-case function name after the tree is built.
    EXPECT_EQ(parallel.get(1, 1)->formula->text(), "A2*2+sum(B1:C2)");
    // The store read from shares nothing that changed.
    EXPECT_FALSE(without_trees.get(1, 1)->formula->parsed_tree());
}

TEST(CellRecords, BandsFormattedOnWorkerThreadsGiveTheSameBytes) {
    // Enough cells for the threaded path, in bands with gaps between them,
    // every value kind, a formula with an array range and a long row.
    model::CellStore store;
    // The step depends on the thousand that r lies in. Rows 0 to 999 are all filled, then come
    // 1000, 1517, 2034 and 2551, and from 3068 the rows are dense again. The long steps skip whole
    // bands: from 1000 to 1517 the walk goes from band 15 to band 23.
    for (std::uint32_t r = 0; r < 300000; r += (r / 1000) % 3 == 0 ? 1 : 517) {
        const std::uint32_t n = r % 11;
        // Rows get three to six cells, placed in every third column.
        for (std::uint32_t c = 0; c < 3 + r % 4; ++c) {
            model::Cell cell;
            switch ((r + c) % 5) {
                case 0:
                    cell.value = Value::number(r * 0.25 - c);
                    break;
                case 1:
                    cell.value = Value::text_from_str("t\"" + std::to_string(n));
                    break;
                case 2:
                    cell.value = Value::boolean(n % 2 == 0);
                    break;
                case 3:
                    cell.value = Value::error(ErrorKind::Div0);
                    break;
                default:
                    // The range spans two rows, and formulas in rows with n equal to 3 are also
                    // marked dynamic.
                    cell.formula = formula("A1*2", n == 3, RangeRef{{r, c}, {r + 1, c}});
                    cell.value = Value::number(n);
            }
            cell.style = n;
            store.set(r, c * 3, std::move(cell));
        }
    }
    // The last row and column of an Excel sheet, counted from 0. It falls in band 16383, far
    // beyond the others.
    store.set(1048575, 16383, {Value::number(1), {}, 0});
    // Guards the size the test depends on if the loop above is changed.
    ASSERT_GT(store.len(), 65536u);

    JsonWriter one_buffer;
    write_cell_store(one_buffer, store);
    ASSERT_FALSE(one_buffer.failure());
    JsonWriter pieces;
    // Set before the store is written, so that the output is gathered as separate pieces.
    pieces.use_chunks();
    write_cell_store(pieces, store);
    ASSERT_FALSE(pieces.failure());
    std::string joined;
    // The pieces are joined in the order they are handed out, so a band formatted out of turn
    // would show as a difference.
    for (const std::string& piece : pieces.take_chunks()) joined += piece;
    EXPECT_EQ(joined, one_buffer.text());

    // With keys in byte order too (bands, rows and columns as texts).
    JsonWriter sorted_one(JsonWriter::KeyOrder::Sorted);
    write_cell_store(sorted_one, store);
    JsonWriter sorted_pieces(JsonWriter::KeyOrder::Sorted);
    sorted_pieces.use_chunks();
    write_cell_store(sorted_pieces, store);
    std::string sorted_joined;
    for (const std::string& piece : sorted_pieces.take_chunks()) sorted_joined += piece;
    EXPECT_EQ(sorted_joined, sorted_one.text());
    // Makes sure sorted mode took effect: as text, band "10" comes before band "3", so the two
    // outputs cannot be equal.
    EXPECT_NE(sorted_joined, joined);
}

}  // namespace
}  // namespace calvix::engine
