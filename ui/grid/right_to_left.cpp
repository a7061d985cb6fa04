// ui/grid/right_to_left.cpp — the mirroring pass over the grid's draw list.
//
// The toolkit keeps no shapes, only vertices, so the pass tells them apart
// by what they are drawn with: plain shapes (fills, outlines, lines) use
// the atlas's white pixel or its line texture and are mirrored point by
// point; glyphs are quads of other atlas texels, grouped into runs along a
// line and moved whole; images are quads of a texture of their own and
// are moved whole too.
#include "ui/grid/right_to_left.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace calvix::ui::grid {

namespace {

enum class VertexKind : unsigned char { Shape, Glyph, Image, Moved };

struct Quad {
    int first = 0;  // its 4 vertices start here
    int command = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Quad quad_at(const ImDrawList& list, int first, int command) {
    Quad q{first, command, 1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = first; i < first + 4 && i < list.VtxBuffer.Size; ++i) {
        const ImVec2 p = list.VtxBuffer[i].pos;
        q.x0 = std::min(q.x0, p.x);
        q.y0 = std::min(q.y0, p.y);
        q.x1 = std::max(q.x1, p.x);
        q.y1 = std::max(q.y1, p.y);
    }
    return q;
}

void move_vertices(ImDrawList& list, int first, int end, float dx) {
    for (int i = std::max(first, 0); i < end && i < list.VtxBuffer.Size; ++i)
        list.VtxBuffer[i].pos.x += dx;
}

// Whether `next` continues the run whose last glyph is `last` and whose
// box is `run`: the same command, on the same line, after it and near.
bool continues(const Quad& run, const Quad& last, const Quad& next) {
    if (next.command != last.command) return false;
    const float height = std::max(run.y1 - run.y0, 1.0f);
    const float overlap = std::min(run.y1, next.y1) - std::max(run.y0, next.y0);
    if (overlap < 0.3f * std::min(height, next.y1 - next.y0)) return false;
    return next.x0 >= last.x0 - 0.5f && next.x0 - last.x1 <= height;
}

}  // namespace

MirrorStart begin_mirrored_part(ImDrawList& painter) {
    painter.AddDrawCmd();
    return {painter.CmdBuffer.Size - 1, painter.VtxBuffer.Size};
}

void mirror_right_to_left(ImDrawList& painter, MirrorStart start, float axis,
                          std::span<const ObjectPaintRange> objects) {
    const int count = painter.VtxBuffer.Size;
    if (start.vertex >= count) {
        painter.AddDrawCmd();
        return;
    }
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const ImTextureID atlas_texture = atlas ? atlas->TexID : nullptr;
    const ImVec2 white = atlas ? atlas->TexUvWhitePixel : ImVec2(0, 0);
    // The atlas's line texture: one block of rows, one per width.
    ImVec4 lines(1, 1, 0, 0);
    if (atlas)
        for (const ImVec4& uv : atlas->TexUvLines) {
            lines.x = std::min(lines.x, std::min(uv.x, uv.z));
            lines.y = std::min(lines.y, std::min(uv.y, uv.w));
            lines.z = std::max(lines.z, std::max(uv.x, uv.z));
            lines.w = std::max(lines.w, std::max(uv.y, uv.w));
        }

    const int n = count - start.vertex;
    std::vector<VertexKind> kind(static_cast<std::size_t>(n), VertexKind::Shape);
    std::vector<int> command(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < painter.CmdBuffer.Size; ++c) {
        const ImDrawCmd& cmd = painter.CmdBuffer[c];
        if (cmd.UserCallback) continue;
        for (unsigned e = 0; e < cmd.ElemCount; ++e) {
            const int v = static_cast<int>(cmd.VtxOffset) +
                          static_cast<int>(painter.IdxBuffer[static_cast<int>(cmd.IdxOffset + e)]);
            if (v < start.vertex || v >= count) continue;
            const auto at = static_cast<std::size_t>(v - start.vertex);
            command[at] = c;
            if (cmd.TextureId != atlas_texture) {
                kind[at] = VertexKind::Image;
                continue;
            }
            const ImVec2 uv = painter.VtxBuffer[v].uv;
            const bool plain =
                (std::abs(uv.x - white.x) < 1e-6f && std::abs(uv.y - white.y) < 1e-6f) ||
                (uv.x >= lines.x && uv.x <= lines.z && uv.y >= lines.y && uv.y <= lines.w);
            kind[at] = plain ? VertexKind::Shape : VertexKind::Glyph;
        }
    }
    // Floating objects move whole, keeping what they drew as drawn.
    for (const ObjectPaintRange& object : objects) {
        const float dx = axis - (object.rect.x0 + object.rect.x1);
        for (int i = std::max(object.first_vertex, start.vertex);
             i < object.end_vertex && i < count; ++i) {
            painter.VtxBuffer[i].pos.x += dx;
            kind[static_cast<std::size_t>(i - start.vertex)] = VertexKind::Moved;
        }
    }

    std::vector<Quad> run;  // the glyphs of the text run being gathered
    Quad box;
    const auto end_run = [&] {
        if (run.empty()) return;
        const float dx = axis - (box.x0 + box.x1);
        for (const Quad& q : run) move_vertices(painter, q.first, q.first + 4, dx);
        run.clear();
    };
    for (int i = start.vertex; i < count;) {
        const auto at = static_cast<std::size_t>(i - start.vertex);
        switch (kind[at]) {
            case VertexKind::Moved:
                ++i;
                break;
            case VertexKind::Shape:
                painter.VtxBuffer[i].pos.x = axis - painter.VtxBuffer[i].pos.x;
                ++i;
                break;
            case VertexKind::Image: {
                end_run();
                const Quad q = quad_at(painter, i, command[at]);
                move_vertices(painter, i, i + 4, axis - (q.x0 + q.x1));
                i += 4;
                break;
            }
            case VertexKind::Glyph: {
                const Quad q = quad_at(painter, i, command[at]);
                if (!run.empty() && !continues(box, run.back(), q)) end_run();
                if (run.empty()) {
                    box = q;
                } else {
                    box.x0 = std::min(box.x0, q.x0);
                    box.y0 = std::min(box.y0, q.y0);
                    box.x1 = std::max(box.x1, q.x1);
                    box.y1 = std::max(box.y1, q.y1);
                }
                run.push_back(q);
                i += 4;
                break;
            }
        }
    }
    end_run();

    // The clip of every command that holds only mirrored shapes.
    for (int c = start.command; c < painter.CmdBuffer.Size; ++c) {
        ImDrawCmd& cmd = painter.CmdBuffer[c];
        if (cmd.UserCallback || cmd.ElemCount == 0) continue;
        const int first = static_cast<int>(cmd.VtxOffset) +
                          static_cast<int>(painter.IdxBuffer[static_cast<int>(cmd.IdxOffset)]);
        if (first < start.vertex) continue;
        const float x0 = cmd.ClipRect.x, x1 = cmd.ClipRect.z;
        cmd.ClipRect.x = axis - x1;
        cmd.ClipRect.z = axis - x0;
    }
    // What follows is drawn with the current clip, unmirrored.
    painter.AddDrawCmd();
}

}  // namespace calvix::ui::grid
