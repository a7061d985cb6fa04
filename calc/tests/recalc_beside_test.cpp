// calc/tests/recalc_beside_test.cpp — a full recalculation that rebuilds the
// index and writes values on threads beside the evaluation gives what the
// one-thread recalculation gives: every value, spill and circular reference,
// the evaluation count, the index's answers to later edits; and it leaves
// an earlier version of the workbook untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc/recalc.h"
#include "calc/tests/recalc_fixture.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::at;
using testing::Document;
using testing::show;

// Every stored cell of every sheet with its value, and the spill maps.
std::string dump(const model::Workbook& wb) {
    std::string out;
    // ~0u is the largest unsigned value, so the rectangle takes in every row and column without
    // asking a sheet for its size.
    const RangeRef everything{{0, 0}, {~0u, ~0u}};
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        const model::Sheet& sheet = wb.sheet(s);
        for (const model::StoredCell c : sheet.cells.range_iter(everything))
            out += std::to_string(s) + "!" + CellRef{c.row, c.col}.to_a1() + "=" +
                   show(c.cell.value) + "\n";
        // Ranges are dumped beside the stored cells, so two runs whose cells agree but whose
        // spills cover different blocks still compare unequal.
        for (const auto& [range, anchor] : *sheet.spill_ranges)
            out += "spill " + anchor.to_a1() + " " + range.to_a1() + "\n";
    }
    return out;
}

// Keeps the order of the list, so the same cells reported in another order count as a difference.
std::string keys(const std::vector<CellKey>& cells) {
    std::string out;
    for (const CellKey& k : cells)
        out += std::to_string(k.sheet) + "!" + CellRef{k.row, k.col}.to_a1() + " ";
    return out;
}

// "" when the dumps are equal, else their first lines that differ (a whole
// dump of thousands of cells would drown the message).
std::string first_difference(const std::string& got, const std::string& want) {
    // Ends as the index of the first differing character, or as the length of the shorter text
    // when that one is a prefix of the other.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    if (at == got.size() && at == want.size()) return "";
    const auto line = [&](const std::string& s) {
        // Searches back from the character before the difference, so a newline that itself differs
        // still belongs to the line it ends. For "a=1\nb=2\n" against "a=1\nb=3\n", `at` is 6, the
        // newline found is at 3 and the line starts at 4: "b=2" against "b=3". At 0 there is
        // nothing before, and `at - 1` would wrap.
        const std::size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t begin = from == std::string::npos || at == 0 ? 0 : from + 1;
        // Without a further newline, find gives npos and substr stops at the end of the text; a
        // text that ended early yields an empty line.
        return s.substr(begin, s.find('\n', begin) - begin);
    };
    return "got \"" + line(got) + "\", want \"" + line(want) + "\"";
}

// `fill` runs on a fresh Document for each run, so it has to build the same workbook every time.
// The views in `edit` must point to text that outlives the static list, as literals do.
struct Scenario {
    const char* name;
    std::function<void(Document&)> fill;
    // Cells changed afterwards, to check the index through an edit.
    std::vector<std::pair<std::string_view, std::string_view>> edit;
};

