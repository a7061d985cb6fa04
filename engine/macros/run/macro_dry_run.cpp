// engine/macros/run/macro_dry_run.cpp — the trial run inside an undo group
// that is always cancelled, with the engine fields the group does not put
// back saved around it.
#include "engine/macros/run/macro_dry_run.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

#include "core/name_compare.h"
#include "engine/command_families/format/cell_styles.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/macros/run/overwrite_check.h"
#include "model/cells/cell_store.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// How many of the latest rectangles are tried when a row segment looks for one to extend. This
// bounds the work per segment; a match further back is missed and a new rectangle starts.
constexpr std::size_t kLookBack = 64;

// The one cell order used in this file. The packed keys, the merging and the binary search all
// depend on it, so it must stay in step with sort_row_major.
bool row_major_less(CellRef a, CellRef b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

// Cells sorted by row, then column: each packed into one 34-bit key (20
// bits of row, 14 of column) and radix-sorted in three 12-bit passes, which
// is several times faster than a comparison sort of a million cells. Cells
// in that order already (as a comparison of stores gives them) stay as they
// are.
void sort_row_major(std::vector<CellRef>& cells) {
    if (cells.size() < 4096) {  // below the cost of the radix passes' buckets
        std::sort(cells.begin(), cells.end(), row_major_less);
        return;
    }
    if (std::is_sorted(cells.begin(), cells.end(), row_major_less)) return;
    // 14 bits hold 16,384 columns, and three digits of 12 bits give 36, enough for the 34-bit key.
    constexpr unsigned kColumnBits = 14;
    constexpr unsigned kDigitBits = 12;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    std::vector<std::uint64_t> keys(cells.size());
    std::vector<std::uint64_t> spare(cells.size());
    // The row goes in the high bits, so comparing keys compares rows first: row 2, column 3
    // becomes 2 × 16384 + 3 = 32771.
    for (std::size_t i = 0; i < cells.size(); ++i)
        keys[i] = (std::uint64_t{cells[i].row} << kColumnBits) | cells[i].col;
    std::vector<std::size_t> counts(kBuckets);
    // Passes run from the lowest digit to the highest. That works because each is stable, so cells
    // equal in a higher digit keep the order set by the lower ones.
    for (unsigned shift = 0; shift < 3 * kDigitBits; shift += kDigitBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const std::uint64_t key : keys) ++counts[(key >> shift) & (kBuckets - 1)];
        std::size_t total = 0;
        // Turns counts into starting positions: each bucket gets the running total and the old
        // count is added to it. Counts 2, 0, 3 become 0, 2, 2.
        for (std::size_t& count : counts) total += std::exchange(count, total);
        // Each key takes its bucket's next free place, in the order read, which is what makes the
        // pass stable.
        for (const std::uint64_t key : keys) spare[counts[(key >> shift) & (kBuckets - 1)]++] = key;
        // The swap leaves the result in keys after each pass, so the loop below can read it from
        // there.
        keys.swap(spare);
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = CellRef{static_cast<std::uint32_t>(keys[i] >> kColumnBits),
                           static_cast<std::uint32_t>(keys[i] & ((1u << kColumnBits) - 1))};
}

template <class Object>
std::set<std::uint32_t> object_ids(const std::vector<Object>& objects) {
    std::set<std::uint32_t> ids;
    for (const Object& o : objects) ids.insert(o.id);
    return ids;
}

// Objects added, changed and removed between two lists, matched by id: an
// added one is after the run and not before it, a removed one the reverse.
template <class Object>
void compare_objects(const std::vector<Object>& before, const std::vector<Object>& after,
                     DryRunReport& report) {
    const std::set<std::uint32_t> before_ids = object_ids(before);
    const std::set<std::uint32_t> after_ids = object_ids(after);
    report.objects_added +=
        count_changed_objects(std::span<const Object>(after), before_ids, after_ids);
    report.objects_removed +=
        count_changed_objects(std::span<const Object>(before), after_ids, before_ids);
    // Counts objects that exist on both sides but differ. With ids 1 and 2 before and 2 and 3
    // after, only object 2 is compared; 3 counts as added and 1 as removed.
    for (const Object& now : after) {
        auto was = std::find_if(before.begin(), before.end(),
                                [&](const Object& o) { return o.id == now.id; });
        if (was != before.end() && !(*was == now)) ++report.objects_changed;
    }
}

// The sheet index is that of the workbook before the run, as the inputs were bound against it.
bool in_inputs(const interp::MacroRunRequest& request, std::size_t sheet, CellRef cell) {
    for (const ResolvedInput& input : request.inputs)
        if (input.range.sheet == sheet && input.range.range.contains(cell)) return true;
    return false;
}

}  // namespace

