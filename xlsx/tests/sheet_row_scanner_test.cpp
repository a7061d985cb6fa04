// xlsx/tests/sheet_row_scanner_test.cpp — the row scanner against the
// element tree: random worksheets, read both ways, give the same sheet, the
// same notes and the same error, wherever the input is cut into pieces.
#include "xlsx/sheet_row_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/limits.h"
#include "xlsx/tests/zip_builder.h"
#include "xlsx/xml/raw_scan.h"
#include "xlsx/xml/xml_tree.h"

namespace calvix::xlsx {
namespace {

// What one reading of a worksheet's XML leaves behind.
struct Outcome {
    XlsxReadContext ctx = testing::context_of({});
    model::Sheet sheet{"S"};
    SheetCellsState state;
    std::string error;  // empty when the parse ended well
    // Rows the scanner read itself and rows it passed back to the element tree. Both stay zero in
    // a reading by the tree.
    std::size_t taken = 0;
    std::size_t declined = 0;

    Outcome() {
        // Three strings, while cell() writes indices 0 to 4, so 3 and 4 point past the table. The
        // style map is short in the same way: s runs from 0 to 3 and has no entry for 3.
        ctx.shared_strings = {Value::text_from_string("zero"), Value::text_from_string("one"),
                              Value::text_from_string("two")};
        ctx.style_map = {0, 4, 9};
    }
};

// Elements of this name are handed to the sink as they complete. Both readings use the same list.
constexpr std::string_view kRowNames[] = {"row"};
// Both corners are inclusive, hence the -1 on each bound.
constexpr RangeRef kWholeSheet{{0, 0}, {kMaxRows - 1, kMaxCols - 1}};

// The tree's reading: every row an element.
void read_by_tree(Outcome& out, std::string_view xml, const XmlLimits& limits) {
    // The sink fills the sheet while the parse is still running, so the rows before an error are
    // already in it when the parse fails.
    auto sink = [&](XmlElement&& row) -> std::expected<void, XlsxError> {
        read_sheet_cells(out.ctx, out.sheet, out.state, row);
        return {};
    };
    auto root = parse_xml_tree(xml, kRowNames, sink, limits);
    // Run even after a failed parse, so that two readings that broke off can still be compared by
    // what they had read.
    finish_sheet_cells(out.sheet, out.state);
    if (!root) out.error = root.error().display();
}

// The scanner's reading, the input fed in pieces of the given sizes (cycled).
void read_by_scanner(Outcome& out, std::string_view xml, const XmlLimits& limits,
                     const std::vector<std::size_t>& pieces) {
    // Rows the scanner declines come through here as elements. They go into the same sheet and
    // state as the scanned ones, so the two kinds can alternate within one worksheet.
    auto sink = [&](XmlElement&& row) -> std::expected<void, XlsxError> {
        read_sheet_cells(out.ctx, out.sheet, out.state, row);
        return {};
    };
    // One scratch serves all rows of the parse, so anything left over from one row would show up
    // as a difference in a later one.
    SheetRowScratch scratch;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) {
        const RawScan scan = scan_sheet_row(out.ctx, out.sheet, out.state, scratch, bytes, bounds);
        // Only these two results are counted; the result itself goes back to the parser unchanged.
        if (scan.kind == RawScan::Taken) ++out.taken;
        if (scan.kind == RawScan::Declined) ++out.declined;
        return scan;
    };
    XmlStreamParser parser(kRowNames, sink, scanner, limits);
    std::size_t at = 0;
    for (std::size_t k = 0; at < xml.size(); ++k) {
        const std::size_t n = std::min(pieces[k % pieces.size()], xml.size() - at);
        // A refused piece ends the feeding, and finish() below then yields the error.
        if (!parser.feed(xml.substr(at, n))) break;
        at += n;
    }
    auto root = parser.finish();
    finish_sheet_cells(out.sheet, out.state);
    if (!root) out.error = root.error().display();
}

void expect_same(const Outcome& tree, const Outcome& scan, std::string_view xml) {
    // Prints the worksheet, or the label passed for it, beside any failure below.
    SCOPED_TRACE(std::string(xml));
    EXPECT_EQ(tree.error, scan.error);
    EXPECT_EQ(tree.ctx.notes, scan.ctx.notes);
    EXPECT_EQ(tree.state.dropped, scan.state.dropped);
    EXPECT_EQ(tree.state.rows_seen, scan.state.rows_seen);
    EXPECT_EQ(tree.state.next_row, scan.state.next_row);
    EXPECT_TRUE(*tree.sheet.rows == *scan.sheet.rows);
    std::size_t count = 0;
    // Walks the tree's cells and looks each one up in the scanner's sheet. That alone would not
    // notice extra cells in the scanner's sheet, so the cells of both are counted as well.
    for (const auto& c : tree.sheet.cells().range_iter(kWholeSheet)) {
        ++count;
        const model::Cell* other = scan.sheet.cells().get(c.row, c.col);
        // A missing cell leaves this function at once, as the next line reads through the pointer.
        // The caller carries on with its next case.
        ASSERT_NE(other, nullptr) << "row " << c.row << " col " << c.col;
        EXPECT_TRUE(c.cell.eq(*other)) << "row " << c.row << " col " << c.col << ": "
                                       << c.cell.input_text() << " vs " << other->input_text();
    }
    std::size_t scanned = 0;
    for ([[maybe_unused]] const auto& c : scan.sheet.cells().range_iter(kWholeSheet)) ++scanned;
    EXPECT_EQ(count, scanned);
}

// Random worksheets: mostly the forms writers make, with every form the
// scanner must decline mixed in.
class SheetXml {
  public:
    // The same seed gives the same sheet within one build, so a failing seed can be run again.
    // Another standard library or compiler may give a different sheet: the distribution's
    // algorithm and the order in which operands of + are evaluated are not fixed by the language.
    explicit SheetXml(std::uint32_t seed) : rng_(seed) {}

