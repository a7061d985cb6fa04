// ui/ribbon/formulas/menu_memory.cpp — the menus' records in the toolkit's
// memory and the right-Alt test.
#include "ui/ribbon/formulas/menu_memory.h"

#include <imgui.h>

#include <variant>

#include "ostrel-libs/ui/memory.h"
#include "ui/toolkit/input.h"
#include "ui/toolkit/keys.h"

namespace calvix::ui {

// Keeps the menus' small records in the toolkit's memory, where a later frame finds them by id,
// and tells whether right Alt is involved in the current frame's input. The key and the shared
// list are moved into the record, so the names themselves are not copied.
void store_use_in_formula_names(toolkit::Context& context, toolkit::Id id, std::string key,
                                std::shared_ptr<const std::vector<std::string>> names) {
    context.memory().insert(id, UseInFormulaNames{std::move(key), std::move(names)});
}

void store_chart_size_draft(toolkit::Context& context, toolkit::Id id, float width, float height) {
    // Width and height are stored as one record, so a caller changing one must pass the other
    // again.
    context.memory().insert(id, ChartSizeDraft{width, height});
}

bool right_alt_down(toolkit::Context& context) {
    // GetIO needs a current ImGui context, hence the test before it.
    if (ImGui::GetCurrentContext() &&
        ImGui::GetIO().KeysDown[static_cast<int>(toolkit::Key::RightAlt)])
        return true;
    // An event still counts when the key went down and up within one frame.
    for (const toolkit::InputEvent& event : context.events())
        if (const auto* k = std::get_if<toolkit::KeyEvent>(&event))
            if (k->key == toolkit::Key::RightAlt || k->physical == toolkit::Key::RightAlt)
                return true;
    return false;
}

}  // namespace calvix::ui
