// ui/grid/grid_tips.h — what the grid draws for single cells after the
// objects: the list button beside an active cell whose validation offers an
// in-cell list, the validation's input message under the active cell, note
// cards (always shown, all shown, or while hovered), the tip of a hovered
// link, and the formula-auditing arrows. Where each goes is computed by the
// pure functions below; `paint_grid_tips` draws them for the frame.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/grid/geometry.h"

namespace calvix::engine {
class Document;
}
namespace calvix::model {
struct Comment;
struct Hyperlink;
struct Sheet;
struct Validation;
struct Workbook;
}  // namespace calvix::model
namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// The interface state the tips depend on.
struct TipState {
    bool editing = false;                    // a cell is being edited
    std::optional<CellRef> hovered;          // the cell under the pointer
    std::optional<CellRef> validation_list;  // the cell whose list popup is open
    bool dragging = false;                   // a pointer gesture is in progress
    bool show_all_notes = false;
};

// Where a card hangs: its corner point, from its top-right corner in a
// right-to-left sheet, else from its top-left.
struct CardPlace {
    ImVec2 at;
    bool from_right = false;
};

struct InputMessage {
    const model::Validation* rule = nullptr;
    CardPlace place;
};

// The input message of the active cell's first validation, when it shows.
std::optional<InputMessage> input_message(const GridGeometry& geometry, const model::Sheet& sheet,
                                          CellRef active, const TipState& state);

struct ShownNote {
    CellRef cell;
    const model::Comment* note = nullptr;
    ImVec2 leader_from, leader_to;  // the line from the cell's corner to the card
    CardPlace place;
};

// The notes shown this frame, in the sheet's order; `clip` is the grid's
// visible rectangle.
std::vector<ShownNote> shown_notes(const GridGeometry& geometry, const model::Sheet& sheet,
                                   const TipState& state, const ScreenRect& clip);

// The tip of a link: its screen tip, else its target and how to use it.
std::string link_tip_text(const model::Hyperlink& link, std::uint8_t language);

struct TraceArrow {
    std::vector<ScreenRect> outlines;  // the visible pieces of a multi-cell reference
    ImVec2 from, to;
};

// The arrows of a trace result's elements for the traced cell.
std::vector<TraceArrow> trace_arrows(const GridGeometry& geometry, const model::Sheet& sheet,
                                     const nlohmann::json& elements, CellRef traced);

// A 1.5-point line from start to end with a dot at the start and a head at
// the end, and the outlines of the reference's pieces.
void paint_trace_arrows(ImDrawList& painter, std::span<const TraceArrow> arrows);

// Paints the list button and the trace arrows and opens the input message,
// note and link-tip areas for the frame.
void paint_grid_tips(const GridContext& grid, toolkit::Context& context, ImDrawList& painter,
                     const GridGeometry& geometry, const engine::Document& document,
                     std::uint64_t sheet_index, const model::Sheet& sheet, CellRef active);

}  // namespace calvix::ui::grid
