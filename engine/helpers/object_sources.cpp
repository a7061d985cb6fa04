// engine/helpers/object_sources.cpp — writing back changed object sources.
#include "engine/helpers/object_sources.h"

#include "model/objects/pivot_table.h"
#include "model/objects/sparkline.h"
#include "model/workbook.h"

namespace calvix::engine {

void write_object_sources(model::Workbook& book, std::size_t sheet, ObjectSourceChanges changes) {
    // Must come before sheet_mut, which asks for the sheet for writing.
    if (changes.charts.empty() && changes.sparklines.empty() && changes.pivots.empty()) return;
    model::Sheet& s = book.sheet_mut(sheet);
    if (!changes.charts.empty()) {
        auto& list = s.charts.write();
        // Positions are neither checked nor added here, so each must still name the same entry of
        // the list as when the change was computed.
        for (auto& [i, chart] : changes.charts) list[i] = std::move(chart);
    }
    if (!changes.sparklines.empty()) {
        auto& list = s.sparklines.write();
        // Only the source text is replaced, the sparkline's other fields stay; a chart above is
        // replaced whole.
        for (auto& [i, text] : changes.sparklines) list[i].source = std::move(text);
    }
    if (!changes.pivots.empty()) {
        auto& list = s.pivots.write();
        for (auto& [i, text] : changes.pivots) list[i].source = std::move(text);
    }
}

}  // namespace calvix::engine
