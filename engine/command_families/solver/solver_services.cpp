// engine/command_families/solver/solver_services.cpp — the small routines other command
// families find beside the solver.
#include "engine/command_families/solver/solver_services.h"

#include <algorithm>

#include "formula/parser.h"

namespace calvix::engine {

// Only the row changes in a move, so the result keeps `col`. The link is copied out and the map
// stays as it was, which leaves removing the old entry to the caller.
std::optional<std::pair<CellRef, model::Hyperlink>> hyperlink_for_move(
    const model::HyperlinkMap& links, std::uint32_t row, std::uint32_t col, std::uint32_t base_row,
    std::uint32_t row_offset) {
    const auto it = links.find(CellRef{row, col});
    if (it == links.end()) return std::nullopt;
    // The sum is taken in 64 bits because two 32-bit rows can wrap: 4294967295 + 2 would become
    // row 1 and pass the grid check. Once the check has passed, the cast back to 32 bits loses
    // nothing.
    const std::uint64_t to_row = std::uint64_t{base_row} + row_offset;
    if (to_row > kLastRow) return std::nullopt;
    return std::pair{CellRef{static_cast<std::uint32_t>(to_row), col}, it->second};
}

std::string_view validation_style_text(model::ErrorStyle style) noexcept {
    switch (style) {
        case model::ErrorStyle::Stop:
            return "Stop";
        case model::ErrorStyle::Warning:
            return "Warning";
        case model::ErrorStyle::Information:
            return "Information";
    }
    // Reached only by a value outside the three enumerators, which then reads as "Stop".
    return "Stop";
}

std::optional<RangeRef> reference_rect(std::string_view text) {
    const auto parsed = formula::parse_formula(text);
    if (!parsed) return std::nullopt;
    const formula::Node root = parsed->root();
    // The root itself must be the reference, so `A1+1` or `SUM(A1)` gives nothing even though a
    // reference sits inside.
    if (root.kind() != formula::ExprKind::Ref) return std::nullopt;
    const formula::RefArea a = root.area();
    const auto lo = [](std::uint32_t x, std::uint32_t y) { return std::min(x, y); };
    const auto hi = [](std::uint32_t x, std::uint32_t y) { return std::max(x, y); };
    switch (a.kind) {
        case formula::RefArea::Cell:
            return RangeRef{CellRef{a.start.row, a.start.col}, CellRef{a.start.row, a.start.col}};
        // Rows and columns are ordered separately, since the corners may be any opposite pair:
        // D2:B5 becomes B2:D5.
        case formula::RefArea::Area:
            return RangeRef{CellRef{lo(a.start.row, a.end.row), lo(a.start.col, a.end.col)},
                            CellRef{hi(a.start.row, a.end.row), hi(a.start.col, a.end.col)}};
        case formula::RefArea::Rows:
            return RangeRef{CellRef{lo(a.first, a.last), 0},
                            CellRef{hi(a.first, a.last), kLastCol}};
        case formula::RefArea::Cols:
            return RangeRef{CellRef{0, lo(a.first, a.last)},
                            CellRef{kLastRow, hi(a.first, a.last)}};
    }
    return std::nullopt;
}

// The tests are plain ASCII ranges, so neither the locale nor bytes of multi-byte characters let
// anything else in. "t-Test: Paired" gives "tTestPaired", and text without letters or digits gives
// an empty key.
std::string alnum_key(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    for (const char ch : text) {
        const bool digit = ch >= '0' && ch <= '9';
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        if (digit || letter) key.push_back(ch);
    }
    return key;
}

}  // namespace calvix::engine