    std::string document() {
        // One document in eight starts with a UTF-8 byte order mark.
        std::string xml = pick(8) == 0 ? "\xEF\xBB\xBF" : "";
        xml += "<?xml version=\"1.0\"?><worksheet xmlns=\"urn:s\" xmlns:x=\"urn:x\"><sheetData>";
        const int rows = 1 + pick(30);
        for (int i = 0; i < rows; ++i) xml += row();
        // One document in twenty stops inside a cell, so the error for unfinished input is
        // compared too.
        xml += pick(20) == 0 ? "<row r=\"9\"><c><v>1" : "</sheetData></worksheet>";
        return xml;
    }

  private:
    // Gives 0 to n - 1, so n must be at least 1. Tables are indexed with a literal count, which
    // has to change together with the table.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // True one time in twelve.
    bool rare() { return pick(12) == 0; }

    // The value goes in unescaped, which lets callers pass references such as "1&#48;"; it must
    // not contain the quote character. Quotes are single one time in four, and the equals sign has
    // spaces around it one time in ten. The leading space lets results be joined directly.
    std::string attr(std::string_view name, std::string_view value) {
        const char q = pick(4) == 0 ? '\'' : '"';
        std::string eq = pick(10) == 0 ? " = " : "=";
        return " " + std::string(name) + eq + q + std::string(value) + q;
    }

    std::string number_text() {
        static const char* const kNumbers[] = {
            "1", "-2.5", "1e3", " 7 ", "0",   "-0",  "+4",    "x",
            "",  "1E",   "3.",  ".5",  "1,5", "inf", "1e999", "12345678901234567890"};
        return kNumbers[pick(16)];
    }

    // A negative kind draws one of the twelve texts at random; otherwise kind is the index of the
    // text.
    std::string text_of(int kind) {
        static const char* const kTexts[] = {
            "plain",        "a &amp; b",   "&lt;x&gt;",   "&#65;&#x42;", "&#0;",          "&bogus;",
            "stray & here", "caf\xC3\xA9", "line\r\nend", "tab\there",   "&quot;q&apos;", "&amp"};
        return kind < 0 ? kTexts[pick(12)] : kTexts[kind];
    }

