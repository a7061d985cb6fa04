// Loading by content and extension, sheet naming after the file, the
// row-height pass, and encoding by target format.
#include "engine/files/workbook_loading.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <new>
#include <system_error>

#include "core/cell_text_limit.h"
#include "core/limits.h"
#include "engine/files/tests/forwarding_file_system.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/workbook_encoding.h"
#include "engine/json_format/workbook_file.h"
#include "engine/row_heights/row_auto_height.h"
#include "model/cells/band.h"
#include "model/cells/cell.h"

namespace calvix::engine {
namespace {

using namespace std::literals;

// Runs workbooks through loading, sheet naming, row-height fitting, encoding and saving, and
// compares the results, notes and exact messages. The loading tests mostly build a book, turn it
// into JSON text with the helper here and load that text under an invented source name, so no file
// is touched. The row-height tests change a book in place and compare its row map with stored or
// separately measured heights. Only the saving test uses the disk, behind a file system whose open
// can throw.
std::string json_of(const model::Workbook& book) {
    return workbook_to_json(book)->joined();
}

// Recognized bytes win over the name: a PK signature under .dat is taken for an xlsx package, and
// "a;b" under .xlsx for delimited text. Empty or unrecognized bytes leave the choice to the
// extension. Plain text under .ods is still treated as ODS, unlike plain text under .xlsx.
TEST(LoadWorkbookBytes, DispatchByContentThenExtension) {
    struct Case {
        std::string_view source;
        std::string_view bytes;
        std::string_view error;
    };
    // The sv suffix keeps each literal's full length. Without it the UTF-16 case would end at its
    // first zero byte and hold just "a".
    const Case cases[] = {
        {"data.dat", "PK\x03\x04zz"sv,
         "We can't open 'data.dat': opening xlsx packages is not available in this version yet"},
        {"x.xlsx", ""sv,
         "We can't open 'x.xlsx': opening xlsx packages is not available in this version yet"},
        {"x.xlsx", "a;b\n"sv,
         "We can't open 'x.xlsx': importing delimited text is not available in this version yet"},
        // Unmarked UTF-16 is text, whatever the name says.
        {"x.xlsx", "a\0;\0b\0"sv,
         "We can't open 'x.xlsx': importing delimited text is not available in this version yet"},
        {"x.txt", "a\tb\n"sv,
         "We can't open 'x.txt': importing tab-separated text is not available in this version "
         "yet"},
        {"x.ods", "text"sv,
         "We can't open 'x.ods': importing ODS spreadsheets is not available in this version yet"},
        {"x.xlsb", "\x01\x02"sv,
         "We can't open 'x.xlsb': importing XLSB workbooks is not available in this version yet"},
        {"notes.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv,
         "'notes.doc' is a legacy binary file but not a workbook (no workbook stream). "
         "Tessary can't open it."},
    };
    for (const Case& c : cases) {
        auto loaded = load_workbook_bytes(c.source, SniffedBytes(c.bytes), false);
        ASSERT_FALSE(loaded) << c.source;
        EXPECT_EQ(loaded.error(), c.error);
    }
}

TEST(LoadWorkbookBytes, JsonWorkbook) {
    model::Workbook book;
    ASSERT_TRUE(book.sheet_mut(0).set_value(2, 1, Value::number(4)));
    auto loaded = load_workbook_bytes("b.QVJSON", SniffedBytes(json_of(book)), false);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_TRUE(loaded->notes.empty());
    EXPECT_EQ(loaded->workbook.sheet(0).value_at(2, 1).as_number(), 4);
    auto bad = load_workbook_bytes("b.json", SniffedBytes("[1]"), false);
    ASSERT_FALSE(bad);
    // "[1]" is valid JSON but no workbook. rfind from position 0 finds the text only at the very
    // start, so this checks the prefix and leaves the detail after it open.
    EXPECT_EQ(bad.error().rfind("not a Tessary JSON workbook: ", 0), 0u);
}

TEST(LoadWorkbookBytes, CellsOutsideTheGridAreDroppedWithANote) {
    // The largest 32-bit row and the last column under the band limit try the ends of the
    // coordinates, where adding one to a row would wrap to 0.
    constexpr std::uint32_t kFarRow = std::numeric_limits<std::uint32_t>::max();
    constexpr std::uint32_t kFarCol = model::Band::kColumnLimit - 1;
    struct Case {
        std::vector<CellRef> cells;
        std::uint64_t dropped;
    };
    // The grid's last cell is still inside, and one row or one column further is outside. The last
    // case drops all three of its cells, so the sheet must load empty rather than fail.
    const Case cases[] = {
        {{{kLastRow, kLastCol}, {0, 0}}, 0},
        {{{kLastRow + 1, 0}, {kLastRow, kLastCol}}, 1},
        {{{7, kLastCol + 1}, {7, 2}}, 1},
        {{{0, kLastCol + 1}, {kLastRow + 1, kLastCol + 1}, {kFarRow, kFarCol}}, 3},
    };
    for (const Case& c : cases) {
        model::Workbook book;
        ASSERT_TRUE(book.add_sheet("Inside"));
        // The second sheet's one cell lies inside the grid and must survive whatever is dropped
        // from the first.
        ASSERT_TRUE(book.sheet_mut(1).set_value(3, 3, Value::number(1)));
        // Only a store filled directly holds cells off the grid.
        model::CellStore store;
        for (const CellRef& at : c.cells)
            store.set(at.row, at.col, model::Cell{Value::number(2), {}, 0});
        book.sheet_mut(0).replace_cells(std::move(store));
        auto loaded = load_workbook_bytes("b.json", SniffedBytes(json_of(book)), false);
        ASSERT_TRUE(loaded) << loaded.error();
        // Nothing dropped means no note at all, not a note that counts 0. Several dropped cells
        // share one note with their total.
        const std::vector<std::string> notes =
            c.dropped == 0 ? std::vector<std::string>{}
                           : std::vector<std::string>{
                                 "b.json: " + std::to_string(c.dropped) +
                                 " cells outside the 1,048,576 \u00D7 16,384 grid were dropped"};
        EXPECT_EQ(loaded->notes, notes);
        EXPECT_EQ(loaded->workbook.sheet(0).cells().len(), c.cells.size() - c.dropped);
        EXPECT_EQ(loaded->workbook.sheet(1).cells().len(), 1u);
    }
}

// A text far longer than a cell keeps is cut to the cell's limit, whole
// characters kept, with one note; a text at the limit is kept as it is.
TEST(LoadWorkbookBytes, AJsonCellTextPastTheCellsLimitIsCutWithANote) {
    constexpr std::string_view kPiece = "ab\xC3\xA9";  // three characters in four bytes
    std::string kept;
    // The loop appends 10,923 pieces, the last at chars = 32,766, which gives 43,692 bytes. The
    // resize then cuts the last piece to its "a", leaving 43,689 bytes and 32,767 characters, with
    // no two-byte character split.
    for (std::size_t chars = 0; chars < kMaxCellTextChars; chars += 3) kept += kPiece;
    kept.resize(kept.size() - 4 + 1);  // 32,767 = 3 × 10,922 + 1: one "a" after the pieces
    model::Workbook book;
    // The markers hold the places of the real texts, which are spliced into the finished JSON
    // below. That way the file can carry a text that never went through set_value. Neither the
    // marker nor the spliced letters need escaping in JSON.
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::text_from_str("@long@")));
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 1, Value::text_from_str("@long@")));
    ASSERT_TRUE(book.sheet_mut(0).set_value(1, 0, Value::text_from_str("y")));
    const std::string json = json_of(book);
    const std::size_t first = json.find("@long@"), second = json.find("@long@", first + 1);
    // Both cells must have written their own marker. If equal texts were written just once, there
    // would be no second place to splice into.
    ASSERT_NE(second, std::string::npos);
    // The first size is 32,767 / 3 * 4 = 43,688 bytes, that is 32,766 characters, one under the
    // limit, so it must come back uncut. The other sizes are far past it. All are multiples of 4,
    // so each text ends on a whole piece.
    for (const std::uint64_t bytes :
         {std::uint64_t{kMaxCellTextChars} / 3 * 4, std::uint64_t{1'000'000},
          std::uint64_t{64'000'000}, std::uint64_t{600'000'000}}) {
        SCOPED_TRACE(bytes);
        std::string text(kPiece);
        text.reserve(bytes);
        // The text doubles by appending itself, and the last step adds just the rest: for 43,688
        // bytes it grows from 4 to 32,768 and then takes 10,920 more. Every step copies whole
        // pieces, so the UTF-8 stays valid.
        while (text.size() < bytes)
            text.append(text, 0, std::min(text.size(), bytes - text.size()));
        // A1 holds the long text, B1 the text at the limit.
        std::string file;
        file.reserve(json.size() + bytes + kept.size());
        // The 6 is the length of the marker. The middle part of the JSON starts behind the first
        // marker and is second - first - 6 bytes long, so it stops right before the second.
        file.append(json, 0, first).append(text).append(json, first + 6, second - first - 6);
        file.append(kept).append(json, second + 6);
        text = {};
        auto loaded = load_workbook_bytes("long.json", SniffedBytes(file), false);
        file = {};
        ASSERT_TRUE(loaded) << loaded.error();
        const model::Sheet& sheet = loaded->workbook.sheet(0);
        const bool cut = bytes > kMaxCellTextChars / 3 * 4;
        EXPECT_EQ(sheet.value_at(0, 0).as_text().size(), cut ? kept.size() : bytes);
        if (cut) EXPECT_EQ(sheet.value_at(0, 0).as_text(), kept);
        // This cell and the next follow the long text in the file, so they also show that reading
        // goes on at the right place after a cut.
        EXPECT_EQ(sheet.value_at(0, 1).as_text(), kept);
        EXPECT_EQ(sheet.value_at(1, 0).as_text(), "y");
        EXPECT_EQ(loaded->notes, cut ? std::vector<std::string>{std::string(kCellTextCutNote)}
                                     : std::vector<std::string>{});
    }
}

