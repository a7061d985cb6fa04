// engine/command_families/edit/clipboard_paste.cpp — "edit.paste": the engine's own copy
// (through "edit.pasteSpecial", recognised by its text) or outside text with
// an optional HTML flavour, each field entered as if typed.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/cell_batch.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_families/edit/clipboard.h"
#include "engine/command_families/edit/clipboard_commands.h"
#include "engine/command_families/edit/clipboard_text.h"
#include "engine/command_families/edit/html_numbers.h"
#include "engine/command_families/edit/html_reader.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

std::string_view without_final_breaks(std::string_view text) noexcept {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

CommandResult paste_outside_text(Engine& engine, const Json& params, std::string_view text) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto at = cell_arg(engine, params, "at", *sheet);
    if (!at) return std::unexpected(at.error());
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const Selection& selection = (*active)->selection;
    const CellRef anchor = *at                        ? **at
                           : selection.ranges.empty() ? selection.active
                                                      : selection.ranges.back().start;

    const TextShape shape = clipboard_text_shape(text);
    Json result = Json::object();
    result["rows"] = shape.rows;
    result["cols"] = shape.cols;
    if (shape.rows == 0) return result;

    HtmlGrid grid;
    if (const std::optional<std::string_view> html = param_str(params, "html"))
        grid = parse_clipboard_html(*html, shape.rows, shape.cols);

    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto target = tx.sheet_mut(*sheet);
        if (!target) return std::unexpected(target.error());
        // Each field has a position of its own, so entering one never reads
        // a cell the batch already holds.
        CellBatch batch(**target);
        ClipboardTextReader reader(text);
        TextField field;
        while (reader.next(field)) {
            const std::uint64_t row = anchor.row + field.row;
            const std::uint64_t col = anchor.col + field.col;
            if (row > kLastRow || col > kLastCol) continue;
            const auto r = static_cast<std::uint32_t>(row);
            const auto c = static_cast<std::uint32_t>(col);
            auto entered = interpret_cell_entry(field.text, *sheet, r, c, tx.workbook);
            std::optional<model::Cell> cell;
            if (entered)
                cell = std::move(*entered);
            else
                cell = model::Cell{Value::text_from_str(field.text), {}, 0};
            if (cell && field.row < grid.size() && field.col < grid[field.row].size())
                apply_html_number(*cell, grid[field.row][field.col], field.text, tx.workbook);
            if (auto w = batch.add({r, c}, cell ? std::move(*cell) : model::Cell{}); !w)
                return std::unexpected(CommandError::message(w.error()));
            tx.record(*sheet, r, c);
        }
        batch.finish();
        const auto last = [](std::uint64_t first, std::uint64_t count, std::uint32_t cap) {
            return static_cast<std::uint32_t>(std::min<std::uint64_t>(first + count - 1, cap));
        };
        tx.selection = Selection{{RangeRef{anchor,
                                           {last(anchor.row, shape.rows, kLastRow),
                                            last(anchor.col, shape.cols, kLastCol)}}},
                                 anchor,
                                 anchor};
        return Json();
    });
    if (!done) return std::unexpected(done.error());
    return result;
}

}  // namespace

CommandResult run_paste(Engine& engine, const Json& params) {
    const std::optional<std::string_view> text = param_str(params, "text");
    const Clipboard* clip = engine_clipboard(engine);
    if (text && !(clip && without_final_breaks(clip->copied_text) == without_final_breaks(*text)))
        return paste_outside_text(engine, params, *text);
    if (!clip) return std::unexpected(CommandError::message("Nothing to paste."));
    Json special = Json::object();
    special["what"] = "all";
    const Json* at = params.is_object() && params.contains("at") ? &params.at("at") : nullptr;
    special["at"] = at ? *at : Json();
    return run_command(engine, command_ids::kEditPasteSpecial, std::move(special));
}

}  // namespace calvix::engine
