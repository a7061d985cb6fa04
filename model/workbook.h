// model/workbook.h — Workbook: the whole document in memory (its sheets,
// defined names, styles, theme, calculation settings and workbook-wide
// records), held as a sequence of cheap versions, with the operations that
// belong to the workbook as a whole.
//
// Versions. The engine never changes a published version: a command copies
// the record, edits the copy and publishes it whole. Copying a Workbook copies
// handles only, whatever the workbook holds: each sheet is a SheetPtr, and
// every other part whose size grows with the document is a Cow (core/cow.h).
// A sheet is copied on its first write in a version (`sheet_mut`), and inside
// it only what is written is copied (the cell store's bands, the maps and
// lists the write touches). Two versions never see each other's changes, and
// `shares_sheet` tells in O(1) whether they still share one.
//
// The one exception to immutability is the view state the engine updates in
// place in a published version, `active_sheet`: a ViewField apart from the
// shared data, so changing it copies nothing and races with no reader.
//
// Invariants kept by the operations and the commands: sheet names are unique
// under ASCII case folding and pass `check_sheet_name` (sheets come in only
// through `add_sheet` and `insert_sheet`); a defined name's `scope` is an index into `sheets`;
// style indices are read through StyleTable::get, which falls back to style 0.
//
// The operations live by concern: the record and sheet access in
// workbook.cpp, sheet names in workbook_sheet_names.cpp, inserting, removing
// and moving sheets in workbook_sheet_order.cpp, look-ups by name in
// workbook_lookup.cpp, object ids in workbook_object_ids.cpp, and the
// respelling of LAMBDA-name calls in lambda_calls.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cow.h"
#include "core/expected.h"
#include "model/calc_settings.h"
#include "model/date_system.h"
#include "model/doc_props.h"
#include "model/enum_text.h"
#include "model/protection/password_hash.h"
#include "model/shared_bytes.h"
#include "model/sheet.h"
#include "model/sheet_tabs.h"
#include "model/styles/style.h"
#include "model/styles/style_table.h"
#include "model/styles/theme.h"
#include "model/view_field.h"

namespace calvix {
class JsonValue;
}  // namespace calvix

namespace calvix::model {

// Held in lists and handles only: the record is copied, moved and destroyed
// in workbook.cpp, so a file that only passes a workbook on needs none of
// these headers. Code that reads the items includes their own header.
struct DefinedName;
class KeptParts;
struct Macro;
struct PhoneticString;

// How charts, pictures and shapes are shown.
enum class ShowObjects : std::uint8_t {
    All,           // drawn
    Placeholders,  // shown as placeholders
    None,          // hidden
};
constexpr EnumNames<3> enum_names(ShowObjects) noexcept {
    return {"All", "Placeholders", "None"};
}
static_assert(names_cover(ShowObjects::None));

// Where a table was found: the sheet's index and the table's index in that
// sheet's `tables`.
struct TableLocation {
    std::size_t sheet = 0;
    std::size_t table = 0;

    friend bool operator==(const TableLocation&, const TableLocation&) = default;
};

struct Workbook {
    // -- Declared fields, in order (the saved record) ------------------------

    // The worksheets in tab order; a sheet's position is its index everywhere.
    // Read-only: sheets are added with `add_sheet` or `insert_sheet`, and
    // removed and reordered with `remove_sheet` and `move_sheet`.
    SheetTabs sheets;
    // Defined names, workbook-wide and sheet-scoped, in their stored order.
    Cow<std::vector<DefinedName>> names;
    Cow<StyleTable> styles{StyleTable::default_table()};
    Cow<Theme> theme{Theme::default_theme()};
    DateSystem date_system = DateSystem::D1900;
    CalcSettings calc;
    ShowObjects show_objects = ShowObjects::All;
    // Index into `sheets` of the active sheet: view state, changed in place.
    ViewField<std::uint64_t> active_sheet;
    Cow<DocProps> props;
    bool protected_structure = false;
    // Hash of the password that lifts the structure protection; none when the
    // protection has no password.
    std::optional<PasswordHash> structure_password;
    // Each inner list holds the items of one custom list in their order.
    Cow<std::vector<std::vector<std::string>>> custom_lists;
    // Named cell styles, in order.
    Cow<std::vector<std::pair<std::string, Style>>> cell_styles;
    // Phonetic guides, kept and saved, not interpreted.
    Cow<std::vector<PhoneticString>> phonetics;
    // The raw VBA project of a macro-enabled package: kept opaque, written
    // back unchanged, never run.
    std::optional<SharedBytes> vba_project;
    // The field separator for delimited text; none means a comma.
    std::optional<std::uint8_t> csv_delimiter;
    // The macro definitions; the list is replaced whole when it changes.
    Cow<std::vector<Macro>> macros;