std::string column(char col, int row) {
    return std::string(1, col) + std::to_string(row);
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = {
        {"a chain over several progress reports and write batches",
         [](Document& d) {
             // Each cell adds one to the cell above, so A10000 shows 10000, and 10004 once the
             // edit makes A1 5.
             d.put("A1", "1");
             for (int r = 2; r <= 10'000; ++r)
                 d.put(column('A', r), "=" + column('A', r - 1) + "+1");
         },
         {{"A1", "5"}}},
        {"a chain evaluated from its far end (deferred and retried)",
         [](Document& d) {
             // Each row reads the row below, so A1 depends on all the others: 12000 at first,
             // 12001 after the edit.
             d.put(column('A', 12'000), "1");
             for (int r = 1; r < 12'000; ++r)
                 d.put(column('A', r), "=" + column('A', r + 1) + "+1");
         },
         {{"A12000", "2"}}},
        {"a grid over inputs, with a text and an error among them",
         [](Document& d) {
             for (int r = 1; r <= 3'000; ++r) {
                 // The text in A7 makes the products of row 7 errors, and the running sums in C to
                 // F carry them down from there.
                 d.put(column('A', r), r == 7 ? "x" : std::to_string(r % 5));
                 d.put(column('B', r), "0.5");
                 for (char c = 'C'; c <= 'F'; ++c)
                     d.put(column(c, r), "=A" + std::to_string(r) + "*B" + std::to_string(r) +
                                             (r > 1 ? "+" + column(c, r - 1) : ""));
             }
             d.put("G1", "=1/0");
         },
         {{"A1", "3"}, {"B2000", "2"}}},
        {"arrays that spill, are blocked and are read",
         [](Document& d) {
             // C1 reads only spilled cells (2+3 = 5). D1 needs E1, which holds a text, until the
             // edit clears it and leaves room for the spill.
             d.put("A1", "={1;2;3}");
             d.put("C1", "=A2+A3");
             d.put("D1", "={1,2}");
             d.put("E1", "blocker");
             d.put("F1", "=SEQUENCE(3)*2");
             d.put("G1", "=SUM(F1:F3)");
         },
         {{"E1", ""}}},
        {"a circular reference",
         [](Document& d) {
             // C1 reads the cycle without being part of it, and D1 stands apart. The edit breaks
             // the cycle: B1 is 1, A1 becomes 2.
             d.put("A1", "=B1+1");
             d.put("B1", "=A1+1");
             d.put("C1", "=A1*0+7");
             d.put("D1", "=1+1");
         },
         {{"B1", "1"}}},
        {"a circular reference under iterative calculation",
         [](Document& d) {
             d.wb().calc.iterative = true;
             // The two cells raise each other every round, so their values depend on how many
             // rounds run and in what order.
             d.wb().calc.max_iterations = 5;
             d.put("A1", "=B1+1");
             d.put("B1", "=A1+1");
             d.put("C1", "=A1*0+7");
         },
         {{"C1", "=A1*2"}}},
        {"volatile formulas and a defined name",
         [](Document& d) {
             d.book.name("Rate", "Sheet1!$E$1");
             // Pins the time, since NOW() read at two moments would make the two runs differ.
             d.state.fixed_now = 45000.5;
             d.put("E1", "3");
             d.put("A1", "=RAND()");
             d.put("A2", "=NOW()+A1*0");
             d.put("A3", "=Rate*2");
         },
         {{"E1", "4"}}},
        {"formula texts that do not parse",
         [](Document& d) {
             model::Cell bad;
             // Built by hand to store a value together with a formula text that lacks its last
             // operand. The edit replaces it with =2, so B1 becomes 3 and the column doubles from
             // there.
             bad.value = Value::number(42);
             bad.formula = model::FormulaPtr::make(model::Formula::from_text("=1+"));
             EXPECT_TRUE(d.wb().sheet_mut(0).set_cell(0, 0, bad));
             d.put("B1", "=A1+1");
             for (int r = 2; r <= 200; ++r) d.put(column('B', r), "=" + column('B', r - 1) + "*2");
         },
         {{"A1", "=2"}}},
        {"two sheets reading each other",
         [](Document& d) {
             // Every row crosses sheets twice: A250 gives 750 on Two and 751 in column B, then
             // 3000 and 3001 after the edit.
             const std::uint64_t second = d.book.add_sheet("Two");
             for (int r = 1; r <= 500; ++r) {
                 d.put(column('A', r), std::to_string(r));
                 d.put(column('A', r), "=Sheet1!A" + std::to_string(r) + "*3", second);
                 d.put(column('B', r), "=Two!A" + std::to_string(r) + "+1");
             }
         },
         {{"A250", "1000"}}},
    };
    return all;
}

struct Outcome {
    std::string cells;
    std::string circular;
    std::uint64_t evaluated = 0;
    std::size_t formulas = 0;
    std::string after_edit;
    std::uint64_t evaluated_by_edit = 0;
};

// `beside_from` is set before the first recalculation so that it governs the edit too. The first
// results are copied out before the edit, which overwrites the document's state.
Outcome run(const Scenario& scenario, std::size_t beside_from) {
    Document doc;
    doc.state.beside_from = beside_from;
    scenario.fill(doc);
    doc.recalc_all();
    Outcome out{dump(doc.wb()),
                keys(doc.state.circular),
                doc.state.evaluated,
                doc.state.deps.formula_count(),
                {},
                0};
    doc.edit(scenario.edit);
    out.after_edit = dump(doc.wb()) + keys(doc.state.circular);
    out.evaluated_by_edit = doc.state.evaluated;
    return out;
}

TEST(RecalcBesideTest, GivesWhatTheOneThreadRecalculationGives) {
    for (const Scenario& scenario : scenarios()) {
        SCOPED_TRACE(scenario.name);
        // The largest threshold keeps the work on one thread and serves as the reference; 0 brings
        // in the threads at any size.
        const Outcome alone = run(scenario, std::numeric_limits<std::size_t>::max());
        const Outcome beside = run(scenario, 0);
        EXPECT_EQ(first_difference(beside.cells, alone.cells), "");
        EXPECT_EQ(beside.circular, alone.circular);
        EXPECT_EQ(beside.evaluated, alone.evaluated);
        EXPECT_EQ(beside.formulas, alone.formulas);
        EXPECT_EQ(first_difference(beside.after_edit, alone.after_edit), "");
        EXPECT_EQ(beside.evaluated_by_edit, alone.evaluated_by_edit);
    }
}

TEST(RecalcBesideTest, LeavesAnEarlierVersionUntouched) {
    Document doc;
    doc.state.beside_from = 0;
    doc.put("A1", "1");
    for (int r = 2; r <= 5'000; ++r) doc.put(column('A', r), "=" + column('A', r - 1) + "+1");
    doc.put("B1", "={1;2;3}");
    // Copied before any recalculation, and dumped at once so that later writes reaching it would
    // show up as a changed text.
    const model::Workbook before = doc.wb();
    const std::string before_dump = dump(before);
    doc.recalc_all();
    EXPECT_EQ(first_difference(dump(before), before_dump), "");
    EXPECT_EQ(doc.shown("A5000"), "5000");
    EXPECT_EQ(doc.shown("B3"), "3");
    // Row 4999 counted from 0 is A5000: still empty in the copy, though the document now shows
    // 5000.
    EXPECT_EQ(before.sheet(0).value_at(4999, 0).kind(), ValueKind::Empty);
}

TEST(RecalcBesideTest, UnchangedValuesLeaveSheetsShared) {
    Document doc;
    doc.state.beside_from = 0;
    for (int r = 1; r <= 5'000; ++r) doc.put(column('A', r), "=" + std::to_string(r) + "*2");
    doc.recalc_all();
    // Taken once the values are in place, so the second recalculation computes the same results
    // and has nothing to change in the sheet.
    const model::Workbook settled = doc.wb();
    doc.recalc_all();
    EXPECT_TRUE(doc.wb().shares_sheet(0, settled));
    EXPECT_EQ(doc.shown("A5000"), "10000");
}

TEST(RecalcBesideTest, AWorkbookThatGrewPastTheRoomMadeAhead) {
    // The second recalculation makes room for about as many formulas as the
    // first filed; the workbook has since grown far past that.
    const auto grow_and_recalc = [](std::size_t beside_from) {
        Document doc;
        doc.state.beside_from = beside_from;
        doc.put("A1", "1");
        for (int r = 2; r <= 100; ++r) doc.put(column('A', r), "=" + column('A', r - 1) + "+1");
        doc.recalc_all();
        for (int r = 101; r <= 4'000; ++r) doc.put(column('A', r), "=" + column('A', r - 1) + "+1");
        doc.recalc_all();
        // The dump ends in a newline, so the evaluation count forms a last line of its own and a
        // mismatch there is reported by itself.
        return dump(doc.wb()) + std::to_string(doc.state.evaluated);
    };
    EXPECT_EQ(first_difference(grow_and_recalc(0),
                               grow_and_recalc(std::numeric_limits<std::size_t>::max())),
              "");
}

}  // namespace
}  // namespace calvix::calc
