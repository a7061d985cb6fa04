// engine/command_families/sheet/tabs/sheet_tab_edits.cpp — "sheet.rename", "sheet.move"
// (moving or copying), "sheet.hide", "sheet.unhide", "sheet.activate" and
// "sheet.tabColor".
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/json_value.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/file/refused_arrays_note.h"
#include "engine/command_families/format/style_args.h"
#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/command_families/sheet/tabs/tab_commands.h"
#include "engine/command_families/sheet/tabs/tab_rules.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/objects/table.h"

namespace calvix::engine {

namespace {

CommandError no_such_sheet() {
    return CommandError::message("no such sheet");
}

// The first name "<source> (k)", k = 2, 3, …, that no sheet has; the source's
// name is cut so that the whole stays within 31 characters.
std::string copy_name(const model::Workbook& book, std::string_view source) {
    std::vector<std::size_t> starts;  // byte offset of each character
    for (std::size_t pos = 0; pos < source.size();) {
        starts.push_back(pos);
        next_code_point(source, pos);
    }
    for (std::size_t k = 2;; ++k) {
        const std::string suffix = " (" + std::to_string(k) + ")";
        const std::size_t keep = suffix.size() >= 31 ? 0 : 31 - suffix.size();
        const std::size_t bytes = keep < starts.size() ? starts[keep] : source.size();
        std::string name = std::string(source.substr(0, bytes)) + suffix;
        if (!book.sheet_index(name)) return name;
    }
}

// Gives the clone's charts, pictures and shapes ids of their own: objects are
// found by id across the whole workbook.
calvix::Expected<void, CommandError> renew_object_ids(model::Workbook& book, model::Sheet& clone) {
    // `clone` is not in `book` yet, so each new id is past every id of the
    // book and of the clone's objects renumbered so far.
    auto first = book.next_object_id();
    if (!first) return std::unexpected(CommandError::message(first.error()));
    std::uint64_t next = *first;
    const auto take = [&](std::uint32_t& id) -> bool {
        if (next > UINT32_MAX) return false;
        id = static_cast<std::uint32_t>(next++);
        return true;
    };
    bool fits = true;
    if (!clone.charts->empty())
        for (model::Chart& c : clone.charts.write()) fits = fits && take(c.id);
    if (!clone.images->empty())
        for (model::Image& i : clone.images.write()) fits = fits && take(i.id);
    if (!clone.shapes->empty())
        for (model::Shape& s : clone.shapes.write()) fits = fits && take(s.id);
    if (!fits) return std::unexpected(CommandError::message("no object id is left for the copy"));
    return {};
}

}  // namespace

CommandResult rename_sheet_command(Engine& engine, const nlohmann::json& params) {
    auto target = unprotected_sheet_arg(engine, params);
    if (!target) return std::unexpected(target.error());
    const model::Workbook& book = target->doc->workbook();
    const std::size_t* index = &target->sheet;
    const auto given = params.is_object() ? params.find("name") : params.end();
    if (given == params.end() || !given->is_string())
        return std::unexpected(CommandError::invalid(command_ids::kSheetRename, "missing `name`"));
    const std::string name(trim_white_space(given->get_ref<const std::string&>()));
    if (auto checked = book.check_sheet_name(name, *index); !checked)
        return std::unexpected(CommandError::message(checked.error()));
    const std::string old_name = book.sheet(*index).name;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(*index);
        if (!sheet) return std::unexpected(no_such_sheet());
        (*sheet)->name = name;
        if (old_name == name) return nlohmann::json();
        // A rename moves no cell: evaluating again the formulas it may
        // change (and what reads them) stands for a full recalculation,
        // unless a defined name may read sheet names. Those formulas include
        // every one that names the sheet, so only they are rewritten.
        const auto cells = cells_to_recalc_after_rename(tx.workbook, old_name, name);
        rename_sheet_in_workbook(tx.workbook, old_name, name, cells ? &*cells : nullptr);
        if (cells) {
            for (const SheetCell& c : *cells) tx.record(c.sheet, c.cell.row, c.cell.col);
        } else {
            tx.structural = true;
        }
        return nlohmann::json();
    });
}

