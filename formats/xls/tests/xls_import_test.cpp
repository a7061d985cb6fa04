// formats/xls/tests/xls_import_test.cpp — whole .xls files built record by
// record: refusals with their texts, cell values, sizes and merges, cell,
// shared and array formulas, names, and the limits at their edges.
#include "formats/xls/xls_import.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/sanitizer_build.h"
#include "formats/xls/tests/xls_builder.h"
#include "formats/xls/xls_budget.h"
#include "model/defined_name.h"
#include "model/sheet.h"

namespace calvix::xlsx {
namespace {

using namespace xls_builder;

// `globals` go between the workbook's BOF and its BOUNDSHEET records, `records` between the
// sheet's BOF and EOF.
Book one_sheet(std::vector<std::string> records, std::vector<std::string> globals = {}) {
    Book b;
    b.globals = std::move(globals);
    b.sheets.push_back({"Sheet1", std::move(records)});
    return b;
}

// A refused import fails the test with its message and hands back an empty workbook, because this
// helper returns a value and so cannot use ASSERT_TRUE.
XlsImport imported_from(const std::string& file) {
    auto r = import_xls_workbook(file);
    EXPECT_TRUE(r) << (r ? "" : r.error().message);
    if (!r) return {model::Workbook(), {}};
    return std::move(*r);
}

XlsImport imported(const Book& book) {
    return imported_from(book.file());
}

// An import that succeeds returns "imported", so a comparison with an expected error text fails
// with a readable difference.
std::string refusal(const std::string& file) {
    auto r = import_xls_workbook(file);
    return r ? "imported" : r.error().message;
}

// True only if the note appears exactly once, so the tests also check that a problem met several
// times is told once. False means absent or repeated.
bool has_note(const XlsImport& r, std::string_view note) {
    return std::ranges::count(r.notes, std::string(note)) == 1;
}

// Row and column count from 0. The pointer is null where the sheet stores no cell, which several
// tests check for.
model::CellPtr cell(const XlsImport& r, std::uint32_t row, std::uint32_t col,
                    std::size_t sheet = 0) {
    return r.workbook.sheet(sheet).cells().get(row, col);
}

// The result is empty both for a cell without a formula and for no cell at all; tests that care
// about the difference look at `cell` as well.
std::string formula_of(const XlsImport& r, std::uint32_t row, std::uint32_t col) {
    model::CellPtr c = cell(r, row, col);
    return c && c->formula ? std::string(c->formula->text()) : "";
}

TEST(XlsImport, RefusesContainersThatAreNoBiff8Workbook) {
    // Under these stream names a BIFF5 BOF and bytes that are no record at all give the same
    // advice.
    for (const char* name : {"Book", "BOOK"})
        for (const std::string& stream : {bof(0x0005, 0x0500) + eof(), std::string("abc")})
            EXPECT_EQ(refusal(Book::wrap(stream, name)),
                      "XLS: BIFF5 workbooks are not supported; save the file as .xlsx in the "
                      "program that made it and try again.")
                << name;
    EXPECT_EQ(refusal(Book::wrap("abc", "Other")),
              "XLS: the file has no Workbook stream, so it is not a workbook");
    EXPECT_EQ(refusal(Book::wrap("")), "XLS: empty Workbook stream");
    // The stream is well formed record by record, but its first record is a NUMBER.
    EXPECT_EQ(refusal(Book::wrap(number(0, 0, 1))),
              "XLS: a substream does not start with a BOF record");
    // Substream 0x0010 is a worksheet, while the first substream has to be the globals, 0x0005.
    EXPECT_EQ(refusal(Book::wrap(bof(0x0010) + eof())),
              "XLS: the Workbook stream does not start with the workbook globals");
    EXPECT_EQ(refusal(Book::wrap(bof(0x0005, 0x0500) + eof())),
              "XLS: BIFF5 workbooks are not supported; save the file as .xlsx in the program that "
              "made it and try again.");
    EXPECT_EQ(refusal(Book::wrap(bof(0x0005, 0x0400) + eof())),
              "XLS: unsupported BIFF version (only BIFF8 files are read)");
    const auto failed = import_xls_workbook(Book::wrap(bof(0x0005) + eof()));
    ASSERT_FALSE(failed);
    // `display()` puts the general sentence in front of the message, so this checks the full text
    // a user gets.
    EXPECT_EQ(failed.error().display(),
              "the file is not a valid spreadsheet: XLS: the workbook has no worksheets Tessary "
              "can read");
}

TEST(XlsImport, ABiff8StreamNamedBookIsReadByItsBof) {
    // The stream name alone does not decide: the same names refused above are read when the BOF
    // says 0x0600.
    for (const char* name : {"Book", "BOOK"}) {
        auto r = import_xls_workbook(Book::wrap(one_sheet({number(0, 0, 7)}).stream(), name));
        ASSERT_TRUE(r) << r.error().message;
        ASSERT_NE(r->workbook.sheet(0).cells().get(0, 0), nullptr) << name;
        EXPECT_TRUE(r->workbook.sheet(0).cells().get(0, 0)->value.eq(Value::number(7)));
    }
}

TEST(XlsImport, RefusesEncryptedWorkbooksAndBadSheetLists) {
    struct Encrypted {
        std::string filepass;
        std::string kind;
    };
    // The first number picks the scheme: 0 is XOR, and 1 leads to a second number, where 1 is RC4
    // and 2 or 4 is CryptoAPI. Other values, and a record with no data, count as an unknown kind
    // and are still refused.
    const Encrypted encrypted[] = {
        {Data().u16(0).u16(0x1234).u16(0x5678).s, "XOR obfuscation"},
        {Data().u16(1).u16(1).u16(1).zeros(48).s, "RC4 encryption"},
        {Data().u16(1).u16(2).u16(2).u32(4).zeros(60).s, "RC4 CryptoAPI encryption"},
        {Data().u16(1).u16(4).u16(2).u32(4).zeros(60).s, "RC4 CryptoAPI encryption"},
        {Data().u16(1).u16(3).u16(3).s, "encryption of an unknown kind"},
        {Data().u16(2).s, "encryption of an unknown kind"},
        {"", "encryption of an unknown kind"},
    };
    for (const Encrypted& e : encrypted) {
        const std::string expected =
            "XLS: this .xls workbook is protected by " + e.kind +
            ", which Tessary does not support, so it can't be opened with or without a "
            "password; remove the protection in the program that set it and try again.";
        // Here the record stands among the globals, ahead of the sheet list, so the refusal comes
        // before any cell is read.
        EXPECT_EQ(refusal(one_sheet({number(0, 0, 1)}, {record(0x002F, e.filepass)}).file()),
                  expected);
        // In a worksheet's substream the records after it are encrypted too.
        EXPECT_EQ(refusal(one_sheet({number(0, 0, 1), record(0x002F, e.filepass)}).file()),
                  expected);
    }
    Book twins = one_sheet({});
    // The last 0 is same_position_as: the second BOUNDSHEET is written with the first sheet's
    // position.
    twins.sheets.push_back({"Other", {}, 0, 0, 0});
    EXPECT_EQ(refusal(twins.file()), "XLS: two sheets point at the same substream");
    Book cases = one_sheet({});
    cases.sheets[0].name = "Data";
    // Sheet names are compared without regard to case, so "DATA" collides with "Data".
    cases.sheets.push_back({"DATA", {}});
    EXPECT_EQ(refusal(cases.file()), "XLS: That name is already taken. Try a different one.");
    Book only_others;
    // Types 2 and 1 are a chart and a macro sheet. Both are skipped, which leaves no worksheet,
    // and that is an error instead of an empty workbook.
    only_others.sheets = {{"Chart", {}, 2}, {"Macro", {}, 1}};
    auto r = import_xls_workbook(only_others.file());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "XLS: the workbook has no worksheets Tessary can read");
}

TEST(XlsImport, SheetCountLimit) {
    Book many;
    // Builds one sheet more than the limit of 4,096. Dropping the last one below turns the same
    // book into the largest accepted one.
    for (int i = 0; i < 4097; ++i) many.sheets.push_back({"S" + std::to_string(i), {}});
    auto r = import_xls_workbook(many.file());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), XlsxError::too_large("XLS: too many sheets"));
    many.sheets.pop_back();
    EXPECT_EQ(imported(many).workbook.sheets.size(), 4096u);
}

