// engine/command_families/extra/objects/drawn_objects.cpp — objects of one kind on a sheet.
#include "engine/command_families/extra/objects/drawn_objects.h"

#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"

namespace calvix::engine {

namespace {

template <class T>
std::vector<ObjectAnchor> anchors_of(Cow<std::vector<T>>& list) {
    std::vector<ObjectAnchor> out;
    if (list->empty()) return out;  // nothing to write: keep the list shared
    for (T& object : list.write()) out.emplace_back(object.id, std::ref(object.anchor));
    return out;
}

}  // namespace

std::vector<ObjectAnchor> objects_of_kind(model::Sheet& sheet, std::string_view kind) {
    if (kind == "chart") return anchors_of(sheet.charts);
    if (kind == "image") return anchors_of(sheet.images);
    return anchors_of(sheet.shapes);
}

}  // namespace calvix::engine
