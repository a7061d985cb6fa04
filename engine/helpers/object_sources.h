// engine/helpers/object_sources.h — writing back the charts, sparkline
// sources and pivot sources that an edit of names or references changed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "model/objects/chart.h"

namespace calvix::model {
class Workbook;
}

namespace calvix::engine {

// What one sheet's objects read after an edit, each by its position in the
// sheet's list: whole charts, and the new source texts of sparklines and
// pivot tables. Only the changed ones are listed.
struct ObjectSourceChanges {
    std::vector<std::pair<std::size_t, model::Chart>> charts;
    std::vector<std::pair<std::size_t, std::string>> sparklines;
    std::vector<std::pair<std::size_t, std::string>> pivots;
};

// Stores the changes in sheet `sheet` of `book`; a sheet without any is not
// copied for writing.
void write_object_sources(model::Workbook& book, std::size_t sheet, ObjectSourceChanges changes);

}  // namespace calvix::engine
