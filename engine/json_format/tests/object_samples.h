// Sample sheet objects shared by the record tests and the whole-workbook
// round trip: one of every rule variant and filter criterion, and records
// with every field set.
#pragma once

#include <vector>

#include "model/objects/chart.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/table.h"
#include "model/rules/conditional_format.h"
#include "model/styles/style.h"

namespace calvix::engine::testing {

// A bold red format, as conditional-format rules carry it.
model::Style red_bold();
// One rule of each of the eighteen variants, with every kind of threshold.
std::vector<model::CfRule> every_rule();
// One criterion of each kind, on columns 0 to 6.
std::vector<model::ColumnCriterion> every_criterion();
// A table with totals, XML column properties and a filter of every criterion.
model::Table full_table();
model::Shape full_shape();
// A trendline of `kind` with every optional field set.
model::Trendline trendline(model::TrendlineKind kind);
// A combination chart with two series, one carrying three trendlines.
model::Chart full_chart();
// A pivot table with every area filled and every option away from its default.
model::PivotTable full_pivot();

}  // namespace calvix::engine::testing