TEST(NameSheetAfterFile, Cases) {
    struct Case {
        std::string_view source;
        std::string_view sheet;
    };
    // Only the last extension goes, so "sales.2024" keeps its dot. Characters a sheet name can't
    // hold and apostrophes around the name are removed, and a long name is cut. The default Sheet1
    // stays when nothing is left, and for "History", a name Excel reserves.
    const Case cases[] = {
        {"/d/sales.2024.csv", "sales.2024"},
        {"/d/History.csv", "Sheet1"},
        {"/d/'Q1'.csv", "Q1"},
        {"/d/a:b*c.csv", "abc"},
        {"/d/'''.csv", "Sheet1"},
        {"/d/", "Sheet1"},
        {"/d/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.csv", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const Case& c : cases) {
        model::Workbook book;
        name_sheet_after_file(book, c.source);
        EXPECT_EQ(book.sheet(0).name, c.sheet) << c.source;
    }
}

TEST(FitLoadedRowHeights, StoredHeightsHoldAndRowsWithoutOneAreFitted) {
    model::Workbook book;
    model::Style big;
    big.font.size = 20.0f;
    const std::uint32_t style = book.styles.write().intern(big);
    // Expected heights are given relative to this measured line, so the test doesn't depend on the
    // font's exact metrics.
    const float line = one_line_height(20.0f);
    model::Sheet& sheet = book.sheet_mut(0);
    // Row 3 alone gets the default style. Row 5 gets the large font but no row entry below, so it
    // is fitted just like row 4, whose entry lacks a height.
    for (std::uint32_t r = 0; r < 6; ++r)
        ASSERT_TRUE(sheet.set_cell(r, 0, model::Cell{Value::number(1), {}, r != 3 ? style : 0u}));
    sheet.rows.write()[0].size = line - 5;     // lower than its font needs: kept
    sheet.rows.write()[1].size = line + 0.5f;  // within half a point: kept
    sheet.rows.write()[2].size = line + 5;     // far above: kept
    sheet.rows.write()[3].size = 30.0f;        // measures to no height at all: kept
    sheet.rows.write()[4].hidden = true;       // an entry without a height: fitted
    sheet.rows.write()[7].size = 33.0f;        // no cells: not looked at
    fit_loaded_row_heights(book);
    const model::LineMap& rows = *book.sheet(0).rows;
    EXPECT_EQ(rows.at(0).size, line - 5);
    EXPECT_EQ(rows.at(1).size, line + 0.5f);
    EXPECT_EQ(rows.at(2).size, line + 5);
    EXPECT_EQ(rows.at(3).size, 30.0f);
    EXPECT_EQ(rows.at(4).size, line);
    // Fitting fills in the height and must leave the entry's other fields alone.
    EXPECT_TRUE(rows.at(4).hidden);
    EXPECT_EQ(rows.at(5).size, line);
    EXPECT_EQ(rows.at(7).size, 33.0f);
}

// Every row holding a cell and no stored height re-measured one by one:
// what the pass must give, however it finds its rows.
model::LineMap rows_measured_one_by_one(model::Workbook book) {
    // The book is this function's own copy, so the caller's stays unmeasured. It must hold at
    // least one cell, as the extent is dereferenced unchecked. Comparing with the last row alone
    // removes duplicates because cells of one row come one after another.
    std::vector<std::uint32_t> rows;
    for (const auto& stored : book.sheet(0).cells().range_iter(*book.sheet(0).cells().extent()))
        if (rows.empty() || rows.back() != stored.row) rows.push_back(stored.row);
    for (const std::uint32_t row : rows) {
        // The map is fetched anew for each row, since measuring the row before may have changed
        // it. An entry without a size doesn't count as a stored height and is measured.
        const model::LineMap& before = *book.sheet(0).rows;
        if (before.contains(row) && before.at(row).size) continue;
        update_row_auto_height(book, 0, row);
    }
    return *book.sheet(0).rows;
}

TEST(FitLoadedRowHeights, RowsWithoutLargeOrWrappedTextKeepWhatTheyStore) {
    model::Style big;
    big.font.size = 16.0f;
    model::Style wrap;
    wrap.align.wrap = true;
    model::Style small;
    small.font.size = 9.0f;
    struct Case {
        const char* name;
        bool big_first;  // style 0 itself has the large font
    };
    // With a large style 0, the cells of style 0 and of the style past the end have the large font
    // too, so rows can't be told apart by a nonzero style alone.
    for (const Case c : {Case{"default style 0", false}, Case{"large style 0", true}}) {
        model::Workbook book;
        if (c.big_first) book.styles.write().styles[0] = big;
        const std::uint32_t b = book.styles.write().intern(big);
        const std::uint32_t w = book.styles.write().intern(wrap);
        const std::uint32_t s = book.styles.write().intern(small);
        const std::uint32_t past_end = 99;  // reads as style 0
        model::Sheet& sheet = book.sheet_mut(0);
        const auto put = [&](std::uint32_t row, std::uint32_t col, std::uint32_t style,
                             Value value) {
            // ASSERT_TRUE returns from the lambda only: a failed call marks the test as failed,
            // but the test runs on.
            ASSERT_TRUE(sheet.set_cell(row, col, model::Cell{std::move(value), {}, style}));
        };
        put(0, 0, 0, Value::number(1));
        put(1, 2, s, Value::number(2));
        put(1, 3, b, Value());  // a blank cell with a large font counts
        put(2, 0, w, Value::text_from_str("several words that wrap in a narrow column"));
        put(3, 1, past_end, Value::number(3));
        put(4, 0, s, Value::number(4));
        put(5, 0, b, Value::number(5));
        put(6, 0, 0, Value::number(6));
        // The narrow first column forces the text in row 2 onto several lines.
        sheet.cols.write()[0].size = 20.0f;
        model::LineMap& rows = sheet.rows.write();
        // This entry sets more than a height, so comparing it whole shows whether the pass rewrote
        // any of it. The style of row 4 and the custom mark of row 5 serve the same end.
        model::LineInfo grouped;
        grouped.size = 31.0f;
        grouped.hidden = true;
        grouped.outline = 2;
        rows[0] = grouped;
        rows[1].size = 12.0f;
        rows[3].size = 25.0f;
        rows[4].size = 40.0f;
        rows[4].style = s;
        rows[5].size = 10.0f;
        rows[5].custom = true;
        rows[6].size = 19.5f;
        // Row 2 is the only row with a cell and no stored height, so only its entry may change.
        // The expected map has to be made before the pass changes the book.
        const model::LineMap expected = rows_measured_one_by_one(book);
        ASSERT_NE(expected, *book.sheet(0).rows) << c.name;  // something to measure
        fit_loaded_row_heights(book);
        EXPECT_EQ(*book.sheet(0).rows, expected) << c.name;
        // The rows without a large or wrapped cell kept their entries whole.
        if (!c.big_first) {
            EXPECT_EQ(book.sheet(0).rows->at(0), grouped);
            EXPECT_EQ(book.sheet(0).rows->at(6).size, 19.5f);
        }
        // A missing height counts as 0 here and fails. The bound shows that the wrapped lines were
        // really measured.
        EXPECT_GT(book.sheet(0).rows->at(2).size.value_or(0), 40.0f) << c.name;
    }
}

TEST(EncodeWorkbook, FormatsAndRefusals) {
    model::Workbook book;
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::number(1)));
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 1, Value::number(2)));
    // The book's delimiter shapes the .csv output only; .tsv keeps its tab.
    book.csv_delimiter = ';';
    EXPECT_EQ(encode_workbook_for_path(book, "a.csv")->chunks, std::vector<std::string>{"1;2\r\n"});
    EXPECT_EQ(encode_workbook_for_path(book, "a.tsv")->chunks,
              std::vector<std::string>{"1\t2\r\n"});
    // Only the last extension counts, so ".xlsx" before ".bak" doesn't help, and the message names
    // the file without its folder.
    EXPECT_EQ(encode_workbook_for_path(book, "/x/report.xlsx.bak").error(),
              "report.xlsx.bak: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.");
    EXPECT_EQ(encode_workbook_for_path(book, "a.xlsb").error(),
              "XLSB is supported for data import only. Save as .xlsx or another supported export "
              "format.");
    EXPECT_NE(encode_workbook_for_path(book, "a.xlsm").error().find("not available"),
              std::string::npos);
    auto json = encode_workbook_for_path(book, "a.json");
    ASSERT_TRUE(json);
    // The JSON is loaded back instead of being compared as text, so its layout may change as long
    // as the values survive.
    auto back = load_workbook_bytes("a.json", SniffedBytes(std::move(*json).joined()), false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->workbook.sheet(0).value_at(0, 1).as_number(), 2);
    // The book has one sheet, so index 9 points at none. These two exports then give zero bytes,
    // not an error.
    book.active_sheet.set(9);
    EXPECT_EQ(encode_workbook_for_path(book, "a.csv")->size(), 0u);
    EXPECT_EQ(encode_workbook_for_path(book, "a.html")->size(), 0u);
}

