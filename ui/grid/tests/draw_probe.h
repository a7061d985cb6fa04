// Reading the colour a frame's draw data paints at a point: the last shape
// covering the point (within its command's clip) wins, as on screen. Text
// glyphs count as solid boxes of their colour, which is enough to tell a
// cell that shows text from one that does not.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <optional>

namespace calvix::ui::grid::test {

inline std::optional<ImU32> colour_at(const ImDrawData* data, ImVec2 p) {
    std::optional<ImU32> top;
    if (!data) return top;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            const ImVec4& c = cmd.ClipRect;
            if (p.x < c.x || p.x >= c.z || p.y < c.y || p.y >= c.w) continue;
            for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const ImDrawVert& a =
                    list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + e]];
                const ImDrawVert& b =
                    list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + e + 1]];
                const ImDrawVert& d =
                    list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + e + 2]];
                const float den = (b.pos.y - d.pos.y) * (a.pos.x - d.pos.x) +
                                  (d.pos.x - b.pos.x) * (a.pos.y - d.pos.y);
                if (den == 0) continue;
                const float w1 = ((b.pos.y - d.pos.y) * (p.x - d.pos.x) +
                                  (d.pos.x - b.pos.x) * (p.y - d.pos.y)) /
                                 den;
                const float w2 = ((d.pos.y - a.pos.y) * (p.x - d.pos.x) +
                                  (a.pos.x - d.pos.x) * (p.y - d.pos.y)) /
                                 den;
                const float w3 = 1 - w1 - w2;
                if (w1 < 0 || w2 < 0 || w3 < 0) continue;
                const float alpha =
                    w1 * float(a.col >> 24) + w2 * float(b.col >> 24) + w3 * float(d.col >> 24);
                if (alpha < 128) continue;
                // The colour of the most opaque corner (anti-aliased edges
                // fade to transparent corners).
                const ImDrawVert* best = &a;
                if ((b.col >> 24) > (best->col >> 24)) best = &b;
                if ((d.col >> 24) > (best->col >> 24)) best = &d;
                top = best->col | 0xFF000000u;
            }
        }
    }
    return top;
}

// The colour as 0xRRGGBB.
inline unsigned rgb(ImU32 c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline unsigned rgb_at(const ImDrawData* data, ImVec2 p) {
    const auto c = colour_at(data, p);
    return c ? rgb(*c) : 0xFFFFFFFFu;
}

// How many vertices a frame's draw data holds: what its painting cost.
inline std::size_t vertices(const ImDrawData* data) {
    std::size_t n = 0;
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        n += static_cast<std::size_t>(data->CmdLists[l]->VtxBuffer.Size);
    return n;
}

}  // namespace calvix::ui::grid::test
