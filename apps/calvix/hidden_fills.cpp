// apps/calvix/hidden_fills.cpp — trimming the painted-over parts of flat
// fills out of a frame's draw data.
#include "apps/calvix/hidden_fills.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace calvix::app {

namespace {

// Smaller fills are left alone: they cost little to shade, and each one
// looked at costs a pass over the fills drawn after it.
constexpr float kLeastArea = 1024.0f;
// A fill that would break into more pieces than this stays whole.
constexpr std::size_t kMostPieces = 24;

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] float area() const { return (x1 - x0) * (y1 - y0); }
    [[nodiscard]] bool meets(const Box& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool whole(float v) {
    return std::floor(v) == v;
}

// A flat rectangle of the draw data: where it is drawn (its quad within its
// command's scissor) and the vertex its corners share but for the position.
struct Fill {
    int list = 0;
    unsigned first_index = 0;  // of its six indices in the list's index buffer
    Box region;
    ImDrawVert vertex{};
    bool opaque = false;  // paints its region whatever lies beneath
    bool trimmed = false;
    std::vector<Box> pieces;  // what stays of it, when trimmed
};

// The six indices at `i` as the toolkit lays out a rectangle: corners top
// left, top right, bottom right, bottom left, two triangles sharing the
// first and third. Its box, when they are one, all corners alike but for
// their place, on whole pixels.
std::optional<Box> flat_quad(const ImDrawList& list, const ImDrawCmd& cmd, unsigned i) {
    const ImDrawIdx* idx = list.IdxBuffer.Data + i;
    if (idx[3] != idx[0] || idx[4] != idx[2]) return std::nullopt;
    const auto vertex = [&](ImDrawIdx n) -> const ImDrawVert* {
        const std::size_t at = cmd.VtxOffset + n;
        return at < static_cast<std::size_t>(list.VtxBuffer.Size) ? &list.VtxBuffer.Data[at]
                                                                  : nullptr;
    };
    const ImDrawVert* a = vertex(idx[0]);
    const ImDrawVert* b = vertex(idx[1]);
    const ImDrawVert* c = vertex(idx[2]);
    const ImDrawVert* d = vertex(idx[5]);
    if (!a || !b || !c || !d) return std::nullopt;
    for (const ImDrawVert* v : {b, c, d})
        if (v->col != a->col || v->uv.x != a->uv.x || v->uv.y != a->uv.y) return std::nullopt;
    const Box box{a->pos.x, a->pos.y, c->pos.x, c->pos.y};
    if (b->pos.x != box.x1 || b->pos.y != box.y0 || d->pos.x != box.x0 || d->pos.y != box.y1)
        return std::nullopt;
    if (box.empty() || !whole(box.x0) || !whole(box.y0) || !whole(box.x1) || !whole(box.y1))
        return std::nullopt;
    return box;
}

std::vector<Fill> find_fills(const ImDrawData& draw, const FillTarget& target) {
    std::vector<Fill> fills;
    for (int l = 0; l < draw.CmdListsCount; ++l) {
        const ImDrawList& list = *draw.CmdLists[l];
        for (int c = 0; c < list.CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list.CmdBuffer[c];
            if (cmd.UserCallback) continue;
            const Box clip{cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w};
            // The renderer's scissor truncates the clip to whole pixels; on
            // whole pixels already it is the clip itself.
            if (!whole(clip.x0) || !whole(clip.y0) || !whole(clip.x1) || !whole(clip.y1)) continue;
            const unsigned end = cmd.IdxOffset + cmd.ElemCount;
            if (end > static_cast<unsigned>(list.IdxBuffer.Size)) continue;
            for (unsigned i = cmd.IdxOffset; i + 3 <= end;) {
                const std::optional<Box> box =
                    i + 6 <= end ? flat_quad(list, cmd, i) : std::nullopt;
                if (!box) {
                    i += 3;
                    continue;
                }
                const Box region = intersect(*box, clip);
                if (!region.empty() && region.area() >= kLeastArea) {
                    Fill fill;
                    fill.list = l;
                    fill.first_index = i;
                    fill.region = region;
                    fill.vertex = list.VtxBuffer.Data[cmd.VtxOffset + list.IdxBuffer.Data[i]];
                    // Opaque white from the atlas times an opaque colour is
                    // the colour itself, blended over anything.
                    fill.opaque = cmd.TextureId == target.atlas &&
                                  fill.vertex.uv.x == target.white_uv.x &&
                                  fill.vertex.uv.y == target.white_uv.y &&
                                  ((fill.vertex.col >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF;
                    fills.push_back(std::move(fill));
                }
                i += 6;
            }
        }
    }
    return fills;
}

// `pieces` less `cover`: each piece it meets gives way to up to four, the
// bands above and below it and the parts left and right of it between them.
void subtract(std::vector<Box>& pieces, const Box& cover) {
    std::vector<Box> out;
    out.reserve(pieces.size() + 4);
    for (const Box& p : pieces) {
        if (!p.meets(cover)) {
            out.push_back(p);
            continue;
        }
        const float top = std::max(p.y0, cover.y0), bottom = std::min(p.y1, cover.y1);
        const Box parts[4] = {{p.x0, p.y0, p.x1, cover.y0},
                              {p.x0, cover.y1, p.x1, p.y1},
                              {p.x0, top, cover.x0, bottom},
                              {cover.x1, top, p.x1, bottom}};
        for (const Box& part : parts) {
            const Box kept = intersect(part, p);
            if (!kept.empty()) out.push_back(kept);
        }
    }
    pieces = std::move(out);
}

// Each fill against the opaque fills drawn after it.
void trim(std::vector<Fill>& fills) {
    for (std::size_t k = 0; k < fills.size(); ++k) {
        Fill& fill = fills[k];
        std::vector<Box> pieces{fill.region};
        bool changed = false;
        for (std::size_t j = k + 1; j < fills.size() && pieces.size() <= kMostPieces; ++j) {
            const Fill& cover = fills[j];
            if (!cover.opaque) continue;
            if (std::none_of(pieces.begin(), pieces.end(),
                             [&](const Box& p) { return p.meets(cover.region); }))
                continue;
            subtract(pieces, cover.region);
            changed = true;
        }
        if (changed && pieces.size() <= kMostPieces) {
            fill.trimmed = true;
            fill.pieces = std::move(pieces);
        }
    }
}

// The list's indices again, each trimmed fill's six replaced by two
// triangles per piece over new corners at the end of its vertices.
void rebuild(ImDrawList& list, const std::vector<const Fill*>& trimmed) {
    constexpr std::size_t kIndexLimit = std::size_t{std::numeric_limits<ImDrawIdx>::max()} + 1;
    ImVector<ImDrawIdx> indices;
    indices.reserve(list.IdxBuffer.Size);
    auto next = trimmed.begin();
    for (ImDrawCmd& cmd : list.CmdBuffer) {
        const unsigned begin = cmd.IdxOffset, end = cmd.IdxOffset + cmd.ElemCount;
        const unsigned offset = static_cast<unsigned>(indices.Size);
        for (unsigned i = begin; i < end;) {
            if (next == trimmed.end() || (*next)->first_index != i) {
                indices.push_back(list.IdxBuffer.Data[i++]);
                continue;
            }
            const Fill& fill = **next++;
            const std::size_t first = static_cast<std::size_t>(list.VtxBuffer.Size) - cmd.VtxOffset;
            if (first + 4 * fill.pieces.size() > kIndexLimit) {
                // No room for new corners under this command: the fill stays.
                for (unsigned n = 0; n < 6; ++n) indices.push_back(list.IdxBuffer.Data[i + n]);
            } else {
                auto corner = static_cast<ImDrawIdx>(first);
                for (const Box& piece : fill.pieces) {
                    for (const ImVec2 at :
                         {ImVec2(piece.x0, piece.y0), ImVec2(piece.x1, piece.y0),
                          ImVec2(piece.x1, piece.y1), ImVec2(piece.x0, piece.y1)}) {
                        ImDrawVert v = fill.vertex;
                        v.pos = at;
                        list.VtxBuffer.push_back(v);
                    }
                    for (const unsigned n : {0u, 1u, 2u, 0u, 2u, 3u})
                        indices.push_back(static_cast<ImDrawIdx>(corner + n));
                    corner = static_cast<ImDrawIdx>(corner + 4);
                }
            }
            i += 6;
        }
        cmd.IdxOffset = offset;
        cmd.ElemCount = static_cast<unsigned>(indices.Size) - offset;
    }
    list.IdxBuffer.swap(indices);
}

}  // namespace

void trim_hidden_fills(ImDrawData& draw, const FillTarget& target) {
    if (draw.DisplayPos.x != 0 || draw.DisplayPos.y != 0 || draw.FramebufferScale.x != 1 ||
        draw.FramebufferScale.y != 1 || draw.DisplaySize.x != static_cast<float>(target.width) ||
        draw.DisplaySize.y != static_cast<float>(target.height))
        return;
    std::vector<Fill> fills = find_fills(draw, target);
    trim(fills);
    std::vector<std::vector<const Fill*>> by_list(static_cast<std::size_t>(draw.CmdListsCount));
    for (const Fill& fill : fills)
        if (fill.trimmed) by_list[static_cast<std::size_t>(fill.list)].push_back(&fill);
    int vertices = 0, indices = 0;
    for (int l = 0; l < draw.CmdListsCount; ++l) {
        ImDrawList& list = *draw.CmdLists[l];
        if (!by_list[static_cast<std::size_t>(l)].empty())
            rebuild(list, by_list[static_cast<std::size_t>(l)]);
        vertices += list.VtxBuffer.Size;
        indices += list.IdxBuffer.Size;
    }
    draw.TotalVtxCount = vertices;
    draw.TotalIdxCount = indices;
}

void trim_hidden_fills(ImDrawData& draw, int framebuffer_width, int framebuffer_height) {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    trim_hidden_fills(draw, FillTarget{framebuffer_width, framebuffer_height, atlas.TexID,
                                       atlas.TexUvWhitePixel});
}

}  // namespace calvix::app