namespace {

// The note of the copy's arrays that found no room under the bound, when
// any did: they show #NUM! until room is freed.
void note_copy_refused_arrays(Engine& engine, std::size_t copy) {
    auto doc = engine.active_document();
    if (!doc) return;
    calc::RefusedArrays refused;
    for (const auto& [key, array] : (*doc)->calc.refused_arrays)
        if (key.sheet == copy) refused.emplace(key, array);
    if (refused.empty()) return;
    engine.ui_requests.push_back(
        UiRequest::message(refused_arrays_note((*doc)->workbook(), refused)));
}

}  // namespace

CommandResult move_sheet_command(Engine& engine, const nlohmann::json& params) {
    auto target = unprotected_sheet_arg(engine, params);
    if (!target) return std::unexpected(target.error());
    const std::size_t* index = &target->sheet;
    const bool copy = param_bool(params, "copy").value_or(false);
    const nlohmann::json* to_member = param_member(params, "to");
    const std::optional<std::size_t> to_given =
        to_member ? whole_number_value(*to_member) : std::nullopt;
    if (!to_given)
        return std::unexpected(CommandError::invalid(command_ids::kSheetMove, "missing `to`"));
    const std::size_t to = *to_given;
    std::optional<std::size_t> copied_to;
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        model::Workbook& wb = tx.workbook;
        const std::size_t i = *index;
        if (i >= wb.sheets.size())
            return std::unexpected(CommandError::invalid(command_ids::kSheetMove, "no such sheet"));
        if (!copy) {
            const std::uint64_t was_active = wb.active_sheet.get();
            // The workbook keeps the active sheet on its sheet as it moves.
            const std::size_t w = wb.move_sheet(i, to);
            const std::uint64_t active_now = wb.active_sheet.get();
            wb.active_sheet.set(w);
            tx.sheet_slots.push_back({SheetSlotChange::Kind::Move, i, w});
            if (was_active != i)
                tx.sheet_slots.push_back({SheetSlotChange::Kind::Switch, active_now, w});
            tx.structural = true;
            return nlohmann::json();
        }
        const model::Sheet& source = wb.sheet(i);
        model::SheetPtr clone = source.clone();
        model::Sheet& c = clone.make_mut();
        c.renew_runtime_id();
        c.tables.reset();
        c.kept_parts.reset();
        // The copy's results are the calculation's to place: its arrays take
        // no room of the bound on stored array elements from those already
        // stored, and wait for room as new arrays do.
        c.spill_ranges.reset();
        c.spill_values.reset();
        c.spill_blocks.reset();
        c.refused_arrays.reset();
        c.name = copy_name(wb, source.name);
        if (auto ids = renew_object_ids(wb, c); !ids) return std::unexpected(ids.error());
        const std::string source_name = source.name;
        const std::string clone_name = c.name;
        // Copies of the source's own names, scoped to the clone once it is in.
        std::vector<model::DefinedName> copies;
        for (const model::DefinedName& n : *wb.names) {
            if (n.scope != i) continue;
            model::DefinedName copy_of = n;
            if (auto tree = formula::parse_formula(n.formula, false, true)) {
                copy_of.set_formula(formula::formula_text(
                    formula::rename_sheet_refs(*tree, source_name, clone_name)));
            }
            copies.push_back(std::move(copy_of));
        }
        auto p = insert_sheet(tx, to, std::move(clone));
        if (!p) return std::unexpected(p.error());
        if (!copies.empty()) {
            auto& names = wb.names.write();
            for (model::DefinedName& n : copies) {
                n.scope = *p;
                names.push_back(std::move(n));
            }
        }
        copied_to = *p;
        return nlohmann::json();
    });
    if (done && copied_to) note_copy_refused_arrays(engine, *copied_to);
    return done;
}

