// ui/formula_bar/formula_layout.cpp — laying out and painting the edit text.
#include "ui/formula_bar/formula_layout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/editor/cell_editor.h"

namespace calvix::ui {

namespace {

// Most spans sorted by insertion; more go to the general sort.
constexpr std::size_t kInsertionSortMax = 20;

struct Span {
    std::size_t start = 0, end = 0;
    std::uint8_t colour = 0;
};

// True where a character may start: UTF-8 continuation bytes have the top bits 10. In the two
// bytes C3 A9 offset 0 is a boundary and offset 1 is not. The end of the text and anything past it
// count as boundaries.
bool char_boundary(std::string_view text, std::size_t at) noexcept {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// Returns the references as sorted spans that do not overlap, which the colouring walk relies on.
// A span that starts inside one already kept is dropped whole: of 0-4, 2-6 and 6-8, the first and
// last remain.
std::vector<Span> usable_spans(std::string_view text,
                               const std::vector<FormulaReference>& references) {
    std::vector<Span> spans;
    spans.reserve(references.size());
    for (const FormulaReference& r : references)
        if (r.end <= text.size() && r.start < r.end) spans.push_back({r.start, r.end, r.colour});
    const auto by_start = [](const Span& a, const Span& b) { return a.start < b.start; };
    if (spans.size() <= kInsertionSortMax) {
        // Swaps only on a strictly smaller start, so references with equal starts keep their given
        // order and the first usable one wins.
        for (std::size_t i = 1; i < spans.size(); ++i)
            for (std::size_t j = i; j > 0 && by_start(spans[j], spans[j - 1]); --j)
                std::swap(spans[j], spans[j - 1]);
    } else {
        std::sort(spans.begin(), spans.end(), by_start);
    }
    std::vector<Span> kept;
    kept.reserve(spans.size());
    std::size_t covered = 0;
    for (const Span& s : spans) {
        if (s.start < covered || !char_boundary(text, s.start) || !char_boundary(text, s.end))
            continue;
        kept.push_back(s);
        covered = s.end;
    }
    return kept;
}

// Decodes one character at `at`; its byte length goes to `length`.
unsigned decode(std::string_view text, std::size_t at, std::size_t& length) {
    unsigned c = 0;
    const int n = ImTextCharFromUtf8(&c, text.data() + at, text.data() + text.size());
    // A length of at least 1 keeps every walk over the text moving forward.
    length = n > 0 ? static_cast<std::size_t>(n) : 1;
    return c;
}

}  // namespace

LayoutWindow edit_layout_window(std::string_view text, std::size_t caret) {
    LayoutWindow window;
    if (text.size() <= kWholeLayoutBytes) return window;
    const std::size_t at = byte_offset_of(text, caret);
    // Half the window goes before the caret, or less when the caret is near the start of the text.
    std::size_t begin = at > kLayoutWindowBytes / 2 ? at - kLayoutWindowBytes / 2 : 0;
    while (begin > 0 && !char_boundary(text, begin)) --begin;
    // A line that starts in the first half starts the window, so its rows
    // are the text's own.
    if (begin > 0) {
        const std::size_t line = text.find('\n', begin);
        if (line != std::string_view::npos && line < at) begin = line + 1;
    }
    std::size_t end = std::min(text.size(), begin + kLayoutWindowBytes);
    while (end < text.size() && !char_boundary(text, end)) ++end;
    window.begin = begin;
    window.end = end;
    // The characters are counted back from the caret, once begin is final: with the caret at
    // character 5000 and 1200 characters between begin and it, the window starts at character
    // 3800.
    window.first_char = caret - std::min(caret, char_count(text.substr(begin, at - begin)));
    return window;
}

// Works in two passes: the first breaks the text into rows and records the x of every caret
// position, the second cuts those rows into coloured runs. A row of n characters has n + 1 entries
// in x, the first being 0.
FormulaGalley formula_layouter(const TextFont& font, std::string_view whole,
                               const std::vector<FormulaReference>& references,
                               const ReferenceColours& colours, theme::Color plain,
                               float wrap_width, LayoutWindow window) {
    FormulaGalley g;
    g.row_height = font.size;
    const float scale = font.font && font.font->FontSize > 0 ? font.size / font.font->FontSize : 1;
    // Offsets stay those of the whole text; only the window is walked.
    const std::size_t first = std::min(window.begin, whole.size());
    const std::string_view text =
        whole.substr(0, std::max(first, std::min(window.end, whole.size())));
    g.cut_before = first > 0;
    g.cut_after = text.size() < whole.size();
    LaidOutRow row;
    std::size_t chars = window.first_char;
    row.begin = first;
    row.first_char = chars;
    row.x.push_back(0);
    // The row's last blank: a wrap breaks after it when there is one.
    std::size_t blank_byte = 0, blank_index = 0;
    // Closes the current row at byte `end` and opens an empty one. The new row's begin and
    // first_char are back at their defaults, so a caller that goes on must set both.
    const auto finish = [&](std::size_t end) {
        row.end = end;
        g.width = std::max(g.width, row.x.back());
        g.rows.push_back(std::move(row));
        row = LaidOutRow{};
        row.y = static_cast<float>(g.rows.size()) * g.row_height;
        row.x.push_back(0);
        blank_byte = blank_index = 0;
    };
    for (std::size_t at = first; at < text.size();) {
        std::size_t length = 1;
        const unsigned c = decode(text, at, length);
        if (c == '\n') {
            // The newline lies in no row's byte range but still counts as a character. "ab" and a
            // newline give the rows 0-2 and 3-3, so the caret has an empty last row to stand in.
            finish(at);
            at += length;
            ++chars;
            row.begin = at;
            row.first_char = chars;
            continue;
        }
        const float advance =
            font.font
                ? font.font->GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale
                : 0;
        // A row takes at least one character even when that is wider than the wrap width,
        // otherwise the break would repeat without end. A width of 0 or less turns wrapping off.
        if (wrap_width > 0 && row.x.back() + advance > wrap_width && row.x.size() > 1) {
            if (blank_byte > row.begin) {
                // Break after the last blank: the rest of the row moves down.
                LaidOutRow rest;
                rest.begin = blank_byte;
                rest.first_char = row.first_char + blank_index;
                // With characters 10 wide and a width of 40, "ab cd" overflows at d with x = 0,
                // 10, 20, 30, 40 and blank_index 3. The upper row keeps 0 to 30, blank included;
                // the lower one starts at byte 3 with 0, 10, and d is then added at its end.
                const float shift = row.x[blank_index];
                for (std::size_t i = blank_index; i < row.x.size(); ++i)
                    rest.x.push_back(row.x[i] - shift);
                row.x.resize(blank_index + 1);
                finish(blank_byte);
                row.begin = rest.begin;
                row.first_char = rest.first_char;
                row.x = std::move(rest.x);
            } else {
                finish(at);
                row.begin = at;
                row.first_char = chars;
            }
        }
        row.x.push_back(row.x.back() + advance);
        at += length;
        ++chars;
        if (c == ' ') {
            blank_byte = at;
            blank_index = row.x.size() - 1;
        }
    }
    // Runs for empty text too, so a galley has at least one row; the lookups below index rows
    // without checking.
    finish(text.size());
    g.height = static_cast<float>(g.rows.size()) * g.row_height;
    g.laid_out_chars = chars - window.first_char;

    // Coloured runs, row by row.
    const std::vector<Span> spans = usable_spans(text, references);
    // Spans and rows both ascend, so `next` only moves forward and is not reset per row: a
    // reference that wraps goes on in the next row.
    std::size_t next = 0;
    const std::uint32_t plain_colour = plain.packed();
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
        const LaidOutRow& lr = g.rows[r];
        std::size_t at = lr.begin, index = 0;
        // Keeps its place between calls, so positions within a row must be asked for in ascending
        // order.
        const auto x_of = [&](std::size_t byte) {
            // Walk from `at` to `byte` counting characters.
            while (at < byte) {
                std::size_t length = 1;
                decode(text, at, length);
                at += length;
                ++index;
            }
            return lr.x[std::min(index, lr.x.size() - 1)];
        };
        std::size_t pos = lr.begin;
        while (pos < lr.end) {
            while (next < spans.size() && spans[next].end <= pos) ++next;
            std::size_t stop = lr.end;
            std::uint32_t colour = plain_colour;
            // The skipped spans end at or before pos, so stop is always past pos and the loop
            // advances. "=A1+B2" with spans 1-3 and 4-6 gives the runs 0-1, 1-3, 3-4 and 4-6, the
            // first and third plain.
            if (next < spans.size() && spans[next].start <= pos) {
                stop = std::min(stop, spans[next].end);
                colour = colours[spans[next].colour % 8].packed();
            } else if (next < spans.size()) {
                stop = std::min(stop, spans[next].start);
            }
            const float x = x_of(pos);
            g.runs.push_back({r, pos, stop, x, colour});
            pos = stop;
        }
    }
    return g;
}

// An index on a wrap belongs to the lower row, whose first_char equals it; an index before the
// first row gives row 0.
std::size_t galley_row_of(const FormulaGalley& galley, std::size_t index) {
    std::size_t r = 0;
    while (r + 1 < galley.rows.size() && galley.rows[r + 1].first_char <= index) ++r;
    return r;
}

ImVec2 galley_caret(const FormulaGalley& galley, std::size_t index) {
    const LaidOutRow& row = galley.rows[galley_row_of(galley, index)];
    // Clamped at both ends: an index before the laid-out window gives the row's left edge, one
    // past its last character the right edge.
    const std::size_t in_row = std::min(index - std::min(index, row.first_char), row.x.size() - 1);
    return ImVec2(row.x[in_row], row.y);
}

// Points above the first row or below the last take that row. Within it the nearest character edge
// wins, the left one on a tie: with edges at 0, 10 and 20, x = 14 and x = 15 both give 10.
std::size_t galley_char_at(const FormulaGalley& galley, ImVec2 at) {
    std::size_t r = 0;
    while (r + 1 < galley.rows.size() && galley.rows[r + 1].y <= at.y) ++r;
    const LaidOutRow& row = galley.rows[r];
    std::size_t best = 0;
    for (std::size_t i = 1; i < row.x.size(); ++i)
        if (std::abs(row.x[i] - at.x) < std::abs(row.x[best] - at.x)) best = i;
    return row.first_char + best;
}

void paint_galley(ImDrawList& painter, const TextFont& font, std::string_view text,
                  const FormulaGalley& galley, ImVec2 origin) {
    if (!font.font) return;
    // Only what shows is laid down: a cell's longest text in full would pass
    // the toolkit's 16-bit vertex indices.
    for (const ColouredRun& run : galley.runs) {
        // Run offsets count from the start of the whole text, so `text` must be the whole text and
        // not the window. A run that reaches past its end is skipped.
        if (run.begin >= run.end || run.end > text.size()) continue;
        const ImVec2 at(origin.x + run.x, origin.y + galley.rows[run.row].y);
        paint_line_visible(painter, font, at, run.colour,
                           text.substr(run.begin, run.end - run.begin));
    }
}

}  // namespace calvix::ui
