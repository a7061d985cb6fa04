// The computation against a plain reading of it on generated sources: per
// record the key texts are built, and every (row prefix, column prefix) map
// cell keyed by lists of key texts is updated; each data cell of the report
// (read back from the tabular grid by its labels) must equal the plain
// reading's value, and every map cell must show up in the grid.
#include <map>
#include <random>

#include "core/name_compare.h"
#include "engine/pivot/pivot_aggregate.h"
#include "engine/pivot/pivot_items.h"
#include "engine/pivot/tests/pivot_fixture.h"

namespace calvix::engine {
namespace {

using F = model::PivotFunc;
using G = model::DateGroup;
using Path = std::vector<std::string>;

// Columns: Name (texts in several cases, blanks), Code (small numbers,
// booleans, errors), Day (dates), Amount (numbers with a few texts, errors
// and blanks).
model::Workbook random_source(std::mt19937_64& rng, std::uint32_t rows) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    const char* headers[] = {"Name", "Code", "Day", "Amount"};
    for (std::uint32_t c = 0; c < 4; ++c)
        EXPECT_TRUE(s.set_value(0, c, Value::text_from_str(headers[c])));
    const char* names[] = {"East", "EAST", "east", "West", "north", "North", "Süd"};
    for (std::uint32_t r = 1; r <= rows; ++r) {
        const auto pick = rng() % 100;
        if (pick > 5) EXPECT_TRUE(s.set_value(r, 0, Value::text_from_str(names[rng() % 7])));
        const auto code = rng() % 10;
        EXPECT_TRUE(s.set_value(r, 1,
                                code < 6   ? Value::number(static_cast<double>(code))
                                : code < 8 ? Value::boolean(code == 6)
                                : code < 9 ? Value::error(ErrorKind::NA)
                                           : Value()));
        // 45292 is 1 January 2024, so the 400 possible days reach 3 February 2025. Month items
        // carry no year, so records of both Januaries must meet in one item.
        EXPECT_TRUE(s.set_value(r, 2, Value::number(45292 + static_cast<double>(rng() % 400))));
        const auto amount = rng() % 50;
        // Numbers are multiples of 1/8 from -50 to 199.875, which a double holds exactly, so their
        // sums do not depend on the order of adding. Of the 50 draws 44 give a number, 2 a text, 1
        // an error and 3 an empty cell.
        EXPECT_TRUE(s.set_value(r, 3,
                                amount < 44
                                    ? Value::number(static_cast<double>(rng() % 2000) / 8 - 50)
                                : amount < 46 ? Value::text_from_str("n/a")
                                : amount < 47 ? Value::error(ErrorKind::Div0)
                                              : Value()));
    }
    // A record whose every cell is empty but the Day keeps the row a record.
    return wb;
}

// The expected values. A cell is found by a row path and a column path of item keys; a path
// shorter than its axis stands for a subtotal, and the empty path for the grand total.
struct Plain {
    std::map<std::pair<Path, Path>, Accumulator> cells;
    std::map<std::string, std::string> first_label;  // key text → label of its first record
};

// Works record by record without an item tree: a record that passes the filters is added to the
// cell of each pair of row prefix and column prefix. Two row fields and one column field give 3 x
// 2 = 6 cells per record. Only the first value field is read, and the source column names must
// exist in the cache.
Plain plain_reading(const model::Workbook& wb, const PivotCache& cache,
                    const model::PivotTable& p) {
    Plain out;
    auto col = [&](const std::string& name) { return *cache.field_index(name); };
    const std::size_t value_col = col(p.values[0].source_col);
    for (std::size_t r = 0; r < cache.record_count(); ++r) {
        const auto record = cache.record(r);
        bool pass = true;
        for (const model::PivotFilter& f : p.filters) {
            if (!f.selected) continue;
            const std::size_t c = col(f.source_col);
            // A selection names items by label, and the label of a date depends on its grouping,
            // so the group is taken from the row field on the same column.
            G group = G::None;
            for (const auto& a : p.rows)
                if (eq_ignore_ascii_case(a.source_col, f.source_col)) group = a.date_group;
            const std::string label = item_label(wb, record[c], group, cache.number_formats[c]);
            // Starting from false, an empty selection passes no record, while a filter without a
            // selection was skipped above. Several filters must all pass. ASCII case is ignored,
            // so EAST admits East and east.
            bool any = false;
            for (const std::string& s : *f.selected) any = any || eq_ignore_ascii_case(s, label);
            pass = pass && any;
        }
        if (!pass) continue;
        auto keys = [&](const std::vector<model::PivotField>& fields) {
            Path path;
            for (const model::PivotField& f : fields) {
                const std::size_t c = col(f.source_col);
                PivotItem item =
                    pivot_item_for_value(wb, record[c], f.date_group, cache.number_formats[c], r);
                // Reached only by records that passed the filters. try_emplace keeps the first
                // entry: after East, a later EAST has the same key and leaves the label East.
                out.first_label.try_emplace(item.key, item.label);
                path.push_back(item.key);
            }
            return path;
        };
        const Path rk = keys(p.rows), ck = keys(p.columns);
        for (std::size_t i = 0; i <= rk.size(); ++i)
            for (std::size_t j = 0; j <= ck.size(); ++j)
                out.cells[{Path(rk.begin(), rk.begin() + i), Path(ck.begin(), ck.begin() + j)}].add(
                    record[value_col]);
    }
    return out;
}

// Comparing these texts amounts to comparing the values, since 17 significant digits tell
// different doubles apart. Whole numbers print without a point, so a Code label held as 3.0 reads
// as 3, like the item's label.
std::string text_of(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", v.as_number());
            return buf;
        }
        case ValueKind::Error:
            return std::string(error_literal(v.as_error()));
        case ValueKind::Empty:
            return "";
        case ValueKind::Bool:
            return v.as_bool() ? "TRUE" : "FALSE";
        default:
            return std::string(v.as_text());
    }
}