    std::string formula_text() {
        static const char* const kFormulas[] = {
            "A1+1",          "SUM(A1:B2)", "IF(A1&gt;1,&quot;y&quot;,&quot;n&quot;)",
            "A1&amp;B1",     "=B2*2",      "",
            "  C3 ",         "1+",         "_xlfn.XLOOKUP(1,A:A,B:B)",
            "$A$1+Sheet2!B1"};
        return kFormulas[pick(10)];
    }

    std::string formula() {
        std::string attrs;
        switch (pick(6)) {
            case 0:
                // The index is 0 to 2 and ref is present half the time, so a cell may name a
                // shared group that no earlier cell has defined, or define one a second time.
                attrs = attr("t", "shared") + attr("si", std::to_string(pick(3))) +
                        (pick(2) ? attr("ref", "A1:C9") : "");
                break;
            case 1:
                attrs = attr("t", "array") + attr("ref", pick(2) ? "A1:B3" : "bad");
                break;
            case 2:
                attrs = rare() ? attr("t", "dataTable") : "";
                break;
            default:
                break;
        }
        // An empty element drops the text but keeps the attributes, the usual form for a later
        // member of a shared formula.
        if (pick(5) == 0) return "<f" + attrs + "/>";
        return "<f" + attrs + ">" + formula_text() + "</f>";
    }

    std::string cell() {
        // One cell in twelve is taken from a fixed list. Some entries are valid XML in an unusual
        // form, such as a prefixed name, a comment or CDATA. Others are malformed, such as the
        // unclosed v in E1, and end the parse, so errors in the middle of a sheet are compared as
        // well. XFE1 lies one column past XFD, the last the format has.
        if (rare()) {
            static const char* const kOdd[] = {
                "<x:c r=\"B2\"><x:v>5</x:v></x:c>",
                "<c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c>",
                "<c><!-- note --><v>2</v></c>",
                "<c><v><![CDATA[7]]></v></c>",
                "<c r=\"D1\"><extLst/><v>3</v></c>",
                "<c r=\"E1\"><v>4</c>",
                "<c r=\"F1\" s=\"1\" t=\"s\"><v>1</v><v>2</v></c>",
                "<c r=\"G1\"><f>A1</f><f>B1</f></c>",
                "<c r=\"A&#49;\"><v>8</v></c>",
                "<c r=\"A1\"\ts=\"1\"><v>9</v></c>",
                "<c r=\"H1\" s=\"1\"/ ><v>1</v></c>",
                "<c r=H1><v>1</v></c>",
                "<c foo:r=\"J3\" r=\"K3\"><v>1</v></c>",
                "<c xmlns:r=\"K4\"><v>6</v></c>",
                "<c r=\"L1\"><v>\xFF</v></c>",
                "<c r=\"M1\" vm=\"1\"><v>1</v></c>",
                "<c r=\"N1\" cm=\"1\"><f>SEQUENCE(3)</f></c>",
                "<c r=\"O1\"><v>1</v></c >",
                "<c r=\"P1\" t=\"e\"><v>#N/A</v></c>",
                "<c r=\"Q1\" t=\"d\"><v>2024-02-29T12:00:00</v></c>",
                "<c r=\"XFE1\"><v>1</v></c>"};
            return kOdd[pick(21)];
        }
        std::string attrs;
        // One cell in four has no reference, so its place must follow from what came before it.
        if (pick(4) != 0) {
            const int col = pick(6);
            const char letter = static_cast<char>('A' + col);
            // The row number is drawn without regard to the enclosing row, so references may
            // disagree with it, run backwards or repeat a cell. A0 names a row that does not
            // exist.
            attrs += attr(
                "r", pick(20) == 0 ? "A0" : std::string(1, letter) + std::to_string(1 + pick(40)));
        }
        if (pick(3) == 0) attrs += attr("s", std::to_string(pick(4)));
        std::string type;
        switch (pick(8)) {
            case 0:
                type = "s";
                break;
            case 1:
                type = "str";
                break;
            case 2:
                type = "b";
                break;
            case 3:
                type = "e";
                break;
            case 4:
                type = rare() ? "bogus" : "n";
                break;
            default:
                break;
        }
        // Three cells in eight get no type attribute and take the numeric branch below, as do "n"
        // and "bogus".
        if (!type.empty()) attrs += attr("t", type);
        if (rare()) attrs += attr("x14:extra", "1");
        std::string body;
        if (pick(3) == 0) body += formula();
        if (pick(6) != 0) {
            std::string v;
            if (type == "s") {
                v = std::to_string(pick(5));
            } else if (type == "str") {
                v = text_of(-1);
            } else if (type == "b") {
                v = pick(2) ? "1" : "true";
            } else if (type == "e") {
                v = pick(2) ? "#DIV/0!" : "#BAD";
            } else {
                v = number_text();
            }
            // One value in eight is written as an empty element, and the text drawn for it is
            // dropped.
            body += pick(8) == 0 ? "<v/>" : "<v>" + v + "</v>";
        }
        // White space around the content makes the body non-empty, so such a cell is never written
        // self-closed, even with no value or formula.
        if (pick(5) == 0) body = "\n  " + body + "\n";
        if (body.empty() && pick(2)) return "<c" + attrs + "/>";
        return "<c" + attrs + ">" + body + "</c>";
    }

