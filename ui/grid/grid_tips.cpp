// ui/grid/grid_tips.cpp — the list button, input message, notes, link tip
// and trace arrows of the grid.
#include "ui/grid/grid_tips.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/name_compare.h"
#include "engine/command_families/data/validation/validation_check.h"
#include "engine/document.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/sheet.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/trace_result.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/note_card.h"
#include "ui/grid/validation_list_popup.h"
#include "ui/grid/view_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/toolkit/popup_place.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/toolkit_state.h"

namespace calvix::ui::grid {

namespace {

// Works out where the small extras around single cells go, then draws them. The placement
// functions read geometry, sheet and a TipState and return plain values; paint_grid_tips fills
// that state from the window, calls them in a fixed order and draws what they return. The list
// button, note leaders and trace arrows go onto the grid's own draw list, while the input message
// and notes open as separate toolkit windows through card_area. Several results hold pointers into
// the sheet's data, so they are meant to be used within the frame that made them.
constexpr ImU32 kLeader = IM_COL32(0x5A, 0x5A, 0x5A, 0xFF);
constexpr ImU32 kTrace = IM_COL32(0x1F, 0x5F, 0xC9, 0xFF);
constexpr std::uint8_t kDropDownIcon = 47;
constexpr std::string_view kLinkHelp = "Click once to follow. Click and hold to select this cell.";

// Mirrors the point about the middle of the grid rectangle in a right-to-left sheet. With the grid
// from 100 to 900, a point at 300 becomes 700, and the card then hangs from its top-right corner
// and grows leftwards.
CardPlace card_place(const GridGeometry& g, ImVec2 at) noexcept {
    if (!g.right_to_left) return CardPlace{at, false};
    return CardPlace{ImVec2(g.rect.x0 + g.rect.x1 - at.x, at.y), true};
}

// Opens a borderless, input-free card area at its place.
// Its place goes on the widget map as "card:" and `name`.
template <class Body>
void card_area(const char* id, std::string_view name, const CardPlace& place, Body&& body) {
    // A card of a cell near the window's right or bottom edge moves back
    // inside rather than hang past it.
    const ImVec2 pivot(place.from_right ? 1.0f : 0.0f, 0);
    // The same pivot goes to both calls so that the adjusted point still means the same corner of
    // the card. ImGuiCond_Always places the card anew each frame, which lets it follow its cell
    // while the grid scrolls.
    ImGui::SetNextWindowPos(toolkit::popup_inside_window(id, place.at, pivot), ImGuiCond_Always,
                            pivot);
    // NoInputs lets the pointer reach the grid under the card; otherwise a card could take the
    // hover from the cell that caused it. The size follows whatever the body lays out.
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
    body();
    // The frame that measures the card lays it out unseen, not yet moved
    // inside the window: only where it shows can be aimed at.
    toolkit::Context* context = toolkit::Context::current();
    if (context && !ImGui::GetCurrentWindowRead()->Hidden) {
        // Position and size are those of the current window, so they must be read between Begin
        // and End, and after the body.
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        context->widgets().note("card:" + std::string(name), at.x, at.y, size.x, size.y);
    }
    // The toolkit requires End for each Begin whatever Begin returned, so body must not leave this
    // function early by throwing.
    ImGui::End();
}

}  // namespace

std::optional<InputMessage> input_message(const GridGeometry& g, const model::Sheet& sheet,
                                          CellRef active, const TipState& state) {
    // An open list popup silences the message only when it belongs to this very cell. An empty
    // validation_list never equals the active cell, so it suppresses nothing.
    if (state.editing || state.validation_list == std::optional<CellRef>(active))
        return std::nullopt;
    const model::Validation* v = engine::governing_validation(sheet, active);
    // A rule with just a title or just a message still shows; it takes both being empty to drop
    // the card.
    if (!v || !v->show_input || (v->input_title.empty() && v->input_message.empty()))
        return std::nullopt;
    if (g.hidden_by_frozen_panes(sheet, active.row, active.col)) return std::nullopt;
    const ScreenRect c = cell_screen_rect(g, sheet, active.row, active.col);
    // The card starts 8 points in from the cell's left edge and 6 below its bottom: a cell with x0
    // = 200 and y1 = 80 gives (208, 86) before any mirroring.
    return InputMessage{v, card_place(g, ImVec2(c.x0 + 8, c.y1 + 6))};
}

// Walks the sheet's comments once and keeps those that are wanted and whose cell can be seen. Each
// result points at the comment inside the sheet's map, so the map must not change while the list
// is in use.
std::vector<ShownNote> shown_notes(const GridGeometry& g, const model::Sheet& sheet,
                                   const TipState& state, const ScreenRect& clip) {
    std::vector<ShownNote> out;
    if (state.dragging) return out;
    for (const auto& [cell, note] : *sheet.comments) {
        // Any one of three reasons is enough: the note's own visible flag, the show-all switch, or
        // the pointer on its cell. The switch passes over threaded notes, which need one of the
        // other two.
        const bool candidate = note.visible || (state.show_all_notes && !note.threaded) ||
                               state.hovered == std::optional<CellRef>(cell);
        if (!candidate) continue;
        const ScreenRect c = cell_screen_rect(g, sheet, cell.row, cell.col);
        // Even a note marked visible loses its card once its cell is outside the clip or under the
        // frozen panes, so no leader points at a cell that is out of sight.
        if (!c.meets(clip) || g.hidden_by_frozen_panes(sheet, cell.row, cell.col)) continue;
        ShownNote shown;
        shown.cell = cell;
        shown.note = &note;
        shown.leader_from = ImVec2(c.x1, c.y0);
        // In a left-to-right sheet the leader ends on the card's left side, 6 points below its top
        // corner, because the card hangs at the same x.
        shown.leader_to = ImVec2(c.x1 + 10, c.y0 + 6);
        shown.place = card_place(g, ImVec2(c.x1 + 10, c.y0));
        out.push_back(shown);
    }
    return out;
}

// A screen tip that is set wins even when it is empty. Otherwise the target comes first and the
// help sentence, the one part that is translated, follows on a second line.
std::string link_tip_text(const model::Hyperlink& link, std::uint8_t language) {
    if (link.tooltip) return *link.tooltip;
    return link.target + "\n" + std::string(tr(kLinkHelp, language));
}

// Turns each usable element into one arrow between the traced cell's centre and the centre of the
// reference. Elements that are not objects, name another sheet or hold no readable reference are
// skipped, and the rest still draw.
std::vector<TraceArrow> trace_arrows(const GridGeometry& g, const model::Sheet& sheet,
                                     const nlohmann::json& elements, CellRef traced) {
    std::vector<TraceArrow> out;
    if (!elements.is_array()) return out;
    const ScreenRect tc = cell_screen_rect(g, sheet, traced.row, traced.col);
    const ImVec2 t((tc.x0 + tc.x1) / 2, (tc.y0 + tc.y1) / 2);
    // Treats a missing key and a value that is not a string alike, as null. The pointer leads into
    // the JSON itself, so it holds only while `elements` lives.
    const auto text_of = [](const nlohmann::json& e, const char* key) -> const std::string* {
        const auto it = e.find(key);
        return it != e.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    for (const nlohmann::json& e : elements) {
        if (!e.is_object()) continue;
        // An element without a "sheet" key counts as being on this sheet. One with the key must
        // hold a string equal to the sheet's name, ignoring ASCII case.
        if (const auto it = e.find("sheet"); it != e.end()) {
            if (!it->is_string() ||
                !eq_ignore_ascii_case(it->get_ref<const std::string&>(), sheet.name))
                continue;
        }
        const std::string* range_text = text_of(e, "range");
        const std::string* text = range_text ? range_text : text_of(e, "cell");
        if (!text) continue;
        const auto range = parse_range_ref(*text);
        if (!range) continue;
        const ScreenRect whole = g.range_rect(sheet, *range);
        // The centre is that of the whole range, not of its visible part, so the arrow keeps its
        // aim when the range is partly scrolled away.
        const ImVec2 m((whole.x0 + whole.x1) / 2, (whole.y0 + whole.y1) / 2);
        TraceArrow arrow;
        // A range crossing the frozen edge yields one outline per pane it shows in. The strict
        // comparisons drop panes it misses or merely touches; a single cell gets no outline.
        if (range->start != range->end)
            for (const ScreenRect& pane : g.pane_clips(*range)) {
                const ScreenRect piece = whole.intersect(pane);
                if (piece.x0 < piece.x1 && piece.y0 < piece.y1) arrow.outlines.push_back(piece);
            }
        // "range" elements point into the traced cell and "cell" elements point away from it. When
        // both keys are present "range" decides the direction as well as the text.
        arrow.from = range_text ? m : t;
        arrow.to = range_text ? t : m;
        out.push_back(std::move(arrow));
    }
    return out;
}

void paint_trace_arrows(ImDrawList& painter, std::span<const TraceArrow> arrows) {
    for (const TraceArrow& arrow : arrows) {
        for (const ScreenRect& r : arrow.outlines)
            painter.AddRect(rect_min(r), rect_max(r), kTrace, 0, 0, 1.5f);
        painter.AddLine(arrow.from, arrow.to, kTrace, 1.5f);
        painter.AddCircleFilled(arrow.from, 3, kTrace);
        const float dx = arrow.to.x - arrow.from.x, dy = arrow.to.y - arrow.from.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Stops before the division by zero when both ends coincide; the dot above is already
        // drawn. Written as a negation, the test also catches NaN.
        if (!(len > 0)) continue;
        const float ux = dx / len, uy = dy / len;
        // The head is 9 points long and 8 wide, its corners set off at right angles to the line.
        // From (0, 0) to (30, 40) the direction is (0.6, 0.8), the base (24.6, 32.8) and the
        // corners (21.4, 35.2) and (27.8, 30.4).
        const ImVec2 base(arrow.to.x - ux * 9, arrow.to.y - uy * 9);
        painter.AddTriangleFilled(arrow.to, ImVec2(base.x - uy * 4, base.y + ux * 4),
                                  ImVec2(base.x + uy * 4, base.y - ux * 4), kTrace);
    }
}

void paint_grid_tips(const GridContext& grid, toolkit::Context& context, ImDrawList& painter,
                     const GridGeometry& g, const engine::Document& document,
                     std::uint64_t sheet_index, const model::Sheet& sheet, CellRef active) {
    TipState state;
    state.editing = grid.window.cell_edit.has_value();
    state.hovered = grid_view_state(context).hovered;
    state.validation_list = grid.window.validation_list;
    // Takes the clip from the draw list, so the caller must have the grid's clip rectangle pushed
    // at this point; shown_notes drops notes by it.
    const ScreenRect clip = rect_of(painter.GetClipRectMin(), painter.GetClipRectMax());

    // 1. The list button beside the active cell.
    if (!state.editing)
        if (const auto b = list_button_rect(g, sheet, active.row, active.col)) {
            painter.AddRectFilled(rect_min(*b), rect_max(*b), IM_COL32(0xF3, 0xF3, 0xF3, 0xFF),
                                  2.0f);
            painter.AddRect(rect_min(*b), rect_max(*b), IM_COL32(0x8A, 0x8A, 0x8A, 0xFF), 2.0f, 0,
                            1.0f);
            paint_icon(painter, ImVec2(b->x0 + 3, b->y0 + 3), ImVec2(b->x1 - 3, b->y1 - 3),
                       kDropDownIcon, theme::Color{0x1F, 0x1F, 0x1F, 0xFF},
                       theme::Palette::light());
        }

    // 2. The input message.
    if (const auto message = input_message(g, sheet, active, state))
        card_area("dv_input", "dv_input", message->place,
                  [&] { validation_input_card_body(context, *message->rule); });

    // 3. Notes.
    for (const ShownNote& shown : shown_notes(g, sheet, state, clip)) {
        painter.AddLine(shown.leader_from, shown.leader_to, kLeader, 1.0f);
        // Row and column make the window id unique per note, so several cards can be open at once.
        // Rows and columns count from 0: the note of B5 gets "##note.4.1".
        const std::string id =
            "##note." + std::to_string(shown.cell.row) + "." + std::to_string(shown.cell.col);
        card_area(id.c_str(), "note=" + shown.cell.to_a1(), shown.place,
                  [&] { note_card_body(context, *shown.note); });
    }

    // 4. The link tip.
    if (state.hovered && !state.editing)
        if (const auto it = sheet.hyperlinks->find(*state.hovered); it != sheet.hyperlinks->end()) {
            const std::string text = link_tip_text(it->second, grid.settings.language);
            ImGui::PushID("link_tip");
            toolkit::tooltip(text);
            ImGui::PopID();
        }

    // 5. The macro editor's highlights wait for the macro editor.

    // 6. The trace arrows, while the traced document is unchanged and shown
    // on the traced sheet.
    if (const auto& trace = grid.window.trace;
        trace && trace->elements.is_array() && trace->document == document.id &&
        trace->edit_count == document.edit_count && trace->sheet == sheet_index)
        paint_trace_arrows(
            painter, trace_arrows(g, sheet, trace->elements, CellRef{trace->row, trace->col}));
}

}  // namespace calvix::ui::grid
