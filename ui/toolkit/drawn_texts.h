// ui/toolkit/drawn_texts.h — the texts a finished frame drew, read back from
// its draw lists.
//
// Every glyph the toolkit draws is a quad whose texture corners are that
// glyph's place in the font atlas, and no two glyphs share a place; so the
// quads of a frame name their characters, whichever widget or painter drew
// them. Glyphs of one text follow each other in the vertex buffer on one
// line, each starting where the advance of the one before (and of the
// blanks between, which draw nothing) ends: a run of such glyphs is one
// drawn line. Tests read what a person would read this way without any
// widget having to report its text.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct ImDrawData;
struct ImFont;
struct ImFontAtlas;
struct ImFontGlyph;

namespace calvix::ui::toolkit {

struct DrawnText {
    // UTF-8, one line: blanks where the pen skipped one blank's advance.
    std::string text;
    // The pen's place at the start of the line (points) and the drawn size.
    float x = 0, y = 0, size = 0;
    // Which draw list of the frame drew it (windows, pop-ups and tooltips
    // each have their own).
    int list = 0;
    // The atlas font its first glyph came from.
    const ImFont* font = nullptr;
    // Some glyph of the line was cut at a side of its clip rectangle or
    // reaches past it: the line was drawn wider than the box it is in.
    bool cut = false;
};

// The atlas's glyphs by their texture corners; rebuilt when the atlas is.
class GlyphIndex {
  public:
    struct Entry {
        const ImFont* font = nullptr;
        const ImFontGlyph* glyph = nullptr;
    };
    // Brings the index up to the atlas as it stands.
    void update(const ImFontAtlas& atlas);
    const Entry* find(float u0, float v0, float u1, float v1) const;
    // The glyph whose texture corners hold (u0, v0) … (u1, v1) as a part
    // cut at its right or left side (the rows whole), or none.
    const Entry* find_part(float u0, float v0, float u1, float v1) const;

  private:
    std::unordered_map<std::uint64_t, std::vector<std::pair<std::uint64_t, Entry>>> by_corner_;
    // Glyphs by their top and bottom texture rows, for the parts of them.
    std::unordered_map<std::uint64_t, std::vector<Entry>> by_rows_;
    const void* pixels_ = nullptr;
    std::size_t glyphs_ = 0;
};

// The lines of text `draw` holds, in drawing order within each list. Glyphs
// the toolkit trimmed at a clip edge (their texture corners a part of the
// glyph's) count as that glyph, the line marked cut.
std::vector<DrawnText> drawn_texts(const ImDrawData& draw, const ImFontAtlas& atlas,
                                   GlyphIndex& index);

}  // namespace calvix::ui::toolkit