// Each earlier sheet's counterpart among the later ones: by name ignoring
// ASCII case first, then the rest by position.
std::vector<std::optional<std::size_t>> pair_sheets(const model::Workbook& before,
                                                    const model::Workbook& after) {
    std::vector<std::optional<std::size_t>> pairs(before.sheets.size());
    // Keeps a later sheet from being given to two earlier ones.
    std::vector<bool> taken(after.sheets.size(), false);
    for (std::size_t i = 0; i < before.sheets.size(); ++i) {
        const std::string name = ascii_lowercase(before.sheet(i).name);
        for (std::size_t j = 0; j < after.sheets.size(); ++j) {
            if (!taken[j] && ascii_lowercase(after.sheet(j).name) == name) {
                pairs[i] = j;
                taken[j] = true;
                break;
            }
        }
    }
    // Catches renamed sheets: with A and B before and A and C after, B is paired with C instead of
    // being reported as removed. The position only moves forward, since everything behind it is
    // taken.
    std::size_t next = 0;
    for (auto& pair : pairs) {
        if (pair) continue;
        while (next < taken.size() && taken[next]) ++next;
        // No later sheet is left, so the remaining earlier ones stay without a partner and are
        // reported as removed.
        if (next == taken.size()) break;
        pair = next;
        taken[next] = true;
    }
    return pairs;
}

// Most state is copied whole, but of the UI requests and the journal only the length is kept,
// because restore cuts off what was appended after this point.
EngineSnapshot::EngineSnapshot(const Engine& engine, std::uint64_t document_id)
    : active_doc(engine.active_doc),
      windows(engine.windows),
      active_window(engine.active_window),
      next_window_id(engine.next_window_id),
      stamp_counter(engine.stamp_counter),
      prefs(engine.prefs),
      rulers_hidden(engine.rulers_hidden),
      comments_pane_shown(engine.comments_pane_shown),
      all_notes_shown(engine.all_notes_shown),
      input_mode(engine.input_mode),
      ui_requests(engine.ui_requests.size()),
      journal_length(engine.journal.entries.size()),
      trial_depth(engine.trial_depth),
      clipboard(engine.clipboard),
      format_painter(engine.format_painter),
      ink_tool(engine.ink_tool),
      pen_color(engine.pen_color),
      pen_width(engine.pen_width),
      document(document_id) {
    // Ids are enough here: restore uses them to recognise documents that appeared later.
    for (const Document& doc : engine.documents) documents.push_back(doc.id);
    if (const Document* doc = engine.document_by_id(document_id)) {
        selection = doc->selection;
        sheet_selections = doc->sheet_selections;
        unlocked_ranges = doc->unlocked_ranges;
        goto_recent = doc->goto_recent;
        saved_workbook = doc->saved_workbook;
        edit_count = doc->edit_count;
        title = doc->title;
        path = doc->path;
        scripts_trusted = doc->scripts_trusted;
    }
}

// Puts back what the undo group leaves alone, so callers run it after cancelling the group.
// Documents opened since the snapshot are dropped; one closed in the meantime is not brought back.
void EngineSnapshot::restore(Engine& engine) const {
    std::erase_if(engine.documents, [&](const Document& doc) {
        return std::find(documents.begin(), documents.end(), doc.id) == documents.end();
    });
    // Looked up after the erase, which can move the remaining documents in memory.
    if (Document* doc = engine.document_by_id(document)) {
        doc->selection = selection;
        doc->sheet_selections = sheet_selections;
        doc->unlocked_ranges = unlocked_ranges;
        doc->goto_recent = goto_recent;
        doc->saved_workbook = saved_workbook;
        doc->edit_count = edit_count;
        doc->title = title;
        doc->path = path;
        doc->scripts_trusted = scripts_trusted;
    }
    // The saved index is clamped to the documents that are left: index 2 with two documents
    // becomes 1. The empty case is separate because size() - 1 would wrap around.
    engine.active_doc = engine.documents.empty()
                            ? 0
                            : std::min<std::uint64_t>(active_doc, engine.documents.size() - 1);
    engine.clipboard = clipboard;
    engine.format_painter = format_painter;
    engine.prefs = prefs;
    engine.truncate_journal(journal_length);
    engine.trial_depth = trial_depth;
    // Shrinks only, since resizing upwards would invent empty requests.
    if (engine.ui_requests.size() > ui_requests) engine.ui_requests.resize(ui_requests);
    engine.windows = windows;
    engine.active_window = active_window;
    engine.next_window_id = next_window_id;
    engine.stamp_counter = stamp_counter;
    engine.rulers_hidden = rulers_hidden;
    engine.comments_pane_shown = comments_pane_shown;
    engine.all_notes_shown = all_notes_shown;
    engine.input_mode = input_mode;
    engine.ink_tool = ink_tool;
    engine.pen_color = pen_color;
    engine.pen_width = pen_width;
}

