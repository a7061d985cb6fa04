// ui/backstage/print_preview.h — the Print page's preview column: a small
// picture of one composed page (cell text only, at the page's scale inside
// the sheet's margins), its caption and the page stepper.
//
// The picture is laid out from the cached page list every frame; the caps
// of 201 rows and 61 columns and the stops at the printable edges bound the
// work however large the printed range is.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/app/window_state.h"
#include "ui/theme/palette.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::ui::backstage {

struct PageFrame;

// The most rows and columns past the first that one page paints.
inline constexpr std::uint32_t kPreviewExtraRows = 200;
inline constexpr std::uint32_t kPreviewExtraColumns = 60;
// The box the picture fits in, and the most a margin counts, in inches.
inline constexpr float kPreviewBoxWidth = 440, kPreviewBoxHeight = 520;
inline constexpr double kPreviewMarginCap = 3;
// The most vertices the picture's texts add to its draw list (which the
// toolkit indexes in 16 bits).
inline constexpr unsigned kPreviewVertexBudget = 60000;

// A page record's paper size in points: 612 × 792 where a member is missing
// or not a finite number above 1.
ImVec2 preview_paper_size(const Json& page);
// The picture's size: the paper scaled to fit 440 × 520.
ImVec2 preview_picture_size(ImVec2 paper);

// One cell text as the picture paints it: anchored at its left-centre (or
// right-centre for a number) point and clipped to `clip_min`–`clip_max`.
struct PreviewText {
    std::string text;
    ImVec2 anchor;
    bool right_aligned = false;
    ImVec2 clip_min, clip_max;
    std::uint32_t row = 0, col = 0;
};
struct PreviewLayout {
    // The printable area on screen; empty when nothing is painted.
    ImVec2 area_min, area_max;
    float font_size = 0;
    // The rows visited (drawn or run past); at most 201.
    std::uint32_t rows_drawn = 0;
    std::vector<PreviewText> texts;
};

// The cells of `page` inside the picture `rect_min`–`rect_max` of a paper
// `paper_width` points wide; none when the record names no usable range
// and sheet of `workbook`.
std::optional<PreviewLayout> preview_page_layout(ImVec2 rect_min, ImVec2 rect_max,
                                                 float paper_width, const Json& page,
                                                 const model::Workbook& workbook);
// Paints the layout's texts in palette slot 28 (black).
void paint_print_preview_page(ImDrawList& painter, const PreviewLayout& layout,
                              const theme::Palette& palette);

// The column: the picture of page `page_index` (clamped to the list), its
// caption and the stepper; "Nothing to print." for an empty list.
void print_preview_column(PageFrame& frame, const std::vector<Json>& pages,
                          std::uint64_t& page_index, float column_width);

}  // namespace calvix::ui::backstage
