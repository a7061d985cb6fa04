// engine/command_families/extra/objects/drawn_objects.h — the drawn objects of one kind on a sheet,
// with a writable reference to each one's placement (arranging objects reads
// and then moves them through it).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/objects/anchor.h"
#include "model/sheet.h"

namespace calvix::engine {

using ObjectAnchor = std::pair<std::uint32_t, std::reference_wrapper<model::Anchor>>;

// "chart" selects the charts and "image" the images, byte for byte (letter
// case counts); any other word the shapes. One pair (id, anchor) per object
// in list order. The references point into the sheet (its lists made
// private first): use them before any object is added or removed.
std::vector<ObjectAnchor> objects_of_kind(model::Sheet& sheet, std::string_view kind);

}  // namespace calvix::engine
