// functions/tests/forecast_catalogue_test.cpp — the four rows of the
// exponential-smoothing section and where the section sits in the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "functions/catalogue.h"
#include "functions/forecast/catalogue.h"
#include "functions/stats/catalogue.h"

namespace calvix::functions {
namespace {

// Expected values for one catalogue entry. kinds holds one character per argument kind, 1 for
// Scalar and 0 for any other, so "0011" means two non-scalar arguments followed by two scalar
// ones. The views point at string literals, which live as long as the program.
struct Row {
    std::string_view name, kinds;
    std::uint32_t min_args, max_args;
    std::string_view signature, description;
};

// clang-format off
const Row kRows[] = {
    {"FORECAST.ETS", "1001111", 3, 6, "FORECAST.ETS(target_date, values, timeline, [seasonality], [data_completion], [aggregation])", "Forecasts a value by additive (AAA) exponential smoothing."},
    {"FORECAST.ETS.CONFINT", "1001111", 3, 7, "FORECAST.ETS.CONFINT(target_date, values, timeline, [confidence_level], [seasonality], [data_completion], [aggregation])", "Half-width of the confidence interval around a FORECAST.ETS value."},
    {"FORECAST.ETS.SEASONALITY", "0011", 2, 4, "FORECAST.ETS.SEASONALITY(values, timeline, [data_completion], [aggregation])", "Length of the repeating pattern detected in a time series."},
    {"FORECAST.ETS.STAT", "001111", 3, 6, "FORECAST.ETS.STAT(values, timeline, statistic_type, [seasonality], [data_completion], [aggregation])", "A statistic of the FORECAST.ETS model: 1 alpha, 2 beta, 3 gamma, 4 MASE, 5 SMAPE, 6 MAE, 7 RMSE, 8 step size."},
};
// clang-format on

TEST(ForecastCatalogue, Rows) {
    const std::vector<FunctionEntry> rows = forecast_section();
    // The loop indexes kRows with the section's own positions, so a longer section would read past
    // the table if the test went on. Order counts as well, since rows are matched by position and
    // not by name.
    ASSERT_EQ(rows.size(), std::size(kRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& want = kRows[i];
        const FunctionEntry& got = rows[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name);
        std::string kinds;
        // Encoding the kinds as text lets one comparison check both their number and their order,
        // and a failure prints the two patterns side by side.
        for (ArgKind k : got.arg_kinds) kinds += k == ArgKind::Scalar ? '1' : '0';
        EXPECT_EQ(kinds, want.kinds);
        EXPECT_EQ(got.min_args, want.min_args);
        EXPECT_EQ(got.max_args, want.max_args);
        EXPECT_EQ(got.signature, want.signature);
        EXPECT_EQ(got.description, want.description);
        EXPECT_EQ(got.category, FunctionCategory::Statistical);
        EXPECT_FALSE(got.is_volatile);
    }
}

TEST(ForecastCatalogue, FollowsTheStatisticalSection) {
    const FunctionCatalogue& catalogue = function_catalogue_init();
    const FunctionEntry* last_stat = catalogue.find("GAUSS");
    const FunctionEntry* first_ets = catalogue.find("FORECAST.ETS");
    // Both lookups can return null, and the pointer step below is meaningful only for found
    // entries.
    ASSERT_TRUE(last_stat && first_ets);
    // Comparing addresses works because both pointers lead into the same catalogue, whose entries
    // must lie next to each other in section order. An entry added after GAUSS in the statistical
    // section would break this.
    EXPECT_EQ(first_ets, last_stat + 1);
}

}  // namespace
}  // namespace calvix::functions