    std::string row() {
        std::string attrs;
        // One row in ten has no number. Three in ten have an unusable one: 0, 1048577, which is
        // one past the format's last row, or x. The rest draw 1 to 50 in no order, so rows repeat
        // and go backwards.
        switch (pick(10)) {
            case 0:
                break;
            case 1:
                attrs += attr("r", "0");
                break;
            case 2:
                attrs += attr("r", "1048577");
                break;
            case 3:
                attrs += attr("r", "x");
                break;
            default:
                attrs += attr("r", std::to_string(1 + pick(50)));
                break;
        }
        if (pick(4) == 0) attrs += attr("ht", pick(3) ? "15" : "30.5");
        if (pick(6) == 0) attrs += attr("customHeight", pick(2) ? "1" : "false");
        if (pick(8) == 0) attrs += attr("hidden", "1");
        // Levels run from 0 to 9, past the 7 that the format allows.
        if (pick(8) == 0) attrs += attr("outlineLevel", std::to_string(pick(10)));
        if (pick(8) == 0) attrs += attr("collapsed", "true");
        if (pick(5) == 0) attrs += attr("s", std::to_string(pick(4))) + attr("customFormat", "1");
        // The x14ac prefix is not declared on the worksheet element that document() writes.
        if (pick(6) == 0) attrs += attr("spans", "1:5") + attr("x14ac:dyDescent", "0.25");
        if (rare()) attrs += attr("r", "3");  // a second r: the first counts
        if (rare()) attrs += attr("xmlns:q", "urn:q");
        // The reference stands for the digit 0, so the height reads as 10 once decoded. It may
        // also be a second ht on the same row.
        if (rare()) attrs += attr("ht", "1&#48;");
        if (pick(8) == 0) return "<row" + attrs + "/>";
        std::string body;
        const int cells = pick(7);
        for (int i = 0; i < cells; ++i) {
            body += cell();
            // White space or stray text between cells.
            if (pick(6) == 0) body += pick(2) ? " \n" : "text";
        }
        if (rare()) body += "<!-- after -->";
        if (rare()) body += "<x:c r=\"Z9\"/>";
        // XML allows white space before the closing bracket of an end tag.
        const std::string end = rare() ? "</row >" : "</row>";
        return "<row" + attrs + ">" + body + end;
    }

