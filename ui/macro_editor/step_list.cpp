// ui/macro_editor/step_list.cpp — drawing the step rows, the drag source and
// the drop of a step among its siblings.
#include "ui/macro_editor/step_list.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <variant>

#include "ui/macro_editor/step_texts.h"
#include "ui/panes/macro_step_paths.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/memory.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui {

namespace {

// Key under which the dragged step's payload lives in the context's memory, from the frame a drag
// starts until a mouse button is released. A payload in this slot is the only sign that a drag is
// held: the rows check it before starting another, and the list view reads it to draw the ghost
// and the marker.
const toolkit::Id kDragSlot = toolkit::id_of("me_steps.drag");

// Splits a 0xRRGGBB value by shifting and letting the casts drop the higher bits: 0x2F6FCF gives
// 0x2F, 0x6F and 0xCF. Alpha is always opaque.
theme::Color hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}
// The light colour comes first and the dark one second, the same order as the pairs in kTints;
// swapping them at a call compiles but inverts the theme.
theme::Color pick_shade(const theme::Palette& palette, std::uint32_t light, std::uint32_t dark) {
    return hex(palette.dark ? dark : light);
}

// One row per tint, light then dark. step_tint_color masks its index with 7, so the row count has
// to stay at eight or the mask has to change with it.
constexpr std::uint32_t kTints[8][2] = {
    {0x2F6FCF, 0x6EA8F7}, {0x1E8A4C, 0x5CC587}, {0xC8601A, 0xF0965A}, {0xC8372D, 0xF07B6E},
    {0x8350C8, 0xB394EE}, {0x13808A, 0x4CC7CF}, {0x9C6C00, 0xF2C14E}, {0x5A6B7D, 0xA9B6C4},
};

// The right and bottom edges are excluded, so a point on the border of two touching areas belongs
// to just one of them.
bool inside(ImVec2 p, ImVec2 min, ImVec2 max) {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
}

// Takes the line's middle, not its top: the measured height is halved and subtracted, so fonts of
// different sizes line up on the same row centre.
void text_vcentred(ImDrawList& painter, const TextFont& font, float x, float cy, theme::Color color,
                   std::string_view text) {
    const ImVec2 size = text_size(font, text);
    paint_line_visible(painter, font, {x, cy - size.y / 2}, color.packed(), text);
}

}  // namespace

// A tint above 7 wraps instead of reading past the table: 9 & 7 is 1, the second row.
theme::Color step_tint_color(std::uint8_t tint, bool dark) noexcept {
    return hex(kTints[tint & 7][dark ? 1 : 0]);
}

// Empty when no drag is held. The result is the caller's own value, which lets step_list_view
// clear the slot and still use the payload for the drop.
std::optional<StepDragPayload> step_drag_payload(const toolkit::Context& context) {
    return context.memory().get<StepDragPayload>(kDragSlot);
}

void clear_step_drag_payload(toolkit::Context& context) {
    context.memory().remove<StepDragPayload>(kDragSlot);
}

// The insert has to come before the cursor check: in the starting frame the check then already
// finds the payload and leaves the cursor alone.
void step_drag_source(toolkit::Context& context, const DragResponse& response,
                      StepDragPayload record) {
    if (response.drag_started) context.memory().insert(kDragSlot, std::move(record));
    // Not in the frame the drag starts, nor while any drag is held.
    if (response.hovered && !step_drag_payload(context))
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
}

// Keeps the rectangles of the steps that share one parent list, in row order, so a position in the
// result can stand for an index in that list. Branch labels and nested steps are left out: with
// rows 1, 2, 2.1 and 3, the siblings of step 1 are 1, 2 and 3.
std::vector<ItemRect> sibling_row_rects(std::span<const StepRow> rows,
                                        std::span<const StepRowRect> rects,
                                        std::string_view list_path) {
    std::vector<ItemRect> out;
    const std::size_t n = std::min(rows.size(), rects.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!rows[i].label && rows[i].list_path == list_path)
            out.push_back({rects[i].min, rects[i].max});
    return out;
}

// Reads reply["current"]["step"], checking the type at each level. A reply that is absent, not an
// object or has another shape means no current step; without the string check, get would throw on
// another type.
std::optional<std::string> current_debug_step(const MacroEditorState& state) {
    if (!state.debug_state) return std::nullopt;
    const nlohmann::json& reply = state.debug_state->get();
    if (!reply.is_object()) return std::nullopt;
    const auto current = reply.find("current");
    if (current == reply.end() || !current->is_object()) return std::nullopt;
    const auto step = current->find("step");
    if (step == current->end() || !step->is_string()) return std::nullopt;
    return step->get<std::string>();
}