CommandResult hide_sheet_command(Engine& engine, const nlohmann::json& params) {
    auto target = unprotected_sheet_arg(engine, params);
    if (!target) return std::unexpected(target.error());
    const model::Workbook& book = target->doc->workbook();
    const std::size_t* index = &target->sheet;
    if (visible_sheets(book) < 2) return std::unexpected(CommandError::message(kOneVisibleSheet));
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(*index);
        if (!sheet) return std::unexpected(no_such_sheet());
        (*sheet)->visibility = model::SheetVisibility::Hidden;
        return nlohmann::json();
    });
    if (!done) return done;
    // Hiding the active sheet switches to the first visible one, each sheet
    // keeping its selection.
    Document& d = *target->doc;
    if (d.active_sheet() == *index) {
        std::uint64_t first = 0;
        for (std::size_t i = 0; i < d.workbook().sheets.size(); ++i) {
            if (d.workbook().sheets[i]->visibility == model::SheetVisibility::Visible) {
                first = i;
                break;
            }
        }
        d.set_active_sheet(first);
    }
    return done;
}

CommandResult unhide_sheet_command(Engine& engine, const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& book = (*doc)->workbook();
    if (auto open = structure_unprotected(book); !open) return std::unexpected(open.error());
    if (!params.is_object() || !params.contains("sheet")) {
        nlohmann::json hidden = nlohmann::json::array();
        for (const model::SheetPtr& s : book.sheets)
            if (s->visibility != model::SheetVisibility::Visible) hidden.push_back(s->name);
        if (hidden.empty()) return std::unexpected(CommandError::message("No sheets are hidden."));
        engine.ui_requests.push_back(
            UiRequest::open_dialog(RequestedDialog::UnhideSheet,
                                   JsonValue(nlohmann::json{{"sheets", std::move(hidden)}})));
        return nlohmann::json();
    }
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(*index);
        if (!sheet) return std::unexpected(no_such_sheet());
        (*sheet)->visibility = model::SheetVisibility::Visible;
        return nlohmann::json();
    });
    if (done) (*doc)->set_active_sheet(*index);
    return done;
}

CommandResult activate_sheet_command(Engine& engine, const nlohmann::json& params) {
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    Document& doc = **engine.active_document();
    doc.set_active_sheet(*index);
    const model::Sheet* active = doc.workbook().find_sheet(doc.active_sheet());
    return nlohmann::json{{"sheet", *index},
                          {"name", active ? nlohmann::json(active->name) : nlohmann::json()}};
}

namespace {

// The first visible sheet after (`step` 1) or before (`step` -1) the active
// one becomes active; at the end of the tabs nothing changes.
CommandResult step_sheet(Engine& engine, int step) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Document& d = **doc;
    const model::Workbook& book = d.workbook();
    for (std::int64_t i = static_cast<std::int64_t>(d.active_sheet()) + step;
         i >= 0 && i < static_cast<std::int64_t>(book.sheets.size()); i += step) {
        if (book.sheets[static_cast<std::size_t>(i)]->visibility ==
            model::SheetVisibility::Visible) {
            d.set_active_sheet(static_cast<std::uint64_t>(i));
            break;
        }
    }
    return nlohmann::json();
}

}  // namespace

CommandResult next_sheet_command(Engine& engine, const nlohmann::json&) {
    return step_sheet(engine, 1);
}

CommandResult previous_sheet_command(Engine& engine, const nlohmann::json&) {
    return step_sheet(engine, -1);
}

CommandResult tab_color_command(Engine& engine, const nlohmann::json& params) {
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    const nlohmann::json color =
        params.is_object() && params.contains("color") ? params["color"] : nlohmann::json();
    std::optional<model::Color> parsed = parse_color_param(color);
    if (parsed && parsed->is_auto()) parsed.reset();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(*index);
        if (!sheet) return std::unexpected(no_such_sheet());
        if ((*sheet)->tab_color == parsed) {
            tx.nothing_changed = true;
            return nlohmann::json();
        }
        (*sheet)->tab_color = parsed;
        return nlohmann::json();
    });
}

}  // namespace calvix::engine