// A save that runs out of memory, or cannot start its writer's thread (the
// system refuses one for want of memory), fails with the memory message and
// leaves the target as it was; another system error is no memory failure.
class RefusingFileSystem final : public ForwardingFileSystem {
  public:
    explicit RefusingFileSystem(std::function<void()> refuse) : refuse_(std::move(refuse)) {}
    [[nodiscard]] calvix::Expected<int, int> open(const std::string& p, int f, mode_t m) override {
        // The refusal runs before the real open, so when it throws, no file has been created or
        // truncated by that call.
        refuse_();
        return ForwardingFileSystem::open(p, f, m);
    }

  private:
    std::function<void()> refuse_;
};

TEST(WriteWorkbookFile, RunningOutOfMemoryOrThreadsGivesTheMemoryMessage) {
    model::Workbook book;
    ASSERT_TRUE(book.sheet_mut(0).set_value(0, 0, Value::number(1)));
    TempFolder dir;
    const std::string target = dir.file("out.csv");
    write_whole(target, "before");
    const std::function<void()> refusals[] = {
        [] { throw std::bad_alloc(); },
        [] {
            // This is the error code std::thread throws when the system can't start a thread. Here
            // it is raised from open, which brings it into the save without using up real threads.
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread");
        },
    };
    for (const auto& refuse : refusals) {
        RefusingFileSystem fs(refuse);
        auto saved = write_workbook_file(book, target, FileFormat::Csv, {}, fs);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(),
                  "out.csv: there is not enough memory to write it; the file was left as it was. "
                  "Close other workbooks or programs and try again.");
        // The old content must still be there whole, which a save that truncated the target before
        // failing would not leave.
        EXPECT_EQ(read_whole(target), "before");
    }
    // A permission error is a system_error too, so the code must be looked at and not just the
    // type. It leaves write_workbook_file as an exception rather than as the memory message.
    RefusingFileSystem other([] {
        throw std::system_error(std::make_error_code(std::errc::permission_denied), "open");
    });
    EXPECT_THROW((void)write_workbook_file(book, target, FileFormat::Csv, {}, other),
                 std::system_error);
}

}  // namespace
}  // namespace calvix::engine