// Moves the dragged step within its own list and returns true only when the order changed. The
// rows and rectangles must describe the steps as they are before the move, since the target index
// is worked out from them.
bool drop_step(MacroEditorState& state, std::span<const StepRow> rows,
               std::span<const StepRowRect> rects, const StepDragPayload& payload, ImVec2 pointer) {
    if (rects.empty()) return false;
    // The accepted zone is the bounding box of all rows, not just the siblings, so letting go over
    // a nested row or a label still counts as a drop. A release beyond the margin leaves the list
    // alone.
    ImVec2 lo = rects.front().min, hi = rects.front().max;
    for (const StepRowRect& r : rects) {
        lo = {std::min(lo.x, r.min.x), std::min(lo.y, r.min.y)};
        hi = {std::max(hi.x, r.max.x), std::max(hi.y, r.max.y)};
    }
    const ImVec2 zone_min{lo.x - kDropZoneMargin, lo.y - kDropZoneMargin};
    const ImVec2 zone_max{hi.x + kDropZoneMargin, hi.y + kDropZoneMargin};
    if (!(pointer.x >= zone_min.x && pointer.x <= zone_max.x && pointer.y >= zone_min.y &&
          pointer.y <= zone_max.y))
        return false;
    const std::vector<ItemRect> siblings = sibling_row_rects(rows, rects, payload.list_path);
    const std::uint64_t to = drop_index(siblings, pointer.y);
    // The target is a gap counted with the dragged step still in place, so two gaps mean no move:
    // for the step at index 1, gap 1 lies just before it and gap 2 just after it.
    if (to == payload.index || to == payload.index + 1) return false;
    std::optional<std::string> moved =
        move_step_within_list(state.macro.steps, payload.list_path, payload.index, to);
    if (!moved) return false;
    // Paths contain positions, so the moved step has a new one and the selection must follow it.
    // The stored errors are keyed by path too and could now point at other steps, so they are
    // dropped.
    state.selection = std::move(*moved);
    state.step_errors.clear();
    state.modified = true;
    ++state.tree_edits;
    return true;
}

