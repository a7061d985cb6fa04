// engine/document.h — Document: one open workbook with everything that
// belongs to it while it is open: the current and the saved version, the
// calculation state, the selection, the undo and redo lists and the logs the
// macro runtime asks for.
//
// The current version is a shared handle: commit publishes a new one, undo
// puts an older one back, and "edited" means "a different version than the
// saved one". The active sheet is view state written in place into the
// current version (model/view_field.h), so switching sheets makes no version.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/deps/calc_state.h"
#include "engine/limits.h"
#include "engine/selection.h"
#include "engine/undo.h"
#include "engine/workbook_ptr.h"

namespace calvix::engine {

// A changed cell as the macro runtime's change log keeps it.
struct CellChange {
    std::string sheet_name;
    std::uint32_t row = 0;
    std::uint32_t col = 0;

    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// A structural edit (rows or columns inserted, deleted or moved) of one sheet,
// as the sheet-structure commands record it.
struct StructureEdit {
    std::string sheet_name;
    // The edit's record, owned by the sheet-structure commands.
    std::shared_ptr<const void> edit;
};

class Document {
  public:
    // A document for `workbook` read from `source_path` (see source_path()):
    // recalculates it fully, reads whether it holds stored scripts, and
    // starts the selection at the active sheet's saved active cell.
    Document(model::Workbook workbook, std::string title, std::optional<std::string> path,
             bool from_file, std::optional<std::string> source_path = std::nullopt);

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    // A large document's versions, calculation state and undo lists are
    // destroyed on the release thread.
    ~Document();

    const model::Workbook& workbook() const noexcept;
    const WorkbookPtr& workbook_ptr() const noexcept { return workbook_; }
    // Puts another version in place (commit publishing, undo, rollback).
    void set_workbook(WorkbookPtr workbook);
    // Write access to the current version: in place when this handle is the
    // only one, otherwise on a copy that becomes the current version.
    model::Workbook& workbook_mut();

    // True while the current version is not the one last opened or saved.
    bool edited() const noexcept { return !workbook_.same(saved_workbook); }
    // The file name of the path when there is one, else the title.
    std::string display_name() const;
    // The active sheet index of the current version.
    std::uint64_t active_sheet() const noexcept;
    // Switches the active sheet, keeping each sheet's selection; no version.
    void set_active_sheet(std::uint64_t index);
    // Writes the top-left visible cell of each listed sheet and the active
    // cell into the sheets, so saved files keep the view.
    void sync_view_to_sheets(
        const std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>>& views);

    // The file the workbook was read from or last saved to as a workbook, as
    // an absolute path (for a workbook opened from bytes, the name it came
    // with); none for a new workbook. CELL("filename") names it: setting it
    // hands it to the calculation state as well.
    const std::optional<std::string>& source_path() const noexcept { return source_path_; }
    void set_source_path(std::optional<std::string> source);

    calc::CalcState calc;
    Selection selection;
    UndoList undo;
    UndoList redo;
    std::string title;
    // The file saves go to, as it was named; none for a workbook never saved
    // and for one read from a file it is not saved back to (imported or
    // encrypted).
    std::optional<std::string> path;
    std::vector<Selection> sheet_selections;
    // Allow-edit ranges unlocked with their password: (sheet name, title).
    std::vector<std::pair<std::string, std::string>> unlocked_ranges;
    std::optional<std::vector<CellChange>> change_log;
    std::optional<std::vector<StructureEdit>> structure_log;
    // The references Go To recorded, most recent first (at most 10).
    std::vector<std::string> goto_recent;
    WorkbookPtr saved_workbook;
    std::uint64_t edit_count = 1;
    std::uint64_t id = 0;
    bool scripts_trusted = true;
    bool from_file = false;

  private:
    WorkbookPtr workbook_;
    std::optional<std::string> source_path_;
};

// The next document id of the process (1 for the first document).
std::uint64_t next_document_id();

}  // namespace calvix::engine