TEST(XlsImport, RecordLimitAtItsEdge) {
    // Globals BOF, BOUNDSHEET and EOF, then two cells and the sheet's EOF
    // (its BOF opens the read and is not counted): 6 records.
    const std::string file = one_sheet({number(0, 0, 1), number(0, 1, 2)}).file();
    // The first limit is the record count and the second the formula text, kept at its default so
    // that it plays no part.
    EXPECT_TRUE(import_xls_workbook(file, {6, kMaxXlsFormulaTextBytes}));
    auto over = import_xls_workbook(file, {5, kMaxXlsFormulaTextBytes});
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), XlsxError::too_large("XLS: too many records"));
}

TEST(XlsImport, NestedSubstreamsStayWithinTheRecordBudget) {
    // Every sheet points at the next BOF of one long run of nested BOFs, so
    // each read walks the rest of the run: the shared record budget ends
    // the import instead of the time.
    constexpr std::uint32_t kSheets = 2000;
    std::string bound;
    std::size_t bound_bytes = 0;
    for (std::uint32_t i = 0; i < kSheets; ++i)
        bound_bytes += 12 + ("S" + std::to_string(i)).size();
    // The same sum as in Book::stream: globals BOF, all BOUNDSHEET records, EOF. Sheet i then
    // starts i BOF records of 20 bytes further on.
    const std::size_t start = bof(0x0005).size() + bound_bytes + eof().size();
    const std::size_t step = bof(0x0010).size();
    std::string run;
    for (std::uint32_t i = 0; i < kSheets; ++i) {
        const std::string name = "S" + std::to_string(i);
        bound += record(0x0085, Data()
                                    .u32(static_cast<std::uint32_t>(start + i * step))
                                    .u8(0)
                                    .u8(0)
                                    .u8(name.size())
                                    .u8(0)
                                    .raw(name)
                                    .s);
        // No EOF follows, so each BOF nests inside the one before it. Book closes every sheet with
        // an EOF, which is why this stream is put together by hand.
        run += bof(0x0010);
    }
    const std::string file = Book::wrap(bof(0x0005) + bound + eof() + run);
    // Sheet i can walk 2,000 - i records, about 2 million over all sheets. No single sheet comes
    // near 100,000, so only a count shared by the sheets stops the import.
    auto r = import_xls_workbook(file, {100000, kMaxXlsFormulaTextBytes});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), XlsxError::too_large("XLS: too many records"));
}

