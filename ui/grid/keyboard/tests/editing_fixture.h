// A headless App with the main window's panels installed (formula bar,
// grid, tabs), so keys reach the grid's handler and the cell edit field the
// way they do in the program.
#pragma once

#include <gtest/gtest.h>

#include "ui/grid/main_area.h"
#include "ui/grid/tests/grid_fixture.h"

namespace calvix::ui::grid::test {

using ui::test::key;
using ui::test::typed;

struct EditingFixture : GridFixture {
    EditingFixture() {
        install_main_panels(app);
        frames(2);
    }
    // One key press and release, then a frame to settle.
    void press(toolkit::Key k, toolkit::Modifiers mods = {}) {
        frame(key(k, mods));
        frame();
    }
    void type(const std::string& text) {
        frame(typed(text));
        frame();
    }
    std::string mode() const { return std::string(model::enum_text(app.status_mode)); }
    std::string editor_text() const { return app.cell_edit ? app.cell_edit->text : "<none>"; }
};

}  // namespace calvix::ui::grid::test
