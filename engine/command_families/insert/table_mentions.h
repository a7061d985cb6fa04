// engine/command_families/insert/table_mentions.h — one pass over every formula text of a
// workbook that may name a table: cell formulas, defined names, rule and
// validation formulas, chart, sparkline and pivot sources. Private to
// engine/cmd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/function_ref.h"
#include "formula/expr.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Where a formula text lives: its sheet (the sheet a name is scoped to, else
// 0) and the cell it is evaluated from (a rule's or validation's first cell,
// A1 for names and object sources); `qualified` when a reference written for
// it must carry its sheet (names, objects).
struct FormulaHost {
    std::size_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool qualified = false;
};

using HostRule = FunctionRef<formula::Expr(formula::Expr, const FormulaHost&)>;
// Whether a text at a host may need the rule: a cheap test that spares the
// parse of every formula that cannot name the table.
using Mention = FunctionRef<bool(std::string_view text, const FormulaHost&)>;

// Runs `rule` over every formula text of `book` that `table` lets through
// and stores the texts that change. Cell formulas keep their
// array block and dynamic flag; texts that do not parse stay as they are;
// sheets with nothing that changes are not copied.
void rewrite_table_mentions(model::Workbook& book, Mention table, HostRule rule);

// Whether `text` may name `table`: holds it in some ASCII letter case.
bool mentions(std::string_view text, std::string_view table) noexcept;

}  // namespace calvix::engine
