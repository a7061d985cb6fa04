// engine/command_families/sheet/tabs/tab_rules.h — what the sheet tab commands share: the
// structure-protection check, their refusal messages, and carrying a whole
// workbook through the loss or the renaming of a sheet.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "engine/helpers/sheet_walks.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

class Document;
class Engine;

inline constexpr std::string_view kStructureProtected =
    "The workbook is protected and cannot be changed.";
inline constexpr std::string_view kOneVisibleSheet =
    "A workbook must contain at least one visible worksheet.";

// Nothing while the workbook's structure may change, else the refusal.
[[nodiscard]] calvix::Expected<void, CommandError> structure_unprotected(
    const model::Workbook& book);

// The document and the sheet (`sheet_arg`) a tab command works on, checked
// in the commands' order: an open document, a structure that may change,
// then the sheet.
struct TabTarget {
    Document* doc = nullptr;
    std::size_t sheet = 0;
};
[[nodiscard]] calvix::Expected<TabTarget, CommandError> unprotected_sheet_arg(
    Engine& engine, const nlohmann::json& params);

// The number of visible sheets of `book`, leaving out sheet `except`.
std::size_t visible_sheets(const model::Workbook& book, std::size_t except = SIZE_MAX);

// Every reference of every cell formula, defined name, chart series (values,
// name, categories), chart source, sparkline source and pivot source to the
// sheet `gone` (already removed from `book`) becomes #REF!, and 3-D spans
// ending on it shrink; `before` are the sheet names in order before the
// removal. Formulas that do not name the sheet keep their record, and only
// sheets with a changed text are copied.
void drop_sheet_from_workbook(model::Workbook& book, std::string_view gone,
                              std::span<const std::string> before);

// The same texts, and a chart's pivot text, with the sheet `old_name` named
// `new_name` wherever they name it. `only`, when given, lists (in sheet
// order) every formula cell that may name the sheet, as
// cells_to_recalc_after_rename finds them: no other cell is looked at.
void rename_sheet_in_workbook(model::Workbook& book, std::string_view old_name,
                              std::string_view new_name,
                              const std::vector<SheetCell>* only = nullptr);

// For the renaming of a sheet from `old_name` to `new_name` (before or
// after `book` applied it): the formula cells whose values the rename may
// change, so that evaluating them (and
// what reads them) again stands for a full recalculation. Those are the
// cells whose text holds either name (a reference carried to the new name,
// one to a sheet of the new name that did not exist until now, a name in a
// text) or a function that reads sheet names or texts of references (SHEET,
// SHEETS, CELL, INDIRECT), each in any ASCII letter case. None when a
// defined name's formula holds any of them: names feed formulas everywhere,
// so the rename recalculates fully.
std::optional<std::vector<SheetCell>> cells_to_recalc_after_rename(const model::Workbook& book,
                                                                   std::string_view old_name,
                                                                   std::string_view new_name);

}  // namespace calvix::engine
