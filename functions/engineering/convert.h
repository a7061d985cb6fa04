// functions/engineering/convert.h — CONVERT: a measurement from one unit of
// the table to another of the same category.
#pragma once

#include "functions/args.h"
#include "functions/engineering/units.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

// A temperature on `scale` in kelvin, and back.
double to_kelvin(TemperatureScale scale, double x) noexcept;
double from_kelvin(TemperatureScale scale, double kelvin) noexcept;

// The worker of CONVERT(number, from_unit, to_unit): unknown units and units
// of different categories are #N/A; a non-finite result is left to
// finish_result.
FnResult convert_units(Args args);

Value fn_convert(Args args, EvalContext& context);

}  // namespace calvix::functions
