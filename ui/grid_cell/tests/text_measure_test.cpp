// Cell text widths in the interface's fonts: the layout width when exact,
// the sum of advances plus 0.5 otherwise, and the estimate without the font.
#include "ui/grid_cell/text_measure.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/text_metrics/estimate_text_width.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {
namespace {

// Compares measure_text_with_fonts with the engine's estimate and with its own results at another
// size and mode. The check without a context needs no font and runs first; the others are skipped
// where this font file does not exist. Only the regular, upright family for Calibri is installed
// under a cell name, so a different family has to fall back to the estimate.
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A context whose only cell family is the plain cell font, in DejaVu Sans.
std::unique_ptr<toolkit::Context> context_with_cell_font() {
    std::ifstream in(kDejaVu, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    toolkit::FontDefinitions d = toolkit::FontDefinitions::toolkit_default();
    d.insert("dv", toolkit::FontData{bytes, 0});
    // The theme supplies the name, so the font is registered under the same family that the
    // measurer looks up.
    const std::string cell(theme::cell_font_family("Calibri", false, false));
    d.families[toolkit::FontFamily::named(cell)] = {"dv"};
    auto context = std::make_unique<toolkit::Context>();
    context->install_fonts(d);
    // One empty frame runs before the context is handed over, because the measurer accepts only an
    // atlas that has been built.
    context->begin_frame(toolkit::RawInput{});
    context->end_frame();
    return context;
}

TEST(MeasureTextWithFonts, LayoutWidthAdvancesOrTheEstimate) {
    model::Style calibri;
    calibri.font.size = 12;
    EXPECT_EQ(measure_text_with_fonts(nullptr, "Total", calibri, true),
              engine::estimate_text_width("Total", 12, false))
        << "no interface yet";
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto context = context_with_cell_font();
    const float exact = measure_text_with_fonts(context->imgui(), "Total", calibri, true);
    const float quick = measure_text_with_fonts(context->imgui(), "Total", calibri, false);
    EXPECT_GT(exact, 20.0f);
    EXPECT_NEAR(quick, exact + 0.5f, 0.75f) << "the advances add up to about the layout";
    // Empty text adds no advances, which leaves just the constant 0.5.
    EXPECT_EQ(measure_text_with_fonts(context->imgui(), "", calibri, false), 0.5f);
    model::Style big = calibri;
    big.font.size = 24;
    // 12 points are 16 pixels and 24 points are 32, so the width doubles to within rounding.
    EXPECT_NEAR(measure_text_with_fonts(context->imgui(), "Total", big, true), 2 * exact, 0.75f);
    model::Style courier = calibri;
    courier.font.name = "Courier New";
    EXPECT_EQ(measure_text_with_fonts(context->imgui(), "Total", courier, true),
              engine::estimate_text_width("Total", 12, false))
        << "a family that is not loaded";
}

}  // namespace
}  // namespace calvix::ui::grid
