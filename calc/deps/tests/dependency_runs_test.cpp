// calc/deps/tests/dependency_runs_test.cpp — the ranges of copied-down formulas,
// filed once per run of a column instead of once per formula, must give
// every cell and rectangle exactly the readers a scan of the formulas' areas
// finds: in random workbooks of copied-down columns (rows fixed or moving
// with the formula, ranges over several columns, wide ones, whole columns
// and rows, gaps, shapes taking turns, other sheets), laid down on one
// thread and in parts, and after formulas are withdrawn, filed again and
// added; and for runs whose moving rows would wrap or whose ranges shrink to
// a cell or turn over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calc/deps/dependency_index.h"
#include "calc/deps/reference_collection.h"
#include "calc/deps/run_index.h"
#include "core/cell_ref.h"
#include "formula/parser.h"
#include "model/workbook.h"

// (A namespace of its own: the module's tests are compiled as one unit.)
namespace calvix::calc::runs_test {
namespace {

// Formulas fill the first kRows x kCols cells of each sheet; they read cells
// up to kReadRows x kReadCols (past that only whole columns and rows), which
// the checks cover.
constexpr std::uint64_t kSheets = 2;
constexpr std::uint32_t kRows = 150;
constexpr std::uint32_t kCols = 10;
constexpr std::uint32_t kReadRows = 170;
constexpr std::uint32_t kReadCols = 90;

struct Formula {
    CellKey cell;
    std::string text;  // without "="
    std::vector<Area> areas;
};

std::vector<CellKey> sorted_unique(std::vector<CellKey> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// One term of a copied-down formula: each row and column either fixed or an
// offset from the formula's cell.
struct Coord {
    bool moves = false;
    std::int32_t value = 0;  // the offset, or the fixed coordinate
    std::uint32_t at(std::uint32_t origin, std::uint32_t last) const {
        const std::int64_t v = moves ? std::int64_t{origin} + value : value;
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, last));
    }
};
enum class TermKind { Cell, Range, WideRange, WholeColumns, WholeRows };
struct Term {
    TermKind kind = TermKind::Cell;
    Coord row1, row2, col1, col2;
    int sheet = -1;  // another sheet, or the formula's own
};
using Template = std::vector<Term>;

std::string column_letters(std::uint32_t col) {
    std::string a1 = CellRef{0, col}.to_a1();
    return a1.substr(0, a1.size() - 1);
}

// The term's text for the formula at (row, col): ranges inside SUM so that
// the formula's areas are the terms' areas.
std::string term_text(const Term& t, std::uint32_t row, std::uint32_t col) {
    std::string out = t.sheet >= 0 ? "Sheet" + std::to_string(t.sheet + 1) + "!" : "";
    const std::uint32_t r1 = t.row1.at(row, kReadRows - 1), r2 = t.row2.at(row, kReadRows - 1);
    const std::uint32_t c1 = t.col1.at(col, kReadCols - 1), c2 = t.col2.at(col, kReadCols - 1);
    switch (t.kind) {
        case TermKind::Cell:
            return out + CellRef{r1, c1}.to_a1();
        case TermKind::Range:
        case TermKind::WideRange:
            return "SUM(" + out + CellRef{r1, c1}.to_a1() + ":" + CellRef{r2, c2}.to_a1() + ")";
        case TermKind::WholeColumns:
            return "SUM(" + out + column_letters(c1) + ":" + column_letters(c2) + ")";
        case TermKind::WholeRows:
            return "SUM(" + out + std::to_string(r1 + 1) + ":" + std::to_string(r2 + 1) + ")";
    }
    return out;
}

Template random_template(std::mt19937& rng) {
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const auto row = [&] {
        return pick(0, 2) == 0 ? Coord{false, pick(0, kReadRows - 1)} : Coord{true, pick(-6, 6)};
    };
    const auto col = [&] {
        return pick(0, 2) == 0 ? Coord{false, pick(0, 14)} : Coord{true, pick(-4, 4)};
    };
    Template t(static_cast<std::size_t>(pick(1, 3)));
    for (Term& term : t) {
        // Ranges reading many cells are rarer: each makes every cell it
        // reads have many readers.
        const int kind = pick(0, 29);
        term.kind = kind < 3 ? static_cast<TermKind>(int(TermKind::WideRange) + kind)
                             : (kind < 14 ? TermKind::Cell : TermKind::Range);
        term.row1 = row();
        term.row2 = pick(0, 2) == 0 ? term.row1 : row();
        if (!term.row2.moves && pick(0, 1) == 0) term.row2 = {term.row1.moves, term.row1.value + 5};
        term.col1 = col();
        term.col2 = term.col1;
        term.col2.value += pick(0, 3);
        if (term.kind == TermKind::WideRange) term.col2 = {false, 64 + pick(2, 20)};
        if (pick(0, 5) == 0) term.sheet = pick(0, int{kSheets} - 1);
    }
    return t;
}

std::string formula_text(const Template& t, std::uint32_t row, std::uint32_t col, bool rand) {
    std::string text;
    for (const Term& term : t) text += (text.empty() ? "" : "+") + term_text(term, row, col);
    return rand ? text + "+RAND()" : text;
}

// Columns of copied-down formulas: stretches of a template, gaps, stretches
// where two templates take turns row by row, a template coming back after a
// gap, the odd formula of its own.
std::vector<Formula> random_formulas(std::mt19937& rng, const model::Workbook& wb) {
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    std::vector<Formula> out;
    for (std::uint64_t s = 0; s < kSheets; ++s)
        for (std::uint32_t c = 0; c < kCols; ++c) {
            if (pick(0, 4) == 0) continue;
            Template last = random_template(rng);
            for (std::uint32_t r = 0; r < kRows;) {
                const auto length = static_cast<std::uint32_t>(pick(1, 45));
                const int kind = pick(0, 9);
                const Template one = kind < 3 ? last : random_template(rng);
                const Template other = random_template(rng);
                const bool rand = pick(0, 12) == 0;
                for (std::uint32_t k = 0; k < length && r < kRows; ++k, ++r) {
                    if (kind == 9) continue;  // a gap
                    const Template& t = (kind == 8 && k % 2 == 1) ? other : one;
                    std::string text = formula_text(t, r, c, rand);
                    if (pick(0, 60) == 0) text = formula_text(random_template(rng), r, c, false);
                    out.push_back({{s, r, c}, text, {}});
                }
                if (kind < 8) last = one;
            }
        }
    for (Formula& f : out) {
        const auto tree = formula::parse_formula(f.text);
        EXPECT_TRUE(tree.has_value()) << f.text;
        if (tree) f.areas = collect_formula_refs(*tree, f.cell.sheet, wb.sheets).areas;
    }
    std::sort(out.begin(), out.end(),
              [](const Formula& a, const Formula& b) { return a.cell < b.cell; });
    return out;
}

model::Workbook book_with(const std::vector<Formula>& formulas) {
    model::Workbook wb = model::Workbook::new_workbook();
    for (std::uint64_t s = 1; s < kSheets; ++s)
        wb.add_sheet("Sheet" + std::to_string(s + 1)).value();
    for (const Formula& f : formulas) {
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(model::Formula::from_text("=" + f.text));
        EXPECT_TRUE(wb.sheet_mut(f.cell.sheet).set_cell(f.cell.row, f.cell.col, std::move(cell)));
    }
    return wb;
}

bool overlaps(const Area& a, std::uint64_t sheet, const RangeRef& r) {
    return a.sheet == sheet && a.start_row <= r.end.row && a.end_row >= r.start.row &&
           a.start_col <= r.end.col && a.end_col >= r.start.col;
}

// The readers of every cell the formulas read inside the checked box, by
// walking every cell of every area (clipped to the box).
class ScannedReaders {
  public:
    explicit ScannedReaders(const std::vector<Formula>& formulas)
        : readers_(kSheets * kReadRows * kReadCols) {
        for (const Formula& f : formulas)
            for (const Area& a : f.areas) {
                if (a.sheet >= kSheets) continue;
                for (std::uint32_t r = a.start_row; r <= std::min(a.end_row, kReadRows - 1); ++r)
                    for (std::uint32_t c = a.start_col; c <= std::min(a.end_col, kReadCols - 1);
                         ++c)
                        readers_[slot(a.sheet, r, c)].push_back(f.cell);
            }
        for (std::vector<CellKey>& cells : readers_) cells = sorted_unique(std::move(cells));
    }
    const std::vector<CellKey>& of(std::uint64_t s, std::uint32_t r, std::uint32_t c) const {
        return readers_[slot(s, r, c)];
    }

