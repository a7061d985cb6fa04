// engine/sample/sample_workbooks.h — the built-in sample workbooks "sales",
// "budget" and "grades": built on demand by running ordinary commands on a
// private scratch engine, and handed back as a plain workbook.
//
// Nothing of the scratch engine reaches the caller's: no undo entries,
// journal entries, windows or recorded steps. A sample whose steps do not
// all succeed gives nothing rather than a half-built workbook.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/sample/sample_steps.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The sample `name` (exact, case-sensitive); none for another name or when
// a step failed (its warning went to `warn`).
std::optional<model::Workbook> new_sample_workbook(std::string_view name,
                                                   const SampleWarn& warn = log_sample_warning);

// The workbook `build` makes on a private scratch engine whose one document
// has a sheet named `sheet` and the title `title`; none when a step failed.
using SampleBuild = std::function<bool(Engine&, const SampleWarn&)>;
std::optional<model::Workbook> build_sample_workbook(std::string_view sheet, std::string_view title,
                                                     const SampleBuild& build,
                                                     const SampleWarn& warn);

// "Quarterly Sales Dashboard", "Household Budget", "Gradebook"; empty for
// another name.
std::string_view sample_title(std::string_view name);

// The builders, each running its steps on the scratch engine's active
// document; true only when every step succeeded.
bool build_sales_sample(Engine& engine, const SampleWarn& warn);
bool build_budget_sample(Engine& engine, const SampleWarn& warn);
bool build_grades_sample(Engine& engine, const SampleWarn& warn);

}  // namespace calvix::engine
