// engine/command_families/views/kept_view_data.cpp — watch list and custom views across
// undo and redo.
#include "engine/command_families/views/kept_view_data.h"

#include <algorithm>

#include "engine/document.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The first entry wins when several share the name. The returned pointer points into the
// workbook's own name list, so it holds only until that list changes.
const model::DefinedName* first_named(const model::Workbook& wb, std::string_view slot) {
    for (const model::DefinedName& n : *wb.names)
        if (n.name == slot) return &n;
    return nullptr;
}

bool same_name(const model::DefinedName& a, const model::DefinedName& b) {
    return a.name == b.name && a.scope == b.scope && a.formula == b.formula &&
           a.comment == b.comment && a.hidden == b.hidden;
}

void keep_slot(const model::Workbook& before, Document& document, std::string_view slot) {
    const model::DefinedName* a = first_named(before, slot);
    const model::DefinedName* b = first_named(document.workbook(), slot);
    // Nothing is opened for writing when neither version has the slot or both hold the same entry.
    if ((!a && !b) || (a && b && same_name(*a, *b))) return;
    std::optional<model::DefinedName> kept;
    if (a) kept = *a;
    std::vector<model::DefinedName>& names = document.workbook_mut().names.write();
    // Every entry with this name goes, even when `before` had none. A list first created after
    // that version was replaced therefore disappears instead of lingering next to the kept one.
    std::erase_if(names, [&](const model::DefinedName& n) { return n.name == slot; });
    if (kept) names.push_back(std::move(*kept));
}

}  // namespace

void keep_watch_list(const model::Workbook& before, Document& document) {
    keep_slot(before, document, kWatchSlot);
    keep_slot(before, document, kCustomViewsSlot);
}

}  // namespace calvix::engine
