// ui/paper_view/paper_view_input.cpp — the page layout view's pointer step.
#include "ui/paper_view/paper_view_input.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "ui/app_state/paper_view_context.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/margin_drag.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::paper_view {

namespace {

// The band and section a click at `pointer` lands in, if it is in one.
struct BandHit {
    std::uint32_t page_row = 0, page_col = 0;
    std::size_t section = 1;
    bool footer = false;
};

std::optional<BandHit> band_at(const PaperViewFrame& f, ImVec2 pointer) {
    const PageView& v = f.view;
    const float x = v.mirrored_x(pointer.x);
    if (x < v.cells.x0 || x >= v.cells.x1 || pointer.y < v.cells.y0 || pointer.y >= v.cells.y1)
        return std::nullopt;
    const PageLayoutGeometry& g = *f.pages;
    const float sx = (x - v.cells.x0) / v.zoom + v.scroll.x;
    const float sy = (pointer.y - v.cells.y0) / v.zoom + v.scroll.y;
    const PageHit hit = page_at(g, sx, sy);
    if (!hit.on_page) return std::nullopt;
    const SheetRect page = page_rect(g, hit.page_row, hit.page_col);
    BandHit band{hit.page_row, hit.page_col, 1, false};
    if (sy < page.y0 + g.margins[kMarginTop])
        band.footer = false;
    else if (sy >= page.y1 - g.margins[kMarginBottom])
        band.footer = true;
    else
        return std::nullopt;
    const float left = page.x0 + g.hf_inset_left;
    const float third = std::max(page.x1 - g.hf_inset_right - left, 3.0f) / 3;
    band.section =
        static_cast<std::size_t>(std::clamp(std::floor((sx - left) / third), 0.0f, 2.0f));
    return band;
}

constexpr theme::Color kIdleOutline{0xA0, 0xA0, 0xA0, 255};
constexpr theme::Color kEditorText{0, 0, 0, 255};

// What the text field's callback exchanges with the editor: the caret to
// put (characters), and the caret the field reports (bytes, then turned
// into characters).
struct CaretExchange {
    std::optional<std::size_t> put;
    std::optional<int> reported;
};

int caret_callback(ImGuiInputTextCallbackData* data) {
    auto& x = *static_cast<CaretExchange*>(data->UserData);
    if (x.put) {
        const std::string_view text(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::size_t at = byte_offset(text, *x.put);
        data->CursorPos = data->SelectionStart = data->SelectionEnd = static_cast<int>(at);
        x.put.reset();
    }
    x.reported = data->CursorPos;
    return 0;
}

// The open editor's band: three white section boxes, the inactive ones
// showing their text, the active one holding the text field.
void draw_editor(toolkit::Context& context, HeaderFooterEditor& e, const PaperViewFrame& f) {
    const PageView& v = f.view;
    const PageLayoutGeometry& g = *f.pages;
    const std::array<grid::ScreenRect, 3> rects =
        header_footer_section_rects(v, g, e.page_row, e.page_col, e.footer);
    // A right-to-left sheet's pages are drawn mirrored: the boxes stand in
    // the mirrored band, and a left section's text at its box's right.
    const auto shown = [&](const grid::ScreenRect& r) {
        return v.right_to_left
                   ? grid::ScreenRect{v.mirrored_x(r.x1), r.y0, v.mirrored_x(r.x0), r.y1}
                   : r;
    };
    const grid::ScreenRect clip = shown(v.cells);
    const theme::Palette palette = theme::palette(context);
    const TextFont font = family_font("ui", header_footer_editor_font_size(v, g));
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.PushClipRect(ImVec2(clip.x0, clip.y0), ImVec2(clip.x1, clip.y1), true);
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < 3; ++i) {
        const grid::ScreenRect r = shown(rects[i]);
        const std::size_t align = v.right_to_left ? 2 - i : i;  // 0 left, 1 centre, 2 right
        if (!r.meets(clip) || !(r.width() > 0) || !(r.height() > 0)) continue;
        const bool active = i == e.section;
        painter.AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), palette.white.packed());
        const float w = active ? 1.5f : 1.0f;
        painter.AddRect(ImVec2(r.x0 + w / 2, r.y0 + w / 2), ImVec2(r.x1 - w / 2, r.y1 - w / 2),
                        (active ? palette.accent_fixed : kIdleOutline).packed(), 0, 0, w);
        if (!active) {
            const std::string& text = e.sections[i];
            const float tw = text_size(font, text).x;
            float x = r.x0 + 3;
            if (align == 1) x = (r.x0 + r.x1 - tw) / 2;
            if (align == 2) x = r.x1 - 3 - tw;
            painter.PushClipRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), true);
            paint_line_visible(painter, font, ImVec2(x, r.y0 + 2), kEditorText.packed(), text);
            painter.PopClipRect();
            ImGui::SetCursorScreenPos(ImVec2(r.x0, r.y0));
            ImGui::PushID("hf_section");
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::InvisibleButton("##box", ImVec2(r.width(), r.height()))) clicked = i;
            ImGui::PopID();
            ImGui::PopID();
            continue;
        }
        // The field, 3 points in across and 2 down, within the clip. The
        // toolkit's field draws its text from its left edge, so while a
        // centre or right section's text fits, its field starts where the
        // text starts, centred or ending at the right, with a character's
        // room after it (cut at the box) for the next one typed.
        const float full = std::max(r.width() - 6, 1.0f);
        const float tw = text_size(font, e.sections[i]).x;
        const bool anchored = align != 0 && tw + font.size < full;
        const float wanted = anchored ? tw + font.size : full;
        const float left = !anchored    ? r.x0 + 3
                           : align == 1 ? (r.x0 + r.x1 - tw) / 2
                                        : r.x1 - 3 - tw;
        const grid::ScreenRect field =
            grid::ScreenRect{left, r.y0 + 2, left + wanted, r.y1 - 2}.intersect(clip);
        ImGui::SetCursorScreenPos(ImVec2(field.x0, field.y0));
        // The atlas holds one size of a family: the field scales it to the
        // editor's size while it lays itself out.
        const float scale_before = font.font ? font.font->Scale : 1.0f;
        if (font.font) {
            if (font.font->FontSize > 0) font.font->Scale = font.size / font.font->FontSize;
            ImGui::PushFont(font.font);
        }
        ImGui::PushStyleColor(ImGuiCol_Text, kEditorText.packed());
        ImGui::PushStyleColor(ImGuiCol_FrameBg, palette.white.packed());
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
        ImGui::SetNextItemWidth(wanted);
        if (e.focus_request) {
            ImGui::SetKeyboardFocusHere();
            e.focus_request = false;
        }
        CaretExchange caret{e.caret_request, std::nullopt};
        e.caret_request.reset();
        // A text that fits shows from its start: the field may have scrolled
        // in a frame where one typed character outgrew it.
        if (anchored)
            if (ImGuiInputTextState* st =
                    ImGui::GetInputTextState(ImGui::GetID("##calvix.header_footer_editor")))
                st->ScrollX = 0;
        ImGui::PushClipRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), true);
        ImGui::InputText("##calvix.header_footer_editor", &e.sections[i],
                         ImGuiInputTextFlags_CallbackAlways, caret_callback, &caret);
        ImGui::PopClipRect();
        ImGui::PopStyleVar(2);
        ImGui::PopStyleColor(2);
        if (font.font) {
            ImGui::PopFont();
            font.font->Scale = scale_before;
        }
        if (caret.put)
            e.caret_request = caret.put;  // the field did not run its callback
        else if (caret.reported)
            e.caret = character_count(std::string_view(e.sections[i])
                                          .substr(0, static_cast<std::size_t>(*caret.reported)));
    }
    ImGui::SetCursorScreenPos(cursor);
    painter.PopClipRect();
    if (clicked) {
        e.section = *clicked;
        e.caret = character_count(e.sections[*clicked]);
        e.caret_request = e.caret;
        e.focus_request = true;
    }
}

}  // namespace