TEST(XlsImport, CellValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In an RK number bit 0 means divide by 100 and bit 1 means integer, with the value above
    // them. 0x16 is 5 as an integer, 0x17 is 5 / 100, and 0x3FF00000 has both bits clear, so it is
    // the top of the double 1.0.
    const XlsImport r = imported(one_sheet({
        rk(0, 0, 0x16),
        rk(0, 1, 0x17),
        rk(0, 2, 0x3FF00000),
        number(1, 0, -0.0),
        number(1, 1, nan),
        label(2, 0, "caf\xE9"),
        record(0x0205, Data().u16(3).u16(0).u16(0).u8(1).u8(0).s),
        record(0x0205, Data().u16(3).u16(1).u16(0).u8(0x07).u8(1).s),
        record(0x0205, Data().u16(3).u16(2).u16(0).u8(0x99).u8(1).s),
        record(0x0201, Data().u16(4).u16(0).u16(0).s),
        number(5, 256, 1),
        number(5, 300, 1),
        record(
            0x00BD,
            Data().u16(6).u16(254).u16(0).u32(0x16).u16(0).u32(0x16).u16(0).u32(0x16).u16(256).s),
    }));
    EXPECT_TRUE(cell(r, 0, 0)->value.eq(Value::number(5)));
    EXPECT_TRUE(cell(r, 0, 1)->value.eq(Value::number(0.05)));
    EXPECT_TRUE(cell(r, 0, 2)->value.eq(Value::number(1.0)));
    EXPECT_TRUE(cell(r, 1, 0)->value.eq(Value::number(0)));
    // -0.0 equals 0, so the comparison above cannot see the sign; the sign bit shows that negative
    // zero is stored as plain zero.
    EXPECT_FALSE(std::signbit(cell(r, 1, 0)->value.as_number()));
    // A cell value cannot stay a NaN; it turns into the #NUM! error.
    EXPECT_TRUE(cell(r, 1, 1)->value.eq(Value::error(ErrorKind::Num)));
    EXPECT_EQ(cell(r, 2, 0)->value.as_text(), "caf\xC3\xA9");
    // The last byte of these records tells a boolean (0) from an error code (1). 0x07 is #DIV/0!,
    // and the unknown code 0x99 falls back to #N/A.
    EXPECT_TRUE(cell(r, 3, 0)->value.eq(Value::boolean(true)));
    EXPECT_TRUE(cell(r, 3, 1)->value.eq(Value::error(ErrorKind::Div0)));
    EXPECT_TRUE(cell(r, 3, 2)->value.eq(Value::error(ErrorKind::NA)));
    // A BLANK record with the default format leaves nothing to store.
    EXPECT_EQ(cell(r, 4, 0), nullptr);
    // The MULRK record covers columns 254 to 256; the two inside the grid are kept although the
    // last one is not.
    EXPECT_NE(cell(r, 6, 254), nullptr);
    EXPECT_NE(cell(r, 6, 255), nullptr);
    // Two cells past column 255 in row 5, one from the MULRK.
    EXPECT_TRUE(has_note(r, "3 cells outside the grid were skipped."));
    // The summary note comes first, ahead of notes about single problems.
    EXPECT_EQ(r.notes.front(), kXlsSummaryNote);
}

TEST(XlsImport, SharedStringsAndStyles) {
    const std::string sst = record(0x00FC, Data().u32(3).u32(3).str16("a").str16("b").str16("c").s);
    const std::string general = record(0x041E, Data().u16(164).u16(7).u8(0).raw("GENERAL").s);
    const std::string money = record(0x041E, Data().u16(165).u16(4).u8(0).raw("0.00").s);
    // Declares 10 characters but holds the 6 of "0.0000"; those six still become the format. The
    // record is added twice below to check that its note is not repeated.
    const std::string short_fmt = record(0x041E, Data().u16(166).u16(10).u8(0).raw("0.0000").s);
    const auto xf = [](unsigned format) {
        return record(0x00E0, Data().u16(0).u16(format).zeros(16).s);
    };
    // Cells name an XF by its position in the globals: 1 is format 164, 2 is 165, 3 is the
    // built-in 2 and 4 is 166. The shared string indexes 10 and 11 lie past the three strings, and
    // both together give one note.
    const XlsImport r = imported(one_sheet(
        {record(0x00FD, Data().u16(0).u16(0).u16(0).u32(1).s),
         record(0x00FD, Data().u16(0).u16(1).u16(0).u32(10).s),
         record(0x00FD, Data().u16(0).u16(2).u16(0).u32(11).s), number(1, 0, 1, 1),
         number(1, 1, 1, 2), number(1, 2, 1, 3), number(1, 3, 1, 4),
         record(0x0201, Data().u16(2).u16(0).u16(2).s)},
        {sst, general, money, short_fmt, short_fmt, xf(0), xf(164), xf(165), xf(2), xf(166)}));
    EXPECT_EQ(cell(r, 0, 0)->value.as_text(), "b");
    EXPECT_EQ(cell(r, 0, 1), nullptr);
    EXPECT_TRUE(has_note(r, "Some cells refer to missing shared strings and were left empty."));
    EXPECT_EQ(cell(r, 1, 0)->style, 0u);  // GENERAL in any case
    const std::uint32_t two_places = cell(r, 1, 1)->style;
    EXPECT_NE(two_places, 0u);
    EXPECT_EQ(cell(r, 1, 2)->style, two_places);  // built-in 2 is 0.00 too
    EXPECT_EQ(r.workbook.styles->get(cell(r, 1, 3)->style).num_fmt.view(), "0.0000");
    EXPECT_TRUE(has_note(r,
                         "Some number formats were shorter than their declared length; the "
                         "characters present were kept."));
    // A styled BLANK is a stored empty cell.
    ASSERT_NE(cell(r, 2, 0), nullptr);
    EXPECT_TRUE(cell(r, 2, 0)->value.is_empty());
}

