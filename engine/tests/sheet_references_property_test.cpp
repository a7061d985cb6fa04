// engine/tests/sheet_references_property_test.cpp — references through
// random structural edits: small generated workbooks (relative, absolute,
// other-sheet, 3-D, whole-line and name references, array formulas) take one
// random edit each; every formula whose cells all survive keeps its value,
// and a formula shows #REF! only when a cell it read is gone.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/value.h"
#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"

namespace calvix::engine::test {
namespace {

// Values 1000 + k, distinct, in A1:F8 of each of the sheets S0, S1, S2; each
// formula is tagged with N("#id") so that it can be found after the edit.
class ReferenceProperty : public EditTest {
  protected:
    struct Probe {
        std::string tag;
        std::set<double> reads;  // the values of the cells it reads
        Value value;
    };

    std::string cell_name(int row, int col) {
        return std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1);
    }
    double value_at(int sheet, int row, int col) { return 1000 + sheet * 100 + row * 10 + col; }

    void build(std::mt19937& rng, bool lines_only, bool three_d) {
        model::Workbook& book = doc().workbook_mut();
        book.sheet_mut(0).name = "S0";
        (void)book.add_sheet("S1");
        (void)book.add_sheet("S2");
        for (int s = 0; s < 3; ++s)
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 6; ++c) set(cell_name(r, c), value_at(s, r, c), s);
        std::uniform_int_distribution<int> row(0, 7), col(0, 5), sheet(0, 2), kind(0, 5);
        for (int i = 0; i < 12; ++i) {
            const int host = sheet(rng);
            const int s = sheet(rng), r = row(rng), c = col(rng), r2 = row(rng), c2 = col(rng);
            Probe p;
            p.tag = "#" + std::to_string(i);
            std::string expr;
            const std::string prefix = s == host ? "" : "S" + std::to_string(s) + "!";
            switch (lines_only ? kind(rng) : kind(rng) % 3) {
                case 0:
                    expr = prefix + cell_name(r, c);
                    p.reads = {value_at(s, r, c)};
                    break;
                case 1:
                    expr =
                        prefix + "$" + std::string(1, char('A' + c)) + "$" + std::to_string(r + 1);
                    p.reads = {value_at(s, r, c)};
                    break;
                case 2:
                    expr = "Pick" + std::to_string(i);
                    doc().workbook_mut().names.write().push_back(model::DefinedName{
                        "Pick" + std::to_string(i),
                        std::nullopt,
                        "S" + std::to_string(s) + "!$" + std::string(1, char('A' + c)) + "$" +
                            std::to_string(r + 1),
                        "",
                        false,
                        {}});
                    p.reads = {value_at(s, r, c)};
                    break;
                case 3:
                case 4: {
                    const int a = std::min(r, r2), b = std::max(r, r2);
                    const int x = std::min(c, c2), y = std::max(c, c2);
                    expr = "SUM(" + prefix + cell_name(a, x) + ":" + cell_name(b, y) + ")";
                    for (int rr = a; rr <= b; ++rr)
                        for (int cc = x; cc <= y; ++cc) p.reads.insert(value_at(s, rr, cc));
                    break;
                }
                default:
                    expr = "SUM(" + prefix + std::string(1, char('A' + c)) + ":" +
                           std::string(1, char('A' + c)) + ")";
                    for (int rr = 0; rr < 8; ++rr) p.reads.insert(value_at(s, rr, c));
                    break;
            }
            if (three_d && i % 4 == 0) {
                expr = "SUM(S0:S2!" + cell_name(r, c) + ")";
                p.reads = {value_at(0, r, c), value_at(1, r, c), value_at(2, r, c)};
            }
            set("K" + std::to_string(20 + i), "=" + expr + "+N(\"" + p.tag + "\")", host);
            p.value = wb().sheet(host).value_at(19 + i, 10);
            probes_.push_back(p);
        }
    }

