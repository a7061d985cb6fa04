// formats/ods/tests/ods_import_test.cpp — the manifest rules, content.xml read
// whole and in small pieces, repeats and spans against the bounds and the
// budget, paragraph text and the values of typed cells.
#include "formats/ods/ods_import.h"

#include <gtest/gtest.h>

#include "formats/ods/ods_package.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/tests/long_text.h"
#include "model/sheet.h"

namespace calvix::xlsx {
namespace {

using testing::TestEntry;

// The head leaves three elements open, so a table sits at depth 4, a row at 5, a cell at 6 and its
// paragraph at 7. The depth tests count on this, and another wrapper here would shift their
// numbers. It ends inside office:spreadsheet and needs kTail to close it.
constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
    "<office:body><office:spreadsheet>";
// The same namespace that kHead binds to the office prefix. DocumentStructure binds it to another
// prefix, so its wrong roots are judged by namespace and local name and not by the prefix as
// written.
constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTail = "</office:spreadsheet></office:body></office:document-content>";

// Gives one complete document, so whatever a test appends to the result lies after the root
// element. DocumentStructure relies on this for its trailing text, stray closing tag and second
// root.
std::string content(std::string_view tables) {
    return std::string(kHead) + std::string(tables) + std::string(kTail);
}

// The name is placed between double quotes without escaping, so it must already be valid attribute
// text. Apostrophes are fine, as in the 'Q1' of SheetNames.
std::string table(std::string_view name, std::string_view rows) {
    return "<table:table table:name=\"" + std::string(name) + "\">" + std::string(rows) +
           "</table:table>";
}

// The outcome of one read_ods_content call with the two objects it fills. The workbook starts
// without sheets, so sheets.size() counts just the tables that were read and sheet(0) is the first
// of them.
struct Read {
    model::Workbook book = model::Workbook::without_sheets();
    ImportNotes notes;
    calvix::Expected<void, XlsxError> result;
};

// Read whole and in pieces of 7 bytes: both must give the same.
Read read(std::string_view xml, const OdsLimits& limits = {}) {
    // Piece 0 hands over the whole text at once, with cells of the plain form taken straight from
    // the bytes.
    Read whole;
    whole.result = read_ods_content(whole.book, whole.notes, xml, limits);
    Read pieces;
    // Seven bytes is shorter than the tags used here, so names, attribute values and text are cut
    // at many places and the reader has to ask for more in the middle of them.
    pieces.result = read_ods_content(pieces.book, pieces.notes, xml, limits, 7);
    EXPECT_EQ(whole.result.has_value(), pieces.result.has_value());
    // An error may be taken only from a failed result. When just one read failed, the expectation
    // above has already reported the mismatch.
    if (!whole.result && !pieces.result) {
        EXPECT_EQ(whole.result.error(), pieces.result.error());
    }
    EXPECT_EQ(whole.notes, pieces.notes);
    EXPECT_EQ(whole.book.sheets.size(), pieces.book.sheets.size());
    // A document may be read without giving a sheet, and then there is no sheet 0 to ask. Only the
    // number of stored cells in the first sheet is compared here; PlainCellsReadAsTheirEvents
    // compares values, styles and merges position by position.
    if (whole.result && whole.book.sheets.size() > 0) {
        EXPECT_EQ(whole.book.sheet(0).cells().len(), pieces.book.sheet(0).cells().len());
    }
    return whole;
}

// An unstored position gives "", and so does a stored cell whose input text is empty. Tests that
// must tell the two apart ask the store itself through get or len.
std::string text_at(const Read& r, std::uint32_t row, std::uint32_t col, std::size_t sheet = 0) {
    return r.book.sheet(sheet).cells().get(row, col)
               ? r.book.sheet(sheet).cells().get(row, col)->input_text()
               : "";
}

// A row repeated across the line between two bands of the store, with
// several cells each repeated across columns, then one more row: every
// position holds its own cell.
TEST(OdsContent, RepeatedRowsOfSeveralCellsFillEveryPosition) {
    // One row takes columns 0 to 5: the number at 0, the repeated text at 1 to 3, nothing at 4 and
    // the boolean at 5. That is six positions but five stored cells.
    const std::string cells =
        "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>"
        "<table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"string\" "
        "office:string-value=\"r\"/><table:table-cell/>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>";
    // The 60 blank rows store nothing but move the next row to index 60. The 70 repeated rows then
    // fill 60 to 129, and the single "end" row lands at 130.
    const Read r =
        read(content(table("Data",
                           "<table:table-row table:number-rows-repeated=\"60\"/>"
                           "<table:table-row table:number-rows-repeated=\"70\">" +
                               cells +
                               "</table:table-row><table:table-row><table:table-cell "
                               "office:value-type=\"string\" office:string-value=\"end\"/>"
                               "</table:table-row>")));
    ASSERT_TRUE(r.result.has_value()) << r.result.error().display();
    const model::CellStore& store = r.book.sheet(0).cells();
    // 70 rows of five cells and the one closing cell make 351. The blank rows and the empty column
    // 4 must not be counted.
    EXPECT_EQ(store.len(), 70u * 5 + 1);
    for (std::uint32_t row = 60; row < 130; ++row) {
        EXPECT_EQ(text_at(r, row, 0), "7") << row;
        for (std::uint32_t col = 1; col <= 3; ++col) EXPECT_EQ(text_at(r, row, col), "r") << row;
        // The empty cell stores nothing, yet it still takes its column. Without that step the
        // boolean would land at column 4 and not at 5.
        EXPECT_EQ(store.get(row, 4), nullptr) << row;
        EXPECT_EQ(text_at(r, row, 5), "TRUE") << row;
    }
    EXPECT_EQ(text_at(r, 130, 0), "end");
    // Row 59 is the last of the blank rows, so a block starting one row too early would show here.
    EXPECT_EQ(store.get(59, 0), nullptr);
}

// Fills the sheet exactly to its edges. The first row takes 1 + 2 + 1 + 1 + 1 + 16378 = 16384
// columns, and the rows are 1 + 1048575 = 1048576. The second row stands for about 17 billion
// empty positions, far above the default budget of a million cells, and is accepted because empty
// cells store nothing.
TEST(OdsContent, CellsRepeatsAndSpans) {
    const Read r = read(content(table(
        "Data",
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1.5E3\"/>"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\" "
        "office:string-value=\"x\"/><table:table-cell/>"
        "<table:table-cell table:number-columns-spanned=\"2\" table:number-rows-spanned=\"3\">"
        "<text:p>m</text:p></table:table-cell><table:covered-table-cell>"
        "<text:p>kept</text:p></table:covered-table-cell>"
        "<table:table-cell table:number-columns-repeated=\"16378\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048575\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>")));
    ASSERT_TRUE(r.result) << r.result.error().message;
    ASSERT_EQ(r.book.sheets.size(), 1u);
    EXPECT_EQ(r.book.sheet(0).cells().get(0, 0)->value.as_number(), 1500.0);
    EXPECT_EQ(text_at(r, 0, 1), "x");
    EXPECT_EQ(text_at(r, 0, 2), "x");
    EXPECT_EQ(text_at(r, 0, 3), "");
    EXPECT_EQ(text_at(r, 0, 4), "m");
    // A covered cell keeps its own text although it lies under the merge that starts at column 4.
    EXPECT_EQ(text_at(r, 0, 5), "kept");
    ASSERT_EQ(r.book.sheet(0).merges->size(), 1u);
    // The range holds its first and last cell as row and column, both included. Starting at row 0,
    // column 4, three rows by two columns end at row 2, column 5.
    EXPECT_EQ((*r.book.sheet(0).merges)[0], (RangeRef{{0, 4}, {2, 5}}));
    // read_ods_content adds no note when nothing was renamed or replaced. The data-only note is
    // seen only on the result of import_ods_document.
    EXPECT_EQ(r.notes, ImportNotes{});
}

// Written spaces collapse and vanish at the ends of a paragraph, also across the span boundary, so
// the first paragraph becomes "one two". Spaces from text:s are kept as counted, three here, while
// tab and line-break give their own characters. Paragraphs are joined by a newline, and the
// annotation's paragraph does not become part of the cell.
TEST(OdsContent, ParagraphText) {
    const Read r = read(content(table(
        "T",
        "<table:table-row><table:table-cell><text:p>  one   <text:span>two</text:span>  </text:p>"
        "<text:p><text:s text:c=\"3\"/>x<text:tab/>y<text:line-break/>z</text:p>"
        "<office:annotation><text:p>note</text:p></office:annotation></table:table-cell>"
        "</table:table-row>")));
    ASSERT_TRUE(r.result) << r.result.error().message;
    EXPECT_EQ(text_at(r, 0, 0), "one two\n   x\ty\nz");
}

// Cells as spreadsheets write them and in every other form, each read with
// plain cells taken from the bytes, whole and one byte at a time, and with
// every cell read through its events: values, styles, merges, notes and
// errors must all agree, under the default limits and under tight ones.
TEST(OdsContent, PlainCellsReadAsTheirEvents) {
    // This plain cell stands before and after the variant in the first row. The one after it shows
    // whether the reader left the variant at the right byte and the right column.
    const std::string float_cell =
        "<table:table-cell office:value-type=\"float\" office:value=\"12\" "
        "calcext:value-type=\"float\"><text:p>12</text:p></table:table-cell>";
    // Each entry is spliced as written into a row, so it may hold several cells, or a tag left
    // open on purpose. For the faulty ones, the comparison is about getting the same error from
    // both ways of reading, not about one particular message.
    const std::string_view variants[] = {
        // The plain forms.
        "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\">"
        "<text:p>text 5</text:p></table:table-cell>",
        "<table:table-cell calcext:value-type=\"float\" office:value=\"3.5\" "
        "office:value-type=\"float\"><text:p>3.5</text:p></table:table-cell>",
        "<t:table-cell o:value-type=\"float\" o:value=\"4\"><x:p>4</x:p></t:table-cell>",
        "<table-cell o:value-type=\"string\"><x:p>default</x:p></table-cell>",
        "<table:table-cell office:value-type='float' office:value = '7' />",
        "<table:table-cell office:value=\"1\" office:value=\"2\" office:value-type=\"float\"/>",
        "<table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"float\" "
        "office:value=\"9\"><text:p>9</text:p></table:table-cell>",
        "<table:table-cell table:number-columns-spanned=\"2\" table:number-rows-spanned=\"2\" "
        "office:value-type=\"string\"><text:p>m</text:p></table:table-cell>"
        "<table:covered-table-cell><text:p>kept</text:p></table:covered-table-cell>",
        "<table:covered-table-cell table:number-columns-spanned=\"2\" "
        "office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p>"
        "</table:covered-table-cell>",
        "<table:table-cell/><table:table-cell></table:table-cell>"
        "<table:table-cell><text:p/></table:table-cell><table:table-cell table:style-name=\"x\"/>",
        "<table:table-cell>\n  <text:p>  a \t  b\n c  </text:p>\n</table:table-cell>",
        "<table:table-cell><text:p>a</text:p><text:p/><text:p text:style-name=\"P1\">b</text:p>"
        "<text:h>c</text:h></table:table-cell>",
        "<table:table-cell office:value-type=\"string\" office:string-value=\"kept\">"
        "<text:p>shown</text:p></table:table-cell>",
        "<table:table-cell office:value-type=\"float\" office:value=\"abc\"><text:p>shown</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"float\"/>",
        "<table:table-cell table:formula=\"of:=1+1\" office:value-type=\"float\" "
        "office:value=\"2\"><text:p>2</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=A1\"/>",
        "<table:table-cell office:value-type=\"percentage\" office:value=\"0.5\"/>"
        "<table:table-cell office:value-type=\"currency\" office:value=\"3\"/>"
        "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-02-29\"/>"
        "<table:table-cell office:value-type=\"time\" office:time-value=\"PT1H30M\"/>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
        "<table:table-cell office:value-type=\"void\"/><table:table-cell "
        "office:value-type=\"error\" calcext:value-type=\"error\"><text:p>#N/A</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"odd\"/>",
        "<table:table-cell><text:p>caf\xC3\xA9 \xE2\x82\xAC</text:p></table:table-cell>",
        // Forms the event reader reads.
        "<table:table-cell xmlns:q=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "q:value-type=\"float\" q:value=\"5\"/>",
        "<table:table-cell><text:p>A &amp; B &#x41;</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\" office:string-value=\"a&amp;b\"/>",
        "<table:table-cell><text:p><![CDATA[x<y]]></text:p></table:table-cell>",
        "<table:table-cell><text:p>a\r\nb</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\" office:string-value=\"a\tb\"/>",
        "<table:table-cell><text:p>a<text:s/>b<text:s text:c=\"3\"/>c<text:tab/>d"
        "<text:span>e</text:span><text:line-break/></text:p></table:table-cell>",
        "<table:table-cell><office:annotation><text:p>note</text:p></office:annotation>"
        "<text:p>v</text:p></table:table-cell>",
        "<table:table-cell>junk<text:p>v</text:p><!-- c --><?pi x?></table:table-cell>",
        "<table:table-cell office:value-type=\"string\" "
        "office:string-value=\"caf\xC3\xA9\"/>",
        "<table:table-cell office:value-type=\"string\" office:string-value=\"\xFF\"/>",
        // Faults, each to be reported as the event reader reports it.
        "<table:table-cell table:number-columns-repeated=\"x\"/>",
        "<table:table-cell table:number-columns-repeated=\"0\"><text:p>1</text:p>"
        "</table:table-cell>",
        "<table:table-cell table:number-columns-spanned=\"99999\"/>",
        "<table:table-cell zz:value=\"1\"/>",
        "<zz:table-cell/>",
        "<table:table-cell><zz:p>a</zz:p></table:table-cell>",
        "<table:table-cell><text:p>\xFF</text:p></table:table-cell>",
        "<table:table-cell><text:p>a</text:q></table:table-cell>",
        "<table:table-cell><text:p>a</text:p></table:table-celll>",
        "<table:table-cell office:value=\"1\"",
        "<table:table-cell><text:p>a</text:p>",
        "<table:table-cell><text:p>a",
        "<table:table-cell office:value-type=\"string\">"
        "<text:p>longer than the tight limit</text:p></table:table-cell>",
        "<table:table-cell office:value-type=\"string\" office:string-value=\""
        "a value longer than the tight limit on attributes, which is seventy bytes\"/>",
    };
    // Each tight limit alone: a cell's paragraph one level too deep, short
    // texts, attributes no longer than the namespace names, a few cells.
    std::vector<OdsLimits> limit_sets(5);
    // The three elements of kHead, the table, the row and the cell make six levels. The paragraph
    // is the seventh and goes over, while a cell without children still fits.
    limit_sets[1].max_depth = 6;
    // "text 5" has six bytes and fits, while "longer than the tight limit" does not.
    limit_sets[2].max_cell_text = 8;
    // The longest namespace name in kHead has 68 bytes, so the root element still passes. The last
    // variant's value has 73 bytes and does not. A limit below 68 would stop every variant at the
    // root and leave nothing to compare.
    limit_sets[3].max_attribute = 70;
    // Each document holds the two plain cells and the variant three times. The variant repeated
    // over three columns gives 2 + 3 x 3 = 11 cells and stays within 12, while the one with
    // percentage, currency, date, time and boolean values stores at least 2 + 3 x 5 = 17 and goes
    // over.
    limit_sets[4].max_cells = 12;
    // Binds the extra prefixes t, o and x and a default namespace, so that some variants can name
    // the same elements in another way. The bindings end with this first row. In the second row t,
    // o and x are unbound, and a name without a prefix has no namespace.
    const std::string prefixes =
        "<table:table-row xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:x=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">";
    for (const std::string_view variant : variants) {
        // The variant is read once between plain cells and once more as the whole content of a row
        // repeated twice, so both a single row and a repeated one are covered.
        const std::string rows = prefixes + float_cell + std::string(variant) + float_cell +
                                 "</table:table-row><table:table-row "
                                 "table:number-rows-repeated=\"2\">" +
                                 std::string(variant) + "</table:table-row>";
        const std::string xml = content(table("T", rows));
        for (std::size_t set = 0; set < limit_sets.size(); ++set) {
            const OdsLimits& limits = limit_sets[set];
            // Piece 1 feeds one byte at a time, so every construct of the plain path is cut at
            // each of its bytes.
            for (const std::size_t piece : {0, 1}) {
                Read whole, bytes;
                whole.result = read_ods_content(whole.book, whole.notes, xml, limits, piece);
                // The reference: the same text read whole with plain_cells false, so each cell
                // goes through the events.
                bytes.result = read_ods_content(bytes.book, bytes.notes, xml, limits, 0, false);
                SCOPED_TRACE(std::string(variant) + " under limits " + std::to_string(set) +
                             " in pieces of " + std::to_string(piece));
                // The message takes the error from the side that failed. It is built only when the
                // two differ, so exactly one of them has an error to give.
                ASSERT_EQ(whole.result.has_value(), bytes.result.has_value())
                    << (whole.result ? bytes.result.error() : whole.result.error()).display();
                if (!whole.result) {
                    // After a failure only the errors are compared. The workbooks may be partly
                    // filled, so the loop moves on without looking at them.
                    EXPECT_EQ(whole.result.error(), bytes.result.error());
                    continue;
                }
                EXPECT_EQ(whole.notes, bytes.notes);
                ASSERT_EQ(whole.book.sheets.size(), 1u);
                ASSERT_EQ(bytes.book.sheets.size(), 1u);
                const model::Sheet& a = whole.book.sheet(0);
                const model::Sheet& b = bytes.book.sheet(0);
                EXPECT_EQ(a.cells().len(), b.cells().len());
                // The documents have three rows, and the widest variant has eight cells, which
                // with the two plain ones makes ten columns. The window of 4 by 16 therefore
                // covers them all with room to spare, and the equal cell counts above cover
                // anything outside it.
                for (std::uint32_t row = 0; row < 4; ++row) {
                    for (std::uint32_t col = 0; col < 16; ++col) {
                        model::CellPtr x = a.cells().get(row, col);
                        model::CellPtr y = b.cells().get(row, col);
                        ASSERT_EQ(x == nullptr, y == nullptr) << row << "," << col;
                        // Both are null here, since the assertion before this has already stopped
                        // the test if only one of them was.
                        if (!x) continue;
                        EXPECT_EQ(x->value.kind(), y->value.kind()) << row << "," << col;
                        EXPECT_TRUE(x->value.eq(y->value)) << row << "," << col;
                        // A style is an index into its own workbook's style table. Equal numbers
                        // therefore also need both ways of reading to have added their formats in
                        // the same order.
                        EXPECT_EQ(x->style, y->style) << row << "," << col;
                    }
                }
                // The ranges are held through a pointer in each sheet, so they are dereferenced to
                // compare the contents and not the addresses.
                EXPECT_EQ(*a.merges, *b.merges);
            }
        }
    }
}

// One prefix bound to another namespace on each row: the names of a plain
// cell mean what the bindings in scope make them mean.
TEST(OdsContent, PlainCellNamesFollowTheirBindings) {
    // Takes the last part of an OpenDocument namespace name, such as "table:1.0", and binds q to
    // it for this row alone.
    const auto row = [](std::string_view uri, std::string_view cell) {
        return "<table:table-row xmlns:q=\"urn:oasis:names:tc:opendocument:xmlns:" +
               std::string(uri) + "\">" + std::string(cell) + "</table:table-row>";
    };
    // In row 0 q means table, so the cell counts and holds 1. In row 1 q means text, so
    // q:table-cell is no cell. In row 2 q means office and the attributes give 3. In row 3 q means
    // table, so q:value is not the office value and the cell stays empty. A meaning of q
    // remembered from an earlier row would give wrong results.
    const std::string xml = content(table(
        "T", row("table:1.0", "<q:table-cell office:value-type=\"float\" office:value=\"1\"/>") +
                 row("text:1.0", "<q:table-cell office:value-type=\"float\" office:value=\"2\"/>") +
                 row("office:1.0", "<table:table-cell q:value-type=\"float\" q:value=\"3\"/>") +
                 row("table:1.0", "<table:table-cell q:value-type=\"float\" q:value=\"4\"/>")));
    for (const bool plain : {true, false}) {
        model::Workbook book = model::Workbook::without_sheets();
        ImportNotes notes;
        ASSERT_TRUE(read_ods_content(book, notes, xml, {}, 0, plain));
        const model::CellStore& cells = book.sheet(0).cells();
        // The pointer is checked by an assertion because the next line dereferences it, and a
        // missing cell must end the test there.
        ASSERT_NE(cells.get(0, 0), nullptr);
        EXPECT_EQ(cells.get(0, 0)->value.as_number(), 1.0);
        // The element is in the text namespace, so its office attributes, though valid, store
        // nothing.
        EXPECT_EQ(cells.get(1, 0), nullptr);
        ASSERT_NE(cells.get(2, 0), nullptr);
        EXPECT_EQ(cells.get(2, 0)->value.as_number(), 3.0);
        // The cell itself is recognised, but without an office value or a paragraph there is
        // nothing to store.
        EXPECT_EQ(cells.get(3, 0), nullptr);
    }
}

TEST(OdsContent, RepeatBombsAreRefusedBeforeAnyCellIsStored) {
    OdsLimits limits;
    // Ten cells make the budget small enough that the first case goes over it with a row count
    // that still fits the sheet.
    limits.max_cells = 10;
    struct Case {
        std::string rows;
        XlsxError error;
    };
    // Gives a cell a value, so that its repeats count against the budget. Cells without one store
    // nothing, whatever their count.
    const std::string value = "office:value-type=\"float\" office:value=\"1\"";
    // The bounds lie at 16384 columns and 1048576 rows, and several cases go one past them. A
    // width of 16385 also breaks the budget of ten cells, but the width is the error reported. A
    // count of 0 is out of bounds, while "5x" is no count at all. Two repeats that each span two
    // columns would cover columns 0 to 1 and 1 to 2, and so overlap. In the last case the cell is
    // on the final row and has no second row to span.
    const Case cases[] = {
        {"<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell " + value +
             "/></table:table-row>",
         XlsxError::too_large("ODS expands beyond the import limit (1 million cells, 100000 "
                              "merges or 64 MiB of text)")},
        {"<table:table-row><table:table-cell table:number-columns-repeated=\"16385\" " + value +
             "/></table:table-row>",
         XlsxError::too_large("ODS row exceeds worksheet width")},
        {"<table:table-row table:number-rows-repeated=\"1048577\"><table:table-cell " + value +
             "/></table:table-row>",
         XlsxError::too_large("ODS exceeds worksheet height")},
        {"<table:table-row table:number-rows-repeated=\"0\"/>",
         XlsxError::too_large("ODS repeat or span exceeds worksheet bounds")},
        {"<table:table-row table:number-rows-repeated=\"5x\"/>",
         XlsxError::invalid("invalid ODS repeat or span count")},
        {"<table:table-row><table:table-cell table:number-columns-repeated=\"2\" "
         "table:number-columns-spanned=\"2\" " +
             value + "/></table:table-row>",
         XlsxError::invalid("repeated ODS cells have overlapping merges")},
        {"<table:table-row><table:table-cell table:number-columns-spanned=\"16385\"/>"
         "</table:table-row>",
         XlsxError::too_large("ODS repeat or span exceeds worksheet bounds")},
        {"<table:table-row table:number-rows-repeated=\"1048575\"/><table:table-row>"
         "<table:table-cell table:number-rows-spanned=\"2\" " +
             value + "/></table:table-row>",
         XlsxError::too_large("ODS merged cell exceeds worksheet bounds")},
    };
    for (const Case& c : cases) {
        const Read r = read(content(table("T", c.rows)), limits);
        ASSERT_FALSE(r.result) << c.error.message;
        // The errors are compared whole, kind and message. The budget's message names the default
        // limits even though this test has lowered the cell limit to ten.
        EXPECT_EQ(r.result.error(), c.error);
    }
    // A row repeated with a row span only gives one merged range per row.
    const Read spans =
        read(content(table("T",
                           "<table:table-row><table:table-cell table:number-columns-repeated=\"2\" "
                           "table:number-rows-spanned=\"2\" " +
                               value + "/></table:table-row>")));
    ASSERT_TRUE(spans.result) << spans.result.error().message;
    // The repeat runs across two columns and each range is one column wide, rows 0 to 1 at column
    // 0 and the same rows at column 1. They do not overlap, so both are kept, unlike the refused
    // case with a column span.
    EXPECT_EQ(spans.book.sheet(0).merges->size(), 2u);
}

// Faults in the shape of the document as a whole, each of which must fail with the right message,
// read whole or in pieces.
TEST(OdsContent, DocumentStructure) {
    std::string deep(kHead);
    // The three elements left open by kHead and these 254 make 257 levels, one more than the
    // default depth of 256.
    for (int i = 0; i < 254; ++i) deep += "<x>";
    struct Case {
        std::string xml;
        std::string error;
    };
    // Cases built on content("") start with a complete document and fail on what follows its root.
    // The bare head ends with three elements still open. The last case closes one spreadsheet and
    // opens a second inside the same body.
    const Case cases[] = {
        {deep, "ODS: XML nested too deeply"},
        // The declaration is skipped unread: what it declares is undefined.
        {"<!DOCTYPE d [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>" +
             content(table("T",
                           "<table:table-row><table:table-cell><text:p>&b;</text:p>"
                           "</table:table-cell></table:table-row>")),
         "ODS: undefined entity &b;"},
        {content(table("T",
                       "<table:table-row><table:table-cell><text:p>&b;</text:p>"
                       "</table:table-cell></table:table-row>")),
         "ODS: undefined entity &b;"},
        {content("") + "<o:document-content xmlns:o=\"" + std::string(kOffice) + "\"/>",
         "ODS: expected one office:document-content root"},
        {"<o:spreadsheet xmlns:o=\"" + std::string(kOffice) + "\"/>",
         "ODS: expected one office:document-content root"},
        {content("") + "x", "ODS: text outside the document"},
        {content("") + "</a>", "ODS: unexpected closing element"},
        {std::string(kHead), "ODS: incomplete ODS document"},
        {std::string(kHead) + "</office:spreadsheet><office:spreadsheet>" + std::string(kTail),
         "ODS: multiple spreadsheets in one document"},
    };
    for (const Case& c : cases) {
        const Read r = read(c.xml);
        ASSERT_FALSE(r.result) << c.error;
        // Only the start of the message is compared, so the reader may add detail after the
        // expected words.
        EXPECT_EQ(r.result.error().message.substr(0, c.error.size()), c.error);
    }
}

// A hundred thousand bindings on the root must be accepted, and they must not hide the few that
// the content uses.
TEST(OdsContent, ManyNamespaceBindingsOnTheRoot) {
    std::string xml(kHead);
    std::string bindings;
    for (int i = 0; i < 100000; ++i)
        bindings += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
    // "<office:document-content" has 24 characters, so the text goes in right after the element
    // name and ahead of its own attributes. Each binding begins with a space, which keeps the tag
    // well formed, and the office, table and text bindings come after all the added ones.
    xml.insert(xml.find("<office:document-content") + 24, bindings);
    xml += table("T",
                 "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
                 "</table:table-row>") +
           std::string(kTail);
    model::Workbook book = model::Workbook::without_sheets();
    ImportNotes notes;
    // Calls the reader directly, so this large document is read once and whole and not a second
    // time in pieces of seven bytes.
    ASSERT_TRUE(read_ods_content(book, notes, xml));
    EXPECT_EQ(book.sheet(0).value_at(0, 0).as_text(), "a");
}

// Names must be unique without regard to case, so "data" after "Data" becomes "data (2)". A table
// without a name is called after its position, here the third, and apostrophes at the ends of a
// name are dropped.
TEST(OdsContent, SheetNames) {
    const Read r =
        read(content(table("Data", "") + table("data", "") + "<table:table/>" + table("'Q1'", "")));
    ASSERT_TRUE(r.result) << r.result.error().message;
    ASSERT_EQ(r.book.sheets.size(), 4u);
    EXPECT_EQ(r.book.sheet(1).name, "data (2)");
    EXPECT_EQ(r.book.sheet(2).name, "Sheet3");
    EXPECT_EQ(r.book.sheet(3).name, "Q1");
    // Several sheets were given other names, yet the note appears once.
    EXPECT_EQ(r.notes, (ImportNotes{std::string(kOdsRenamedNote)}));
}

TEST(OdsCellValues, ByValueType) {
    struct Case {
        std::string attrs;
        std::string paragraph;
        std::string shown;  // input text of the cell, "" for none
        bool fallback = false;
    };
    // An unreadable value gives way to the paragraph, or to the raw value when there is none, as
    // with the impossible date 2023-02-29. The boolean "TRUE" in capitals is not accepted and is
    // kept as raw text, while "1" is read as true. Both show TRUE, and only the note tells them
    // apart. The calcext error type wins over the float value 0 beside it.
    const Case cases[] = {
        {"office:value-type=\"float\" office:value=\"abc\"", "shown", "shown", true},
        {"office:value-type=\"percentage\" office:value=\"0.125\"", "", "0.125"},
        {"office:value-type=\"boolean\" office:boolean-value=\"TRUE\"", "", "TRUE", true},
        {"office:value-type=\"boolean\" office:boolean-value=\"1\"", "", "TRUE"},
        {"office:value-type=\"string\" table:formula=\"of:=A1\"", "text", "text"},
        {"office:value-type=\"string\" table:formula=\"of:=A1\"", "",
         "[Unavailable ODS formula result]", true},
        {"calcext:value-type=\"error\" office:value-type=\"float\" office:value=\"0\"", "#DIV/0!",
         "#DIV/0!", true},
        {"", "plain", "plain"},
        {"", "", ""},
        {"office:value-type=\"void\"", "", ""},
        {"office:value-type=\"date\" office:date-value=\"2023-02-29\"", "", "2023-02-29", true},
    };
    for (const Case& c : cases) {
        // An empty paragraph is left out altogether and not written as an empty element. For a
        // formula the two differ: an empty paragraph is a result of empty text, as
        // AFormulaOfEmptyTextKeepsItsResult shows.
        const std::string cell =
            "<table:table-cell " + c.attrs + ">" +
            (c.paragraph.empty() ? "" : "<text:p>" + c.paragraph + "</text:p>") +
            "</table:table-cell>";
        const Read r = read(content(table("T", "<table:table-row>" + cell + "</table:table-row>")));
        ASSERT_TRUE(r.result) << r.result.error().message;
        EXPECT_EQ(text_at(r, 0, 0), c.shown) << c.attrs;
        EXPECT_EQ(r.notes.size(), c.fallback ? 1u : 0u) << c.attrs;
    }
    const Read pct =
        read(content(table("T",
                           "<table:table-row><table:table-cell office:value-type=\"percentage\" "
                           "office:value=\"0.125\"/><table:table-cell office:value-type=\"date\" "
                           "office:date-value=\"2024-02-29\"/></table:table-row>")));
    ASSERT_TRUE(pct.result);
    model::CellPtr p = pct.book.sheet(0).cells().get(0, 0);
    // The number stays 0.125, and the percentage lives only in the cell's format.
    EXPECT_EQ(pct.book.styles->get(p->style).num_fmt.view(), "0.00%");
    model::CellPtr d = pct.book.sheet(0).cells().get(0, 1);
    // The serial counts days: 2024-01-31 is 45322, and 29 days later is 45351.
    EXPECT_EQ(d->value.as_number(), 45351.0);
    EXPECT_EQ(pct.book.styles->get(d->style).num_fmt.view(), "yyyy-mm-dd");
}

// Both ways of writing an empty paragraph must give a stored cell with empty text, while a formula
// with no paragraph gets the marker text.
TEST(OdsCellValues, AFormulaOfEmptyTextKeepsItsResult) {
    // Written with no value type and one empty paragraph; without the
    // paragraph nothing tells the result.
    const Read r = read(
        content(table("T",
                      "<table:table-row><table:table-cell table:formula=\"of:=&quot;&quot;\">"
                      "<text:p/></table:table-cell><table:table-cell table:formula=\"of:=[.Z9]&amp;"
                      "&quot;&quot;\"><text:p></text:p></table:table-cell>"
                      "<table:table-cell table:formula=\"of:=[.A1]\"/></table:table-row>")));
    ASSERT_TRUE(r.result) << r.result.error().message;
    for (const std::uint32_t col : {0u, 1u}) {
        model::CellPtr cell = r.book.sheet(0).cells().get(0, col);
        // text_at would return "" for a missing cell as well, so the cell itself is looked up and
        // its kind checked.
        ASSERT_NE(cell, nullptr) << col;
        ASSERT_TRUE(cell->value.is_text()) << col;
        EXPECT_EQ(cell->value.as_text(), "") << col;
    }
    EXPECT_EQ(text_at(r, 0, 2), "[Unavailable ODS formula result]");
    // The note comes from the third formula alone. The two empty results count as read, not as
    // replaced.
    EXPECT_EQ(r.notes, (ImportNotes{std::string(kOdsFallbackNote)}));
}

// The numbers of float cells, read exactly; what cannot be held falls back
// to the cell's text.
TEST(OdsCellValues, FloatNumbers) {
    // One spelling of office:value with the number it must give. When fallback is set, the number
    // is not looked at.
    struct Case {
        std::string value;
        double number;
        bool fallback = false;
    };
    // The long integer is beyond what a double holds exactly and must round to the nearest one. A
    // number too small, 1e-400, becomes 0 without a note, while 1e400 is too large and falls back.
    // In "1.5.2" and "0x10" the start could be read as a number, but the whole text must be one.
    const Case cases[] = {
        {"1.5E3", 1500.0},
        {"+2", 2.0},
        {"-0.25", -0.25},
        {"0.1", 0.1},
        {"12345678901234567890", 12345678901234567890.0},
        {"3.141592653589793", 3.141592653589793},
        {"1e-400", 0.0},
        {"4.9e-324", 4.9e-324},
        {"1e400", 0.0, true},
        {"1.5.2", 0.0, true},
        {"0x10", 0.0, true},
        {"", 0.0, true},
    };
    for (const Case& c : cases) {
        // The paragraph differs from every number in the table, so the stored text shows whether
        // the value or the paragraph was used.
        const std::string cell = "<table:table-cell office:value-type=\"float\" office:value=\"" +
                                 c.value + "\"><text:p>shown</text:p></table:table-cell>";
        const Read r = read(content(table("T", "<table:table-row>" + cell + "</table:table-row>")));
        ASSERT_TRUE(r.result) << r.result.error().message;
        model::CellPtr got = r.book.sheet(0).cells().get(0, 0);
        ASSERT_NE(got, nullptr) << c.value;
        EXPECT_EQ(r.notes.size(), c.fallback ? 1u : 0u) << c.value;
        if (c.fallback) {
            EXPECT_EQ(got->input_text(), "shown") << c.value;
        } else {
            ASSERT_TRUE(got->value.is_number()) << c.value;
            EXPECT_EQ(got->value.as_number(), c.number) << c.value;
        }
    }
}

// Calls the two parsers directly, without a document, for the forms they take and those they
// refuse.
TEST(OdsCellValues, DatesAndDurations) {
    EXPECT_EQ(parse_ods_date("2024-02-29")->first, 45351.0);
    const auto timed = parse_ods_date("2024-01-31T12:30:15.5");
    ASSERT_TRUE(timed);
    // 12:30:15.5 is 43200 + 1800 + 15.5 = 45015.5 seconds, taken as a fraction of the 86400 in a
    // day.
    EXPECT_DOUBLE_EQ(timed->first, 45322.0 + 45015.5 / 86400.0);
    EXPECT_EQ(timed->second, "yyyy-mm-dd hh:mm:ss.000");
    // Refused in turn are a day that does not exist, a time with a zone, a date before 1900, a
    // year of five digits, a month of one digit and the hour 24.
    for (const char* bad : {"2023-02-29", "2024-01-31T12:30:15Z", "1899-12-31", "12024-01-01",
                            "2024-1-01", "2024-01-31T24:00:00"})
        EXPECT_EQ(parse_ods_date(bad), std::nullopt) << bad;
    // Durations are in days, and the hours may go past 24: 36 hours are 1.5 days.
    EXPECT_DOUBLE_EQ(*parse_ods_duration("PT36H00M00S"), 1.5);
    EXPECT_DOUBLE_EQ(*parse_ods_duration("-PT1H"), -1.0 / 24);
    EXPECT_DOUBLE_EQ(*parse_ods_duration("P1DT2H"), 1 + 2.0 / 24);
    EXPECT_DOUBLE_EQ(*parse_ods_duration("PT0.5S"), 0.5 / 86400);
    // A fraction is taken on seconds, as in PT0.5S above, but not on hours. A designator with no
    // amount after it, years, weeks and a missing P are refused as well.
    for (const char* bad : {"PT1.5H", "P", "PT", "P1Y", "P1W", "1H"})
        EXPECT_EQ(parse_ods_duration(bad), std::nullopt) << bad;
}

// Builds a package with a valid mimetype entry. The manifest is left out when none is given, and
// content.xml when its text is empty, which is how a test asks for a package without that part.
std::string ods_package(std::string_view content_xml, std::optional<std::string> manifest = {}) {
    std::vector<TestEntry> entries = {{"mimetype", std::string(kOdsMimeType), false}};
    if (manifest) entries.emplace_back("META-INF/manifest.xml", *manifest);
    if (!content_xml.empty()) entries.emplace_back("content.xml", std::string(content_xml));
    return testing::build_zip(entries);
}

TEST(OdsImport, PackageAndManifest) {
    const std::string body = content(table("T",
                                           "<table:table-row><table:table-cell><text:p>v"
                                           "</text:p></table:table-cell></table:table-row>"));
    // A package without a manifest is accepted, since its mimetype entry already names the type.
    auto plain = import_ods_document(ods_package(body));
    ASSERT_TRUE(plain) << plain.error().message;
    // Comparing the whole list shows that a plain import carries the data-only note and no other.
    EXPECT_EQ(plain->notes, (ImportNotes{std::string(kOdsDataOnlyNote)}));
    EXPECT_EQ(plain->workbook.sheet(0).value_at(0, 0).as_text(), "v");
    const std::string ns = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    EXPECT_TRUE(import_ods_document(ods_package(body, "<m:manifest xmlns:m=\"" + ns + "\"/>")));
    struct Case {
        std::string bytes;
        XlsxError error;
    };
    // The manifest is judged by its own rules: an encrypted entry, a root in another namespace, a
    // second root and a root left open each have their message. A content.xml that reads well but
    // has no table is refused too. The last package has neither a mimetype entry nor a manifest to
    // name its type.
    const Case cases[] = {
        {ods_package(body, "<m:manifest xmlns:m=\"" + ns +
                               "\"><m:file-entry><m:encryption-data/>"
                               "</m:file-entry></m:manifest>"),
         XlsxError::invalid("encrypted ODS files are not supported")},
        {ods_package(body, "<manifest xmlns=\"urn:other\"/>"),
         XlsxError::xml("ODS: expected one manifest:manifest root")},
        {ods_package(body,
                     "<m:manifest xmlns:m=\"" + ns + "\"/><m:manifest xmlns:m=\"" + ns + "\"/>"),
         XlsxError::xml("ODS: expected one manifest:manifest root")},
        {ods_package(body, "<m:manifest xmlns:m=\"" + ns + "\">"),
         XlsxError::xml("ODS: incomplete manifest")},
        {ods_package(""), XlsxError::invalid("ODS content.xml is missing")},
        {ods_package(content("")), XlsxError::invalid("ODS contains no worksheets")},
        {testing::build_zip({{"content.xml", body}}),
         XlsxError::invalid("missing or invalid ODS mimetype")},
    };
    for (const Case& c : cases) {
        auto imported = import_ods_document(c.bytes);
        ASSERT_FALSE(imported) << c.error.message;
        EXPECT_EQ(imported.error(), c.error);
    }
}

TEST(OdsImport, DocumentTypesAndAMissingMimetypeAsOlderWritersLeaveThem) {
    // A document type in the manifest and in the content, and the package's
    // type named by the manifest alone.
    const std::string ns = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    // The entry with full path "/" stands for the package itself, and its media type is what
    // identifies a package without a mimetype entry. The second entry describes only content.xml.
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE manifest:manifest PUBLIC "
        "\"-//OpenOffice.org//DTD Manifest 1.0//EN\" \"Manifest.dtd\">\n<manifest:manifest "
        "xmlns:manifest=\"" +
        ns + "\"><manifest:file-entry manifest:media-type=\"" + std::string(kOdsMimeType) +
        "\" manifest:full-path=\"/\"/><manifest:file-entry manifest:media-type=\"text/xml\" "
        "manifest:full-path=\"content.xml\"/></manifest:manifest>";
    const std::string body =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE office:document-content PUBLIC "
        "\"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"office.dtd\">" +
        content(table("T",
                      "<table:table-row><table:table-cell office:value-type=\"float\" "
                      "office:value=\"7\"><text:p>7</text:p></table:table-cell>"
                      "</table:table-row>"));
    const std::vector<TestEntry> with_mimetype = {{"mimetype", std::string(kOdsMimeType), false},
                                                  {"META-INF/manifest.xml", manifest},
                                                  {"content.xml", body}};
    // Drops the first entry, so mimetype must stay first in the list above. What remains is told
    // to be a spreadsheet by the manifest alone.
    const std::vector<TestEntry> without(with_mimetype.begin() + 1, with_mimetype.end());
    for (const auto& entries : {with_mimetype, without}) {
        auto imported = import_ods_document(testing::build_zip(entries));
        ASSERT_TRUE(imported) << imported.error().message;
        EXPECT_TRUE(imported->workbook.sheet(0).value_at(0, 0).eq(Value::number(7)));
    }
    // Read in pieces, the declaration may end where a piece ends.
    for (const std::size_t piece : {1, 64}) {
        // Each read adds its sheets to the workbook it is given, so every piece size starts with
        // an empty one and finds its own sheet at index 0.
        model::Workbook book = model::Workbook::without_sheets();
        ImportNotes notes;
        auto r = read_ods_content(book, notes, body, {}, piece);
        ASSERT_TRUE(r) << piece << ": " << r.error().message;
        EXPECT_TRUE(book.sheet(0).value_at(0, 0).eq(Value::number(7))) << piece;
    }
}

TEST(OdsImport, ZipTricksAreRefusedAsInXlsx) {
    const std::string body = content(table("T", ""));
    const std::string type(kOdsMimeType);
    TestEntry shared{"content.xml", body};
    // The number is a position in the list of entries. In the case that uses it, entry 1 is a.xml,
    // so content.xml points at the data of another part.
    shared.share_data_of = 1;
    struct Case {
        std::vector<TestEntry> entries;
        XlsxError::Kind kind;
    };
    // In turn: two names that differ only in case, two entries over the same data, and an entry
    // given a size of 600 MiB that its real text does not have.
    const Case cases[] = {
        {{{"mimetype", type, false}, {"content.xml", body}, {"Content.xml", body}},
         XlsxError::Kind::Zip},
        {{{"mimetype", type, false}, {"a.xml", body}, shared}, XlsxError::Kind::Zip},
        {{{"mimetype", type, false},
          {"content.xml", body, true, static_cast<std::uint32_t>(600u << 20)}},
         XlsxError::Kind::TooLarge},
    };
    for (const Case& c : cases) {
        auto imported = import_ods_document(testing::build_zip(c.entries));
        ASSERT_FALSE(imported);
        // Only the kind is compared, so the wording of the package reader's messages may change
        // without touching this test.
        EXPECT_EQ(imported.error().kind, c.kind) << imported.error().message;
    }
}

// A comment of megabytes, or an unknown element with a long name or a long
// attribute within the attribute limit, between cells: read in pieces of a
// few bytes as fast as whole, the cells around it kept.
TEST(OdsContent, ALongCommentTagOrAttributeBetweenCellsIsReadInOnePass) {
    const std::string big(3 << 20, 'x');
    const std::string cell = "<table:table-cell><text:p>v</text:p></table:table-cell>";
    // The unknown element has a name of a little over 1 MiB, and the attribute value is one byte
    // short of the 1 MiB attribute limit. At a byte more than the limit the import would refuse
    // the file and the cells could not be compared.
    const std::string between[] = {
        "<!--" + big + "-->",
        "<table:unknown" + big.substr(0, 1 << 20) + "/>",
        "<table:unknown table:note=\"" + big.substr(0, (1 << 20) - 1) + "\"/>",
    };
    for (const std::string& middle : between) {
        SCOPED_TRACE(middle.substr(0, 16));
        const Read r = read(
            content(table("T", "<table:table-row>" + cell + middle + cell + "</table:table-row>")));
        ASSERT_TRUE(r.result) << r.result.error().message;
        EXPECT_EQ(text_at(r, 0, 0), "v");
        // The second cell is at column 1, so what stands between the cells takes no column of its
        // own.
        EXPECT_EQ(text_at(r, 0, 1), "v");
    }
}

// An attribute value past the bound is refused while its tag still comes
// in, not once the whole value is held: the value below never ends, and the
// refusal is still the bound's. References count as the character each is.
TEST(OdsContent, AnAttributePastTheBoundIsRefusedBeforeItsTagEnds) {
    OdsLimits limits;
    // The bound must stay at 68 or more, the length of the longest namespace name in kHead, or the
    // root element would already be refused.
    limits.max_attribute = 70;
    const std::string cell =
        "<table:table-row><table:table-cell office:value-type=\"string\" "
        "office:string-value=\"";
    // The text stops inside the value, with no closing quote and no end of the tag. A reader that
    // waited for the whole tag would report an incomplete document and not the 200 bytes over a
    // bound of 70.
    const std::string cut =
        std::string(kHead) + "<table:table table:name=\"T\">" + cell + std::string(200, 'x');
    for (const std::size_t piece : {std::size_t{7}, std::size_t{64}}) {
        model::Workbook book = model::Workbook::without_sheets();
        ImportNotes notes;
        const auto result = read_ods_content(book, notes, cut, limits, piece);
        ASSERT_FALSE(result);
        // The message is fixed and names the default limit of 1 MiB, although the bound here is 70
        // bytes.
        EXPECT_EQ(result.error(), XlsxError::too_large("ODS attribute exceeds 1 MiB"));
    }
    std::string amps;
    // Each reference is five bytes long but stands for one character, so 350 bytes as written come
    // to exactly the 70 allowed. One more reference makes 71 and is refused.
    for (int i = 0; i < 70; ++i) amps += "&amp;";
    const auto whole_cell = [&](std::string_view value) {
        return content(table("T", cell + std::string(value) + "\"/></table:table-row>"));
    };
    const Read fits = read(whole_cell(amps), limits);
    ASSERT_TRUE(fits.result) << fits.result.error().message;
    EXPECT_EQ(text_at(fits, 0, 0), std::string(70, '&'));
    const Read over = read(whole_cell(amps + "&amp;"), limits);
    ASSERT_FALSE(over.result);
    EXPECT_EQ(over.result.error(), XlsxError::too_large("ODS attribute exceeds 1 MiB"));
}

// A cell's text holds at most 1 MiB: a text of a million bytes is read
// whole, a longer one refuses the file, however long it is.
TEST(OdsContent, ACellTextPastOneMebibyteRefusesTheFile) {
    // The first size is below 1048576 and the other two are above it. The middle one still fits
    // the total text budget of 64 MiB, which is 67108864 bytes, so it is the limit on a single
    // cell that refuses it.
    for (const std::uint64_t bytes : {1'000'000ull, 64'000'000ull, 600'000'000ull}) {
        SCOPED_TRACE(bytes);
        std::string xml;
        // The extra 1024 bytes leave room for the markup around the text, so the string does not
        // have to grow and copy hundreds of megabytes.
        xml.reserve(bytes + 1024);
        xml += kHead;
        xml += "<table:table table:name=\"T\"><table:table-row><table:table-cell><text:p>";
        testing::append_long_text(xml, bytes);
        xml += "</text:p></table:table-cell></table:table-row></table:table>";
        xml += kTail;
        model::Workbook book = model::Workbook::without_sheets();
        ImportNotes notes;
        // In pieces of a mebibyte, as content.xml inflates: a refusal comes
        // as soon as the text passes the limit, not after all of it.
        const auto result = read_ods_content(book, notes, xml, {}, 1 << 20);
        // The same number as the default max_cell_text, so a size added to the list is sorted to
        // the right outcome by itself.
        if (bytes <= 1'048'576) {
            ASSERT_TRUE(result) << result.error().message;
            EXPECT_EQ(book.sheet(0).value_at(0, 0).as_text(), testing::long_text(bytes));
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), XlsxError::too_large("ODS cell text exceeds 1 MiB"));
        }
    }
}

}  // namespace
}  // namespace calvix::xlsx
