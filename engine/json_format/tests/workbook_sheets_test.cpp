// Workbooks with sheets through the whole file: generated workbooks with
// cells and every kind of sheet object round trip, and the checks that need the sheets (scopes,
// names, style indices).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/json_value.h"
#include "engine/json_format/tests/object_samples.h"
#include "engine/json_format/tests/workbook_test_util.h"
#include "engine/json_format/workbook_file.h"
#include "engine/json_format/workbook_loader.h"
#include "model/defined_name.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/rules/data_validation.h"
#include "model/sheet_objects.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using testing::file_of;

// Builds workbooks from a seed, saves them with file_of, reads them back with workbook_from_json
// and compares both the text and the model. A single std::mt19937 goes by reference through
// random_value, pick and add_objects, so the seed fixes the whole workbook, and adding, dropping
// or reordering one draw changes everything drawn after it. generated_workbook ties these
// together, and expect_same_objects and keys_ascend judge the outcome. The shorter tests alter a
// small book or its parsed JSON to check what reading refuses and how loading corrects the active
// sheet.
Value random_value(std::mt19937& random) {
    // Number formatting at its limits: 5e-324 is the smallest positive double and
    // 1.7976931348623157e308 the largest finite one, while -0.0 has a sign that is lost if it is
    // written as plain 0.
    static const double kNumbers[] = {
        5e-324, 1.7976931348623157e308, 1e16, -0.0, 0.1, -2.5, 1e-7, 42, 1e21};
    // Covers the characters JSON must escape (tab, quote, backslash, control codes 0x01 and 0x1f)
    // and multi-byte UTF-8. The emoji lies outside the basic plane, so it takes four bytes.
    static const char* const kTexts[] = {"",         "plain",  "tab\tquote\"back\\",
                                         "\x01\x1f", "日本語", "😀 emoji"};
    switch (random() % 5) {
        case 0:
            return Value::number(kNumbers[random() % std::size(kNumbers)]);
        case 1:
            return Value::text_from_str(kTexts[random() % std::size(kTexts)]);
        case 2:
            return Value::boolean(random() % 2 == 0);
        case 3:
            return Value::error(static_cast<ErrorKind>(random() % kErrorKindCount));
        default:
            // Eighths are exact in binary, so these values run from 0 to 124.875 (999 / 8) without
            // rounding.
            return Value::number(static_cast<double>(random() % 1000) / 8);
    }
}

// The result refers into `list`, so the list must outlive it, and an empty list would make the
// modulo divide by zero.
template <class T>
const T& pick(std::mt19937& random, const std::vector<T>& list) {
    return list[random() % list.size()];
}

