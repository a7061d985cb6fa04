// bench/ui_widgets_bench.cpp — the widgets' cost per frame, in headless
// frames (a toolkit context without a window, with the program's fonts).
//
// BM_PaintIcons: all 131 icons at 16 and at 30 points into one draw list
// (cleared each round, as a frame would). Items: icons painted.
//
// BM_ColorPickerFrame: one frame of the open picker with its 60 theme, 10
// standard and 10 recent swatches. Items: frames.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "ui/theme/font_setup.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/color_picker.h"
#include "ui/widgets/icon_painter.h"
#include "ui/widgets/toolkit_state.h"

namespace calvix::ui {
namespace {

void begin(toolkit::Context& context) {
    context.begin_frame(toolkit::RawInput{});
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1440, 900));
    ImGui::Begin("bench.widgets", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
}

void end(toolkit::Context& context) {
    ImGui::End();
    benchmark::DoNotOptimize(context.end_frame());
}

void BM_PaintIcons(benchmark::State& state) {
    toolkit::Context context{1440, 900};
    context.install_fonts(theme::setup_fonts(0));
    begin(context);
    end(context);
    begin(context);
    ImDrawList list(ImGui::GetDrawListSharedData());
    const IconColors colors = icon_colors(theme::Palette::light());
    const theme::Color main{0x24, 0x24, 0x24, 255};
    for (auto _ : state) {
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        for (int code = 0; code < kIconCount; ++code) {
            const float x = static_cast<float>(code % 40) * 34;
            const float y = static_cast<float>(code / 40) * 34;
            paint_icon(list, ImVec2(x, y), ImVec2(x + 16, y + 16), static_cast<Icon>(code), main,
                       colors);
            paint_icon(list, ImVec2(x, y + 200), ImVec2(x + 30, y + 230), static_cast<Icon>(code),
                       main, colors);
        }
        benchmark::DoNotOptimize(list.VtxBuffer.Data);
    }
    end(context);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kIconCount * 2);
}
BENCHMARK(BM_PaintIcons)->Unit(benchmark::kMicrosecond);

void BM_ColorPickerFrame(benchmark::State& state) {
    toolkit::Context context{1440, 900};
    context.install_fonts(theme::setup_fonts(0));
    std::vector<std::string> recent;
    for (std::uint32_t i = 0; i < 10; ++i) recent.push_back(hex_color_text(0x102030 * (i + 1)));
    set_recent_colors(context, recent);
    const std::array<std::uint32_t, 12> theme = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A,
                                                 0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000,
                                                 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};
    for (auto _ : state) {
        begin(context);
        benchmark::DoNotOptimize(color_palette(context, theme, "No Color", true));
        end(context);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ColorPickerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
