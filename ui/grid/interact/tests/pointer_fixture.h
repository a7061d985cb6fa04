// A headless App with the grid view, and pointer gestures fed to the
// toolkit one transition a frame, as the window layer delivers them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/cell_ref.h"
#include "ui/grid/tests/grid_fixture.h"

namespace calvix::ui::grid::test {

using toolkit::Modifiers;
using toolkit::PointerButton;
using toolkit::PointerButtonEvent;
using toolkit::PointerMoved;

struct PointerFixture : GridFixture {
    ScreenRect rect(const std::string& a1) {
        const CellRef c = *parse_cell_ref(a1);
        return cell_screen_rect(geometry(), sheet(), c.row, c.col);
    }
    ImVec2 centre(const std::string& a1) {
        const ScreenRect r = rect(a1);
        return ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    }
    void press(ImVec2 at, Modifiers mods = {}, PointerButton button = PointerButton::Primary) {
        frame({PointerMoved{at.x, at.y}});
        frame({PointerButtonEvent{at.x, at.y, button, true, mods}});
    }
    void release(ImVec2 at, Modifiers mods = {}, PointerButton button = PointerButton::Primary) {
        frame({PointerButtonEvent{at.x, at.y, button, false, mods}});
        frame();
    }
    // A press, `steps` moves on the straight line, a release at the end.
    void drag_to(ImVec2 from, ImVec2 to, int steps = 8, Modifiers mods = {},
                 PointerButton button = PointerButton::Primary) {
        press(from, mods, button);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            frame({PointerMoved{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
        }
        release(to, mods, button);
    }
    void click_at(ImVec2 at, Modifiers mods = {}, PointerButton button = PointerButton::Primary) {
        press(at, mods, button);
        release(at, mods, button);
    }
    void click_cell(const std::string& a1, Modifiers mods = {}) { click_at(centre(a1), mods); }

    const engine::Selection& selection() { return (*app.engine->active_document())->selection; }
    // The selection's ranges as one text ("A1:C3,E5").
    std::string ranges() {
        std::string out;
        for (const RangeRef& r : selection().ranges) out += (out.empty() ? "" : ",") + r.to_a1();
        return out;
    }
    std::size_t undo_size() { return (*app.engine->active_document())->undo.size(); }
};

inline Modifiers shift() {
    Modifiers m;
    m.shift = true;
    return m;
}
inline Modifiers ctrl() {
    Modifiers m;
    m.ctrl = m.command = true;
    return m;
}

}  // namespace calvix::ui::grid::test
