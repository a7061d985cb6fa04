// The strips under the grid drawn headless: the bar fixture of the shell's
// tests with the commands the interface dispatches recorded, the strips'
// context over its App, and helpers to reach the active sheet and selection.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/tabs_context.h"
#include "ui/grid/tests/app_tabs.h"

namespace calvix::ui::test {

struct TabsPanelFixture : BarFixture {
    Json sent = Json::array();
    std::unique_ptr<const TabsServices> services = make_app_tabs_services(app);

    TabsPanelFixture() {
        app.dispatch_observer = [this](const std::string& id, const Json& params) {
            sent.push_back(Json::array({id, params}));
        };
    }
    // The strips' parts of the App, as the grid's central area hands them.
    TabsContext strips() { return tabs_context(app, *services); }
    engine::Document& document() { return **app.engine->active_document(); }
    // Write access to the active sheet (a new version when another holds it).
    model::Sheet& sheet() { return document().workbook_mut().sheet_mut(document().active_sheet()); }
    void select(std::vector<RangeRef> ranges, CellRef active) {
        document().selection = engine::Selection{std::move(ranges), active, active};
    }
    Json take() { return std::exchange(sent, Json::array()); }
};

inline RangeRef range(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return RangeRef{CellRef{r0, c0}, CellRef{r1, c1}};
}

}  // namespace calvix::ui::test
