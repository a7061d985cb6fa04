// ui/grid_cell/tests/paint_list.h — a plain (not anti-aliased) draw list in
// a running headless frame, so tests can read the exact shapes painted.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <memory>

#include "ui/grid_cell/cell_painter.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid::testing {

struct PaintList {
    toolkit::Context context;
    std::unique_ptr<ImDrawList> list;

    PaintList() {
        context.begin_frame({});
        list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        list->_ResetForNewFrame();
        list->Flags = ImDrawListFlags_None;
        list->PushClipRectFullScreen();
        list->PushTextureID(ImGui::GetIO().Fonts->TexID);
    }
    ~PaintList() { context.end_frame(); }

    CellPainter painter() { return CellPainter{list.get(), {-1e6f, -1e6f, 1e6f, 1e6f}, &context}; }
    int vertices() const { return list->VtxBuffer.Size; }
    ImVec2 vertex(int i) const { return list->VtxBuffer[i].pos; }
    ImU32 color(int i) const { return list->VtxBuffer[i].col; }

    // The bounds of the vertices from `from` to `to` (default: the end).
    ScreenRect bounds(int from = 0, int to = -1) const {
        if (to < 0) to = vertices();
        ScreenRect b{1e9f, 1e9f, -1e9f, -1e9f};
        for (int i = from; i < to; ++i) {
            const ImVec2 v = vertex(i);
            b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x),
                 std::max(b.y1, v.y)};
        }
        return b;
    }
};

}  // namespace calvix::ui::grid::testing
