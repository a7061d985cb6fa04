// engine/cmd/whatif/whatif_params.cpp — the what-if family's shared
// parameter readers.
#include "engine/cmd/whatif/whatif_params.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/cell_ref.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/engine.h"
#include "engine/helpers/value_json.h"

namespace calvix::engine {

namespace {

// Readers that turn a what-if command's JSON parameters into sheet indexes and cell positions, and
// cell values back into JSON scalars. A cell text is split into an optional sheet prefix and a
// reference; the prefix is looked up by name, falling back to the active sheet. Failures come back
// as command errors carrying the caller's subject, so nothing here changes the workbook.
bool same_name_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

// An absent name means the default sheet, which is returned without a range check. Names match
// with only a–z folded, so `data` finds `DATA`, while letters outside ASCII must match byte for
// byte. The first match in workbook order wins.
std::expected<std::size_t, CommandError> find_sheet_param(const model::Workbook& workbook,
                                                          const std::optional<std::string>& name,
                                                          std::size_t default_sheet,
                                                          std::string_view subject) {
    if (!name) return default_sheet;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        if (same_name_ascii(workbook.sheet(i).name, *name)) return i;
    return std::unexpected(CommandError::invalid_fmt(subject, "no sheet named `" + *name + "`"));
}

std::expected<WhatIfCell, CommandError> parse_cell_param(const Engine& engine,
                                                         const nlohmann::json& params,
                                                         std::string_view key,
                                                         std::string_view subject) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // Params that are not an object take the same path as a missing key, so find is never called
    // on an array or a scalar.
    const auto it = params.is_object() ? params.find(key) : params.end();
    if (it == params.end() || !it->is_string())
        return std::unexpected(
            CommandError::invalid_fmt(subject, "missing `" + std::string(key) + "`"));
    const std::string& text = it->get_ref<const std::string&>();
    const SheetPrefix prefix = split_sheet_prefix(text);
    const model::Workbook& book = (*doc)->workbook();
    auto sheet = find_sheet_param(book, prefix.sheet, (*doc)->active_sheet(), subject);
    if (!sheet) return std::unexpected(sheet.error());
    const auto ref = parse_cell_ref_prefix(trim_white_space(prefix.rest));
    // Text left over after the reference is refused, so a range such as `A1:B2` does not pass as
    // its first cell.
    if (!ref || !ref->rest.empty())
        return std::unexpected(CommandError::invalid_fmt(
            subject, "`" + std::string(key) + "` is not a cell: `" + text + "`"));
    return WhatIfCell{*sheet, ref->row, ref->col};
}

// An error becomes its literal text and an array is reduced to its first element, recursively, so
// a nested array still ends in one scalar. An array without elements gives null.
nlohmann::json value_to_json_scalar(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Error:
            return std::string(error_literal(value.as_error()));
        case ValueKind::Array: {
            const auto& array = value.as_array();
            if (array.rows == 0 || array.cols == 0 || array.data.empty()) return nullptr;
            return value_to_json_scalar(array.data.front());
        }
        default:
            return value_to_json(value);
    }
}

}  // namespace calvix::engine