// A random selection of every kind of sheet object, each kind with
// up to three elements (so some sheets have none of a kind).
void add_objects(model::Sheet& sheet, std::mt19937& random, int sheet_index) {
    // Gives 0 to bound - 1; a bound of 0 would divide by zero.
    const auto draw = [&](std::uint32_t bound) {
        return static_cast<std::uint32_t>(random() % bound);
    };
    const auto count = [&] { return static_cast<int>(draw(4)); };
    // Keeps ids apart across sheets and kinds: sheet 0 starts at 1000 and sheet 1 at 2000, and the
    // kinds add 0, 100, 200 and so on up to 500. With at most three elements of a kind, the blocks
    // cannot meet.
    const std::uint32_t id_base = 1000u * static_cast<std::uint32_t>(sheet_index + 1);
    // The second corner is the first plus a non-negative offset, so a range is never inverted.
    // Braced initialisers are evaluated left to right, which keeps the order of the draws fixed.
    const auto range = [&] {
        const std::uint32_t row = draw(1000);
        const std::uint32_t col = draw(50);
        return RangeRef{{row, col}, {row + draw(20), col + draw(5)}};
    };
    // Zero-based, so the last possible cell is row 1048575, column 16383. Objects can therefore
    // land far outside the 300 by 20 block that holds the generated cells.
    const auto cell = [&] { return CellRef{draw(1048576), draw(16384)}; };
    // Quarters from 0 to 1.75 are exact in a float, as are the whole numbers beside them.
    const auto anchor = [&] {
        return model::Anchor{cell(), static_cast<float>(draw(8)) / 4,
                             0.5f,   static_cast<float>(draw(500)),
                             120,    static_cast<model::AnchorMode>(draw(3))};
    };
    const auto rules = testing::every_rule();
    // count() sits in the loop's initialiser, so it is drawn once. In the condition it would draw
    // a new limit on each pass.
    for (int i = 0, n = count(); i < n; ++i) {
        sheet.cond_formats.write().push_back(
            model::CondFormat{{range(), range()}, pick(random, rules), draw(100000), draw(2) == 0});
    }
    for (int i = 0, n = count(); i < n; ++i) {
        model::Validation v;
        v.ranges = {range()};
        v.kind = static_cast<model::ValidationKind>(draw(8));
        v.f1 = "\"a,b\"";
        if (draw(2)) v.f2 = "=$B$1";
        v.error_message = "pick one";
        v.show_error = true;
        sheet.validations.write().push_back(v);
    }
    const auto criteria = testing::every_criterion();
    for (int i = 0, n = count(); i < n; ++i) {
        model::Table table = testing::full_table();
        table.id = id_base + static_cast<std::uint32_t>(i);
        table.name = "T" + std::to_string(id_base + static_cast<std::uint32_t>(i));
        // Cuts the filter to a random prefix. The offset runs from 0 to size() inclusive, so the
        // list can end up empty or stay whole; at size() the erase covers nothing and is still
        // valid.
        table.filter.erase(table.filter.begin() +
                               static_cast<std::ptrdiff_t>(random() % (table.filter.size() + 1)),
                           table.filter.end());
        sheet.tables.write().push_back(table);
    }
    // A sheet holds one autofilter rather than a list, so a coin toss takes the place of a count.
    if (draw(2)) {
        sheet.autofilter.set(model::AutoFilter{range(), {pick(random, criteria)}});
    }
    for (int i = 0, n = count(); i < n; ++i) {
        model::Comment comment;
        comment.author = "Ann";
        comment.text = model::SharedText("first\nline");
        comment.threaded = draw(2) == 0;
        comment.replies = {{"Bob", model::SharedText("yes")}};
        if (draw(2)) {
            comment.note_box = model::NoteBox{{0, 15, 2, 0}, {4, 0, 9, 7}, std::pair{144.0, 72.5}};
        }
        // cell() is called separately for the comment and the hyperlink, so they normally sit on
        // different cells. Drawing the same cell twice replaces the earlier entry.
        sheet.comments.write()[cell()] = comment;
        sheet.hyperlinks.write()[cell()] =
            model::Hyperlink{"https://example.com/" + std::to_string(i), "tip", true};
    }
    for (int i = 0, n = count(); i < n; ++i) {
        model::Chart chart = testing::full_chart();
        chart.id = id_base + 100 + static_cast<std::uint32_t>(i);
        chart.anchor = anchor();
        chart.kind = static_cast<model::ChartKind>(draw(26));
        if (draw(2)) chart.title.reset();
        // Leaves zero, one or two series, so a chart without data is covered as well.
        chart.series.resize(draw(3));
        sheet.charts.write().push_back(chart);
    }
    for (int i = 0, n = count(); i < n; ++i) {
        // The length is 0 to 39, so an empty payload can occur. The bytes are random and need not
        // decode as the image type given with them.
        std::vector<std::uint8_t> bytes(draw(40));
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
        sheet.images.write().push_back(model::Image{id_base + 200 + static_cast<std::uint32_t>(i),
                                                    anchor(), model::SharedBytes(bytes),
                                                    "image/png", "alt"});
        const CellRef at = cell();
        EXPECT_TRUE(
            sheet.set_cell_picture(at.row, at.col,
                                   model::CellPicturePtr::make(model::CellPicture{
                                       model::SharedBytes(bytes), "image/jpeg", "in a cell"})));
    }
    for (int i = 0, n = count(); i < n; ++i) {
        model::Shape shape = testing::full_shape();
        shape.id = id_base + 300 + static_cast<std::uint32_t>(i);
        shape.anchor = anchor();
        if (draw(2)) shape.format = model::ShapeFormat{};
        sheet.shapes.write().push_back(shape);
    }
    for (int i = 0, n = count(); i < n; ++i) {
        sheet.sparklines.write().push_back(
            model::Sparkline{cell(), "B2:M2", static_cast<model::SparklineKind>(draw(3)),
                             model::Color::rgb(draw(0x1000000)), draw(2) == 0});
    }
    for (int i = 0, n = count(); i < n; ++i) {
        // Having no selection and having an explicit list are separate states, and both have to
        // survive the round trip.
        std::optional<std::vector<std::string>> selected;
        if (draw(2)) selected = std::vector<std::string>{"East", ""};
        sheet.slicers.write().push_back(model::Slicer{id_base + 400 + static_cast<std::uint32_t>(i),
                                                      "T1", "Region", "Region", anchor(), selected,
                                                      draw(11)});
    }
    for (int i = 0, n = count(); i < n; ++i) {
        // About a third start from a default pivot, which exercises unset fields. The id and
        // anchor are assigned afterwards, so these pivots get unique ids too.
        model::PivotTable pivot = draw(3) == 0 ? model::PivotTable{} : testing::full_pivot();
        pivot.id = id_base + 500 + static_cast<std::uint32_t>(i);
        pivot.anchor = cell();
        if (draw(2)) pivot.last_range.reset();
        sheet.pivots.write().push_back(pivot);
    }
}

