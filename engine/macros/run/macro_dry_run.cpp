// engine/macros/run/macro_dry_run.cpp — the trial run inside an undo group
// that is always cancelled, with the engine fields the group does not put
// back saved around it.
#include "engine/macros/run/macro_dry_run.h"

#include <algorithm>

#include "core/name_compare.h"
#include "engine/engine.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

namespace {

constexpr std::size_t kMaxRangeTexts = 500;
constexpr std::size_t kLookBack = 64;

// What a command can change that cancelling the undo group does not put back.
struct EngineSnapshot {
    std::vector<std::uint64_t> documents;
    std::uint64_t active_doc = 0;
    std::vector<Window> windows;
    std::optional<std::uint64_t> active_window;
    std::uint64_t next_window_id = 0;
    Prefs prefs;
    bool rulers_hidden = false;
    InputMode input_mode = InputMode::Ready;
    std::size_t ui_requests = 0;
    std::uint32_t trial_depth = 0;
    std::shared_ptr<void> clipboard;
    std::shared_ptr<void> format_painter;

    explicit EngineSnapshot(const Engine& engine)
        : active_doc(engine.active_doc),
          windows(engine.windows),
          active_window(engine.active_window),
          next_window_id(engine.next_window_id),
          prefs(engine.prefs),
          rulers_hidden(engine.rulers_hidden),
          input_mode(engine.input_mode),
          ui_requests(engine.ui_requests.size()),
          trial_depth(engine.trial_depth),
          clipboard(engine.clipboard),
          format_painter(engine.format_painter) {
        for (const Document& doc : engine.documents) documents.push_back(doc.id);
    }

    void restore(Engine& engine) {
        std::erase_if(engine.documents, [&](const Document& doc) {
            return std::find(documents.begin(), documents.end(), doc.id) == documents.end();
        });
        engine.active_doc = std::min<std::uint64_t>(active_doc, engine.documents.size());
        engine.windows = windows;
        engine.active_window = active_window;
        engine.next_window_id = next_window_id;
        engine.prefs = prefs;
        engine.rulers_hidden = rulers_hidden;
        engine.input_mode = input_mode;
        if (engine.ui_requests.size() > ui_requests) engine.ui_requests.resize(ui_requests);
        engine.trial_depth = trial_depth;
        engine.clipboard = clipboard;
        engine.format_painter = format_painter;
    }
};

// Cells sorted by row, then column, through one 64-bit key each, which
// sorts faster than comparing the pairs.
void sort_row_major(std::vector<CellRef>& cells) {
    std::vector<std::uint64_t> keys(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        keys[i] = (std::uint64_t{cells[i].row} << 32) | cells[i].col;
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] =
            CellRef{static_cast<std::uint32_t>(keys[i] >> 32), static_cast<std::uint32_t>(keys[i])};
}

bool holds_content(const model::Cell* cell) {
    if (!cell) return false;
    if (cell->has_formula()) return true;
    return !cell->value.is_empty() && !(cell->value.is_text() && cell->value.as_text().empty());
}

bool content_differs(const model::Cell* before, const model::Cell* after) {
    if (!after) return true;
    if (before->has_formula() || after->has_formula())
        return before->input_text() != after->input_text();
    return !before->value.eq(after->value);
}

bool in_inputs(const interp::MacroRunRequest& request, std::size_t sheet, CellRef cell) {
    for (const ResolvedInput& input : request.inputs)
        if (input.range.sheet == sheet && input.range.range.contains(cell)) return true;
    return false;
}

// Each earlier sheet's counterpart among the later ones: by name ignoring
// ASCII case first, then the rest by position.
std::vector<std::optional<std::size_t>> pair_sheets(const model::Workbook& before,
                                                    const model::Workbook& after) {
    std::vector<std::optional<std::size_t>> pairs(before.sheets.size());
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
    std::size_t next = 0;
    for (auto& pair : pairs) {
        if (pair) continue;
        while (next < taken.size() && taken[next]) ++next;
        if (next == taken.size()) break;
        pair = next;
        taken[next] = true;
    }
    return pairs;
}

}  // namespace

std::uint64_t DryRunReport::conflict_total() const {
    std::uint64_t total = sheets_removed.size();
    for (const SheetFootprint& sheet : sheets) total += sheet.conflict_count;
    return total;
}

