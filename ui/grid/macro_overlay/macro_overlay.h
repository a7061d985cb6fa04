// ui/grid/macro_overlay/macro_overlay.h — the marks the grid shows while
// the macro editor is open: the ranges the macro's inputs read, the cells it
// writes, the written cells that already hold data and the range the
// paused step works on. Built once per check reply, debugger reply and
// active sheet from those replies, indexed by row so that painting visits
// only the marks in view, and painted by the grid over each quadrant.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/json_value.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {

namespace grid {
struct GridGeometry;
}

struct SheetRange {
    std::string sheet;
    RangeRef range;
    friend bool operator==(const SheetRange&, const SheetRange&) = default;
};

// One list of one sheet, ready to paint: the ranges by first row, with the
// greatest last row reached by any range up to each index.
struct MarkList {
    std::vector<RangeRef> ranges;
    std::vector<std::uint32_t> reach;
};

// The painting order of the lists.
enum class MarkKind : std::uint8_t { Cells, Inputs, Conflicts, Current };

struct SheetMarks {
    std::string sheet;
    std::array<MarkList, 4> lists;  // by MarkKind
};

struct MacroOverlay {
    // The document the macro belongs to: the marks show only while it is
    // the active one.
    std::uint64_t document = 0;
    // In the order read, duplicates kept.
    std::vector<SheetRange> inputs, cells, conflicts, current;
    // The same ranges by sheet, for painting.
    std::vector<SheetMarks> marks;
};

// At most this many ranges are read from one reference text.
inline constexpr std::size_t kMaxRangesPerText = 500;

// The ranges of a reference text ("A1:B2, Sheet2!C3, 'My Sheet'!D4"):
// cut at every comma, each piece read with an optional sheet part before
// its last "!"; unreadable pieces are skipped; pieces without a sheet take
// `sheet`.
void read_reference_list(std::string_view text, std::string_view sheet,
                         std::vector<SheetRange>& out);

// The marks of a check reply ("inputs", "footprint") and a paused debugger
// reply ("current"), the active sheet being `sheet`; none when all four
// lists are empty.
std::optional<MacroOverlay> build_macro_overlay(const nlohmann::json* check,
                                                const nlohmann::json* debug,
                                                std::string_view sheet);

// Fills `overlay.marks` from its lists.
void index_macro_overlay(MacroOverlay& overlay);

// Keeps `marks`, the marks the grid paints, for the editor's replies:
// rebuilt only when a reply or the engine's active document or sheet
// changed since the last call, otherwise left as they are.
class MacroOverlayCache {
  public:
    void update(const engine::Engine& engine, std::shared_ptr<const MacroOverlay>& marks,
                std::uint64_t document, const std::optional<JsonValue>& check,
                const std::optional<JsonValue>& debug);
    // How many times the marks were built (for the frame's cost).
    std::uint64_t builds() const noexcept { return builds_; }

  private:
    bool valid_ = false;
    std::optional<JsonValue> check_, debug_;
    std::uint64_t document_ = 0, active_ = 0;
    std::string sheet_;
    std::uint64_t builds_ = 0;
};

// Draws the marks of `overlay` on the sheet the grid shows (its name
// compared without ASCII case) for the rows first_row..last_row; marks
// outside the painter's clip rectangle add nothing.
void paint_macro_overlay(ImDrawList& painter, const grid::GridGeometry& geometry,
                         const model::Sheet& sheet, const MacroOverlay& overlay,
                         std::uint32_t first_row, std::uint32_t last_row);

}  // namespace calvix::ui