TEST(XlsImport, RowsColumnsAndMerges) {
    // Heights are in twentieths of a point: 360 is 18 points, or 24 pixels at 96 per inch. 300 is
    // 15 points.
    const auto row = [](unsigned r, unsigned height, std::uint32_t options) {
        return record(0x0208, Data().u16(r).zeros(4).u16(height).zeros(4).u32(options).s);
    };
    // Widths are in 1/256 of a character. 2560 is 10 characters and becomes 70, 2048 is 8 and
    // becomes 56, so a character counts as 7 pixels.
    const auto colinfo = [](unsigned first, unsigned last, unsigned width, unsigned options) {
        return record(0x007D, Data().u16(first).u16(last).u16(width).u16(0).u16(options).u16(0).s);
    };
    // Each range is first row, last row, first column, last column. Of the three, a single cell A1
    // and one whose rows run backwards (5 to 4) are dropped, which leaves A1:B2.
    std::string merges = Data().u16(3).u16(0).u16(0).u16(0).u16(0).u16(0).u16(1).u16(0).u16(1).s;
    merges += Data().u16(5).u16(4).u16(0).u16(0).s;
    const XlsImport r = imported(one_sheet({
        row(0, 300, 0),
        row(1, 360, 0),
        row(2, 300, 0x20 | 0x02),
        colinfo(0, 0, 2560, 0),
        colinfo(1, 1, 2048, 0),
        colinfo(3, 300, 2560, 0x0001 | 0x0200),
        record(0x00E5, merges),
        record(0x000C, Data().u16(40000).s),
        record(0x000D, Data().u16(0).s),
        record(0x023E, Data().u16(0x0001 | 0x0004).zeros(16).s),
    }));
    const model::Sheet& s = r.workbook.sheet(0);
    // A row of height 300 with no options gets no entry, whereas row 2 has the same height and is
    // kept for being hidden and outlined.
    EXPECT_FALSE(s.rows->contains(0));
    EXPECT_EQ(s.rows->at(1).size, 24.0f);
    EXPECT_TRUE(s.rows->at(2).hidden);
    // The low three bits of the row options are the outline level and 0x20 is the hidden flag.
    EXPECT_EQ(s.rows->at(2).outline, 2);
    EXPECT_EQ(s.cols->at(0).size, 70.0f);
    EXPECT_EQ(s.cols->at(1).size, 56.0f);
    // The COLINFO record runs to column 300 but is cut at 255, the last column. Its options 0x0001
    // and 0x0200 are hidden and outline level 2.
    EXPECT_TRUE(s.cols->at(255).hidden);
    EXPECT_EQ(s.cols->at(3).outline, 2);
    EXPECT_FALSE(s.cols->contains(256));
    ASSERT_EQ(s.merges->size(), 1u);
    EXPECT_EQ((*s.merges)[0], (RangeRef{{0, 0}, {1, 1}}));
    // The stored 40,000 is brought down to 32,767.
    EXPECT_EQ(r.workbook.calc.max_iterations, 32767u);
    EXPECT_EQ(r.workbook.calc.mode, model::CalcMode::Manual);
    // Of the window options, 0x0001 shows formulas and 0x0004 shows headings; 0x0002, for
    // gridlines, is clear.
    EXPECT_TRUE(s.show_formulas);
    EXPECT_FALSE(s.show_gridlines);
    EXPECT_TRUE(s.show_headings);
}

TEST(XlsImport, MergeLimitPerSheet) {
    // Each range spans two columns, since a single cell would be dropped and not counted. Every
    // record starts again at row 0, so repeated ranges count towards the limit as well.
    const auto merges = [](unsigned n) {
        Data d;
        d.u16(n);
        for (unsigned i = 0; i < n; ++i) d.u16(i).u16(i).u16(0).u16(1);
        return d.s;
    };
    // 100,000 ranges in one sheet in records of at most 8,000 ranges.
    std::vector<std::string> records;
    // 12 x 8,000 + 4,000 = 100,000, exactly the limit. A record of 8,000 ranges has 64,002 data
    // bytes, which still fits the two-byte length.
    for (int i = 0; i < 12; ++i) records.push_back(record(0x00E5, merges(8000)));
    records.push_back(record(0x00E5, merges(4000)));
    EXPECT_EQ(imported(one_sheet(records)).workbook.sheet(0).merges->size(), 100000u);
    records.push_back(record(0x00E5, merges(1)));
    auto r = import_xls_workbook(one_sheet(records).file());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), XlsxError::too_large("XLS: too many merged ranges"));
}

TEST(XlsImport, EmbeddedSubstreamsAndDialogSheets) {
    // The inner BOF and EOF enclose a substream of another kind. Its cell B1 must not land in the
    // sheet, and its EOF must not end the sheet, or C1 would be lost.
    Book b = one_sheet({number(0, 0, 1), bof(0x0020), number(0, 1, 9), eof(), number(0, 2, 3)});
    // The 0x10 bit in this record is what marks a dialog sheet; its BOUNDSHEET has type 0 like a
    // worksheet's.
    b.sheets.push_back({"Dialog", {record(0x0081, Data().u8(0x10).u8(0).s), number(0, 0, 1)}});
    b.sheets.push_back({"Hidden", {number(0, 0, 1)}, 0, 1});
    b.sheets.push_back({"Chart", {}, 2});
    const XlsImport r = imported(b);
    ASSERT_EQ(r.workbook.sheets.size(), 2u);
    EXPECT_NE(cell(r, 0, 2), nullptr);
    EXPECT_EQ(cell(r, 0, 1), nullptr);
    // Skipped sheets leave no gap: "Hidden" is the third sheet of the file but the second of the
    // workbook.
    EXPECT_EQ(r.workbook.sheet(1).visibility, model::SheetVisibility::Hidden);
    EXPECT_TRUE(has_note(r, "Dialog sheets and unreadable sheets were skipped."));
    EXPECT_TRUE(has_note(r, "Chart sheets in .xls files are not imported yet and were skipped."));
}

