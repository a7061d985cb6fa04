// The conditional formats' caches (the figures of a rule's ranges, shared by
// rules over the same ranges; a rule formula's value per cell; the parts of a
// formula that are the same at every cell) against the plain evaluation:
// every cell of a sheet styled with the caches, twice so that the second
// time is served from them, and with the plain-evaluation switch on; the
// doors tallied (core/speed_devices.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "core/clock.h"
#include "core/plain_evaluation.h"
#include "core/speed_devices.h"
#include "engine/cond_format/cond_format_style.h"
#include "model/rules/conditional_format.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace cache_devices {
namespace {

using model::CfRule;
using model::CondFormat;
using K = model::CfValueKind;

model::Style bold() {
    model::Style s;
    s.font.bold = true;
    return s;
}

// A1:A12 numbers (fractions whose sums round, a repeat, a text, a blank),
// B1:B12 other numbers; rules of every kind over A1:A12, two over the same
// ranges (their figures are shared), and formula rules whose formulas have
// parts the same at every cell.
model::Workbook book() {
    model::Workbook wb = model::Workbook::new_workbook();
    model::Sheet& sheet = wb.sheet_mut(0);
    const double a[] = {0.1, 0.2, 0.3, 1e16, -1e16, 0.1, 7, 2.5, -3, 0.7};
    for (std::uint32_t i = 0; i < 10; ++i) (void)sheet.set_value(i, 0, Value::number(a[i]));
    (void)sheet.set_value(10, 0, Value::text_from_str("x"));
    for (std::uint32_t i = 0; i < 12; ++i) (void)sheet.set_value(i, 1, Value::number(i * 0.3));
    const RangeRef range = *parse_range_ref("A1:A12");
    const auto add = [&](CfRule rule, std::uint32_t priority) {
        sheet.cond_formats.write().push_back(CondFormat{{range}, std::move(rule), priority, false});
    };
    add({CfRule::Top10{false, true, 30, bold()}}, 1);
    add({CfRule::AboveAverage{false, false, 0, bold()}}, 2);
    add({CfRule::AboveAverage{true, true, 1, bold()}}, 3);
    add({CfRule::Duplicate{bold()}}, 4);
    add({CfRule::ColorScale{{{K{K::Min{}}, model::Color::rgb(0xFFFFFF)},
                             {K{K::Formula{"=AVERAGE($B$1:$B$12)"}}, model::Color::rgb(0x00FF00)},
                             {K{K::Max{}}, model::Color::rgb(0xFF0000)}}}},
        5);
    add({CfRule::DataBar{K{K::Percentile{40}}, K{K::Formula{"=MAX($A$1:$A$12)*0.9"}},
                         model::Color(), true, false}},
        6);
    add({CfRule::IconSet{"3Arrows", {}, false, true}}, 7);
    add({CfRule::Expression{"=A1>SUM($B$1:$B$12)/12+B1", bold()}}, 8);
    add({CfRule::CellIs{model::RuleOperator::Between, "=SUM($A$1:$A$3)", std::string("=B1*2"),
                        bold()}},
        9);
    return wb;
}

// Every cell's outcome of A1:B12, as lines.
std::string outcomes(const model::Workbook& wb, CfStatsCache& cache) {
    std::ostringstream out;
    const FixedClock clock(1717200000000.0);
    for (std::uint32_t row = 0; row < 12; ++row)
        for (std::uint32_t col = 0; col < 2; ++col) {
            const std::optional<CfOutcome> o = cond_format_style(cache, wb, 0, row, col, clock);
            out << CellRef{row, col}.to_a1() << ":";
            if (!o) {
                out << " none\n";
                continue;
            }
            if (o->style) out << " bold " << o->style->font.bold;
            if (o->icon) out << " icon " << o->icon->first << " " << o->icon->second;
            if (o->data_bar) out << " bar " << o->data_bar->fill;
            if (o->color_scale)
                out << " scale " << int(o->color_scale->r) << "," << int(o->color_scale->g) << ","
                    << int(o->color_scale->b);
            out << " hide " << o->hide_value << "\n";
        }
    return out.str();
}

TEST(CondFormatDevices, CachesAgainstThePlainEvaluation) {
    const model::Workbook wb = book();
    DeviceCounts switch_off, switch_on;
    std::string devices, again, plain;
    {
        const DeviceTally tally;
        CfStatsCache cache;
        devices = outcomes(wb, cache);
        again = outcomes(wb, cache);
        switch_off = tally.counts();
    }
    {
        const DeviceTally tally;
        const PlainEvaluation off;
        CfStatsCache cache;
        plain = outcomes(wb, cache);
        switch_on = tally.counts();
    }
    EXPECT_EQ(devices, plain);
    EXPECT_EQ(again, plain);
    EXPECT_EQ(unchecked_devices(DeviceComparison::CondFormat, switch_off, switch_on), "");
}

}  // namespace
}  // namespace cache_devices
}  // namespace calvix::engine