// Label paths of the grid's columns and rows, read as a person would: a
// label stands until another at its level or above replaces it; "{} Total"
// ends its path at that level, "Grand Total" is the empty path.
std::vector<std::optional<Path>> column_paths(const PivotReport& r, std::size_t label_width,
                                              std::size_t levels, std::size_t first_row) {
    // Entries for the label columns stay without a value; each column from label_width on gets
    // one. first_row is the grid row with the outermost column labels. Without column fields each
    // data column has the empty path.
    std::vector<std::optional<Path>> out(r.width);
    Path current(levels);
    for (std::size_t c = label_width; c < r.width; ++c) {
        if (levels == 0) {
            out[c] = Path{};
            continue;
        }
        std::optional<Path> path;
        for (std::size_t j = 0; j < levels; ++j) {
            const Value& v = r.rows[first_row + j][c].value;
            if (v.is_empty()) continue;
            const std::string text = text_of(v);
            if (text == "Grand Total") {
                path = Path{};
                break;
            }
            // A subtotal caption needs a deeper level and an empty cell below it, so an innermost
            // item whose own label ends in " Total" is not cut. East Total over an empty cell
            // gives the path (East): 10 characters less the 6 of " Total".
            if (r.rows[first_row + j][c].value.kind() == ValueKind::Text &&
                text.ends_with(" Total") && j + 1 < levels &&
                (first_row + j + 1 >= r.rows.size() ||
                 r.rows[first_row + j + 1][c].value.is_empty())) {
                current[j] = text.substr(0, text.size() - 6);
                path = Path(current.begin(), current.begin() + j + 1);
                break;
            }
            current[j] = text;
            // A new outer label opens a new group, so inner labels left from the previous group
            // must not carry into it.
            for (std::size_t k = j + 1; k < levels; ++k) current[k].clear();
        }
        out[c] = path ? *path : current;
    }
    return out;
}

