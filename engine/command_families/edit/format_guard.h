// engine/command_families/edit/format_guard.h — the protection test of edits that change
// formatting. The commit's guard judges cell content only, so the commands
// that restyle cells (the format painter, Clear Formats, Clear All) refuse a
// locked cell of a protected sheet themselves, with the guard's messages,
// before anything is published.
#pragma once

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "engine/commit/guards.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Fails when a cell of a protected sheet whose style was locked in `before`
// has another style (or content) in `edited`, unless an allow-edit range
// lets it change.
[[nodiscard]] calvix::Expected<void, CommandError> check_locked_style_changes(
    const model::Workbook& before, const model::Workbook& edited, const UnlockedRanges& unlocked);

}  // namespace calvix::engine
