// engine/command_families/edit/paste_options.cpp — "edit.pasteSpecial": the parameters,
// the destination block and its tiling over the selection, whether the paste
// is a move, and the commit that runs the transfer.
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/clipboard.h"
#include "engine/command_families/edit/clipboard_commands.h"
#include "engine/command_families/edit/paste_transfer.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The index of the sheet whose runtime id is `id`, or none.
std::optional<std::size_t> sheet_by_runtime_id(const model::Workbook& book, std::uint64_t id) {
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        if (book.sheets[i]->runtime_id == id) return i;
    return std::nullopt;
}

// The target sheet: "sheet", else the sheet "at" names, else the active one.
[[nodiscard]] calvix::Expected<std::size_t, CommandError> target_sheet(const Engine& engine,
                                                                       const Json& params) {
    const std::optional<std::string_view> at = param_str(params, "at");
    // A sheet named inside `at` counts only when "sheet" is not given at all. Without a "!" the
    // choice is left to sheet_arg.
    if (params.is_object() && !params.contains("sheet") && at) {
        const std::size_t bang = at->find('!');
        if (bang != std::string_view::npos) {
            auto active = engine.active_document();
            if (!active) return std::unexpected(active.error());
            const std::string name = unquote_sheet_name(at->substr(0, bang));
            if (auto index = (*active)->workbook().sheet_index(name)) return *index;
            // An unknown name is an error, so the paste does not land on another sheet by falling
            // back.
            return std::unexpected(
                CommandError::invalid_fmt("cell", "no sheet named `" + name + "` for `at`"));
        }
    }
    return sheet_arg(engine, params);
}

}  // namespace