TEST(PivotDifferential, RandomSourcesMatchThePlainReading) {
    std::mt19937_64 rng(12345);
    const F funcs[] = {F::Sum,          F::Count,  F::Average, F::Max, F::Min, F::Product,
                       F::CountNumbers, F::StdDev, F::StdDevP, F::Var, F::VarP};
    for (int round = 0; round < 60; ++round) {
        const model::Workbook wb = random_source(rng, 20 + static_cast<std::uint32_t>(rng() % 60));
        auto cache = build_pivot_cache(wb, "Sheet1!A1:D200", 0);
        ASSERT_TRUE(cache);
        model::PivotTable p;
        p.source = "Sheet1!A1:D200";
        p.layout = model::PivotLayout::Tabular;
        p.subtotals = rng() % 2;
        const char* axis_fields[] = {"Name", "Code", "Day"};
        // first, first + 1 and first + 2 modulo 3 are three different fields, so no field lands on
        // two axes: first = 2 gives Day, then Name on the rows and Code on the columns.
        const std::size_t first = rng() % 3;
        model::PivotField a = test::field(axis_fields[first]);
        if (first == 2) a.date_group = rng() % 2 ? G::Months : G::Quarters;
        p.rows.push_back(a);
        if (rng() % 2) p.rows.push_back(test::field(axis_fields[(first + 1) % 3]));
        if (rng() % 2) {
            model::PivotField c = test::field(axis_fields[(first + 2) % 3]);
            if (c.source_col == "Day") c.date_group = G::Months;
            p.columns.push_back(c);
        }
        p.values.push_back(test::value("Amount", funcs[rng() % std::size(funcs)], "v"));
        if (rng() % 3 == 0) {
            model::PivotFilter f;
            f.source_col = "Name";
            f.selected = std::vector<std::string>{"EAST", "(blank)", "süd"};
            p.filters.push_back(f);
        }
        const Plain plain = plain_reading(wb, *cache, p);
        auto computed = pivot_compute(wb, p, *cache);
        ASSERT_TRUE(computed) << computed.error();
        const PivotReport& r = *computed;

        // Key paths by label paths (labels are unique per key in these sources).
        std::map<std::string, std::string> key_of;
        // One map serves all fields. A blank Name and a blank Code share both the key b and the
        // label (blank), so they do not clash.
        for (const auto& [key, label] : plain.first_label) key_of[label] = key;
        auto keys = [&](const Path& labels) {
            Path out;
            for (const std::string& l : labels) {
                auto at = key_of.find(l);
                if (at == key_of.end()) {
                    ADD_FAILURE() << "round " << round << ": no item labelled " << l;
                    out.push_back("?");
                } else {
                    out.push_back(at->second);
                }
            }
            return out;
        };

        const std::size_t rows = p.rows.size(), cols = p.columns.size();
        const std::size_t label_width = rows;
        std::size_t header = r.page_rows;
        const std::size_t first_col_row = header + 1;
        const auto col_paths = column_paths(r, label_width, cols, cols ? first_col_row : header);
        // With column fields the header is a caption row and one row per column level, without
        // them a single row. With no page rows the body starts at row 2 for one column field and
        // at row 1 for none.
        const std::size_t body = header + (cols ? 1 + cols : 1);
        Path current(rows);
        std::size_t checked = 0;
        for (std::size_t i = body; i < r.rows.size(); ++i) {
            std::optional<Path> path;
            std::size_t level = 0;
            bool total = false;
            for (std::size_t c = 0; c < rows; ++c) {
                const Value& v = r.rows[i][c].value;
                if (v.is_empty()) continue;
                const std::string text = text_of(v);
                // row_kinds, not the text, decides what a row is, so an item whose label ends in "
                // Total" is read whole. A subtotal in column c ends the path there: East Total in
                // column 0 gives (East), even with two row fields.
                if (r.row_kinds[i] == kRowGrandTotal) {
                    path = Path{};
                    break;
                }
                if (r.row_kinds[i] == kRowSubtotal) {
                    current[c] = text.substr(0, text.size() - 6);
                    path = Path(current.begin(), current.begin() + c + 1);
                    total = true;
                    break;
                }
                current[c] = text;
                level = c;
                for (std::size_t k = c + 1; k < rows; ++k) current[k].clear();
            }
            // level is the last column with a label in this row, and outer labels come from
            // earlier rows: under East, a row showing just 3 in column 1 reads as (East, 3).
            if (!path && !total) path = Path(current.begin(), current.begin() + level + 1);
            for (std::size_t c = label_width; c < r.width; ++c) {
                const Path rk = keys(*path), ck = keys(*col_paths[c]);
                auto at = plain.cells.find({rk, ck});
                const std::string ours = text_of(r.rows[i][c].value);
                // No record met this pair of prefixes, so the cell must be blank, not 0. It is
                // left out of checked, which counts cells found in the map.
                if (at == plain.cells.end()) {
                    EXPECT_EQ(ours, "") << "round " << round << " row " << i << " col " << c;
                    continue;
                }
                EXPECT_EQ(ours, text_of(finish_aggregate(at->second, p.values[0].func)))
                    << "round " << round << " row " << i << " col " << c;
                ++checked;
            }
        }
        // Every map cell the layout shows was met once: leaves, and the
        // subtotals and totals the options ask for.
        std::size_t shown_cells = 0;
        // The comparisons above see only what the report shows, so this count catches rows or
        // columns it left out. With two row fields and no subtotals, row paths of 0 and 2 keys are
        // shown and those of 1 key are not; with subtotals all three are.
        for (const auto& [key, acc] : plain.cells) {
            const auto& [rk, ck] = key;
            const bool row_ok = rk.size() == rows || (rk.empty() && !p.rows.empty()) ||
                                (p.subtotals && rk.size() < rows);
            const bool col_ok =
                ck.size() == cols || ck.empty() || (p.subtotals && ck.size() < cols);
            if (row_ok && col_ok) ++shown_cells;
        }
        EXPECT_EQ(checked, shown_cells) << "round " << round;
    }
}

