// model/workbook_object_ids.cpp — Workbook: handing out ids for the objects
// on sheets (charts, pictures, shapes, tables, slicers), which share one id
// space across the whole workbook.
//
// Ids only grow: a new id is one more than the largest in use. When the
// largest is already the largest value the id type holds, there is no next
// id; wrapping round to 0 would hand out an id that means "no object" to
// readers and could later collide, so the request fails instead.
#include <charconv>
#include <limits>
#include <span>

#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/objects/slicer.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::model {

namespace {

// The object holding the largest id seen so far.
struct Largest {
    std::uint32_t id = 0;
    std::size_t sheet = 0;
    std::string_view kind;
    std::string_view name;  // a table's name; empty for unnamed objects
};

template <class Object>
void scan(std::span<const Object> objects, std::size_t sheet, std::string_view kind,
          Largest& largest) {
    for (const Object& object : objects) {
        if (object.id < largest.id || (object.id == largest.id && !largest.kind.empty())) continue;
        largest = Largest{object.id, sheet, kind, {}};
        if constexpr (std::is_same_v<Object, Table>) largest.name = object.name;
    }
}

}  // namespace

calvix::Expected<std::uint32_t, std::string> Workbook::next_object_id() const {
    Largest largest;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const Sheet& sheet = *sheets[s];
        scan<Chart>(*sheet.charts, s, "chart", largest);
        scan<Image>(*sheet.images, s, "picture", largest);
        scan<Shape>(*sheet.shapes, s, "shape", largest);
        scan<Table>(*sheet.tables, s, "table", largest);
        scan<Slicer>(*sheet.slicers, s, "slicer", largest);
    }
    constexpr std::uint32_t kLargestId = std::numeric_limits<std::uint32_t>::max();
    if (largest.id == kLargestId) {
        std::string message = "No object id is left: ";
        if (largest.name.empty()) {
            message.append("a ").append(largest.kind);
        } else {
            message.append("the ")
                .append(largest.kind)
                .append(" `")
                .append(largest.name)
                .append("`");
        }
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, kLargestId);
        message.append(" on sheet `")
            .append(sheets[largest.sheet]->name)
            .append("` already has id ");
        message.append(digits, end).append(", the largest an object id can be.");
        return std::unexpected(std::move(message));
    }
    return largest.id + 1;
}

}  // namespace calvix::model