// The sheet objects of two sheets are equal, kind by kind.
void expect_same_objects(const model::Sheet& a, const model::Sheet& b, unsigned seed) {
    // EXPECT rather than ASSERT lets one run report every kind that differs, and the seed in the
    // message is enough to rebuild the workbook.
    EXPECT_EQ(*a.cond_formats, *b.cond_formats) << seed;
    EXPECT_EQ(*a.validations, *b.validations) << seed;
    EXPECT_EQ(*a.tables, *b.tables) << seed;
    EXPECT_EQ(*a.autofilter, *b.autofilter) << seed;
    EXPECT_EQ(*a.comments, *b.comments) << seed;
    EXPECT_EQ(*a.hyperlinks, *b.hyperlinks) << seed;
    EXPECT_EQ(*a.charts, *b.charts) << seed;
    EXPECT_EQ(*a.images, *b.images) << seed;
    EXPECT_EQ(*a.shapes, *b.shapes) << seed;
    EXPECT_EQ(*a.sparklines, *b.sparklines) << seed;
    EXPECT_EQ(*a.slicers, *b.slicers) << seed;
    EXPECT_EQ(*a.pivots, *b.pivots) << seed;
    // With equal sizes, finding each of a's cells in b proves that the two key sets match. ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(a.cell_pictures->size(), b.cell_pictures->size()) << seed;
    for (const auto& [at, picture] : *a.cell_pictures) {
        ASSERT_TRUE(b.cell_pictures->contains(at)) << seed;
        // The map holds pointers, so both sides are dereferenced to compare the pictures
        // themselves.
        EXPECT_EQ(*picture, *b.cell_pictures->at(at)) << seed;
    }
}

// Styles come first because cells need the table's size, and the local name and active sheet come
// last because they need the number of sheets. Checks in here are EXPECT, since gtest's ASSERT
// macros cannot be used in a function that returns a value.
model::Workbook generated_workbook(unsigned seed) {
    std::mt19937 random(seed);
    model::Workbook book = model::Workbook::without_sheets();
    // The sizes 8.43, 9.43 and 10.43 make the three styles distinct, and only the middle one is
    // bold. None of these sizes is exact in a float, so they also test how floats are written.
    for (int bold = 0; bold < 3; ++bold) {
        model::Style style;
        style.font.bold = bold % 2 == 1;
        style.font.size = 8.43f + static_cast<float>(bold);
        (void)book.styles.write().intern(style);
    }
    // Taken from the table after interning rather than assumed to be 3, so it also counts any
    // style the book started with.
    const std::uint32_t style_count = static_cast<std::uint32_t>(book.styles->styles.size());
    const int sheets = 1 + static_cast<int>(random() % 3);
    for (int s = 0; s < sheets; ++s) {
        auto added = book.add_sheet("Sheet " + std::to_string(s + 1));
        EXPECT_TRUE(added.has_value());
        model::Sheet& sheet = book.sheet_mut(*added);
        const int cells = static_cast<int>(random() % 200);
        for (int c = 0; c < cells; ++c) {
            // The bounds 300 and 20 are repeated in the cell loops of GeneratedWorkbooksRoundTrip.
            // Widen them together, or cells outside the old block miss the cell-by-cell
            // comparison.
            const std::uint32_t row = random() % 300;
            const std::uint32_t col = random() % 20;
            model::Cell cell;
            cell.value = random_value(random);
            cell.style = random() % style_count;
            // The value beside the formula is random, not the formula's result, so it has to come
            // back as stored and not be recalculated.
            if (random() % 4 == 0) {
                cell.formula =
                    model::FormulaPtr::make(model::Formula::from_text("A1*2+SUM(B1:C3)"));
            }
            EXPECT_TRUE(sheet.set_cell(row, col, std::move(cell)).has_value());
        }
        add_objects(sheet, random, s);
    }
    model::DefinedName name;
    name.name = "Local";
    name.formula = "1";
    // Scopes are zero-based sheet indices. One equal to the sheet count would make the saved file
    // unreadable, as RefusalsThatKeepTheFileSavable shows.
    name.scope = random() % static_cast<unsigned>(sheets);
    book.names.set({name});
    book.active_sheet.set(random() % static_cast<unsigned>(sheets));
    return book;
}