  private:
    static std::size_t slot(std::uint64_t s, std::uint32_t r, std::uint32_t c) {
        return (s * kReadRows + r) * kReadCols + c;
    }
    std::vector<std::vector<CellKey>> readers_;
};

// What the index must answer for a set of formulas, worked out once for the
// filings compared with it: every cell's readers by the scan, rectangles
// small (looked up a cell at a time) and large (walked whole) with their
// readers by a scan of every formula, and the closures of a few cells from
// the same formulas filed one by one (the scans check what that rests on).
struct Expected {
    Expected(const std::vector<Formula>& formulas, std::mt19937& rng) : scanned(formulas) {
        const auto pick = [&](std::uint32_t lo, std::uint32_t hi) {
            return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng);
        };
        rects = {{0, {{kReadRows, 0}, {kLastRow, kLastCol}}}, {1, {{0, 0}, {kLastRow, kLastCol}}}};
        for (int i = 0; i < 60; ++i) {
            const std::uint32_t r = pick(0, kReadRows), c = pick(0, kReadCols);
            const std::uint32_t tall = i % 2 == 0 ? pick(0, 8) : pick(0, 200);
            const std::uint32_t wide = i % 2 == 0 ? pick(0, 8) : pick(0, 100);
            rects.push_back({pick(0, kSheets - 1), {{r, c}, {r + tall, c + wide}}});
        }
        for (const auto& [s, rect] : rects) {
            std::vector<CellKey> want;
            for (const Formula& f : formulas)
                if (std::any_of(f.areas.begin(), f.areas.end(),
                                [&](const Area& a) { return overlaps(a, s, rect); }))
                    want.push_back(f.cell);
            rect_readers.push_back(sorted_unique(std::move(want)));
        }
        DependencyIndex filed;
        for (const Formula& f : formulas)
            filed.index_formula(f.cell, f.areas, f.text.find("RAND") != std::string::npos);
        filed.rebuild_intervals();
        for (int i = 0; i < 4; ++i) {
            const CellKey seed{pick(0, kSheets - 1), pick(0, kReadRows), pick(0, kCols + 2)};
            closures.push_back({seed, filed.dependency_closure({&seed, 1})});
        }
    }