// Macros the workbook cannot keep are told as dropped, whatever the words
// of their notes: macro sheets, VBA module sheets and the VBA project's
// storage beside the Workbook stream; a chart sheet is no macro.
TEST(XlsImport, SkippedMacrosAreToldAsDropped) {
    struct Case {
        const char* what;
        std::uint8_t sheet_type;  // of a second sheet; 0 for none
        bool vba_storage;
        bool dropped;
    };
    const Case cases[] = {
        {"plain", 0, false, false},
        {"chart sheet", 2, false, false},
        {"macro sheet", 1, false, true},
        {"VBA module sheet", 6, false, true},
        {"VBA project storage", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Book b = one_sheet({number(0, 0, 1)});
        if (c.sheet_type != 0) b.sheets.push_back({"Other", {}, c.sheet_type});
        std::string file = b.file();
        if (c.vba_storage) {
            cfb_builder::Options options;
            options.storage_name = "_VBA_PROJECT_CUR";
            // Book::wrap writes a single stream, so the container with an extra storage beside the
            // Workbook stream is built directly.
            file =
                cfb_builder::build({{"Workbook", b.stream()}, {"dir", "x", true}}, options).bytes;
        }
        const XlsImport r = imported_from(file);
        EXPECT_EQ(r.macros_dropped, c.dropped);
        EXPECT_EQ(r.workbook.sheets.size(), 1u);
        // Only the storage gives this note. Macro and module sheets set `macros_dropped` without
        // it, so the flag can't be derived from the note's words.
        EXPECT_EQ(has_note(r,
                           "macros (VBA project) of the .xls file were dropped: Tessary keeps "
                           "macros only from .xlsm files"),
                  c.vba_storage);
    }
}

// Functions newer than the format's table are called through hidden names
// flagged as functions: they are no macros, the formulas keep calling them,
// and the file's real notes are what the open tells.
TEST(XlsImport, NamesOfNewerFunctionsAreNoMacros) {
    struct Case {
        const char* what;
        const char* called;  // the first name, the one the formula calls
        unsigned options;
        std::uint8_t sheet_type;  // of a second sheet
        bool dropped;
    };
    // In the options 0x0001 is hidden, 0x0002 a function and 0x0008 a procedure. None of these
    // changes the outcome for an _xlfn. name; only the macro sheet in the last case does.
    const Case cases[] = {
        {"hidden function names", "_xlfn.AVERAGEIFS", 0x0003, 2, false},
        {"hidden procedure names", "_xlfn.AVERAGEIFS", 0x000B, 2, false},
        {"not hidden", "_xlfn.AVERAGEIFS", 0x0002, 2, false},
        {"beside a macro sheet", "_xlfn.AVERAGEIFS", 0x0003, 1, true},
    };
    // =AVERAGEIFS(1,2,3), called through the first name.
    const std::string call = Data().u8(0x23).u32(1).s + tok_int(1) + tok_int(2) + tok_int(3) +
                             Data().u8(0x22).u8(4).u16(255).s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call token says 4 arguments because the name counts as the first. Function 255 means
        // that this first argument names the function, so the formula prints with three.
        Book b = one_sheet({formula(0, 0, 1, call)});
        b.sheets.push_back({"Other", {}, c.sheet_type});
        // The formula's name token holds index 1, counted from 1, so the called name has to be the
        // first one here.
        b.globals = {name(c.called, "", 0, c.options), name("_xlfn.SUMIFS", "", 0, c.options)};
        const XlsImport r = imported(b);
        EXPECT_EQ(r.macros_dropped, c.dropped);
        // DefinedNames has a plain "Macro" name with the function option that does bring this
        // note; the _xlfn. names must not.
        EXPECT_FALSE(has_note(r, "Macro names were skipped."));
        EXPECT_TRUE(r.workbook.names->empty());
        EXPECT_EQ(formula_of(r, 0, 0), "AVERAGEIFS(1,2,3)");
        EXPECT_TRUE(has_note(r, c.sheet_type == 1 ? "Legacy macro sheets were skipped."
                                                  : "Chart sheets in .xls files are not imported "
                                                    "yet and were skipped."));
    }
}

TEST(XlsImport, FirstVisibleSheetIsActive) {
    // The first sheet asks for manual calculation and the second for automatic. The workbook stays
    // manual, although the second sheet is the one that becomes active.
    Book b = one_sheet({record(0x000D, Data().u16(0).s)});
    b.sheets[0].state = 1;
    b.sheets.push_back({"Two", {record(0x000D, Data().u16(1).s)}});
    const XlsImport r = imported(b);
    EXPECT_EQ(r.workbook.active_sheet.get(), 1u);
    EXPECT_EQ(r.workbook.calc.mode, model::CalcMode::Manual);
}

TEST(XlsImport, FormulaResultsAndStrings) {
    // Tokens are in postfix order: push 1, push 2, then 0x03 adds them, which prints as "1+2".
    const std::string one_plus = tok_int(1) + tok_int(2) + "\x03";
    // A text result arrives in a later STRING record. A SHRFMLA between the two does not break the
    // link, but a NUMBER does, so "lost" reaches no cell.
    const XlsImport r = imported(one_sheet({
        formula_special(0, 0, 0, 0, one_plus),
        shrfmla(tok_int(5)),
        string_result("text"),
        formula_special(1, 0, 0, 0, one_plus),
        number(9, 9, 1),
        string_result("lost"),
        formula_special(2, 0, 3, 0, one_plus),
        formula_special(3, 0, 1, 0, one_plus),
        formula_special(4, 0, 2, 0x07, one_plus),
    }));
    EXPECT_EQ(cell(r, 0, 0)->value.as_text(), "text");
    EXPECT_EQ(formula_of(r, 0, 0), "1+2");
    // A2 never got its string and stays empty, unlike A3, whose kind 3 states that the result is a
    // text of length zero.
    EXPECT_TRUE(cell(r, 1, 0)->value.is_empty());
    EXPECT_EQ(cell(r, 2, 0)->value.as_text(), "");
    EXPECT_TRUE(cell(r, 3, 0)->value.eq(Value::boolean(false)));
    EXPECT_TRUE(cell(r, 4, 0)->value.eq(Value::error(ErrorKind::Div0)));
}

TEST(XlsImport, FormulaRecordsOfTheBiff4TypeAreReadAsFormulas) {
    // Some writers give BIFF8 FORMULA records the type 0x0406.
    const auto old_type = [](std::string record) {
        // The type is stored low byte first, so changing byte 1 turns 0x0006 into 0x0406 and
        // leaves the rest of the record alone.
        record[1] = '\x04';
        return record;
    };
    const std::string one_plus = tok_int(1) + tok_int(2) + "\x03";
    const XlsImport r = imported(one_sheet({
        old_type(formula(0, 0, 3, one_plus)),
        old_type(formula_special(1, 0, 0, 0, one_plus)),
        string_result("text"),
        old_type(formula_special(2, 0, 1, 1, tok_int(1))),
    }));
    ASSERT_NE(cell(r, 0, 0), nullptr);
    EXPECT_TRUE(cell(r, 0, 0)->value.eq(Value::number(3)));
    EXPECT_EQ(formula_of(r, 0, 0), "1+2");
    ASSERT_NE(cell(r, 1, 0), nullptr);
    EXPECT_EQ(cell(r, 1, 0)->value.as_text(), "text");
    ASSERT_NE(cell(r, 2, 0), nullptr);
    EXPECT_TRUE(cell(r, 2, 0)->value.eq(Value::boolean(true)));
}

