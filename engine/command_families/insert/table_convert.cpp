// engine/command_families/insert/table_convert.cpp — "table.convertToRange": a table
// becomes plain cells that keep the look it gave them, and the references
// that named it become the A1 references of the cells they meant.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "calc/eval/structured_ref_eval.h"
#include "core/name_compare.h"
#include "engine/command_families/insert/table_args.h"
#include "engine/command_families/insert/table_handlers.h"
#include "engine/command_families/insert/table_mentions.h"
#include "engine/commit/transaction.h"
#include "engine/tables/table_cell_style.h"
#include "formula/expr_builder.h"
#include "formula/walk.h"
#include "model/cells/band.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

namespace {

// The interned look of every cell of the table's range, computed once per
// distinct (own style, place) pair: a cell's table look depends only on its
// own style and on whether it is in the header, total or last row, its data
// row's and column's parity and whether it is the first or last column.
std::vector<std::uint32_t> baked_styles(model::Workbook& book, std::size_t sheet_index,
                                        const model::Table& table) {
    const RangeRef r = ordered(table.range);
    const model::Sheet& sheet = book.sheet(sheet_index);
    std::vector<std::uint32_t> ids;
    ids.reserve((std::size_t(r.end.row) - r.start.row + 1) *
                (std::size_t(r.end.col) - r.start.col + 1));
    std::unordered_map<std::uint64_t, std::uint32_t> known;
    model::StyleTable* styles = nullptr;
    const std::uint32_t first_data = r.start.row + (table.header_row ? 1u : 0u);
    for (std::uint32_t row = r.start.row;; ++row) {
        const std::uint64_t row_class =
            (table.header_row && row == r.start.row ? 1u : 0u) | (row == r.end.row ? 2u : 0u) |
            (row >= first_data && (row - first_data) % 2 == 1 ? 4u : 0u);
        for (std::uint32_t col = r.start.col;; ++col) {
            const std::uint64_t col_class = (col == r.start.col ? 1u : 0u) |
                                            (col == r.end.col ? 2u : 0u) |
                                            ((col - r.start.col) % 2 == 1 ? 4u : 0u);
            const std::uint64_t key =
                (std::uint64_t(sheet.style_at(row, col)) << 6) | (row_class << 3) | col_class;
            auto [it, fresh] = known.try_emplace(key, 0);
            if (fresh) {
                model::Style look = table_cell_style(book, sheet_index, table, row, col);
                if (!styles) styles = &book.styles.write();
                it->second = styles->intern(std::move(look));
            }
            ids.push_back(it->second);
            if (col == r.end.col) break;
        }
        if (row == r.end.row) break;
    }
    return ids;
}

// Gives the cells of `r` the styles `ids` (row-major), values, formulas and
// pictures kept, a band of rows at a time.
[[nodiscard]] calvix::Expected<void, CommandError> restyle_range(
    Transaction& tx, std::size_t index, const RangeRef& r, const std::vector<std::uint32_t>& ids) {
    auto writable = tx.sheet_mut(index);
    if (!writable) return std::unexpected(writable.error());
    model::Sheet& sheet = **writable;
    const std::size_t width = std::size_t(r.end.col) - r.start.col + 1;
    if (!sheet.cell_pictures->empty()) {
        // A band write drops pictures; the cell by cell write keeps them.
        for (std::uint32_t row = r.start.row;; ++row) {
            for (std::uint32_t col = r.start.col;; ++col) {
                const std::size_t i = (row - r.start.row) * width + (col - r.start.col);
                if (auto w = tx.set_cell_style(index, row, col, ids[i]); !w) return w;
                if (col == r.end.col) break;
            }
            if (row == r.end.row) break;
        }
        return {};
    }
    std::vector<std::pair<CellRef, model::Cell>> run;
    for (std::uint32_t band = model::Band::number_of(r.start.row);
         band <= model::Band::number_of(r.end.row); ++band) {
        run.clear();
        const std::uint32_t top = std::max(r.start.row, model::Band::first_row(band));
        const std::uint32_t bottom =
            std::min(r.end.row, model::Band::first_row(band) + model::Band::kRowMask);
        for (std::uint32_t row = top; row <= bottom; ++row) {
            for (std::uint32_t col = r.start.col;; ++col) {
                const std::size_t i = (row - r.start.row) * width + (col - r.start.col);
                model::CellPtr old = sheet.cells().get(row, col);
                if (old || ids[i] != 0) {
                    model::Cell cell = old ? old->copy() : model::Cell{};
                    cell.style = ids[i];
                    run.emplace_back(CellRef{row, col}, std::move(cell));
                    tx.record(index, row, col);
                }
                if (col == r.end.col) break;
            }
        }
        if (!run.empty()) sheet.write_band(band, run);
    }
    return {};
}

// The A1 reference of what a structured reference meant from `host`, or the
// error it gave there. A "this row" reference keeps its row relative so it
// still means each formula's own row when copied.
std::optional<formula::NodeId> a1_for(formula::RewriteContext& ctx, const model::Workbook& before,
                                      const formula::StructRefView& ref, const FormulaHost& host) {
    const auto area = calc::structured_ref_area(before, ref, host.sheet, host.row, host.col);
    if (!area) return ctx.builder().error(area.error());
    bool this_row = false;
    for (const formula::StructSpecial s : ref.specials)
        this_row |= s == formula::StructSpecial::ThisRow;
    const formula::CellAddr start{area->start_row, area->start_col, !this_row, true};
    const formula::CellAddr end{area->end_row, area->end_col, !this_row, true};
    const formula::RefArea a =
        area->is_cell() ? formula::RefArea::cell(start) : formula::RefArea::area(start, end);
    const bool other_sheet = area->sheet != host.sheet;
    const formula::SheetTarget target =
        host.qualified || other_sheet ? formula::SheetTarget::named(before.sheet(area->sheet).name)
                                      : formula::SheetTarget::current();
    return ctx.builder().ref(target, a);
}

}  // namespace