std::vector<std::string> cells_to_range_texts(std::vector<CellRef>& cells) {
    std::sort(cells.begin(), cells.end(),
              [](CellRef a, CellRef b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    std::vector<RangeRef> rects;
    auto place = [&](RangeRef segment) {
        const std::size_t stop = rects.size() > kLookBack ? rects.size() - kLookBack : 0;
        for (std::size_t i = rects.size(); i > stop; --i) {
            RangeRef& rect = rects[i - 1];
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
        if (segment && segment->start.row == cell.row && segment->end.col + 1 == cell.col) {
            segment->end.col = cell.col;
            continue;
        }
        if (segment) place(*segment);
        segment = RangeRef{cell, cell};
    }
    if (segment) place(*segment);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < rects.size() && i < kMaxRangeTexts; ++i)
        texts.push_back(rects[i].to_a1());
    return texts;
}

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
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "; " : "") + parts[i];
    return out;
}

std::expected<DryRunReport, CommandError> macro_dry_run(Engine& engine,
                                                        const interp::MacroRunRequest& request,
                                                        const interp::MacroRun& run) {
    std::size_t index = 0;
    if (!engine.document_by_id(request.document, &index))
        return std::unexpected(CommandError::no_workbook());
    engine.activate_document(index);
    auto opened = engine.begin_undo_group("Check Macro");
    if (!opened) return std::unexpected(std::move(opened.error()));
    const model::Workbook before = engine.document_by_id(request.document)->workbook();
    EngineSnapshot snapshot(engine);
    ++engine.trial_depth;
    engine.document_by_id(request.document)->change_log.emplace();

    interp::MacroRun trial(request, true, run.clock);
    trial.start_time = run.start_time;
    trial.time_limit_ms = run.time_limit_ms;
    trial.step_count = run.step_count;
    trial.parameter_bytes = run.parameter_bytes;
    DryRunReport report;
    while (!trial.finished() && !report.error) report.error = interp::run_step(trial, engine);

    std::vector<CellChange> changes;
    std::optional<model::Workbook> after;
    if (Document* doc = engine.document_by_id(request.document)) {
        if (doc->change_log) changes = std::move(*doc->change_log);
        doc->change_log.reset();
        after = doc->workbook();
    }
    auto cancelled = engine.cancel_undo_group(opened->first);
    snapshot.restore(engine);
    if (!cancelled) return std::unexpected(std::move(cancelled.error()));

    report.step_count = trial.step_count;
    report.parameter_bytes = trial.parameter_bytes;
    report.partial = trial.preview_stop;
    report.log_full = changes.size() >= kChangeLogMax;
    if (!after || (trial.stop_message && trial.stop_rollback)) return report;

    const auto pairs = pair_sheets(before, *after);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const model::Sheet& old_sheet = before.sheet(i);
        if (!pairs[i]) {
            report.sheets_removed.push_back(old_sheet.name);
            continue;
        }
        const model::Sheet& new_sheet = after->sheet(*pairs[i]);
        std::vector<CellRef> candidates;
        for (const CellChange& change : changes)
            if (change.sheet_name == new_sheet.name) candidates.push_back({change.row, change.col});
        if (candidates.empty() && &old_sheet == &new_sheet) continue;
        const auto diff = model::CellStore::diff(old_sheet.cells(), new_sheet.cells());
        candidates.insert(candidates.end(), diff.begin(), diff.end());
        sort_row_major(candidates);
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        std::vector<CellRef> conflicts;
        std::optional<RangeRef> bounds;
        for (const CellRef cell : candidates) {
            const auto [row, col] = cell;
            if (in_inputs(request, i, cell)) continue;
            if (!bounds) bounds = RangeRef{cell, cell};
            bounds->start.row = std::min(bounds->start.row, row);
            bounds->start.col = std::min(bounds->start.col, col);
            bounds->end.row = std::max(bounds->end.row, row);
            bounds->end.col = std::max(bounds->end.col, col);
            const model::Cell* was = old_sheet.cells().get(row, col);
            if (holds_content(was) && content_differs(was, new_sheet.cells().get(row, col)))
                conflicts.push_back(cell);
        }
        if (conflicts.empty()) continue;
        SheetFootprint footprint{old_sheet.name, i, {}, conflicts.size(), bounds};
        footprint.conflicts = cells_to_range_texts(conflicts);
        report.sheets.push_back(std::move(footprint));
    }
    return report;
}

}  // namespace calvix::engine