// Whether every object in `value` has its keys in ascending byte order, in
// the order the text gave them.
bool keys_ascend(const nlohmann::ordered_json& value) {
    // Depends on ordered_json, which keeps the order of the text. Plain nlohmann::json sorts its
    // keys, so every object would pass.
    if (value.is_object()) {
        // Points at the previous key inside the parsed object, so it stays valid between steps. It
        // is null before the first key, which lets empty and one-key objects pass.
        const std::string* last = nullptr;
        for (const auto& [key, member] : value.items()) {
            if (last && !(*last < key)) return false;
            last = &key;
            if (!keys_ascend(member)) return false;
        }
    } else if (value.is_array()) {
        // Array elements need no order among themselves, but the objects inside them are still
        // checked.
        for (const auto& element : value) {
            if (!keys_ascend(element)) return false;
        }
    }
    return true;
}

TEST(WorkbookSheets, GeneratedWorkbooksRoundTrip) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
        const model::Workbook book = generated_workbook(seed);
        const std::string first = file_of(book);
        auto read = workbook_from_json(first);
        // Must be ASSERT, because `*read` is used below. The streamed error() is evaluated only on
        // failure, when there is an error to show.
        ASSERT_TRUE(read.has_value()) << seed << ": " << read.error().text();
        // write → read → write gives the same bytes.
        ASSERT_EQ(file_of(*read), first) << seed;
        // read → write → read gives an equal model, cell by cell.
        ASSERT_EQ(read->sheets.size(), book.sheets.size());
        for (std::size_t s = 0; s < book.sheets.size(); ++s) {
            const model::Sheet& original = book.sheet(s);
            const model::Sheet& back = read->sheet(s);
            EXPECT_EQ(back.name, original.name);
            expect_same_objects(original, back, seed);
            for (std::uint32_t row = 0; row < 300; ++row) {
                for (std::uint32_t col = 0; col < 20; ++col) {
                    model::CellPtr a = original.cells().get(row, col);
                    model::CellPtr b = back.cells().get(row, col);
                    // Both cells must be present or both absent; otherwise `*b` below could
                    // dereference null.
                    ASSERT_EQ(a == nullptr, b == nullptr) << seed << " " << row << " " << col;
                    if (a) {
                        EXPECT_TRUE(a->eq(*b)) << seed << " " << row << " " << col;
                    }
                }
            }
        }
        // The sorted form (a kept macro) reads back to the same workbook.
        model::Workbook kept = *read;
        // Added to a copy, so `read` keeps the plain workbook. One kept macro is enough to make
        // the save use sorted keys.
        kept.kept_macros.set({JsonValue(nlohmann::json{{"name", "newer"}})});
        const std::string sorted_text = file_of(kept);
        EXPECT_TRUE(keys_ascend(nlohmann::ordered_json::parse(sorted_text))) << seed;
        // The ordinary text must fail the same check, which shows that the line above really tells
        // the two forms apart.
        EXPECT_FALSE(keys_ascend(nlohmann::ordered_json::parse(first))) << seed;
        auto sorted = workbook_from_json(sorted_text);
        ASSERT_TRUE(sorted.has_value()) << seed << ": " << sorted.error().text();
        // The added macro comes back in pending_macros. With that emptied, the book has to save to
        // the first text again.
        sorted->pending_macros.clear();
        EXPECT_EQ(file_of(*sorted), first) << seed;
    }
}

