// formats/xlsx/tests/sheet_xml_cases.h — random worksheets for the tests that read
// a worksheet's rows two ways, what one reading leaves behind, and the check
// that two readings left the same.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/limits.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/read_context.h"
#include "formats/xlsx/sheet_data_reader.h"

namespace calvix::xlsx::testing {

// What one reading of a worksheet's XML leaves behind.
struct Outcome {
    XlsxReadContext ctx;
    model::Sheet sheet{"S"};
    SheetCellsState state;
    std::string error;  // empty when the parse ended well
    // How many rows the scanner took and how many it declined. Only the scanner's own test counts
    // them; they stay 0 in the other readings, so expect_same leaves them out.
    std::size_t taken = 0;
    std::size_t declined = 0;

    explicit Outcome(const std::vector<TestEntry>& entries = {}, const PackageLimits& limits = {})
        : ctx(context_of(entries, limits)) {
        // Three shared strings and three styles, so indexes 0 to 2 resolve. The generator also
        // draws string indexes 3 and 4 and style 3, which lie past these tables.
        for (const char* text : {"zero", "one", "two"})
            ctx.shared_strings.push(Value::text_from_str(text));
        ctx.style_map = {0, 4, 9};
    }
};

constexpr RangeRef kWholeSheet{{0, 0}, {kMaxRows - 1, kMaxCols - 1}};

// Checks in two steps, since neither is enough alone. The loop finds cells the second reading
// lacks or holds differently; the counts find cells only the second has. With A1 in the first and
// A1 and B1 in the second, the loop passes and the counts, 1 and 2, differ.
inline void expect_same(const Outcome& tree, const Outcome& scan, std::string_view xml) {
    SCOPED_TRACE(std::string(xml));
    EXPECT_EQ(tree.error, scan.error);
    EXPECT_EQ(tree.ctx.notes, scan.ctx.notes);
    EXPECT_EQ(tree.state.dropped, scan.state.dropped);
    EXPECT_EQ(tree.state.rows_seen, scan.state.rows_seen);
    EXPECT_EQ(tree.state.next_row, scan.state.next_row);
    EXPECT_TRUE(*tree.sheet.rows == *scan.sheet.rows);
    std::size_t count = 0;
    for (const auto& c : tree.sheet.cells().range_iter(kWholeSheet)) {
        ++count;
        model::CellPtr other = scan.sheet.cells().get(c.row, c.col);
        // A missing cell leaves this function at once, before the null pointer is used below; the
        // counts are then not compared, and the calling test goes on.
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
    // With one standard library, a seed gives the same worksheets on each run, so a failing seed
    // can be run again. uniform_int_distribution may map the same bits differently in another
    // library.
    explicit SheetXml(std::uint32_t seed) : rng_(seed) {}

    // A worksheet of `rows` rows, of 1 to 30 when 0.
    std::string document(int rows = 0) {
        std::string xml = pick(8) == 0 ? "\xEF\xBB\xBF" : "";
        // The root binds the prefix x only; names with x14, x14ac or foo appear further down
        // without a declaration.
        xml += "<?xml version=\"1.0\"?><worksheet xmlns=\"urn:s\" xmlns:x=\"urn:x\"><sheetData>";
        if (rows == 0) rows = 1 + pick(30);
        for (int i = 0; i < rows; ++i) xml += row();
        // One document in twenty ends inside a value, after its whole rows, so the two readings
        // must also agree on the error and on what was read before it.
        xml += pick(20) == 0 ? "<row r=\"9\"><c><v>1" : "</sheetData></worksheet>";
        return xml;
    }

  private:
    // Gives 0 to n - 1, so n must be at least 1. Where a table is indexed with it, n is the
    // table's length and has to change with it.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool rare() { return pick(12) == 0; }

    // Starts with a space, so that results can be joined as they are. The value goes in unescaped:
    // a caller passes references such as "1&#48;" ready made, and no quotes, because either kind
    // may end up around it.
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

    // A negative kind draws a text at random; another kind is an index into the table and must lie
    // in 0 to 11.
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

    // A shared formula has an si of 0 to 2 and a ref only half the time, so one without a ref may
    // come before the one that defines its group. One formula in five is an empty element,
    // whatever its attributes.
    std::string formula() {
        std::string attrs;
        switch (pick(6)) {
            case 0:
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
        if (pick(5) == 0) return "<f" + attrs + "/>";
        return "<f" + attrs + ">" + formula_text() + "</f>";
    }

    std::string cell() {
        // One cell in twelve is a fixed odd form. Some are not well formed, such as a v closed by
        // </c> or an unquoted attribute, and end the parse there. XFE is one column past XFD, the
        // last in the format.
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
        if (pick(4) != 0) {
            const int col = pick(6);
            const char letter = static_cast<char>('A' + col);
            // The row number is drawn without regard to the row around the cell, so a reference
            // may name another row or repeat an earlier cell. A0 is no cell, as rows count from 1.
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
                // Reached for cells with no type, with "n" and with "bogus" alike.
                v = number_text();
            }
            body += pick(8) == 0 ? "<v/>" : "<v>" + v + "</v>";
        }
        if (pick(5) == 0) body = "\n  " + body + "\n";
        // An empty body is written half the time as <c/> and half as <c></c>. The second pick is
        // drawn only when the body is empty.
        if (body.empty() && pick(2)) return "<c" + attrs + "/>";
        return "<c" + attrs + ">" + body + "</c>";
    }

    std::string row() {
        std::string attrs;
        switch (pick(10)) {
            case 0:
                break;
            case 1:
                attrs += attr("r", "0");
                break;
            case 2:
                // One past the last row, 1048576.
                attrs += attr("r", "1048577");
                break;
            case 3:
                attrs += attr("r", "x");
                break;
            default:
                // Drawn afresh for each row, so numbers repeat and run backwards within a sheet.
                attrs += attr("r", std::to_string(1 + pick(50)));
                break;
        }
        if (pick(4) == 0) attrs += attr("ht", pick(3) ? "15" : "30.5");
        if (pick(6) == 0) attrs += attr("customHeight", pick(2) ? "1" : "false");
        if (pick(8) == 0) attrs += attr("hidden", "1");
        // Levels 0 to 9, of which 8 and 9 exceed the format's highest, 7.
        if (pick(8) == 0) attrs += attr("outlineLevel", std::to_string(pick(10)));
        if (pick(8) == 0) attrs += attr("collapsed", "true");
        if (pick(5) == 0) attrs += attr("s", std::to_string(pick(4))) + attr("customFormat", "1");
        if (pick(6) == 0) attrs += attr("spans", "1:5") + attr("x14ac:dyDescent", "0.25");
        // When the switch above wrote no r, this one is the only one.
        if (rare()) attrs += attr("r", "3");  // a second r: the first counts
        if (rare()) attrs += attr("xmlns:q", "urn:q");
        // Expands to 10, and may follow an ht already written above.
        if (rare()) attrs += attr("ht", "1&#48;");
        if (pick(8) == 0) return "<row" + attrs + "/>";
        std::string body;
        const int cells = pick(7);
        for (int i = 0; i < cells; ++i) {
            body += cell();
            // Loose white space or plain text between cells, which belongs to no cell.
            if (pick(6) == 0) body += pick(2) ? " \n" : "text";
        }
        if (rare()) body += "<!-- after -->";
        if (rare()) body += "<x:c r=\"Z9\"/>";
        const std::string end = rare() ? "</row >" : "</row>";
        return "<row" + attrs + ">" + body + end;
    }

    // Each draw advances this one state, so adding, removing or reordering a pick changes what a
    // seed produces from there on, and with it the taken and declined totals that the scanner test
    // sets minimums for.
    std::mt19937 rng_;
};

}  // namespace calvix::xlsx::testing
