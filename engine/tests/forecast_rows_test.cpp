// The formulas of a forecast row.
#include "engine/command_families/whatif/forecast_rows.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

// Row and column count from zero. An absent cell and a cell without a formula both give "".
std::string text_at(const model::Sheet& sheet, std::uint32_t r, std::uint32_t c) {
    model::CellPtr cell = sheet.cells().get(r, c);
    return cell && cell->formula ? std::string(cell->formula->text()) : "";
}

TEST(ForecastRows, WithAndWithoutConfidence) {
    model::Sheet sheet("Forecast");
    // In order: values, timeline, the trailing arguments, the style and the confidence level.
    ForecastRow desc{"$B$2:$B$25", "$A$2:$A$25", "1,1,1", 7, 0.95};
    // The row number is one-based, so 14 writes to index 13 and its formulas refer to A14 and C14.
    ASSERT_TRUE(write_forecast_row(sheet, 14, desc));
    EXPECT_EQ(text_at(sheet, 13, 2), "FORECAST.ETS(A14,$B$2:$B$25,$A$2:$A$25,1,1,1)");
    EXPECT_EQ(text_at(sheet, 13, 3),
              "C14-FORECAST.ETS.CONFINT(A14,$B$2:$B$25,$A$2:$A$25,0.95,1,1,1)");
    EXPECT_EQ(text_at(sheet, 13, 4),
              "C14+FORECAST.ETS.CONFINT(A14,$B$2:$B$25,$A$2:$A$25,0.95,1,1,1)");
    EXPECT_EQ(sheet.cells().get(13, 3)->style, 7u);
    EXPECT_TRUE(sheet.cells().get(13, 2)->value.is_empty());

    // Without a confidence level only column C is written.
    desc.confidence.reset();
    ASSERT_TRUE(write_forecast_row(sheet, 15, desc));
    EXPECT_NE(text_at(sheet, 14, 2), "");
    EXPECT_EQ(sheet.cells().get(14, 3), nullptr);
    // Row 0 does not exist and 2,000,000 lies beyond the sheet; both are refused.
    EXPECT_FALSE(write_forecast_row(sheet, 0, desc));
    EXPECT_FALSE(write_forecast_row(sheet, 2'000'000, desc));
}

}  // namespace
}  // namespace calvix::engine
