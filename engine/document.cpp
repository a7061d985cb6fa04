// engine/document.cpp — making a document, its display name, switching the
// active sheet and writing view cells into the sheets.
#include "engine/document.h"

#include <atomic>
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>

#include "calc/pass/recalc.h"
#include "core/background_release.h"
#include "engine/engine.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "model/workbook.h"

namespace calvix::engine {

// Keeps a workbook as two shared handles, the current version and the saved one, and treats the
// document as edited when they differ. Construction does its work on the plain workbook and only
// then moves it into the shared handle. Switching sheets and storing scroll positions must not
// count as edits, so the first writes through the const workbook and the second takes the saved
// handle along. On destruction, large contents go to a background release.
std::uint64_t next_document_id() {
    static std::atomic<std::uint64_t> counter{0};
    return next_process_number(counter);
}

Document::Document(model::Workbook workbook, std::string title_, std::optional<std::string> path_,
                   bool from_file_, std::optional<std::string> source_path)
    : title(std::move(title_)), path(std::move(path_)), from_file(from_file_) {
    // This has to come before the recalculation: it hands the path to calc, where CELL("filename")
    // finds it.
    set_source_path(std::move(source_path));
    calc::recalc_all(calc, workbook);
    // Stored scripts make the document untrusted, whoever opens it.
    const nlohmann::json scripts = load_hidden_json(workbook, "_qv_scripts");
    scripts_trusted = !scripts.is_object() || scripts.empty();
    const std::uint64_t active = workbook.active_sheet.get();
    const model::Sheet* sheet = workbook.find_sheet(active);
    // If the active index names no sheet, the selection starts at the default CellRef.
    selection = Selection::at(sheet ? sheet->view_active : CellRef{});
    workbook_ = make_workbook_ptr(std::move(workbook));
    // Both handles now share one version, so a new document starts unedited, whatever values the
    // recalculation above changed.
    saved_workbook = workbook_;
    id = next_document_id();
}

const model::Workbook& Document::workbook() const noexcept {
    return *workbook_;
}

void Document::set_workbook(WorkbookPtr workbook) {
    // saved_workbook is left alone, so putting the saved version back, as undo can, makes edited()
    // false again.
    workbook_ = std::move(workbook);
}

model::Workbook& Document::workbook_mut() {
    return workbook_.make_mut();
}

std::uint64_t Document::active_sheet() const noexcept {
    return workbook_->active_sheet.get();
}

namespace {

// Below this many stored cells freeing takes well under a millisecond and
// is done at once.
constexpr std::size_t kReleaseBesideFrom = 65'536;

std::size_t stored_cells(const WorkbookPtr& workbook) {
    // An empty handle counts as 0 cells, so the destructor can ask without checking first.
    return workbook ? workbook->stored_cell_count() : 0;
}

}  // namespace

Document::~Document() {
    // Either version can be the large one, for example a saved version of 100,000 cells after the
    // current one was cleared, so both must be below the limit to be freed here.
    if (stored_cells(workbook_) < kReleaseBesideFrom &&
        stored_cells(saved_workbook) < kReleaseBesideFrom)
        return;
    struct Held {
        WorkbookPtr workbook;
        WorkbookPtr saved;
        calc::CalcState calc;
        UndoList undo;
        UndoList redo;
    };
    // Without memory to hand it over, what it holds is freed here as the
    // call unwinds: a destructor must not throw.
    try {
        release_value_in_background(Held{std::move(workbook_), std::move(saved_workbook),
                                         std::move(calc), std::move(undo), std::move(redo)});
    } catch (const std::bad_alloc&) {
    }
}

std::string Document::display_name() const {
    const std::filesystem::path file =
        path ? std::filesystem::path(*path) : std::filesystem::path();
    // A path that ends in a separator has no file name and falls back to the title, just as a
    // missing path does.
    if (file.has_filename()) {
        // Invalid characters become U+FFFD through the generic conversion.
        const std::u8string name = file.filename().u8string();
        // u8string holds char8_t, which does not convert to std::string, so the UTF-8 bytes are
        // copied one by one.
        return std::string(name.begin(), name.end());
    }
    return title;
}

void Document::set_source_path(std::optional<std::string> source) {
    // Copied before the next line moves the string away; no path becomes an empty string.
    calc.file_path = source.value_or(std::string());
    source_path_ = std::move(source);
}

void Document::set_active_sheet(std::uint64_t index) {
    const model::Workbook& book = *workbook_;
    const std::uint64_t old = book.active_sheet.get();
    if (index >= book.sheets.size() || index == old) return;
    // Sheets may have been added since the last switch. The list only grows here, and new slots
    // get a fresh selection.
    if (sheet_selections.size() < book.sheets.size())
        sheet_selections.resize(book.sheets.size(), Selection::fresh());
    if (old < sheet_selections.size()) sheet_selections[old] = selection;
    // Set through the const workbook, without make_mut, so the handle stays the same and edited()
    // does not change.
    book.active_sheet.set(index);
    selection = index < sheet_selections.size() ? sheet_selections[index] : Selection::fresh();
}

void Document::sync_view_to_sheets(
    const std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>>& views) {
    const model::Workbook& book = *workbook_;
    const std::uint64_t active = book.active_sheet.get();
    // This first pass only reads, because make_mut copies the workbook while the handle is shared,
    // as it is right after opening. An unchanged view returns before that cost.
    bool needed = false;
    for (const auto& [sheet, row, col] : views) {
        const model::Sheet* s = book.find_sheet(sheet);
        if (s && (s->view_top_left != CellRef{row, col})) needed = true;
    }
    const model::Sheet* active_sheet = book.find_sheet(active);
    if (active_sheet && active_sheet->view_active != selection.active) needed = true;
    if (!needed) return;

    // Must be asked before make_mut, which may put a copy into workbook_ and so make the two
    // handles differ.
    const bool was_saved = workbook_.same(saved_workbook);
    model::Workbook& mut = workbook_.make_mut();
    for (const auto& [sheet, row, col] : views) {
        if (sheet >= mut.sheets.size()) continue;
        if (mut.sheet(sheet).view_top_left != CellRef{row, col})
            mut.sheet_mut(sheet).view_top_left = CellRef{row, col};
    }
    if (active < mut.sheets.size() && mut.sheet(active).view_active != selection.active)
        mut.sheet_mut(active).view_active = selection.active;
    // The saved handle follows to the version with the new view, so scrolling alone does not mark
    // the document edited. A document that was already edited keeps its older saved version.
    if (was_saved) saved_workbook = workbook_;
}

}  // namespace calvix::engine
