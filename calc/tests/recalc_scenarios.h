// calc/tests/recalc_scenarios.h — small workbooks that exercise every path of
// a recalculation (chains, deferred chains, grids over ranges, spills that
// are blocked, circular references with and without iteration, volatile
// formulas and names, formula texts that do not parse, sheets reading each
// other), each with an edit, and the dumps (of values and of the index's
// answers) that compare two ways of recalculating them.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/deps/dependency_index.h"
#include "calc/tests/recalc_fixture.h"
#include "model/workbook.h"

namespace calvix::calc::testing {

// The dumps below are built by appending to one string: the tests that
// compare them dump thousands of small workbooks.

// "sheet!A1" for a cell of sheet index `sheet`.
inline void append_cell(std::string& out, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t col) {
    out += std::to_string(sheet);
    out += '!';
    out += CellRef{row, col}.to_a1();
}

// Every stored cell of every sheet with its value, and the spill maps.
inline std::string dump(const model::Workbook& wb) {
    std::string out;
    const RangeRef everything{{0, 0}, {~0u, ~0u}};
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        const model::Sheet& sheet = wb.sheet(s);
        for (const model::StoredCell c : sheet.cells().range_iter(everything)) {
            append_cell(out, s, c.row, c.col);
            out += '=';
            out += show(c.cell.value);
            out += '\n';
        }
        for (const auto& [range, anchor] : *sheet.spill_ranges) {
            out += "spill ";
            out += anchor.to_a1();
            out += ' ';
            out += range.to_a1();
            out += '\n';
        }
    }
    return out;
}

// Makes each edit (cell, text) in turn on `doc` and checks that a full
// recalculation of what it left changes nothing: the same dump, and the
// cells `shown` (A1) shown alike.
inline void expect_edits_give_full_recalc(
    Document& doc, std::span<const std::pair<const char*, const char*>> edits,
    std::span<const char* const> shown) {
    for (const auto& [cell, text] : edits) {
        SCOPED_TRACE(std::string(cell) + " = " + text);
        doc.edit(cell, text);
        Document twin;
        twin.book.wb = doc.wb();
        twin.recalc_all();
        EXPECT_EQ(dump(doc.wb()), dump(twin.wb()));
        for (const char* a1 : shown) EXPECT_EQ(doc.shown(a1), twin.shown(a1)) << a1;
    }
}

inline void append_keys(std::string& out, const std::vector<CellKey>& cells) {
    for (const CellKey& k : cells) {
        append_cell(out, k.sheet, k.row, k.col);
        out += ' ';
    }
}

inline std::string keys(const std::vector<CellKey>& cells) {
    std::string out;
    append_keys(out, cells);
    return out;
}

inline std::string area_text(const Area& a) {
    std::string out;
    append_cell(out, a.sheet, a.start_row, a.start_col);
    out += ':';
    out += CellRef{a.end_row, a.end_col}.to_a1();
    return out;
}

// For every stored cell: whether it is a filed formula, what it reads and
// which formulas read it (sorted, since the index promises no order).
inline std::string index_answers(const DependencyIndex& deps, const model::Workbook& wb) {
    std::string out;
    const RangeRef everything{{0, 0}, {~0u, ~0u}};
    std::vector<std::string> reads;
    std::vector<CellKey> readers;
    for (std::uint64_t s = 0; s < wb.sheets.size(); ++s) {
        for (const model::StoredCell c : wb.sheet(s).cells().range_iter(everything)) {
            const CellKey key{s, c.row, c.col};
            reads.clear();
            for (const Area& a : deps.precedents_of(key)) reads.push_back(area_text(a));
            std::sort(reads.begin(), reads.end());
            readers.clear();
            deps.dependents_of_cell(s, c.row, c.col, readers);
            std::sort(readers.begin(), readers.end());
            readers.erase(std::unique(readers.begin(), readers.end()), readers.end());
            append_cell(out, s, c.row, c.col);
            out += deps.is_formula(key) ? " formula reads" : " - reads";
            for (const std::string& r : reads) {
                out += ' ';
                out += r;
            }
            out += " read by ";
            append_keys(out, readers);
            if (deps.is_volatile(key)) out += " volatile";
            out += '\n';
        }
    }
    return out;
}

// "" when the dumps are equal, else their first lines that differ (a whole
// dump of thousands of cells would drown the message).
inline std::string first_difference(const std::string& got, const std::string& want) {
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    if (at == got.size() && at == want.size()) return "";
    const auto line = [&](const std::string& s) {
        const std::size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t begin = from == std::string::npos || at == 0 ? 0 : from + 1;
        return s.substr(begin, s.find('\n', begin) - begin);
    };
    return "got \"" + line(got) + "\", want \"" + line(want) + "\"";
}

struct Scenario {
    const char* name;
    std::function<void(Document&)> fill;
    // Cells changed afterwards, to check the index through an edit.
    std::vector<std::pair<std::string_view, std::string_view>> edit;
};

inline std::string column(char col, int row) {
    return std::string(1, col) + std::to_string(row);
}

inline const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = {
        {"a chain over several progress reports and write batches",
         [](Document& d) {
             d.put("A1", "1");
             for (int r = 2; r <= 10'000; ++r)
                 d.put(column('A', r), "=" + column('A', r - 1) + "+1");
         },
         {{"A1", "5"}}},
        {"a chain evaluated from its far end (deferred and retried)",
         [](Document& d) {
             d.put(column('A', 12'000), "1");
             for (int r = 1; r < 12'000; ++r)
                 d.put(column('A', r), "=" + column('A', r + 1) + "+1");
         },
         {{"A12000", "2"}}},
        {"a grid over inputs, with a text and an error among them",
         [](Document& d) {
             for (int r = 1; r <= 3'000; ++r) {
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
             d.put("A1", "=B1+1");
             d.put("B1", "=A1+1");
             d.put("C1", "=A1*0+7");
             d.put("D1", "=1+1");
         },
         {{"B1", "1"}}},
        {"a circular reference under iterative calculation",
         [](Document& d) {
             d.wb().calc.iterative = true;
             d.wb().calc.max_iterations = 5;
             d.put("A1", "=B1+1");
             d.put("B1", "=A1+1");
             d.put("C1", "=A1*0+7");
         },
         {{"C1", "=A1*2"}}},
        {"volatile formulas and a defined name",
         [](Document& d) {
             d.book.name("Rate", "Sheet1!$E$1");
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
             bad.value = Value::number(42);
             bad.formula = model::FormulaPtr::make(model::Formula::from_text("=1+"));
             EXPECT_TRUE(d.wb().sheet_mut(0).set_cell(0, 0, bad));
             d.put("B1", "=A1+1");
             for (int r = 2; r <= 200; ++r) d.put(column('B', r), "=" + column('B', r - 1) + "*2");
         },
         {{"A1", "=2"}}},
        {"two sheets reading each other",
         [](Document& d) {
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

}  // namespace calvix::calc::testing