    ScannedReaders scanned;
    std::vector<std::pair<std::uint64_t, RangeRef>> rects;
    std::vector<std::vector<CellKey>> rect_readers;
    std::vector<std::pair<CellKey, std::vector<CellKey>>> closures;
};

void expect_answers(const DependencyIndex& index, const Expected& expected,
                    const std::string& what) {
    SCOPED_TRACE(what);
    // Every column the formulas fill and the few beside them, then every
    // fifth (past them only wide ranges and whole rows read).
    for (std::uint64_t s = 0; s < kSheets; ++s)
        for (std::uint32_t r = 0; r < kReadRows; ++r)
            for (std::uint32_t c = 0; c < kReadCols; c += c < 2 * kCols ? 1 : 5) {
                std::vector<CellKey> got;
                index.dependents_of_cell(s, r, c, got);
                ASSERT_EQ(sorted_unique(std::move(got)), expected.scanned.of(s, r, c))
                    << s << "," << r << "," << c;
            }
    for (std::size_t i = 0; i < expected.rects.size(); ++i) {
        const auto& [s, rect] = expected.rects[i];
        std::vector<CellKey> got;
        index.dependents_of_range(s, rect, got);
        ASSERT_EQ(sorted_unique(std::move(got)), expected.rect_readers[i])
            << s << " " << rect.start.row << "," << rect.start.col << " " << rect.end.row << ","
            << rect.end.col;
    }
    for (const auto& [seed, closure] : expected.closures)
        ASSERT_EQ(index.dependency_closure({&seed, 1}), closure)
            << seed.sheet << "," << seed.row << "," << seed.col;
}