// Checks the parameters, the destination and the source and gathers them in one PasteRequest
// before the commit, so that a refusal on the way leaves the document as it was. The clipboard and
// the from_file mark are touched only after the commit succeeded.
CommandResult run_paste_special(Engine& engine, const Json& params) {
    const Clipboard* clip = engine_clipboard(engine);
    if (!clip) return std::unexpected(CommandError::message("Nothing to paste."));
    // Held while the transfer runs: the clipboard itself may be replaced later.
    const std::shared_ptr<void> keep = engine.clipboard;

    const std::string_view what_word = param_str(params, "what").value_or("all");
    const std::optional<PasteWhat> what = paste_what_from_word(what_word);
    if (!what)
        return std::unexpected(CommandError::invalid_fmt(
            command_ids::kEditPasteSpecial, "unknown `what`: " + std::string(what_word)));
    PasteRequest req;
    req.what = *what;
    req.operation = paste_operation_from_word(param_str(params, "operation").value_or("none"));
    req.skip_blanks = *param_bool(params, "skipBlanks", false);
    req.transpose = *param_bool(params, "transpose", false);
    req.link = *param_bool(params, "link", false);
    // Links are refused for a copy made of several ranges, before any destination is worked out.
    if (req.link && !clip->source_ranges.empty())
        return std::unexpected(
            CommandError::message("This action won't work on multiple selections."));

    auto sheet = target_sheet(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    Document& doc = **active;
    auto at = cell_arg(engine, params, "at", *sheet);
    if (!at) return std::unexpected(at.error());

    const std::optional<RangeRef> last =
        doc.selection.ranges.empty() ? std::nullopt : std::optional(doc.selection.ranges.back());
    // The anchor is the cell given in `at`, else the top left of the last selected range, else the
    // active cell.
    req.anchor = *at ? **at : last ? last->start : doc.selection.active;

    const RangeRef& copied = clip->copied_range;
    const std::uint64_t src_rows = std::uint64_t(copied.end.row) - copied.start.row + 1;
    const std::uint64_t src_cols = std::uint64_t(copied.end.col) - copied.start.col + 1;
    // Transposing swaps the sides of the block, and the tiling and the fit check must both use the
    // swapped size.
    const std::uint64_t block_rows = req.transpose ? src_cols : src_rows;
    const std::uint64_t block_cols = req.transpose ? src_rows : src_cols;
    // Tiling applies only when the selection chose the place. A 2 by 3 copy over a selected 4 by 6
    // area gives two tiles down and two across; over 5 by 6 the rows do not divide evenly and the
    // tile counts stay as they were.
    if (!*at && last) {
        const std::uint64_t rows = std::uint64_t(last->end.row) - last->start.row + 1;
        const std::uint64_t cols = std::uint64_t(last->end.col) - last->start.col + 1;
        const bool whole_cols = last->start.row == 0 && last->end.row == kLastRow;
        const bool whole_rows = last->start.col == 0 && last->end.col == kLastCol;
        // Whole rows and columns are left out, as the copy would otherwise be repeated along the
        // full length of the sheet; kTileCellsMax bounds the other selections.
        if (rows % block_rows == 0 && cols % block_cols == 0 && rows * cols > 1 && !whole_cols &&
            !whole_rows && rows * cols <= kTileCellsMax) {
            req.tiles_down = static_cast<std::uint32_t>(rows / block_rows);
            req.tiles_across = static_cast<std::uint32_t>(cols / block_cols);
        }
    }

    req.same_document = doc.id == clip->document;
    // A cut is a move only inside its own document and for a full paste. Pasting just the values
    // of a cut, for example, is treated as a copy.
    const bool move = req.same_document && clip->cut && req.what == PasteWhat::All;
    const model::Sheet* snap_sheet = clip->snapshot->find_sheet(clip->sheet_index);
    if (!snap_sheet)
        return std::unexpected(CommandError::message("The copied sheet no longer exists."));
    // Points into the clipboard without owning it, which is why `keep` must outlive the commit.
    req.snapshot = &*clip->snapshot;
    req.source_sheet = clip->sheet_index;
    req.source = copied;
    req.source_sheet_name = snap_sheet->name;
    req.target_sheet = *sheet;

    // The copied sheet as the document holds it now, found by identity.
    const std::optional<std::size_t> current = sheet_by_runtime_id(doc.workbook(), clip->sheet_id);
    if (move) {
        if (!current)
            return std::unexpected(CommandError::message("The copied sheet no longer exists."));
        // The last row is included, hence the - 1: three rows anchored at row index 10 end at 12.
        // A move that would cross the sheet's edge is refused whole, before anything changes.
        const std::uint64_t end_row = req.anchor.row + block_rows * req.tiles_down - 1;
        const std::uint64_t end_col = req.anchor.col + block_cols * req.tiles_across - 1;
        if (end_row > kLastRow || end_col > kLastCol)
            return std::unexpected(CommandError::message(
                "The cut area doesn't fit at this position; nothing was moved."));
        req.move_from = *current;
        // The sheet may have been renamed since the cut, so its current name replaces the one in
        // the snapshot.
        req.source_sheet_name = doc.workbook().sheet(*current).name;
    }
    // Links need no sheet name when they stay on the copied sheet. Anywhere else, another document
    // included, they are given a prefix such as Data!.
    const bool on_copied_sheet = req.same_document && current && *current == req.target_sheet;
    if (!on_copied_sheet) req.link_sheet_prefix = quote_sheet_name(req.source_sheet_name) + "!";

    auto done = commit(engine, [&](Transaction& tx) { return apply_paste_special(tx, req); });
    // Returning here keeps the clipboard, so a cut whose paste failed can be tried again.
    if (!done) return std::unexpected(done.error());

    // The document is looked up again by its id after the commit, and the code below allows for it
    // not being found.
    Document* target = engine.document_by_id(doc.id);
    // Passes the from_file mark on to another document. Comments and column widths never pass it;
    // values, formats, and values with number formats do so only when pasted as links; the
    // remaining kinds do whenever the clipboard has the mark.
    if (target && !req.same_document && req.what != PasteWhat::Comments &&
        req.what != PasteWhat::ColumnWidths &&
        (req.link || (req.what != PasteWhat::Values && req.what != PasteWhat::Formats &&
                      req.what != PasteWhat::ValuesAndNumberFormats)) &&
        clip->from_file)
        target->from_file = true;
    // A finished move uses up the cut, so it cannot be pasted a second time from a source that has
    // already moved.
    if (move) drop_engine_clipboard(engine);
    Json result = Json::object();
    result["pasted"] = target ? selection_text(target->selection.ranges) : std::string();
    return result;
}

}  // namespace calvix::engine
