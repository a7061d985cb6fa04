// functions/forecast/catalogue.h — the section builder of the
// exponential-smoothing forecast functions.
#pragma once

#include <vector>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// FORECAST.ETS, FORECAST.ETS.CONFINT, FORECAST.ETS.SEASONALITY and
// FORECAST.ETS.STAT, category Statistical, none volatile.
std::vector<FunctionEntry> forecast_section();

}  // namespace calvix::functions