CommandResult table_convert_to_range(Engine& engine, const nlohmann::json& params) {
    auto at = resolve_table_param(engine, params);
    if (!at) return std::unexpected(at.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(at->sheet);
        if (!sheet || at->table >= sheet->tables->size()) {
            tx.nothing_changed = true;
            return nlohmann::json();
        }
        const model::Table table = (*sheet->tables)[at->table];
        const std::vector<std::uint32_t> ids = baked_styles(tx.workbook, at->sheet, table);
        // The references are read against the workbook with the table still
        // in place.
        const model::Workbook before = tx.workbook;
        std::vector<bool> shadowed(before.sheets.size());
        for (std::size_t s = 0; s < before.sheets.size(); ++s)
            shadowed[s] = before.find_name(table.name, s) != nullptr;
        const auto mention = [&](std::string_view text, const FormulaHost& host) {
            if (mentions(text, table.name)) return true;
            return host.sheet == at->sheet && range_holds(table.range, host.row, host.col) &&
                   text.find('[') != std::string_view::npos;
        };
        const auto rule = [&](formula::Expr tree, const FormulaHost& host) {
            return formula::rewrite(
                std::move(tree),
                [&](formula::RewriteContext& ctx,
                    formula::Node node) -> std::optional<formula::NodeId> {
                    if (node.is(formula::ExprKind::StructRef)) {
                        const formula::StructRefView ref = node.struct_ref();
                        const bool named =
                            !ref.table.empty()
                                ? eq_ignore_ascii_case(ref.table, table.name)
                                : host.sheet == at->sheet && !host.qualified &&
                                      before.sheet(host.sheet).table_at(host.row, host.col) ==
                                          &(*before.sheet(at->sheet).tables)[at->table];
                        if (!named) return std::nullopt;
                        return a1_for(ctx, before, ref, host);
                    }
                    if (node.is(formula::ExprKind::Name) &&
                        eq_ignore_ascii_case(node.name(), table.name) &&
                        !(host.sheet < shadowed.size() && shadowed[host.sheet])) {
                        formula::StructRefView whole;
                        whole.table = table.name;
                        return a1_for(ctx, before, whole, host);
                    }
                    return std::nullopt;
                });
        };
        rewrite_table_mentions(tx.workbook, mention, rule);
        // Each cell keeps, as its own style, the look the table gave it.
        if (auto w = restyle_range(tx, at->sheet, ordered(table.range), ids); !w)
            return std::unexpected(w.error());
        auto writable = tx.sheet_mut(at->sheet);
        if (!writable) return std::unexpected(writable.error());
        auto& tables = (*writable)->tables.write();
        tables.erase(tables.begin() + static_cast<std::ptrdiff_t>(at->table));
        tx.structural = true;
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
