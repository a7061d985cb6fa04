// ui/toolkit/drawn_texts.cpp — reading a frame's texts back from its glyph
// quads.
#include "ui/toolkit/drawn_texts.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace calvix::ui::toolkit {

namespace {

std::uint64_t corner_key(float u, float v) {
    return (std::uint64_t{std::bit_cast<std::uint32_t>(u)} << 32) | std::bit_cast<std::uint32_t>(v);
}

std::size_t glyph_total(const ImFontAtlas& atlas) {
    std::size_t n = 0;
    for (const ImFont* font : atlas.Fonts) n += static_cast<std::size_t>(font->Glyphs.Size);
    return n;
}

void append_utf8(std::string& out, unsigned int c) {
    char buf[5] = {};
    out.append(ImTextCharToUtf8(buf, c));
}

// A glyph quad as the font writes it: top-left, top-right, bottom-right,
// bottom-left, the texture corners in the same order.
bool is_quad(const ImDrawVert* v) {
    return v[0].pos.y == v[1].pos.y && v[2].pos.y == v[3].pos.y && v[0].pos.x == v[3].pos.x &&
           v[1].pos.x == v[2].pos.x && v[0].uv.y == v[1].uv.y && v[2].uv.y == v[3].uv.y &&
           v[0].uv.x == v[3].uv.x && v[1].uv.x == v[2].uv.x;
}

struct Pen {
    const ImFont* font = nullptr;
    float scale = 0, top = 0, next_x = 0;
    int vertex = -1;  // where the next glyph of the line would start
};

}  // namespace

void GlyphIndex::update(const ImFontAtlas& atlas) {
    const void* pixels = atlas.TexPixelsRGBA32 ? static_cast<const void*>(atlas.TexPixelsRGBA32)
                                               : static_cast<const void*>(atlas.TexPixelsAlpha8);
    const std::size_t glyphs = glyph_total(atlas);
    if (pixels == pixels_ && glyphs == glyphs_ && !by_corner_.empty()) return;
    pixels_ = pixels;
    glyphs_ = glyphs;
    by_corner_.clear();
    by_rows_.clear();
    for (const ImFont* font : atlas.Fonts)
        for (const ImFontGlyph& g : font->Glyphs)
            if (g.Visible) {
                by_corner_[corner_key(g.U0, g.V0)].emplace_back(corner_key(g.U1, g.V1),
                                                                Entry{font, &g});
                by_rows_[corner_key(g.V0, g.V1)].push_back(Entry{font, &g});
            }
}

const GlyphIndex::Entry* GlyphIndex::find(float u0, float v0, float u1, float v1) const {
    const auto it = by_corner_.find(corner_key(u0, v0));
    if (it == by_corner_.end()) return nullptr;
    const std::uint64_t far = corner_key(u1, v1);
    for (const auto& [key, entry] : it->second)
        if (key == far) return &entry;
    return nullptr;
}

const GlyphIndex::Entry* GlyphIndex::find_part(float u0, float v0, float u1, float v1) const {
    const auto it = by_rows_.find(corner_key(v0, v1));
    if (it == by_rows_.end() || !(u1 > u0)) return nullptr;
    for (const Entry& e : it->second) {
        const ImFontGlyph& g = *e.glyph;
        if (u0 >= g.U0 && u1 <= g.U1 && (u0 == g.U0 || u1 == g.U1)) return &e;
    }
    return nullptr;
}

namespace {

// The vertices a draw command's indices reach, and its clip rectangle.
struct CommandSpan {
    unsigned first = 0, last = 0;
    ImVec4 clip;
};

std::vector<CommandSpan> command_spans(const ImDrawList& list) {
    std::vector<CommandSpan> out;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
        CommandSpan span{~0u, 0, cmd.ClipRect};
        for (unsigned i = 0; i < cmd.ElemCount; ++i) {
            const unsigned v = list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset;
            span.first = std::min(span.first, v);
            span.last = std::max(span.last, v);
        }
        out.push_back(span);
    }
    return out;
}