// Draws the visible rows and handles their clicks, flag toggles and drag starts. It fills the
// rectangles for the whole list, index for index with the rows, which sibling_row_rects relies on
// when it pairs the two.
void draw_step_rows(toolkit::Context& context, std::span<const StepRow> rows,
                    std::vector<StepRowRect>& rects, MacroEditorState& state,
                    const std::optional<std::string>& current_step, bool debugging,
                    const theme::Palette& palette) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    constexpr float pitch = kStepRowHeight + kStepRowGap;
    // Every row's rectangle, laid out or not: the drop needs the siblings
    // above and below the view as well.
    rects.clear();
    rects.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y0 = origin.y + static_cast<float>(i) * pitch;
        rects.push_back(
            {rows[i].list_path, {origin.x, y0}, {origin.x + width, y0 + kStepRowHeight}});
    }
    // Only the rows that meet the clip rectangle are laid out.
    const ImVec2 clip_min = painter.GetClipRectMin(), clip_max = painter.GetClipRectMax();
    // With a pitch of 30 and a clip from 95 to 200 below the origin, floor gives 3 and ceil gives
    // 7, so rows 3 to 6 are laid out. The clamp comes before the cast because converting a
    // negative float to an unsigned type is undefined; a list scrolled fully out of view yields an
    // empty range.
    const std::size_t first = static_cast<std::size_t>(
        std::clamp(std::floor((clip_min.y - origin.y) / pitch), 0.0f, float(rows.size())));
    const std::size_t last = static_cast<std::size_t>(
        std::clamp(std::ceil((clip_max.y - origin.y) / pitch), 0.0f, float(rows.size())));
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    const TextFont label_font = family_font("ui-bold", 12);
    const TextFont number_font = family_font("ui", 11.5f);
    const TextFont summary_font = family_font("ui", 12.5f);
    const TextFont badge_font = family_font("ui-bold", 11);
    const theme::Color secondary = pick_shade(palette, 0x616161, 0xB0B0B0);

    for (std::size_t i = first; i < last; ++i) {
        const StepRow& row = rows[i];
        const ImVec2 min = rects[i].min, max = rects[i].max;
        const float x0 = min.x, x1 = max.x, cy = (min.y + max.y) / 2;
        const float indent = 16.0f * static_cast<float>(row.depth);
        // Each row is placed by hand because the skipped rows above it never advanced the cursor.
        // The path as ID keeps the identically named buttons apart.
        ImGui::SetCursorScreenPos(min);
        ImGui::PushID(row.path.c_str());
        const bool clicked = ImGui::InvisibleButton("row", {width, kStepRowHeight});
        const bool hovered = ImGui::IsItemHovered();
        // The mouse keeps counting as dragging for as long as the button is held, so the payload
        // check is what limits the start to one frame.
        const bool drag_started = ImGui::IsItemActive() &&
                                  ImGui::IsMouseDragging(ImGuiMouseButton_Left) &&
                                  !step_drag_payload(context);
        ImGui::PopID();

        // One background at most: the debugger's current step wins over the selection, and the
        // selection over hovering.
        if (current_step && row.path == *current_step)
            painter.AddRectFilled(min, max, pick_shade(palette, 0xDFF1E6, 0x234531).packed(), 3);
        else if (state.selection && row.path == *state.selection)
            painter.AddRectFilled(min, max, pick_shade(palette, 0xDDDDDD, 0x4D4D4D).packed(), 3);
        else if (hovered)
            painter.AddRectFilled(min, max, pick_shade(palette, 0xEBEBEB, 0x424242).packed(), 3);
        // This runs before the label branch, so clicking a branch label selects its path as well.
        if (clicked) {
            state.selection = row.path;
            state.detail_mode = 0;
        }
        if (row.label) {
            text_vcentred(painter, label_font, x0 + 58 + indent, cy, secondary, *row.label);
            continue;
        }
        // The step is read where it lies: nothing of it is copied per frame.
        const model::Step* step = step_at(state.macro.steps, row.path);
        if (!step) continue;

        const ImVec2 gutter_min{x0, min.y}, gutter_max{x0 + 18, max.y};
        const bool over_gutter = hovered && inside(pointer, gutter_min, gutter_max);
        const theme::Color bp = pick_shade(palette, 0xD13438, 0xF1707A);
        const ImVec2 gutter_centre{x0 + 9, cy};
        if (step->breakpoint)
            painter.AddCircleFilled(gutter_centre, 5, bp.packed());
        else if (over_gutter)
            painter.AddCircle(gutter_centre, 4.5f, bp.packed(), 0, 1);
        if (over_gutter) toolkit::tooltip("Breakpoint: the debugger stops before this step");
        if (current_step && row.path == *current_step)
            painter.AddTriangleFilled({x0 + 13, cy - 5}, {x0 + 20, cy}, {x0 + 13, cy + 5},
                                      pick_shade(palette, 0x107C41, 0x5CC587).packed());

        // The number is right-aligned to end at x0 + 48 and ignores the indent, so longer paths
        // grow to the left and the column stays straight at every depth.
        const ImVec2 number_size = text_size(number_font, row.path);
        text_vcentred(painter, number_font, x0 + 48 - number_size.x, cy, secondary, row.path);

        const StepIcon icon = step_icon(*step);
        const theme::Color tint = hex(kTints[icon.tint][palette.dark ? 1 : 0]);
        // The icon's centre and the summary shift together with the depth: at depth 2 the indent
        // is 32, which puts the centre at x0 + 94 and the text at x0 + 108.
        const float icon_x = x0 + 62 + indent;
        paint_icon(painter, {icon_x - 8, cy - 8}, {icon_x + 8, cy + 8},
                   static_cast<std::uint8_t>(icon.code), tint, palette);

        const std::string summary = step_summary(*step);
        // A long summary is cut off at x1 - 46, just before the problem badge, whose left edge is
        // at x1 - 43. The matching pop has to follow before the badge and the box are drawn, or
        // they would be clipped away.
        painter.PushClipRect({x0, min.y}, {x1 - 46, max.y}, true);
        text_vcentred(painter, summary_font, x0 + 76 + indent, cy,
                      step->enabled ? pick_shade(palette, 0x242424, 0xEEEEEE)
                                    : pick_shade(palette, 0xB0B0B0, 0x707070),
                      summary);
        painter.PopClipRect();

        // An error stored for this path takes precedence; step_problem is asked only when there is
        // none.
        std::optional<std::string> problem;
        if (const auto error = state.step_errors.find(row.path); error != state.step_errors.end())
            problem = error->second;
        else
            problem = step_problem(*step, state.macro);
        if (problem) {
            const ImVec2 centre{x1 - 36, cy};
            painter.AddCircleFilled(centre, 7, pick_shade(palette, 0xC42B1C, 0xFF9585).packed());
            const ImVec2 bang = text_size(badge_font, "!");
            paint_line_visible(painter, badge_font, {centre.x - bang.x / 2, cy - bang.y / 2},
                               pick_shade(palette, 0xF3F3F3, 0x292929).packed(), "!");
            if (hovered && inside(pointer, {centre.x - 8, cy - 8}, {centre.x + 8, cy + 8}))
                toolkit::tooltip(*problem);
        }

        // The clickable area is 18 pixels square, larger than the drawn 12-pixel frame and its
        // 6-pixel filling.
        const ImVec2 box_min{x1 - 21, cy - 9}, box_max{x1 - 3, cy + 9};
        const bool over_box = hovered && inside(pointer, box_min, box_max);
        painter.AddRect({box_min.x + 3, box_min.y + 3}, {box_max.x - 3, box_max.y - 3},
                        secondary.packed(), 2);
        if (step->enabled)
            painter.AddRectFilled({box_min.x + 6, box_min.y + 6}, {box_max.x - 6, box_max.y - 6},
                                  pick_shade(palette, 0x242424, 0xEEEEEE).packed(), 1);
        if (over_box) toolkit::tooltip("Run this step (a disabled step is skipped)");

        // The gutter and the box are parts of the row: a click on them also
        // selects the row, then toggles its flag.
        if (clicked && (inside(pointer, gutter_min, gutter_max) || over_box)) {
            // The path is resolved again to get a step that may be changed. The row has already
            // been painted from the old flag, so the toggle shows in the next frame.
            if (model::Step* target = step_for_writing(state, row.path)) {
                if (inside(pointer, gutter_min, gutter_max))
                    target->breakpoint = !target->breakpoint;
                else
                    target->enabled = !target->enabled;
                state.modified = true;
            }
        }
        // While debugging, no row can start a drag, so the order of the steps cannot be changed
        // from here.
        if (!debugging)
            step_drag_source(context, {hovered, drag_started}, {row.list_path, row.index, summary});
    }
    // The scroll area's extent covers every row.
    ImGui::SetCursorScreenPos(origin);
    // There is no gap after the last row, so three rows take three heights and two gaps. Without
    // this item the scroll range would depend on which rows happened to be laid out.
    ImGui::Dummy({width, rows.empty() ? 0 : static_cast<float>(rows.size()) * pitch - kStepRowGap});
}