// An edit after the rebuild: the cell withdrawn, or filed (again) with areas.
struct Edit {
    CellKey cell;
    bool withdraw = false;
    std::vector<Area> areas;
};

// Withdraws about one formula in eight (runs lose formulas in their middle
// and at their ends), files one in twenty again with another text and adds
// formulas where there were none; `formulas` becomes what is left.
std::vector<Edit> random_edits(std::vector<Formula>& formulas, const model::Workbook& wb,
                               std::mt19937& rng) {
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const auto areas_of = [&](const Formula& f) {
        return collect_formula_refs(*formula::parse_formula(f.text), f.cell.sheet, wb.sheets).areas;
    };
    std::vector<Edit> edits;
    std::vector<Formula> kept;
    for (Formula& f : formulas) {
        const int what = pick(0, 39);
        if (what < 5) {
            edits.push_back({f.cell, true, {}});
            continue;
        }
        if (what < 7) {
            f.text = formula_text(random_template(rng), f.cell.row, f.cell.col, false);
            f.areas = areas_of(f);
            edits.push_back({f.cell, false, f.areas});
        }
        kept.push_back(std::move(f));
    }
    for (int i = 0; i < 40; ++i) {
        const CellKey cell{static_cast<std::uint64_t>(pick(0, kSheets - 1)),
                           static_cast<std::uint32_t>(pick(0, kRows + 10)),
                           static_cast<std::uint32_t>(pick(0, kCols + 2))};
        if (std::any_of(kept.begin(), kept.end(), [&](const Formula& f) { return f.cell == cell; }))
            continue;
        Formula f{cell, formula_text(random_template(rng), cell.row, cell.col, false), {}};
        f.areas = areas_of(f);
        edits.push_back({cell, false, f.areas});
        kept.push_back(std::move(f));
    }
    formulas = std::move(kept);
    return edits;
}

TEST(DependencyRuns, CopiedDownColumnsAnswerAsAScan) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const model::Workbook names = book_with({});
        const std::vector<Formula> formulas = random_formulas(rng, names);
        const model::Workbook wb = book_with(formulas);
        std::vector<Formula> edited = formulas;
        const std::vector<Edit> edits = random_edits(edited, wb, rng);
        const Expected laid_down(formulas, rng), after_edits(edited, rng);
        for (const unsigned parts : {1u, 3u, 5u}) {
            SCOPED_TRACE(parts);
            DependencyIndex index;
            std::vector<CellKey> circular;
            rebuild_dependencies(index, circular, wb, parts);
            ASSERT_EQ(index.formula_count(), formulas.size());
            expect_answers(index, laid_down, "as laid down");
            for (const Edit& e : edits) {
                if (e.withdraw)
                    index.unindex_formula(e.cell);
                else
                    index.index_formula(e.cell, e.areas, false);
            }
            index.rebuild_intervals();
            ASSERT_EQ(index.formula_count(), edited.size());
            expect_answers(index, after_edits, "after edits");
        }
    }
}