    // -- Runtime fields (never written to any file) ---------------------------

    // Macro definitions found in an opened file that the macro loader has not
    // yet turned into `macros`, each as the JSON text the file holds (checked
    // by the file's reader, built one at a time by the loader, never all
    // together); the loader takes them and leaves this empty. Beside them,
    // how many the reader passed over without keeping them: past the most a
    // workbook holds, or past the size a definition may have.
    std::vector<std::string> pending_macros;
    std::uint64_t pending_macros_dropped = 0;
    // Definitions this version cannot read (made by a newer program), kept
    // unchanged so that they are saved again; each is an object whose `name`
    // member names the macro. Replaced whole when it changes.
    Cow<std::vector<JsonValue>> kept_macros;
    // Package content the model does not represent, from the file reader to
    // the file writer.
    std::shared_ptr<const KeptParts> kept_parts;

    // -- Making ----------------------------------------------------------------

    // A new workbook: one sheet "Sheet1", active sheet 0, no names, the
    // default style table and theme, the 1900 date system, automatic
    // calculation (100 iterations at most, a maximum change of 0.001),
    // objects shown, everything else empty or absent.
    Workbook();
    // The same as Workbook().
    static Workbook new_workbook() { return Workbook(); }
    // Copies hold the same handles (nothing below them is copied).
    Workbook(const Workbook&);
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(const Workbook&);
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();
    // A new workbook without any sheet, for whoever adds every sheet itself
    // (a file reader). Until a sheet is added it is not a document: the
    // checked accessors find no sheet in it.
    static Workbook without_sheets() { return Workbook(NoSheets{}); }

    // -- Sheets and versions -----------------------------------------------------

    // Sheet `index`, or nullptr when there is no such sheet: the way in for an
    // index that comes from outside (a command's parameter, a file).
    const Sheet* find_sheet(std::size_t index) const noexcept {
        return index < sheets.size() ? &*sheets[index] : nullptr;
    }
    // Read access to sheet `index`, which the caller knows to exist. An index
    // out of range is a bug: it throws std::out_of_range, an internal error.
    const Sheet& sheet(std::size_t index) const {
        if (index >= sheets.size()) [[unlikely]]
            sheet_out_of_range(index);
        return *sheets[index];
    }
    // Write access to sheet `index` (checked as `sheet`): in place when this
    // version alone holds it, otherwise on a copy that replaces the handle in
    // this version only.
    Sheet& sheet_mut(std::size_t index) {
        if (index >= sheets.size()) [[unlikely]]
            sheet_out_of_range(index);
        names_.touched(index);
        return sheets.items_[index].make_mut();
    }
    // Appends a new empty sheet named `name` and gives its index. Fails with
    // the message of the first sheet-name rule the name breaks
    // (`check_sheet_name`), adding nothing.
    [[nodiscard]] calvix::Expected<std::size_t, std::string> add_sheet(std::string_view name);
    // Appends `sheet` itself, shared with whoever else holds it (a sheet a
    // reader has filled, a sheet of another version); its name passes the
    // same rules or nothing is added.
    [[nodiscard]] calvix::Expected<std::size_t, std::string> add_sheet(SheetPtr sheet);
    // Inserts a new empty sheet named `name` at position `index` (past the
    // end: appended) and gives its position. The sheet-scoped names and the
    // active sheet keep naming the sheets they named. Fails as `add_sheet`
    // does, changing nothing.
    [[nodiscard]] calvix::Expected<std::size_t, std::string> insert_sheet(std::size_t index,
                                                                          std::string_view name);
    // The same with `sheet` itself, shared with whoever else holds it.
    [[nodiscard]] calvix::Expected<std::size_t, std::string> insert_sheet(std::size_t index,
                                                                          SheetPtr sheet);
    // Removes sheet `index` with the names scoped to it; the other
    // sheet-scoped names keep naming their sheets. The active sheet keeps its
    // sheet when that one stays, else it becomes the sheet that took the
    // removed position (the one before it when the last sheet went). The
    // only sheet is never removed: that fails, changing nothing. An index out
    // of range throws std::out_of_range, as `sheet` does.
    [[nodiscard]] calvix::Expected<void, std::string> remove_sheet(std::size_t index);
    // Moves sheet `from` to position `to` (past the end: last) and gives its
    // new position; the sheet-scoped names and the active sheet keep naming
    // the sheets they named. `from` is checked as in `sheet`.
    std::size_t move_sheet(std::size_t from, std::size_t to);
    // True when this version's sheet `index` and `other`'s sheet
    // `other_index` are the very same shared sheet (O(1)). Either index may
    // be out of range (then false).
    bool shares_sheet(std::size_t index, const Workbook& other,
                      std::size_t other_index) const noexcept;
    bool shares_sheet(std::size_t index, const Workbook& other) const noexcept {
        return shares_sheet(index, other, index);
    }
    // The stored cells of every sheet, those outside the grid included.
    std::size_t stored_cell_count() const noexcept;