// Rebuilds the caller's row and rectangle buffers from the steps each frame, draws them in a
// scrolling child and finishes a held drag. With no steps, both buffers stay empty and only the
// hint is shown.
void step_list_view(toolkit::Context& context, MacroEditorState& state, bool debugging, ImVec2 size,
                    std::vector<StepRow>& rows, std::vector<StepRowRect>& rects) {
    const theme::Palette palette = theme::palette(context);
    rows.clear();
    rects.clear();
    step_rows(state.macro.steps, "", 0, rows);
    if (rows.empty()) {
        ImGui::Dummy({0, 8});
        ImGui::PushStyleColor(ImGuiCol_Text, palette.text_secondary.packed());
        ImGui::TextUnformatted(
            "No steps yet. Add Step picks a command, or record one with Automate › Record Macro.");
        ImGui::PopStyleColor();
        return;
    }
    const std::optional<std::string> current = current_debug_step(state);
    // Read before the rows are drawn, so a drag that starts in this frame gets its ghost, marker
    // and drop handling from the next frame on.
    const std::optional<StepDragPayload> payload = step_drag_payload(context);
    ImGui::BeginChild(kStepListId.data(), size);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {ImGui::GetStyle().ItemSpacing.x, kStepRowGap});
    draw_step_rows(context, rows, rects, state, current, debugging, palette);
    ImGui::PopStyleVar();
    if (payload) {
        const ImVec2 pointer = ImGui::GetIO().MousePos;
        const std::vector<ItemRect> siblings = sibling_row_rects(rows, rects, payload->list_path);
        paint_drag_ghost(context, payload->text, pointer);
        if (!siblings.empty()) {
            // The marker gets the box around the siblings only, since a step can be dropped
            // nowhere but in its own list.
            ItemRect box = siblings.front();
            for (const ItemRect& r : siblings) {
                box.min = {std::min(box.min.x, r.min.x), std::min(box.min.y, r.min.y)};
                box.max = {std::max(box.max.x, r.max.x), std::max(box.max.y, r.max.y)};
            }
            paint_drop_marker(context, box, siblings, pointer.y);
        }
        // Releasing either button ends the drag, whether or not the drop moves anything. The drop
        // runs after drawing because it needs this frame's rectangles and reorders the steps the
        // rows were read from; the rows catch up at the next rebuild.
        if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) ||
            ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
            clear_step_drag_payload(context);
            drop_step(state, rows, rects, *payload, pointer);
        }
    }
    ImGui::EndChild();
}

// Splits the path into its list and its index there, and returns null when the path does not
// parse, the list is gone or the index is past the end. The pointer leads into the list's vector,
// so it must not be kept across an insert, removal or move.
model::Step* step_for_writing(MacroEditorState& state, std::string_view path) {
    const std::optional<StepPathSplit> split = split_step_path(path);
    if (!split) return nullptr;
    std::vector<model::Step>* list = find_step_list_mut(state.macro.steps, split->list);
    if (!list || split->index >= list->size()) return nullptr;
    return &(*list)[split->index];
}

}  // namespace calvix::ui