    void check(const std::string& what) {
        std::set<double> alive;
        for (const model::SheetPtr& s : wb().sheets)
            for (const model::StoredCell& c : s->cells().range_iter({{0, 0}, {kLastRow, kLastCol}}))
                if (!c.cell.has_formula() && c.cell.value.kind() == ValueKind::Number)
                    alive.insert(c.cell.value.as_number());
        for (const Probe& p : probes_) {
            const model::Sheet* host = nullptr;
            CellRef at;
            for (const model::SheetPtr& s : wb().sheets)
                for (const model::StoredCell& c :
                     s->cells().range_iter({{0, 0}, {kLastRow, kLastCol}}))
                    if (c.cell.has_formula() && c.cell.formula->text().find("\"" + p.tag + "\"") !=
                                                    std::string_view::npos) {
                        host = &*s;
                        at = {c.row, c.col};
                    }
            if (!host) continue;  // the formula's own cell went
            const bool survived = std::all_of(p.reads.begin(), p.reads.end(),
                                              [&](double v) { return alive.contains(v); });
            const std::string text(host->cells().get(at.row, at.col)->formula->text());
            const Value now = host->value_at(at.row, at.col);
            if (survived) {
                EXPECT_EQ(text.find("#REF!"), std::string::npos) << what << ": " << text;
                EXPECT_EQ(now.display_text(), p.value.display_text())
                    << what << ": " << text << " was " << p.value.display_text() << " now "
                    << now.display_text();
            } else if (p.reads.size() == 1) {
                // In the formula, or in the defined name it reads.
                EXPECT_TRUE(text.find("#REF!") != std::string::npos ||
                            now.display_text() == "#REF!")
                    << what << ": " << text;
            }
        }
    }

    std::vector<Probe> probes_;
};

TEST_F(ReferenceProperty, FormulasKeepTheirValuesThroughRandomEdits) {
    std::mt19937 rng(20261227);
    for (int round = 0; round < 200; ++round) {
        const int kind = round % 10;
        // Ranges follow line edits whole; a cell shift or a column move may
        // carry cells across a range's edge, which changes what it covers.
        const bool lines = kind < 4;
        const bool sheets = kind >= 8;
        Engine fresh;
        new_blank_workbook(fresh);
        engine.documents.clear();
        engine.add_document(std::move(fresh.documents.front()));
        probes_.clear();
        build(rng, lines, sheets);
        std::uniform_int_distribution<int> row(1, 8), col(0, 5), sheet(0, 2), span(1, 3);
        const int s = sheet(rng), a = row(rng), n = span(rng), c = col(rng);
        const std::string letter(1, char('A' + c));
        std::string what;
        Json params{{"sheet", s}};
        std::string id;
        switch (kind) {
            case 0:
                id = "home.insertRows";
                params["rows"] = std::to_string(a);
                params["count"] = n;
                break;
            case 1:
                id = "home.deleteRows";
                params["rows"] = std::to_string(a) + ":" + std::to_string(a + n - 1);
                break;
            case 2:
                id = "home.insertColumns";
                params["cols"] = letter;
                break;
            case 3:
                id = "home.deleteColumns";
                params["cols"] = letter;
                break;
            case 4:
                id = "sheet.moveColumns";
                params["cols"] = letter;
                params["before"] = (c + 3) % 7;
                break;
            case 5:
                id = "home.insertCells";
                params["range"] = letter + std::to_string(a);
                params["shift"] = a % 2 ? "right" : "down";
                break;
            case 6:
                id = "home.deleteCells";
                params["range"] = letter + std::to_string(a);
                params["shift"] = a % 2 ? "left" : "up";
                break;
            case 7:
                id = "home.deleteCells";
                params["range"] = letter + std::to_string(a) + ":" + letter + std::to_string(a + 1);
                break;
            case 8:
                id = "sheet.rename";
                params["name"] = "Renamed " + std::to_string(round);
                break;
            default:
                id = "home.deleteSheet";
                break;
        }
        what = id + " " + params.dump();
        ok(id, params);
        check(what);
    }
}

}  // namespace
}  // namespace calvix::engine::test
