// ui/backstage/page_picture.h — a composed printed page on the screen: the
// drawing operations a recording PDF page kept, replayed into a draw list
// at the picture's scale, so the picture shows what the printer gets.
//
// Text is drawn in the interface's font nearest the page's standard font
// and stretched to the width the page's font gives it, so lines, borders
// and text take the places they take on paper.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <span>
#include <vector>

#include "pdf/pdf_document.h"
#include "ui/grid_cell/texture.h"

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::backstage {

// One texture per image of `page`, in its order (each without a toolkit id
// when no renderer is installed).
std::vector<grid::TextureHandle> page_image_textures(toolkit::Context& context,
                                                     const pdf::PdfPage& page);

// The interface font family a standard font is shown in.
const char* picture_font_family(pdf::PdfStandardFont font);

// Paints `page` into `min`–`max` (its whole paper), within the painter's
// current clip. Painting stops once the list holds `vertex_budget`
// vertices (0: no bound), for a renderer that indexes them in 16 bits.
void paint_page_picture(ImDrawList& painter, const pdf::PdfPage& page, ImVec2 min, ImVec2 max,
                        std::span<const grid::TextureHandle> textures, unsigned vertex_budget = 0);

}  // namespace calvix::ui::backstage
