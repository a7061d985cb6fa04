// model/lambda_calls.cpp — respelling calls of LAMBDA names in one tree and
// across a whole workbook (after a file is read).
#include "model/lambda_calls.h"

#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/name_compare.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/walk.h"
#include "model/defined_name.h"

namespace calvix::model {

namespace {

using formula::Expr;
using formula::ExprKind;
using formula::Node;
using formula::NodeId;

// The names of the workbook's LAMBDA names, in the order of `names`.
std::vector<std::string> lambda_names(const Workbook& workbook) {
    std::vector<std::string> found;
    for (const DefinedName& name : *workbook.names) {
        if (name.is_lambda()) found.push_back(name.name);
    }
    return found;
}

// The spelling a call should have: the first LAMBDA name matching the
// call's name, when it is spelled differently; else none.
const std::string* new_spelling(Node node, std::span<const std::string> names) noexcept {
    if (!node.is(ExprKind::Func)) return nullptr;
    for (const std::string& name : names) {
        if (eq_ignore_ascii_case(node.name(), name)) return node.name() == name ? nullptr : &name;
    }
    return nullptr;
}

// The tree with its calls respelled; the same shared tree when none needs it.
Expr respell(Expr tree, std::span<const std::string> names) {
    if (names.empty() || tree.empty()) return tree;
    // Most formulas call no LAMBDA name: look before building anything.
    bool needed = false;
    formula::visit(tree, [&](Node node) { needed = needed || new_spelling(node, names); });
    if (!needed) return tree;
    return formula::rewrite(std::move(tree),
                            [&](formula::RewriteContext& ctx, Node node) -> std::optional<NodeId> {
                                const std::string* spelling = new_spelling(node, names);
                                if (!spelling) return std::nullopt;
                                std::vector<NodeId> args;
                                args.reserve(node.arg_count());
                                for (std::uint32_t i = 0; i < node.arg_count(); ++i)
                                    args.push_back(ctx.take(node.arg(i)));
                                return ctx.builder().func(*spelling, args);
                            });
}

bool changed(const Expr& before, const Expr& after) {
    return !after.same_tree(before) && !Expr::eq(after, before);
}

struct NewFormula {
    CellRef at;
    FormulaPtr formula;
};

// The respelled formulas of one sheet's cells, row-major; the sheet is not
// touched.
std::vector<NewFormula> respelled_cells(const Sheet& sheet, std::span<const std::string> names) {
    std::vector<NewFormula> found;
    constexpr std::uint32_t kAll = std::numeric_limits<std::uint32_t>::max();
    for (const StoredCell stored : sheet.cells().range_iter(RangeRef{{0, 0}, {kAll, kAll}})) {
        if (!stored.cell.formula) continue;
        const Formula& old = *stored.cell.formula;
        std::optional<Expr> tree = old.tree();
        if (!tree) continue;
        Expr after = respell(*tree, names);
        if (!changed(*tree, after)) continue;
        Formula made = Formula::from_tree(std::move(after));
        made.set_array(old.array());
        made.set_dynamic(old.dynamic());
        found.push_back({{stored.row, stored.col}, FormulaPtr::make(std::move(made))});
    }
    return found;
}

}  // namespace

Expr respell_lambda_calls(Expr tree, const Workbook& workbook) {
    return respell(std::move(tree), lambda_names(workbook));
}

void Workbook::respell_lambda_calls() {
    const std::vector<std::string> lambdas = lambda_names(*this);
    if (lambdas.empty()) return;

    for (std::size_t s = 0; s < sheets.size(); ++s) {
        std::vector<NewFormula> updates = respelled_cells(*sheets[s], lambdas);
        if (updates.empty()) continue;
        Sheet& sheet = sheet_mut(s);
        for (NewFormula& update : updates) {
            // The value and style stay; only the formula record is replaced.
            sheet.set_formula(update.at.row, update.at.col, std::move(update.formula));
        }
    }

    std::vector<std::pair<std::size_t, std::string>> texts;
    for (std::size_t i = 0; i < names->size(); ++i) {
        auto parsed = formula::parse_formula((*names)[i].formula, false, true);
        if (!parsed) continue;
        Expr after = respell(*parsed, lambdas);
        if (changed(*parsed, after)) texts.emplace_back(i, formula::formula_text(after));
    }
    if (texts.empty()) return;
    std::vector<DefinedName>& writable = names.write();
    for (auto& [index, text] : texts) writable[index].set_formula(std::move(text));
}

}  // namespace calvix::model