TEST(WorkbookSheets, SheetsBeforeOrAfterTheStylesTheyUse) {
    model::Workbook book = generated_workbook(7);
    const nlohmann::json doc = nlohmann::json::parse(file_of(book));
    // nlohmann's dump puts "sheets" after "styles"; the written file before.
    auto read = workbook_from_json(doc.dump());
    ASSERT_TRUE(read.has_value()) << read.error().text();
    EXPECT_EQ(file_of(*read), file_of(book));
}

TEST(WorkbookSheets, RefusalsThatKeepTheFileSavable) {
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("One").has_value());
    ASSERT_TRUE(book.add_sheet("Two").has_value());
    nlohmann::json doc = nlohmann::json::parse(file_of(book));

    // Each case edits its own copy of `doc`, so a refusal can come only from that one change.
    nlohmann::json scoped = doc;
    // The two sheets have indices 0 and 1, so scope 2 is the first one out of range.
    scoped["names"] = nlohmann::json::array(
        {{{"name", "X"}, {"scope", 2}, {"formula", "1"}, {"comment", ""}, {"hidden", false}}});
    auto read = workbook_from_json(scoped.dump());
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message,
              "the name `X` is local to sheet 2, which the workbook does not have");

    nlohmann::json twins = doc;
    // Differs from "One" only in case, which is enough to count as a duplicate sheet name.
    twins["sheets"][1]["name"] = "ONE";
    read = workbook_from_json(twins.dump());
    ASSERT_FALSE(read.has_value());
    // Lines count from 1, so a value above 0 means the error carries a position in the text.
    EXPECT_GT(read.error().line, 0u);
}

TEST(WorkbookSheets, StyleIndexPastTheTableNamesTheCellInEitherOrder) {
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("One").has_value());
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::number(1)).has_value());
    // No style was interned, so index 1 lies past the table. The model takes it and the save
    // succeeds; the refusal comes on reading.
    ASSERT_TRUE(book.sheet_mut(0).set_cell_style(4, 2, 1).has_value());
    const std::string declared = file_of(book);  // "sheets" before "styles"
    auto read = workbook_from_json(declared);
    ASSERT_FALSE(read.has_value());
    const JsonError error = read.error();
    EXPECT_NE(error.message.find("integer `1`"), std::string::npos) << error.message;
    // The position is that of the style value itself, wherever the styles stand.
    const std::size_t style_at = declared.find("\"style\": 1");
    // Without a match, the offset below would run far past the end of the text.
    ASSERT_NE(style_at, std::string::npos);
    const auto line = 1 + std::count(declared.begin(), declared.begin() + style_at, '\n');
    EXPECT_EQ(error.line, static_cast<std::uint64_t>(line));

    auto styles_first = workbook_from_json(nlohmann::json::parse(declared).dump());
    ASSERT_FALSE(styles_first.has_value());
    EXPECT_EQ(styles_first.error().message, error.message);
}

TEST(WorkbookSheets, LoaderKeepsTheActiveSheetInRange) {
    model::Workbook book = model::Workbook::without_sheets();
    ASSERT_TRUE(book.add_sheet("One").has_value());
    ASSERT_TRUE(book.add_sheet("Two").has_value());
    // With two sheets, index 1 is kept, while 2, the first index past the end, falls back to 0.
    // The largest 64-bit value would expose a range check that adds one and wraps round.
    const struct {
        std::uint64_t stored;
        std::uint64_t opened;
    } cases[] = {{1, 1}, {2, 0}, {std::numeric_limits<std::uint64_t>::max(), 0}};
    for (const auto& c : cases) {
        book.active_sheet.set(c.stored);
        auto opened = load_json_workbook(file_of(book));
        ASSERT_TRUE(opened.has_value()) << opened.error();
        EXPECT_EQ(opened->active_sheet.get(), c.opened) << c.stored;
    }
}

}  // namespace
}  // namespace calvix::engine
