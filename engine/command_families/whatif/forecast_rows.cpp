// engine/command_families/whatif/forecast_rows.cpp — forecast sheet formulas.
#include "engine/command_families/whatif/forecast_rows.h"

#include <charconv>

#include "model/cells/formula.h"

namespace calvix::engine {

namespace {

// The shortest decimal text that reads back as the same double (0.95).
std::string shortest_number(double x) {
    // The shortest form of a double fits well within 64 characters. to_chars ignores the locale,
    // so the decimal mark is a point and cannot be confused with the commas between arguments.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

[[nodiscard]] calvix::Expected<void, std::string> put_formula(model::Sheet& sheet,
                                                              std::uint32_t row0, std::uint32_t col,
                                                              const std::string& text,
                                                              std::uint32_t style) {
    // The cell is stored with an empty value beside its formula.
    model::Cell cell{Value(), model::FormulaPtr::make(model::Formula::from_text(text)), style};
    return sheet.set_cell(row0, col, std::move(cell));
}

}  // namespace

calvix::Expected<void, std::string> write_forecast_row(model::Sheet& sheet, std::uint32_t row,
                                                       const ForecastRow& desc) {
    // Row 0 has to be refused before the subtraction below, which would wrap to the largest 32-bit
    // number.
    if (row == 0) return std::unexpected(std::string("a forecast row is numbered from 1"));
    const std::string r = std::to_string(row);
    const std::uint32_t row0 = row - 1;
    const std::string forecast =
        "=FORECAST.ETS(A" + r + ',' + desc.values + ',' + desc.timeline + ',' + desc.trailing + ')';
    // Column indexes start at 0, so 2, 3 and 4 are C, D and E, while the formula text uses the row
    // number from 1.
    if (auto written = put_formula(sheet, row0, 2, forecast, desc.style); !written) return written;
    if (!desc.confidence) return {};
    // Has no equals sign because it follows a reference: for row 5 the lower bound reads
    // =C5-FORECAST.ETS.CONFINT(A5,...) and the upper one has a plus instead.
    const std::string bound = "FORECAST.ETS.CONFINT(A" + r + ',' + desc.values + ',' +
                              desc.timeline + ',' + shortest_number(*desc.confidence) + ',' +
                              desc.trailing + ')';
    if (auto written = put_formula(sheet, row0, 3, "=C" + r + '-' + bound, desc.style); !written)
        return written;
    return put_formula(sheet, row0, 4, "=C" + r + '+' + bound, desc.style);
}

}  // namespace calvix::engine