    // The field separator for delimited text: `csv_delimiter`, else ','.
    std::uint8_t csv_separator() const noexcept {
        return csv_delimiter.value_or(std::uint8_t{','});
    }

    // -- Sheet names -------------------------------------------------------------

    // The index of the first sheet whose name equals `name` ignoring ASCII
    // case, or none.
    std::optional<std::size_t> sheet_index(std::string_view name) const noexcept;
    // The default name of a new sheet: the first of Sheet1, Sheet2, … that
    // no sheet's name matches ignoring ASCII case.
    std::string next_sheet_name() const;
    // Nothing when `name`, exactly as given, may name a sheet (the sheet at
    // `except` may keep its own name in another case), else the message of
    // the first rule it breaks.
    [[nodiscard]] calvix::Expected<void, std::string> check_sheet_name(
        std::string_view name, std::optional<std::size_t> except = {}) const;

    // -- Look-ups by name ----------------------------------------------------------

    // The defined name matching `name` ignoring ASCII case: the one scoped to
    // sheet `sheet_index` first, else the workbook-wide one; a name scoped to
    // another sheet is never returned.
    const DefinedName* find_name(std::string_view name, std::uint64_t sheet_index) const noexcept;
    // The first table, sheet by sheet in order, whose name matches ignoring
    // ASCII case.
    std::optional<TableLocation> find_table(std::string_view name) const noexcept;

    // -- Object ids ------------------------------------------------------------------

    // A new id for a chart, picture, shape, table or slicer: one more than the
    // largest id any of them holds on any sheet (1 when there is none). Fails,
    // naming the object, when that largest id is already the largest value an
    // id can take, rather than wrap round to 0.
    [[nodiscard]] calvix::Expected<std::uint32_t, std::string> next_object_id() const;

    // -- LAMBDA names ----------------------------------------------------------------

    // Gives every call of a LAMBDA name in a cell formula or a defined name's
    // formula the spelling of the name (the parser upper-cases function
    // names). Formulas that call none keep their record (same text, same
    // shared tree), and sheets, bands and names are copied only where a
    // formula changes. Texts that do not parse are left alone.
    void respell_lambda_calls();

  private:
    struct NoSheets {};
    explicit Workbook(NoSheets);
    [[noreturn]] void sheet_out_of_range(std::size_t index) const;

    // The sheets' names by their ASCII-folded form, so that a look-up by name
    // does not scan every sheet. Built on the first look-up (under its own
    // lock: readers on several threads look up names); a sheet reached
    // through `sheet_mut` may have been renamed, so its entry is checked at
    // the next look-up. A copy of the workbook starts a fresh index.
    class NameIndex {
      public:
        struct State;
        NameIndex();
        NameIndex(const NameIndex&);
        NameIndex& operator=(const NameIndex&);
        NameIndex(NameIndex&&) noexcept;
        NameIndex& operator=(NameIndex&&) noexcept;
        ~NameIndex();
        void touched(std::size_t index) noexcept {
            if (state_) note_touched(index);
        }
        std::unique_ptr<State> state_;

        // Sheets changed positions: the index is built again at the next
        // look-up.
        void reordered() noexcept;

      private:
        void note_touched(std::size_t index) noexcept;
    };
    mutable NameIndex names_;
};

}  // namespace calvix::model