// Whether the quad at vertex `i` reaches past a side of the clip rectangle
// it is drawn under.
bool past_clip(const std::vector<CommandSpan>& spans, int i, const ImDrawVert* q) {
    constexpr float kSlack = 0.5f;
    for (const CommandSpan& s : spans)
        if (static_cast<unsigned>(i) >= s.first && static_cast<unsigned>(i) <= s.last)
            return q[1].pos.x > s.clip.z + kSlack || q[0].pos.x < s.clip.x - kSlack;
    return false;
}

}  // namespace

std::vector<DrawnText> drawn_texts(const ImDrawData& draw, const ImFontAtlas& atlas,
                                   GlyphIndex& index) {
    index.update(atlas);
    std::vector<DrawnText> out;
    for (int l = 0; l < draw.CmdListsCount; ++l) {
        const ImDrawList& list = *draw.CmdLists[l];
        const ImDrawVert* vtx = list.VtxBuffer.Data;
        const std::vector<CommandSpan> spans = command_spans(list);
        Pen pen;
        for (int i = 0; i + 4 <= list.VtxBuffer.Size;) {
            const ImDrawVert* q = vtx + i;
            const bool quad = is_quad(q);
            const GlyphIndex::Entry* hit =
                quad ? index.find(q[0].uv.x, q[0].uv.y, q[2].uv.x, q[2].uv.y) : nullptr;
            const bool trimmed = quad && !hit;
            if (trimmed) hit = index.find_part(q[0].uv.x, q[0].uv.y, q[2].uv.x, q[2].uv.y);
            if (!hit) {
                ++i;
                continue;
            }
            const ImFontGlyph& g = *hit->glyph;
            // A trimmed glyph keeps its height: its scale comes from that.
            const float scale = g.X1 > g.X0 && !trimmed ? (q[1].pos.x - q[0].pos.x) / (g.X1 - g.X0)
                                                        : (q[2].pos.y - q[0].pos.y) / (g.Y1 - g.Y0);
            const float x = trimmed && q[0].uv.x != g.U0 ? q[1].pos.x - g.X1 * scale
                                                         : q[0].pos.x - g.X0 * scale;
            // A pixel off a glyph's side (a letter's bearing or overhang
            // just over a box's inner edge) is its anti-aliased rim, not a
            // part of the letter a reader misses.
            constexpr float kUnseen = 1.0f;
            const bool cut_off =
                trimmed && (g.X1 - g.X0) * scale - (q[1].pos.x - q[0].pos.x) > kUnseen;
            const bool cut = cut_off || past_clip(spans, i, q);
            const float top = q[0].pos.y - g.Y0 * scale;
            // The same line goes on when this glyph starts where the last
            // one's advance ended, or one blank further.
            bool same_line = pen.vertex == i && pen.font == hit->font &&
                             std::fabs(pen.scale - scale) < 1e-3f &&
                             std::fabs(pen.top - top) < 0.05f;
            bool blank = false;
            if (same_line) {
                const float gap = x - pen.next_x;
                const ImFontGlyph* space = hit->font->FindGlyphNoFallback(' ');
                const float blank_width = space ? space->AdvanceX * scale : -1;
                if (std::fabs(gap) < 0.05f)
                    blank = false;
                else if (space && std::fabs(gap - blank_width) < 0.05f)
                    blank = true;
                else
                    same_line = false;
            }
            if (!same_line)
                out.push_back(DrawnText{{}, x, top, hit->font->FontSize * scale, l, hit->font});
            else if (blank)
                out.back().text.push_back(' ');
            out.back().cut = out.back().cut || cut;
            append_utf8(out.back().text, g.Codepoint);
            pen = Pen{hit->font, scale, top, x + g.AdvanceX * scale, i + 4};
            i += 4;
        }
    }
    return out;
}

}  // namespace calvix::ui::toolkit
