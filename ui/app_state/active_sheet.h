// ui/app_state/active_sheet.h — the sheet the interface works on: the active
// document's active sheet.
#pragma once

namespace calvix::engine {
class Engine;
}
namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {

// The active document's active sheet; none without a document or with a
// sheet index out of range.
const model::Sheet* active_sheet(const engine::Engine& engine);

}  // namespace calvix::ui
