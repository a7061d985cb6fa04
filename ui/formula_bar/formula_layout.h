// ui/formula_bar/formula_layout.h — a cell edit's text laid out for the edit
// field: rows (a line break always starts one; wrapping at a width when
// asked), the x of every character boundary for the caret and for clicks,
// and the coloured runs that paint a formula's references.
//
// Spans are byte offsets into the UTF-8 text; positions handed in and out
// are characters (Unicode scalar values), the unit of the editor's caret.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/formula_bar/reference_colours.h"
#include "ui/formula_text/formula_references.h"
#include "ui/limits.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui {

struct LaidOutRow {
    std::size_t begin = 0, end = 0;  // bytes, the line break excluded
    std::size_t first_char = 0;      // character index of `begin`
    float y = 0;
    // x of each character boundary from `begin` to `end` (one more than the
    // row's characters).
    std::vector<float> x;
};

struct ColouredRun {
    std::size_t row = 0;
    std::size_t begin = 0, end = 0;  // bytes
    float x = 0;
    std::uint32_t colour = 0;  // packed
};

struct FormulaGalley {
    std::vector<LaidOutRow> rows;  // at least one
    std::vector<ColouredRun> runs;
    float width = 0, height = 0, row_height = 0;
    // The characters laid out; a long text is laid out only in a window
    // around the caret, the rows above it and below it left out.
    std::size_t laid_out_chars = 0;
    // The window starts after the text's start or ends before its end.
    bool cut_before = false, cut_after = false;
};

// The part of a text that is laid out: bytes [begin, end), `begin` being
// character number `first_char`. The default is the whole text.
struct LayoutWindow {
    std::size_t begin = 0;
    std::size_t end = static_cast<std::size_t>(-1);
    std::size_t first_char = 0;
};

// The window of `text` to lay out for a caret at character `caret`: the
// whole text when it is short, else kLayoutWindowBytes around the caret,
// starting at a line's start when one lies in its first half.
LayoutWindow edit_layout_window(std::string_view text, std::size_t caret);

// Lays `text` out in `font`: references (found before this frame's typing,
// so possibly stale: those ending past the text or off character boundaries,
// or overlapping an earlier one, are skipped) in `colours` (number mod 8),
// the rest in `plain`. `wrap_width` > 0 wraps at that width.
FormulaGalley formula_layouter(const TextFont& font, std::string_view text,
                               const std::vector<FormulaReference>& references,
                               const ReferenceColours& colours, theme::Color plain,
                               float wrap_width, LayoutWindow window = {});

// Where character `index` stands: x and the top of its row.
ImVec2 galley_caret(const FormulaGalley& galley, std::size_t index);
// The character boundary nearest to a point (relative to the text's origin).
std::size_t galley_char_at(const FormulaGalley& galley, ImVec2 at);
// The row that holds character `index`.
std::size_t galley_row_of(const FormulaGalley& galley, std::size_t index);

void paint_galley(ImDrawList& painter, const TextFont& font, std::string_view text,
                  const FormulaGalley& galley, ImVec2 origin);

}  // namespace calvix::ui