    // Each draw advances this one generator, so adding or removing a pick changes everything
    // generated after it for a given seed.
    std::mt19937 rng_;
};

TEST(SheetRowScanner, RandomSheetsReadAsTheTreeReadsThem) {
    // Separate from the sheet's generator and fixed, so the cuts repeat from run to run and do not
    // alter the sheets.
    std::mt19937 cuts(7);
    std::size_t taken = 0;
    std::size_t declined = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SheetXml gen(seed);
        const std::string xml = gen.document();
        std::vector<std::size_t> pieces;
        // The seed picks the cutting: the whole input at once, single bytes, a mixed cycle, or one
        // random size from 1 to 200 bytes. Single bytes put a cut inside each tag, reference and
        // multi-byte character.
        switch (seed % 4) {
            case 0:
                pieces = {xml.size()};
                break;
            case 1:
                pieces = {1};
                break;
            case 2:
                pieces = {7, 64, 3};
                break;
            default:
                pieces = {1 + cuts() % 200};
                break;
        }
        Outcome tree;
        read_by_tree(tree, xml, {});
        Outcome scan;
        read_by_scanner(scan, xml, {}, pieces);
        expect_same(tree, scan, xml);
        taken += scan.taken;
        declined += scan.declined;
    }
    // Both ways were taken: the comparison says something of each.
    EXPECT_GT(taken, 1000u);
    EXPECT_GT(declined, 100u);
}

// The parse's own bounds hold for a scanned row as for an element: a row
// of more elements than allowed, or nested deeper than allowed, fails the
// parse the same way.
TEST(SheetRowScanner, TheParseBoundsHoldForScannedRows) {
    const std::string rows =
        "<row r=\"1\"><c><v>1</v></c><c><v>2</v></c><c><f>A1</f><v>3</v></c></row>"
        "<row r=\"2\"><c/><c/></row>";
    const std::string xml = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    struct Case {
        XmlLimits limits;
        bool fails;
    };
    // Limits are depth, then elements. The document has thirteen elements in all yet passes a
    // limit of seven, so rows already handed over do not add up.
    const Case cases[] = {
        {{256, 7}, false},                      // the first row holds seven elements
        {{256, 6}, true},  {{5, 1000}, false},  // worksheet, sheetData, row, c, v
        {{4, 1000}, true}, {{3, 1000}, true},
    };
    for (const Case& c : cases) {
        // Packs both limits into one number: depth 5 with 1000 elements shows as 501000.
        SCOPED_TRACE(c.limits.max_depth * 100000 + c.limits.max_elements);
        Outcome tree;
        read_by_tree(tree, xml, c.limits);
        for (const std::vector<std::size_t>& pieces :
             {std::vector<std::size_t>{xml.size()}, std::vector<std::size_t>{5}}) {
            Outcome scan;
            read_by_scanner(scan, xml, c.limits, pieces);
            // Checks the outcome itself, since the comparison below would also pass if both
            // readings were wrong in the same way.
            EXPECT_EQ(!scan.error.empty(), c.fails);
            expect_same(tree, scan, xml);
        }
    }
}

// A row longer than the scanner reads goes to the tree whole, and reads
// the same.
TEST(SheetRowScanner, ARowPastTheScannedSizeGoesToTheTree) {
    std::string row = "<row r=\"2\">";
    // Each cell takes 221 to 225 bytes, mostly padding, so the row passes the limit with fewer
    // cells to read. The loop stops only once the row is over the limit, before its end tag is
    // added.
    for (std::uint32_t col = 0; row.size() <= kMaxScannedElementBytes; ++col) {
        row += "<c s=\"1\"><v>" + std::to_string(col % 16384) + "</v>" + std::string(200, ' ') +
               "</c>";
    }
    row += "</row>";
    const std::string xml = "<worksheet><sheetData><row r=\"1\"><c><v>5</v></c></row>" + row +
                            "</sheetData></worksheet>";
    Outcome tree;
    read_by_tree(tree, xml, {});
    Outcome scan;
    read_by_scanner(scan, xml, {}, {256 * 1024});
    // Only the start of the XML goes into the trace, as the whole would swamp a failure message.
    expect_same(tree, scan, xml.substr(0, 200));
    // The short first row is scanned. The long one is declined once, not once for each piece that
    // arrives.
    EXPECT_EQ(scan.taken, 1u);
    EXPECT_EQ(scan.declined, 1u);
}

}  // namespace
}  // namespace calvix::xlsx
