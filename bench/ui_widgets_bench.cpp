// bench/ui_widgets_bench.cpp — the widgets' cost per frame, in headless
// frames (a toolkit context without a window, with the program's fonts).
//
// BM_PaintIcons: all 131 icons at 16 and at 30 points into one draw list
// (cleared each round, as a frame would). Items: icons painted.
//
// BM_ColorPickerFrame: one frame of the open picker with its 60 theme, 10
// standard and 10 recent swatches. Items: frames.
//
// BM_ComboOpenFrame/N: one frame of a combo box whose popup is open over N
// rows (1,000 and 100,000); the rows out of view are not laid out. Counter
// frame_heap_bytes: bytes allocated per frame (the toolkit's own included),
// which must not grow with N. Items: frames.
//
// BM_FilteredComboFrame: one frame of the ribbon's filterable combo open over
// 2,000 font names with the two-letter filter "ar". Items: frames.
//
// BM_PrinterLabels: the labels of 1,000 printers whose display names
// collide in pairs and with other printers' system names. Items: printers.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <array>
#include <new>
#include <string>
#include <vector>

#include "bench/live_heap.h"
#include "ostrel-libs/ui/combo/combo.h"
#include "ui/printing/printer_labels.h"
#include "ui/theme/font_setup.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/allocator.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/color_picker.h"
#include "ui/widgets/icon_painter.h"
#include "ui/widgets/ribbon_combo.h"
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

// The toolkit's allocations go through the counting allocator too, so the
// frame's heap counter sees them. Set before the benchmark's context exists:
// the toolkit's allocator takes its bytes from it.
void count_toolkit_allocations() {
    toolkit::set_raw_memory({[](std::size_t n) noexcept -> void* {
                                 try {
                                     return bench::counted_alloc(n);
                                 } catch (const std::bad_alloc&) {
                                     return nullptr;
                                 }
                             },
                             [](void* p) noexcept { bench::counted_free(p); }});
}

void BM_ComboOpenFrame(benchmark::State& state) {
    count_toolkit_allocations();
    const auto rows = static_cast<int>(state.range(0));
    std::vector<std::string> labels;
    labels.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) labels.push_back("Row " + std::to_string(i));
    toolkit::Context context{1440, 900};
    context.install_fonts(theme::setup_fonts(0));
    int current = rows / 2, picked = -1;
    std::int64_t drawn = 0;
    const auto frame = [&](bool open) {
        begin(context);
        ImGui::SetCursorScreenPos(ImVec2(200, 100));
        ostrel::ui::Combo combo;
        combo.id_source = ostrel::ui::id_of("bench_combo");
        combo.selected_text = labels[static_cast<std::size_t>(current)];
        if (open)
            ostrel::ui::open_combo_popup(
                ostrel::ui::combo_popup_id(ostrel::ui::combo_box_id(combo.id_source)));
        ostrel::ui::combo_popup_ui(context.memory(), std::move(combo), [&] {
            ImGuiListClipper clipper;
            clipper.Begin(rows);
            while (clipper.Step())
                for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                    ImGui::PushID(i);
                    ++drawn;
                    if (ImGui::Selectable(labels[static_cast<std::size_t>(i)].c_str(),
                                          i == current))
                        picked = i;
                    ImGui::PopID();
                }
        });
        end(context);
    };
    frame(true);
    for (int i = 0; i < 4; ++i) frame(false);
    const std::int64_t before = bench::allocated_heap_bytes();
    drawn = 0;
    for (auto _ : state) frame(false);
    // The rows laid out per frame: those in view, whatever the list's length.
    state.counters["rows_drawn"] =
        static_cast<double>(drawn) /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    const std::int64_t allocated = bench::allocated_heap_bytes() - before;
    state.counters["frame_heap_bytes"] =
        static_cast<double>(allocated) /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    benchmark::DoNotOptimize(picked);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ComboOpenFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FilteredComboFrame(benchmark::State& state) {
    std::vector<std::string> names;
    const std::array<const char*, 8> stems{"Arial",   "Aptos",   "Calibri",  "Cambria",
                                           "Georgia", "Verdana", "Garamond", "Tahoma"};
    for (int i = 0; i < 2000; ++i)
        names.push_back(std::string(stems[static_cast<std::size_t>(i) % stems.size()]) + " " +
                        std::to_string(i));
    std::vector<RibbonComboItem> items;
    for (const std::string& n : names) items.push_back(RibbonComboItem{n, 0, n});
    toolkit::Context context{1440, 900};
    context.install_fonts(theme::setup_fonts(0));
    const toolkit::Id field_key = toolkit::id_of("bench_font_field");
    const auto frame = [&](std::vector<toolkit::InputEvent> events) {
        toolkit::RawInput input;
        input.events = std::move(events);
        context.begin_frame(std::move(input));
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1440, 900));
        ImGui::Begin("bench.widgets", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ImGui::SetCursorScreenPos(ImVec2(200, 100));
        Response field = interact("bench_font_field", ImVec2(160, 24));
        (void)field_key;
        benchmark::DoNotOptimize(
            ribbon_combo(context, field, "font", "Calibri 2", items, RibbonComboOptions{}));
        end(context);
    };
    frame({});
    // Open it through the field and type the filter.
    frame({toolkit::PointerMoved{210, 110},
           toolkit::PointerButtonEvent{210, 110, toolkit::PointerButton::Primary, true, {}}});
    frame({toolkit::PointerButtonEvent{210, 110, toolkit::PointerButton::Primary, false, {}}});
    for (int i = 0; i < 3; ++i) frame({});
    frame({toolkit::TextEvent{"ar"}});
    for (int i = 0; i < 3; ++i) frame({});
    for (auto _ : state) frame({});
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FilteredComboFrame)->Unit(benchmark::kMicrosecond);

void BM_PrinterLabels(benchmark::State& state) {
    std::vector<ostrel::print::PrinterInfo> printers;
    for (int i = 0; i < 1000; ++i) {
        // Pairs share a display name; every tenth printer is named like
        // another's first label.
        ostrel::print::PrinterInfo p;
        p.name = i % 10 == 9
                     ? "Laser " + std::to_string(i / 2 - 1) + " (P" + std::to_string(i - 1) + ")"
                     : "P" + std::to_string(i);
        p.description = "Laser " + std::to_string(i / 2);
        printers.push_back(std::move(p));
    }
    for (auto _ : state) benchmark::DoNotOptimize(printing::printer_labels(printers));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_PrinterLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace calvix::ui

BENCHMARK_MAIN();