TEST(XlsImport, SharedAndArrayFormulas) {
    // B2 owns A(row)+1 shared over B2:B4 (a relative reference to column A).
    const std::string relative_a =
        Data().u8(0x2C).u16(0).u16(0xC000 | 0xFF).s + tok_int(1) + "\x03";
    // Each owner's FORMULA comes first, then the SHRFMLA or ARRAY record that holds the tokens,
    // then the other cells that refer to the owner. F6 refers to a cell that owns nothing.
    const XlsImport r = imported(one_sheet({
        formula(1, 1, 10, shared_ref(1, 1)),
        shrfmla(relative_a),
        formula(2, 1, 11, shared_ref(1, 1)),
        formula(3, 1, 12, shared_ref(1, 1)),
        formula(5, 5, 7, shared_ref(40, 40)),
        formula(0, 2, 1, shared_ref(0, 2), {}, 0),
        array(0, 2, 2, 2, tok_ref(0, 0) + "\x13"),
        formula(1, 2, 2, shared_ref(0, 2)),
        formula(2, 2, 3, shared_ref(0, 2)),
        formula(0, 4, 1, shared_ref(0, 4)),
        array(0, 0, 4, 4, tok_int(4)),
    }));
    // The reference holds offsets: row 0 and column 0xFF, which is -1 in eight bits. Applied at B2
    // it gives A2, at B3 A3 and at B4 A4.
    EXPECT_EQ(formula_of(r, 1, 1), "A2+1");
    EXPECT_EQ(formula_of(r, 2, 1), "A3+1");
    EXPECT_EQ(formula_of(r, 3, 1), "A4+1");
    EXPECT_TRUE(cell(r, 3, 1)->value.eq(Value::number(12)));
    // Without its shared formula the cell still keeps its saved 7.
    EXPECT_TRUE(cell(r, 5, 5)->value.eq(Value::number(7)));
    EXPECT_EQ(formula_of(r, 5, 5), "");
    EXPECT_TRUE(has_note(r,
                         "Some formulas use a shared formula that is missing from the file; "
                         "their saved results were kept as values."));
    ASSERT_NE(cell(r, 0, 2), nullptr);
    EXPECT_EQ(formula_of(r, 0, 2), "-A1");
    ASSERT_TRUE(cell(r, 0, 2)->formula->array());
    EXPECT_EQ(*cell(r, 0, 2)->formula->array(), (RangeRef{{0, 2}, {2, 2}}));
    // C1 holds the formula for the whole range C1:C3. The two other cells have FORMULA records
    // with results of their own, but they are not stored.
    EXPECT_EQ(cell(r, 1, 2), nullptr);
    EXPECT_EQ(cell(r, 2, 2), nullptr);
    // A one-cell array formula stays an array formula.
    EXPECT_EQ(formula_of(r, 0, 4), "4");
    ASSERT_TRUE(cell(r, 0, 4)->formula->array());
    EXPECT_EQ(*cell(r, 0, 4)->formula->array(), (RangeRef{{0, 4}, {0, 4}}));
}

TEST(XlsImport, FormulaProblems) {
    // Token 0x18 is a natural-language reference. Token 0x39 uses the external name "((" from the
    // globals, which does not parse as a formula. The last FORMULA names a cell in column 256,
    // outside the grid, as its owner.
    Book b = one_sheet({
        formula(0, 0, 3, Data().u8(0x18).s),
        formula(1, 0, 4, Data().u8(0x39).u16(0).u32(1).s),
        formula(0, 256, 1, tok_int(1)),
        shrfmla(tok_int(2)),
        formula(2, 0, 1, shared_ref(0, 256)),
    });
    b.globals = {record(0x01AE, Data().u16(1).u16(0x0401).s),
                 record(0x0023, Data().u16(0).zeros(4).u8(2).u8(0).raw("((").s),
                 record(0x0017, Data().u16(1).u16(0).u16(0).u16(0).s)};
    const XlsImport r = imported(b);
    EXPECT_TRUE(cell(r, 0, 0)->value.eq(Value::number(3)));
    EXPECT_TRUE(has_note(r,
                         "Some formulas use natural-language formulas; their saved results "
                         "were kept as values."));
    EXPECT_TRUE(has_note(r,
                         "Some formulas use syntax Tessary can't parse yet; their saved "
                         "results were kept as values."));
    // The SHRFMLA after the formula in column 256 belongs to A2's FORMULA.
    EXPECT_TRUE(has_note(r,
                         "Some formulas use a shared formula that is missing from the file; "
                         "their saved results were kept as values."));
    // The record declares 9 token bytes and holds 2. Damage to the record itself fails the whole
    // import, unlike the formulas above, which only lose their text.
    const auto overlong = import_xls_workbook(
        one_sheet(
            {record(0x0006, Data().u16(0).u16(0).u16(0).f64(1).u16(0).zeros(4).u16(9).raw("ab").s)})
            .file());
    ASSERT_FALSE(overlong);
    EXPECT_EQ(overlong.error().message, "XLS: formula runs past the end of its record");
}