// "cells" and "conflicts" are range texts and limited in number; "changed" and "conflictCount" are
// the full counts.
Json SheetFootprint::to_json_value() const {
    Json out = {{"sheet", sheet},
                {"cells", cells},
                {"changed", changed},
                {"conflicts", conflicts},
                {"conflictCount", conflict_count}};
    if (bounds) out["bounds"] = bounds->to_a1();
    return out;
}

// Optional details get a key only when they are set, so a missing "edge" or "confirm" means false.
Json macro_run_error_json(const interp::MacroRunError& error) {
    Json out = {{"step", error.step}, {"message", error.message}};
    if (error.command) out["command"] = *error.command;
    if (error.edge) out["edge"] = true;
    if (error.confirm) out["confirm"] = true;
    if (!error.wrote_files.empty()) out["wrote_files"] = error.wrote_files;
    return out;
}

Json DryRunReport::to_json_value() const {
    Json out = Json::object();
    // Written only when true, unlike the sheet and object totals, which are there even when they
    // are zero or empty.
    if (log_full) out["logFull"] = true;
    out["sheets"] = Json::array();
    for (const SheetFootprint& sheet : sheets) out["sheets"].push_back(sheet.to_json_value());
    out["sheetsAdded"] = sheets_added;
    out["sheetsRemoved"] = sheets_removed;
    out["objectsAdded"] = objects_added;
    out["objectsChanged"] = objects_changed;
    out["objectsRemoved"] = objects_removed;
    if (partial) out["partial"] = {{"step", partial->step}, {"reason", partial->reason}};
    if (error) out["error"] = macro_run_error_json(*error);
    if (stopped) out["stopped"] = *stopped;
    return out;
}

// Starts with a space so it can be appended to a sentence, and is empty when the trial wasn't cut
// short.
std::string check_stop_note(const std::optional<interp::PreviewStop>& partial) {
    if (!partial) return {};
    return " The check stopped at step " + partial->step + " (" + partial->reason +
           "), so overwriting also lets the steps after it write over data unchecked.";
}

// A removed sheet or object weighs as much as one overwritten cell: 4 cells, 1 sheet and 2 objects
// make 7. Added and changed objects don't count.
std::uint64_t DryRunReport::conflict_total() const {
    std::uint64_t total = sheets_removed.size() + objects_removed;
    for (const SheetFootprint& sheet : sheets) total += sheet.conflict_count;
    return total;
}

// Joins neighbouring cells of a row into segments, then stacks equal segments of successive rows
// into rectangles. Passing true for `sorted` promises row-major order; otherwise the caller's
// vector is sorted in place.
std::vector<std::string> cells_to_range_texts(std::vector<CellRef>& cells, bool sorted) {
    if (!sorted) sort_row_major(cells);
    std::vector<RangeRef> rects;
    auto place = [&](RangeRef segment) {
        const std::size_t stop = rects.size() > kLookBack ? rects.size() - kLookBack : 0;
        for (std::size_t i = rects.size(); i > stop; --i) {
            RangeRef& rect = rects[i - 1];
            // Only a rectangle with the same columns that ends on the row just above can grow:
            // B2:D2 followed by B3:D3 becomes B2:D3.
            if (rect.start.col == segment.start.col && rect.end.col == segment.end.col &&
                rect.end.row + 1 == segment.start.row) {
                rect.end.row = segment.start.row;
                return;
            }
        }
        rects.push_back(segment);
    };
    std::optional<RangeRef> segment;
    for (CellRef cell : cells) {
        // Later cells only grow the last rectangles, past the listed ones.
        if (rects.size() >= kMaxDryRunRangeTexts + kLookBack) {
            // Cleared so that the call after the loop doesn't place a half-read segment.
            segment.reset();
            break;
        }
        if (segment && segment->start.row == cell.row && segment->end.col + 1 == cell.col) {
            segment->end.col = cell.col;
            continue;
        }
        if (segment) place(*segment);
        segment = RangeRef{cell, cell};
    }
    // The loop places a segment only when the next one begins, so the last is still pending here.
    if (segment) place(*segment);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < rects.size() && i < kMaxDryRunRangeTexts; ++i)
        texts.push_back(rects[i].to_a1());
    return texts;
}

