// ui/dialogs/data/sort_setup.cpp — the Sort dialog's typed state: read from
// its values when they were set, written back to JSON only for an agent who
// looks and for the command OK sends.
#include "ui/dialogs/data/sort_setup.h"

#include "ui/dialogs/json_reads.h"

namespace calvix::ui::dialogs {

namespace {

// A level as the row reads it: missing or mistyped members take the row's
// defaults, a level that is no object is an empty one.
SortLevel sort_level_from(const Json& level) {
    SortLevel read;
    read.column = json_text(level, "column", "A");
    read.by = json_text(level, "by", "values");
    read.descending = level.is_object() && level.value("order", Json()) == Json("desc");
    if (level.is_object()) {
        read.others = level;
        for (const char* key : {"column", "by", "order"}) read.others.erase(key);
    }
    return read;
}

}  // namespace

Json SortLevel::to_json() const {
    Json out = others;
    out["column"] = column;
    out["by"] = by;
    out["order"] = descending ? "desc" : "asc";
    return out;
}

void SortSetup::read_set(const Json& values) {
    if (header_unread_) header = json_flag(values, "header", true);
    if (levels_unread_) {
        levels.clear();
        if (values.is_object())
            if (auto it = values.find("levels"); it != values.end() && it->is_array())
                for (const Json& level : *it) levels.push_back(sort_level_from(level));
    }
    header_unread_ = levels_unread_ = false;
}

Json SortSetup::keys() const {
    Json out = Json::array();
    for (const SortLevel& level : levels) out.push_back(level.to_json());
    return out;
}

void SortSetup::show(Json& shown) const {
    if (!header_unread_) shown["header"] = header;
    if (!levels_unread_) shown["levels"] = keys();
}

void SortSetup::take(const std::string& key, const Json&) {
    if (key == "header") header_unread_ = true;
    if (key == "levels") levels_unread_ = true;
}

}  // namespace calvix::ui::dialogs