// `count` cells pointing at one shared formula: A1, then columns of
// `column_rows` cells from column B on.
std::vector<std::string> shared_cells(std::uint32_t count, std::uint32_t column_rows = 65536) {
    std::vector<std::string> records{formula(0, 0, 1, shared_ref(0, 0)), shrfmla(tok_int(7))};
    // `count` includes A1, so the loop starts at 1, with B2. For 1,000 cells in columns of 600, i
    // = 599 is B600, i = 600 is C1 and i = 999 is C400.
    for (std::uint32_t i = 1; i < count; ++i)
        records.push_back(formula(i % column_rows, 1 + i / column_rows, 1, shared_ref(0, 0)));
    return records;
}

TEST(XlsImport, ExpansionCapIsTheImportsOwn) {
    // The tests below lower the limits; this one pins the defaults, which they would not notice
    // changing.
    EXPECT_EQ(XlsImportLimits().shared_instances, kMaxXlsSharedInstances);
    EXPECT_EQ(kMaxXlsSharedInstances, 262'144u);
}

TEST(XlsImport, ExpansionCapOnlyWarnsWhenCellsKeptTheirValues) {
    // The cap lowered to 1,000 instances (the import's own is checked
    // above), met by cells over two columns as the real one is.
    XlsImportLimits limits;
    limits.shared_instances = 1'000;
    const std::string cap_note =
        "Some formulas use more shared formulas than the expansion cap; some formulas kept their "
        "values; their saved results were kept as values.";
    // 1,000 cells, the owner among them, use up the cap exactly without a warning; one more cell
    // brings the note.
    const auto exact = import_xls_workbook(one_sheet(shared_cells(1'000, 600)).file(), limits);
    ASSERT_TRUE(exact);
    EXPECT_FALSE(has_note(*exact, cap_note));
    const auto over = import_xls_workbook(one_sheet(shared_cells(1'001, 600)).file(), limits);
    ASSERT_TRUE(over);
    EXPECT_TRUE(has_note(*over, cap_note));
    // Reaching the cap does not take back formulas already given: A1, the first in the file, keeps
    // its own.
    EXPECT_EQ(formula_of(*over, 0, 0), "7");
}

TEST(XlsImport, FormulaTextBudget) {
    // Ten cells of "1+2" (3 characters each): a budget of 15 attaches five.
    std::vector<std::string> records;
    for (unsigned i = 0; i < 10; ++i)
        records.push_back(formula(i, 0, 3, tok_int(1) + tok_int(2) + "\x03"));
    // Five texts of 3 characters use all 15. Rows 0 to 4 get their formula, and from row 5 on only
    // the saved value stays.
    auto r = import_xls_workbook(one_sheet(records).file(), {kMaxXlsRecords, 15});
    ASSERT_TRUE(r);
    EXPECT_EQ(formula_of(*r, 4, 0), "1+2");
    EXPECT_EQ(formula_of(*r, 5, 0), "");
    EXPECT_TRUE(cell(*r, 9, 0)->value.eq(Value::number(3)));
    // Five cells go over the budget, but the note is told once.
    EXPECT_EQ(std::ranges::count(r->notes,
                                 "Some formulas use more formula text than the import "
                                 "allows; their saved results were kept as values."),
              1);
}

TEST(XlsImport, DefinedNames) {
    Book b = one_sheet({number(0, 0, 1)});
    b.sheets.push_back({"Sheet2", {}});
    b.sheets.push_back({"Chart", {}, 2});
    const std::string sheet2_area = tok_area3d(0, 0, 9, 0, 2);
    // Two areas joined by the union token 0x10. The one across all 256 columns gives the title
    // rows 0 to 1, the one down all 65,536 rows gives the title column 0.
    const std::string titles = tok_area3d(1, 0, 1, 0, 255) + tok_area3d(1, 0, 65535, 0, 0) + "\x10";
    // The EXTERNSHEET entries send link 0 to the second sheet and link 1 to the first. With option
    // 0x0020 the one-character names are built-in ones: 0x06 is the print area and 0x07 the print
    // titles.
    b.globals = {
        record(0x01AE, Data().u16(3).u16(0x0401).s),
        record(0x0017, Data().u16(2).u16(0).u16(1).u16(1).u16(0).u16(0).u16(0).s),
        name("\x06", sheet2_area, 2, 0x0020),
        name("\x07", titles, 1, 0x0020),
        name("Rate", tok_int(5), 0, 0x0001),
        name("Local", tok_int(1), 3),
        name("Far", tok_int(1), 9),
        name("Macro", tok_int(1), 0, 0x0002),
        name("Bad1", Data().u8(0x18).s),
        name("Bad2", Data().u8(0x18).s),
        name("Empty", ""),
        name("\x14", tok_int(1), 0, 0x0020),
        name("Uses", Data().u8(0x23).u32(40).s),
    };
    const XlsImport r = imported(b);
    EXPECT_EQ(r.workbook.sheet(1).print->print_area, (RangeRef{{0, 0}, {9, 2}}));
    EXPECT_EQ(r.workbook.sheet(0).print->title_rows,
              (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    EXPECT_EQ(r.workbook.sheet(0).print->title_cols,
              (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    const auto& names = *r.workbook.names;
    // Only "Rate" is left. "Local" belongs to the chart sheet, which is skipped, "Far" to a ninth
    // sheet that does not exist, "Empty" has no tokens and "Uses" refers to name 40 of 11.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].name, "Rate");
    EXPECT_EQ(names[0].formula, "5");
    EXPECT_TRUE(names[0].hidden);
    EXPECT_NE(names[0].kept_formula(), nullptr);
    EXPECT_TRUE(has_note(r, "Macro names were skipped."));
    // "Bad1" and "Bad2" fail for the same reason and share one note.
    EXPECT_TRUE(has_note(r, "Some defined names use natural-language formulas and were skipped."));
    EXPECT_TRUE(has_note(r,
                         "Some defined names use reference to a missing defined name and were "
                         "skipped."));
}

TEST(XlsImport, DatesAndPrecision) {
    const XlsImport r = imported(one_sheet(
        {number(0, 0, 1)}, {record(0x0022, Data().u16(1).s), record(0x000E, Data().u16(0).s)}));
    // Record 0x0022 with value 1 selects the 1904 date system. Record 0x000E works the other way
    // round: 0 means that calculation uses the numbers as displayed.
    EXPECT_EQ(r.workbook.date_system, model::DateSystem::D1904);
    EXPECT_TRUE(r.workbook.calc.precision_as_displayed);
}

TEST(XlsBudget, LimitsAtTheirEdges) {
    XlsImportBudget b;
    // Starting one below the limit tests its edge without creating millions of cells: the next
    // cell is the last allowed, and the one after it is refused.
    b.cells = kMaxXlsCells - 1;
    EXPECT_TRUE(count_biff_cell(b));
    EXPECT_EQ(count_biff_cell(b).error(), XlsxError::too_large("XLS: more than 4 million cells"));
    XlsImportBudget t;
    // Text of exactly the limit is accepted, and then a single byte more is refused.
    EXPECT_TRUE(count_biff_text(t, kMaxXlsTextBytes));
    EXPECT_EQ(count_biff_text(t, 1).error(), XlsxError::too_large("XLS: more than 256 MB of text"));
    XlsImportBudget s;
    EXPECT_EQ(count_biff_text(s, std::numeric_limits<std::uint64_t>::max()).error(),
              XlsxError::too_large("XLS: more than 256 MB of text"));
    // The second count is one over the limit and no string follows, so the refusal comes from the
    // count itself, before the reader would notice that the data has ended.
    const std::string over = record(0x00FC, Data().u32(0).u32(kMaxXlsSharedStrings + 1).s);
    BiffStream stream(over);
    auto rec = stream.read_record();
    RecordCursor c(**rec);
    EXPECT_EQ(read_biff_shared_strings(c, s).error(),
              XlsxError::too_large("XLS: too many shared strings"));
    // 0x2A is the real code of #N/A, while 0x99 is no known code and gets the same result.
    EXPECT_EQ(biff_error_kind(0x2A), ErrorKind::NA);
    EXPECT_EQ(biff_error_kind(0x99), ErrorKind::NA);
}

}  // namespace
}  // namespace calvix::xlsx

namespace calvix::xlsx {
namespace {

using namespace xls_builder;

// One shared formula printing to about 8,000 characters (31 texts of 255
// characters joined by &), pointed at from 262,144 cells: without a bound
// on the formula text attached, a file of a few MB would become about 2 GB
// of formulas. Here 4,096 cells meet a budget lowered to 4 MiB (the
// import's own is checked below) as 262,144 would meet its 256 MiB: an
// eighth of them get their formula. The import runs in a child process
// whose address space is limited to 4 GiB (not under a sanitizer, which
// reserves terabytes of shadow address space: there the count of attached
// formulas is checked alone).
TEST(XlsImportAmplification, TheFormulaTextBudgetIsTheImportsOwn) {
    // The next test passes a lowered budget, so the default values are pinned here.
    EXPECT_EQ(XlsImportLimits().formula_text_bytes, kMaxXlsFormulaTextBytes);
    EXPECT_EQ(kMaxXlsFormulaTextBytes, std::uint64_t{256} << 20);
    EXPECT_EQ(XlsImportLimits().records, kMaxXlsRecords);
}

TEST(XlsImportAmplification, LongSharedFormulaStopsAtTheFormulaTextBudget) {
    constexpr std::uint32_t kCells = 4096;
    constexpr std::uint32_t kRows = 1024;
    constexpr std::uint64_t kBudget = std::uint64_t{4} << 20;
    // Each text is token 0x17 with its length, an option byte and 255 characters. The & token 0x08
    // follows from the second text on, because an operator comes after its operands. The 8,028
    // bytes fit in one record.
    std::string tokens;
    for (int i = 0; i < 31; ++i) {
        tokens +=
            Data().u8(0x17).u8(255).u8(0).s + std::string(255, static_cast<char>('a' + i % 26));
        if (i > 0) tokens += "\x08";
    }
    std::vector<std::string> records{formula(0, 0, 1, shared_ref(0, 0)), shrfmla(tokens)};
    // Cell i is at row i % 1,024 and column i / 1,024, four columns in all. A1, the owner, is i =
    // 0, so the check below can walk all 4,096 cells with the same formula.
    for (std::uint32_t i = 1; i < kCells; ++i)
        records.push_back(formula(i % kRows, i / kRows, 1, shared_ref(0, 0)));
    const std::string file = one_sheet(std::move(records)).file();
    // Every path leaves through _Exit with its own code, so a failure tells its cause: 3 for the
    // memory limit, 4 for a refused import, 5 for the note, 6 for a cell not stored and 7 for the
    // number of formulas.
    const auto run = [&file] {
#if !defined(CALVIX_ADDRESS_SANITIZER) && !defined(CALVIX_THREAD_SANITIZER)
        const rlimit limit{4ull << 30, 4ull << 30};
        // The limit holds for the whole process and is not lifted again, so it must be set in the
        // child and not in the test program.
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
#endif
        auto r = import_xls_workbook(file, {kMaxXlsRecords, kBudget});
        if (!r) std::_Exit(4);
        const std::string note =
            "Some formulas use more formula text than the import allows; their saved results "
            "were kept as values.";
        if (std::ranges::count(r->notes, note) != 1) std::_Exit(5);
        std::uint64_t attached = 0;
        const model::CellStore& cells = r->workbook.sheet(0).cells();
        for (std::uint32_t i = 0; i < kCells; ++i) {
            model::CellPtr c = cells.get(i % kRows, i / kRows);
            // Cells beyond the budget lose only the formula, so all of them have to be present.
            if (!c) std::_Exit(6);
            attached += c->formula ? 1 : 0;
        }
        // About 4 MiB of 7,998-character formulas (524), and no more.
        if (attached < 500 || attached > 540) std::_Exit(7);
        std::_Exit(0);
    };
    // EXPECT_EXIT runs the lambda in a child process and compares its exit code; an import that
    // outgrows the address space does not end with 0.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace calvix::xlsx