// Builds a text such as "A1:B2, D4 on Sheet1; the sheet Old; 2 objects", naming at most three
// ranges for each sheet.
std::string conflict_summary(const DryRunReport& report) {
    std::vector<std::string> parts;
    for (const SheetFootprint& sheet : report.sheets) {
        if (sheet.conflict_count == 0) continue;
        std::string cells;
        for (std::size_t i = 0; i < sheet.conflicts.size() && i < 3; ++i)
            cells += (i ? ", " : "") + sheet.conflicts[i];
        if (sheet.conflicts.size() > 3) cells += ", \u2026";
        parts.push_back(cells + " on " + sheet.sheet);
    }
    for (const std::string& name : report.sheets_removed) parts.push_back("the sheet " + name);
    if (report.objects_removed)
        parts.push_back(std::to_string(report.objects_removed) +
                        (report.objects_removed == 1 ? " object" : " objects"));
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "; " : "") + parts[i];
    return out;
}

// Works on two copies of the workbook, one from before the trial and one from its end. The trial
// is rolled back before they are compared, so the comparison leaves the live document alone.
calvix::Expected<DryRunReport, CommandError> macro_dry_run(Engine& engine,
                                                           const interp::MacroRunRequest& request,
                                                           const interp::MacroRun& run) {
    std::size_t index = 0;
    if (!engine.document_by_id(request.document, &index))
        return std::unexpected(CommandError::no_workbook());
    // Done before the snapshot is taken, so the restore returns to the state after this
    // activation.
    engine.activate_document(index);
    auto opened = engine.begin_undo_group("Check Macro");
    if (!opened) return std::unexpected(std::move(opened.error()));
    // A copy and not a reference, because the steps are about to change the live workbook.
    const model::Workbook before = engine.document_by_id(request.document)->workbook();
    const EngineSnapshot snapshot(engine, request.document);
    // Raised after the snapshot, so the restore also brings the depth back down.
    ++engine.trial_depth;
    // An empty log is put in place so that the trial's cell changes can be collected from it
    // afterwards.
    engine.document_by_id(request.document)->change_log.emplace();

    // The second argument marks this run as the trial. It takes over the clock, start time and
    // counts of `run`, so time and steps already used count against the same limits.
    interp::MacroRun trial(request, true, run.clock);
    trial.start_time = run.start_time;
    trial.time_limit_ms = run.time_limit_ms;
    trial.step_count = run.step_count;
    trial.step_limit = run.step_limit;
    trial.parameter_bytes = run.parameter_bytes;
    DryRunReport report;
    while (!trial.finished() && !report.error) report.error = interp::run_step(trial, engine);

    std::vector<CellChange> changes;
    std::optional<model::Workbook> after;
    // Looked up again because the steps may have closed the document. Then there is no final copy,
    // and the report goes out without a footprint.
    if (Document* doc = engine.document_by_id(request.document)) {
        if (doc->change_log) changes = std::move(*doc->change_log);
        // The log is removed before the group is cancelled, so the rollback isn't logged as a
        // change.
        doc->change_log.reset();
        after = doc->workbook();
    }
    // Cancel and restore both run before the error is examined, so a failed cancel still gets the
    // saved engine state back.
    auto cancelled = engine.cancel_undo_group(opened->first);
    snapshot.restore(engine);
    if (!cancelled) return std::unexpected(std::move(cancelled.error()));

    // Set ahead of the early return below, because callers carry these counts into a further trial
    // and hold them against the limits.
    report.step_count = trial.step_count;
    report.parameter_bytes = trial.parameter_bytes;
    report.partial = trial.preview_stop;
    report.log_full = changes.size() >= kChangeLogMax;
    report.stopped = trial.stop_message;
    report.stop_rollback = trial.stop_message && trial.stop_rollback;
    // A Stop that rolls back leaves nothing written, so the lists of sheets and objects stay
    // empty.
    if (!after || report.stop_rollback) return report;

    const auto pairs = pair_sheets(before, *after);
    std::vector<bool> paired(after->sheets.size(), false);
    for (const auto& pair : pairs)
        if (pair) paired[*pair] = true;
    // Later sheets without an earlier partner were created by the macro.
    for (std::size_t j = 0; j < paired.size(); ++j)
        if (!paired[j]) report.sheets_added.push_back(after->sheet(j).name);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const model::Sheet& old_sheet = before.sheet(i);
        if (!pairs[i]) {
            report.sheets_removed.push_back(old_sheet.name);
            continue;
        }
        const model::Sheet& new_sheet = after->sheet(*pairs[i]);
        std::vector<CellRef> logged;
        for (const CellChange& change : changes)
            if (change.sheet_name == new_sheet.name) logged.push_back({change.row, change.col});
        // The same address on both sides means that the copies still share this sheet, so with
        // nothing logged for it there is nothing to compare.
        if (logged.empty() && &old_sheet == &new_sheet) continue;
        compare_objects(old_sheet.charts.get(), new_sheet.charts.get(), report);
        compare_objects(old_sheet.images.get(), new_sheet.images.get(), report);
        compare_objects(old_sheet.shapes.get(), new_sheet.shapes.get(), report);
        sort_row_major(logged);
        // A cell written several times is logged several times. Unique removes only neighbours,
        // hence the sort before it.
        logged.erase(std::unique(logged.begin(), logged.end()), logged.end());
        std::vector<CellRef> diffed = model::CellStore::diff(old_sheet.cells(), new_sheet.cells());
        sort_row_major(diffed);
        std::vector<CellRef> candidates;
        candidates.reserve(diffed.size() + logged.size());
        // Neither list is enough alone: the diff finds cells that ended up different, the log
        // those written with what they already held. Both must be in row-major order, and a cell
        // in both comes out once.
        std::set_union(diffed.begin(), diffed.end(), logged.begin(), logged.end(),
                       std::back_inserter(candidates), row_major_less);
        std::vector<CellRef> written;
        std::vector<CellRef> conflicts;
        std::optional<RangeRef> bounds;
        for (const CellRef cell : candidates) {
            const auto [row, col] = cell;
            // Writing inside the macro's own inputs is expected, so such cells count neither as
            // written nor as conflicts.
            if (in_inputs(request, i, cell)) continue;
            // A cell that was not there can be neither a recalculation nor
            // a conflict: its new version need not be looked up.
            model::CellPtr was = old_sheet.cells().get(row, col);
            model::CellPtr now = was ? new_sheet.cells().get(row, col) : nullptr;
            // A formula cell whose result merely changed is not the macro's output, unless the log
            // shows that it was written.
            if (only_recalculated(was, now) &&
                !std::binary_search(logged.begin(), logged.end(), cell, row_major_less))
                continue;
            written.push_back(cell);
            // The box starts as the first written cell and grows with the others: B3 followed by
            // A5 gives A3:B5.
            if (!bounds) bounds = RangeRef{cell, cell};
            bounds->start.row = std::min(bounds->start.row, row);
            bounds->start.col = std::min(bounds->start.col, col);
            bounds->end.row = std::max(bounds->end.row, row);
            bounds->end.col = std::max(bounds->end.col, col);
            // A conflict needs content that was there before and is different now. Filling an
            // empty cell, or writing the same content again, is only counted as written.
            if (cell_has_content(was) && cell_content_differs(was, now)) conflicts.push_back(cell);
        }
        if (written.empty()) continue;
        SheetFootprint footprint;
        footprint.sheet = old_sheet.name;
        footprint.index = i;
        // Taken from the full lists, since the range texts below stop at a maximum number.
        footprint.changed = written.size();
        footprint.conflict_count = conflicts.size();
        footprint.bounds = bounds;
        // Both lists were picked from the sorted candidates in order, so they can be passed as
        // sorted.
        footprint.cells = cells_to_range_texts(written, true);
        footprint.conflicts = cells_to_range_texts(conflicts, true);
        report.sheets.push_back(std::move(footprint));
    }
    return report;
}

}  // namespace calvix::engine