// Value fields sharing their columns' accumulators against each value field
// alone: with two or more, the report shows each column entry once per
// value field, side by side, and every such data cell must be the one the
// field gives by itself (whose values the test above checks against the
// plain reading).
TEST(PivotDifferential, SeveralValueFieldsMatchEachAlone) {
    std::mt19937_64 rng(777);
    const F funcs[] = {F::Sum,          F::Count,  F::Average, F::Max, F::Min, F::Product,
                       F::CountNumbers, F::StdDev, F::StdDevP, F::Var, F::VarP};
    const model::PivotLayout layouts[] = {model::PivotLayout::Compact, model::PivotLayout::Outline,
                                          model::PivotLayout::Tabular};
    for (int round = 0; round < 60; ++round) {
        const model::Workbook wb = random_source(rng, 20 + static_cast<std::uint32_t>(rng() % 80));
        model::PivotTable p;
        p.source = "Sheet1!A1:D200";
        p.layout = layouts[rng() % 3];
        p.subtotals = rng() % 2;
        model::PivotField day = test::field("Day");
        day.date_group = rng() % 2 ? G::Months : G::Quarters;
        p.rows.push_back(rng() % 2 ? test::field("Name") : day);
        if (rng() % 2) p.rows.push_back(test::field("Code"));
        if (rng() % 2) {
            // The column takes whichever of Name and Day the first row field is not, so no field
            // sits on two axes.
            model::PivotField c = p.rows[0].source_col == "Name" ? day : test::field("Name");
            if (c.source_col == "Day") c.date_group = G::Months;
            p.columns.push_back(c);
        }
        const std::size_t count = 2 + rng() % 3;
        for (std::size_t v = 0; v < count; ++v)
            p.values.push_back(test::value(rng() % 3 ? "Amount" : "Code",
                                           funcs[rng() % std::size(funcs)],
                                           "v" + std::to_string(v)));
        const PivotReport all = test::compute_or_fail(wb, p);
        // The compact layout puts all row levels into one column, the other two take one column
        // per row field.
        const std::size_t lw = p.layout == model::PivotLayout::Compact ? 1 : p.rows.size();
        const std::size_t cols = p.columns.size();
        for (std::size_t v = 0; v < count; ++v) {
            model::PivotTable one = p;
            one.values = {p.values[v]};
            const PivotReport alone = test::compute_or_fail(wb, one);
            const std::size_t entries = alone.width - lw;
            // Each entry column of the single report appears once per value field: 1 label column,
            // 4 entries and 3 value fields make a width of 13.
            ASSERT_EQ(all.width, lw + entries * count) << "round " << round;
            // Two or more value fields add a row of their captions.
            const std::size_t body_all = all.page_rows + (cols ? cols + 2 : 1);
            // Without column fields the value captions share the one header row, so both offsets
            // past the page rows are 1; with one column field they are 3 and 2.
            const std::size_t body_alone = alone.page_rows + (cols ? cols + 1 : 1);
            ASSERT_EQ(all.rows.size() - body_all, alone.rows.size() - body_alone)
                << "round " << round;
            for (std::size_t i = 0; body_alone + i < alone.rows.size(); ++i)
                for (std::size_t e = 0; e < entries; ++e) {
                    // The value fields lie side by side within an entry: with lw = 1 and count =
                    // 3, value 1 of entry 2 is in column 1 + 6 + 1 = 8.
                    const ReportCell& got = all.rows[body_all + i][lw + e * count + v];
                    const ReportCell& want = alone.rows[body_alone + i][lw + e];
                    EXPECT_EQ(text_of(got.value), text_of(want.value))
                        << "round " << round << " value " << v << " row " << i << " entry " << e;
                    EXPECT_EQ(got.number_format, want.number_format) << "round " << round;
                }
        }
    }
}

}  // namespace
}  // namespace calvix::engine