// Runs laid down from areas as given, not as references make them: ranges
// whose rows move by one a formula past row 0 and the last row (wrapping),
// that are a single cell for the run's first formula, that shrink to a cell
// and turn over, and repeated areas. Each column is checked against the same
// formulas filed one by one and against the scan, with and without
// formulas withdrawn.
TEST(DependencyRuns, RunsOfOddRanges) {
    struct Case {
        const char* name;
        // The areas of the formula at row r of column E of sheet s (none:
        // no formula there).
        std::vector<Area> (*areas)(std::uint64_t s, std::uint32_t r);
    };
    const std::vector<Case> cases = {
        {"moving rows wrapping past row 0",
         [](std::uint64_t s, std::uint32_t r) {
             return std::vector<Area>{{r - 3, 1, r - 1, 2, s}};
         }},
        {"moving rows wrapping past the last row",
         [](std::uint64_t s, std::uint32_t r) {
             return std::vector<Area>{{r - 5, 1, r + ~0u - 20, 1, s}};
         }},
        // On the second sheet the shape the first one made is met first by
        // the formula for which it is one cell.
        {"running totals from one cell",
         [](std::uint64_t s, std::uint32_t r) {
             return r + s < 6 ? std::vector<Area>{} : std::vector<Area>{{5, 0, r, 0, s}};
         }},
        {"shrinking to a cell and turning over",
         [](std::uint64_t s, std::uint32_t r) {
             return std::vector<Area>{{r, 0, 12, 1, s}};
         }},
        {"a window and the same window again",
         [](std::uint64_t s, std::uint32_t r) {
             return std::vector<Area>{
                 {r, 0, r + 2, 0, s}, {r, 0, r + 2, 0, s}, {r + 1, 2, r + 1, 2, s}};
         }},
        {"a column going on where it stops, on the next sheet",
         [](std::uint64_t s, std::uint32_t r) {
             return (s == 0) == (r < 15) ? std::vector<Area>{{r, 0, r + 2, 1, s}}
                                         : std::vector<Area>{};
         }},
        {"a wide window on the other sheet",
         [](std::uint64_t s, std::uint32_t r) {
             return std::vector<Area>{{r + 1, 0, r + 3, 80, 1 - s}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Formula> formulas;
        for (std::uint64_t s = 0; s < 2; ++s)
            for (std::uint32_t r = 0; r < 30; ++r)
                if (std::vector<Area> areas = c.areas(s, r); r != 17 && !areas.empty())
                    formulas.push_back({{s, r, 4}, "", std::move(areas)});
        for (const bool withdraw : {false, true}) {
            DependencyIndex laid, filed;
            for (const Formula& f : formulas) {
                laid.add_base(f.cell, f.areas, false);
                filed.index_formula(f.cell, f.areas, false);
            }
            laid.finish_base();
            laid.rebuild_intervals();
            std::vector<Formula> left = formulas;
            if (withdraw) {
                for (const CellKey cell : {CellKey{0, 0, 4}, CellKey{0, 6, 4}, CellKey{0, 7, 4},
                                           CellKey{0, 29, 4}, CellKey{1, 5, 4}, CellKey{1, 9, 4}}) {
                    laid.unindex_formula(cell);
                    filed.unindex_formula(cell);
                    std::erase_if(left, [&](const Formula& f) { return f.cell == cell; });
                }
                filed.rebuild_intervals();
            }
            for (std::uint64_t s = 0; s < 2; ++s)
                for (std::uint32_t r = 0; r < 40; ++r)
                    for (std::uint32_t col = 0; col < 90; ++col) {
                        std::vector<CellKey> got, want, scanned;
                        laid.dependents_of_cell(s, r, col, got);
                        filed.dependents_of_cell(s, r, col, want);
                        for (const Formula& f : left)
                            if (std::any_of(f.areas.begin(), f.areas.end(), [&](const Area& a) {
                                    return overlaps(a, s, {{r, col}, {r, col}});
                                }))
                                scanned.push_back(f.cell);
                        ASSERT_EQ(sorted_unique(got), sorted_unique(want))
                            << withdraw << " " << s << "," << r << "," << col;
                        ASSERT_EQ(sorted_unique(got), scanned)
                            << withdraw << " " << s << "," << r << "," << col;
                    }
            // Closures meet the same run from many cells (the wide window
            // reads column E, so they go on from sheet to sheet): each of
            // its formulas reached once is enough, none may be missed.
            for (std::uint64_t s = 0; s < 2; ++s)
                for (std::uint32_t r = 0; r < 40; ++r)
                    for (const std::uint32_t col : {0u, 1u, 2u, 4u}) {
                        const CellKey seed{s, r, col};
                        ASSERT_EQ(laid.dependency_closure({&seed, 1}),
                                  filed.dependency_closure({&seed, 1}))
                            << withdraw << " " << s << "," << r << "," << col;
                    }
            for (std::uint64_t s = 0; s < 2; ++s)
                for (const RangeRef& rect :
                     {RangeRef{{0, 0}, {kLastRow, kLastCol}}, RangeRef{{10, 0}, {14, 1}},
                      RangeRef{{~0u - 30, 0}, {~0u - 1, 3}}, RangeRef{{3, 1}, {3, 1}}}) {
                    std::vector<CellKey> got, want, scanned;
                    laid.dependents_of_range(s, rect, got);
                    filed.dependents_of_range(s, rect, want);
                    for (const Formula& f : left)
                        if (std::any_of(f.areas.begin(), f.areas.end(),
                                        [&](const Area& a) { return overlaps(a, s, rect); }))
                            scanned.push_back(f.cell);
                    ASSERT_EQ(sorted_unique(got), sorted_unique(want))
                        << withdraw << " " << s << " " << rect.start.row;
                    ASSERT_EQ(sorted_unique(got), sorted_unique(scanned))
                        << withdraw << " " << s << " " << rect.start.row;
                }
        }
    }
}

// A run asked again and again passes on each formula once: asks inside
// what was passed, beside it, over both its ends and apart from it.
TEST(DependencyRuns, RunsPassedGiveEachFormulaOnce) {
    using Piece = std::pair<std::int64_t, std::int64_t>;
    struct Case {
        const char* name;
        std::vector<Piece> asks;
        std::vector<std::vector<Piece>> given;
    };
    const std::vector<Case> cases = {
        {"the same again", {{2, 5}, {2, 5}, {3, 4}}, {{{2, 5}}, {}, {}}},
        {"growing at the end, then the start",
         {{2, 5}, {4, 9}, {6, 10}, {0, 3}},
         {{{2, 5}}, {{6, 9}}, {{10, 10}}, {{0, 1}}}},
        {"touching either end", {{4, 5}, {6, 6}, {3, 3}}, {{{4, 5}}, {{6, 6}}, {{3, 3}}}},
        {"over both ends",
         {{4, 5}, {1, 8}, {0, 9}},
         {{{4, 5}}, {{1, 3}, {6, 8}}, {{0, 0}, {9, 9}}}},
        {"apart: the larger is kept",
         {{0, 1}, {10, 20}, {0, 1}, {12, 13}},
         {{{0, 1}}, {{10, 20}}, {{0, 1}}, {}}},
        {"nothing asked", {{5, 4}, {1, 1}}, {{}, {{1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunsPassed passed;
        const ColumnRun run, other;
        for (std::size_t i = 0; i < c.asks.size(); ++i) {
            std::vector<Piece> got;
            passed.take(run, c.asks[i].first, c.asks[i].second,
                        [&](std::int64_t from, std::int64_t to) {
                            got.push_back({from, to});
                        });
            EXPECT_EQ(got, c.given[i]) << i;
        }
        // Another run is a run of its own.
        std::vector<Piece> got;
        passed.take(other, 2, 3, [&](std::int64_t from, std::int64_t to) {
            got.push_back({from, to});
        });
        EXPECT_EQ(got, (std::vector<Piece>{{2, 3}}));
    }
}

}  // namespace
}  // namespace calvix::calc::runs_test