void paper_view_input(const PaperViewContext& paper, toolkit::Context& context,
                      PaperViewState& state, PageGeometryCache& cache, const PaperViewFrame& f) {
    if (state.editor) {
        auto doc = paper.engine.active_document();
        const bool same_sheet = doc && (*doc)->active_sheet() == state.editor->sheet;
        if (!f.page_layout_view || !same_sheet || !f.pages)
            commit_header_footer_editor(paper, state);
    }
    if (!f.pages || !f.page_layout_view) return;

    update_margin_drag(paper, context, cache, f.view, *f.pages, f.area, f.sheet);

    if (state.header_footer_request) {
        state.header_footer_request = false;
        open_header_footer_editor(paper, state, cache, f.sheet, f.pages->printed_rows.first,
                                  f.pages->printed_cols.first, 1, false);
    }
    if (f.grid && f.grid->clicked && ImGui::IsMousePosValid()) {
        if (const std::optional<BandHit> band = band_at(f, ImGui::GetIO().MousePos))
            open_header_footer_editor(paper, state, cache, f.sheet, band->page_row, band->page_col,
                                      band->section, band->footer);
        else
            commit_header_footer_editor(paper, state);
    }
    if (state.editor && context.consume_key(toolkit::Key::Escape)) {
        cancel_header_footer_editor(paper, state);
        return;
    }
    if (state.editor) draw_editor(context, *state.editor, f);
}

}  // namespace calvix::ui::paper_view
