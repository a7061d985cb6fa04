// ui/backstage/print_preview.h — the Print page's preview column: a picture
// of one composed page as the printer gets it (cells with their borders
// and fills, gridlines, headings, centring, headers and footers, objects,
// at the page's scale), its caption and the page stepper.
//
// The picture is drawn from the page the print job itself draws: the job's
// page is drawn once into a recording PDF page whenever the preview is
// composed again or another page is shown, and replayed every frame.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdf/pdf_document.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/window_state.h"
#include "ui/grid_cell/texture.h"
#include "ui/theme/palette.h"

namespace calvix::ui::backstage {

struct PageFrame;

// The box the picture fits in.
inline constexpr float kPreviewBoxWidth = 440, kPreviewBoxHeight = 520;
// The most vertices the picture adds to its draw list when the renderer
// indexes a list's vertices in 16 bits.
inline constexpr unsigned kPreviewVertexBudget = 60000;

// A page record's paper size in points: 612 × 792 where a member is missing
// or not a finite number above 1.
ImVec2 preview_paper_size(const Json& page);
// The picture's size: the paper scaled to fit 440 × 520.
ImVec2 preview_picture_size(ImVec2 paper);

// The drawn page the picture shows, with the key it was drawn for.
struct PreviewPicture {
    std::uint64_t run = 0;  // the preview composition (`PrintPageState::preview_runs`)
    std::uint64_t page_index = 0;
    std::optional<pdf::PdfPage> page;           // none when the job could not draw it
    std::vector<grid::TextureHandle> textures;  // one per image of the page
};

// The picture of the shown page for the print parameters, drawn again
// when the preview was composed again or another page is shown.
const PreviewPicture& preview_picture(PageFrame& frame, PrintPageState& state, const Json& params);

// The column: the picture of page `state.page_index` (clamped to the list),
// its caption and the stepper; "Nothing to print." for an empty list.
void print_preview_column(PageFrame& frame, const std::vector<Json>& pages, PrintPageState& state,
                          const Json& params, float column_width);

}  // namespace calvix::ui::backstage
