// engine/command_families/pivot/pivot_settings_commands.cpp — "pivot.valueSettings" (a
// value field's function, caption, show-as mode and number format) and
// "pivot.calculatedField" (calculated fields added, changed, deleted, or the
// dialog asked for).
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_fields.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_families/pivot/pivot_names.h"
#include "engine/command_families/pivot/pivot_placement.h"
#include "engine/command_families/pivot/pivot_routines.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_calc_fields.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Edits one value field of a PivotTable, and adds, changes or deletes its calculated fields. Both
// commands read and check their parameters first, then give run_pivot_edit a lambda that gets the
// pivot and its cache, changes the pivot and returns the result JSON or an error. Mistakes visible
// in the parameters alone are thus reported before an edit starts, while those that depend on the
// fields present come from inside the lambda. One path edits nothing: a calculated field command
// without a name queues a dialog request.
constexpr std::string_view kSettings = command_ids::kPivotValueSettings;
constexpr std::string_view kCalc = command_ids::kPivotCalculatedField;

// Compares in ASCII lower case, so "percentOfRowTotal" and "PERCENTOFROWTOTAL" both match; "none"
// is a second spelling of "normal". An unknown name gives nullopt, which the caller turns into an
// error.
std::optional<model::ShowAs> show_as_from_name(std::string_view name) {
    const std::string lower = ascii_lowercase(name);
    if (lower == "normal" || lower == "none") return model::ShowAs::Normal;
    if (lower == "percentofgrandtotal") return model::ShowAs::PercentOfGrandTotal;
    if (lower == "percentofcolumntotal") return model::ShowAs::PercentOfColumnTotal;
    if (lower == "percentofrowtotal") return model::ShowAs::PercentOfRowTotal;
    if (lower == "runningtotal") return model::ShowAs::RunningTotal;
    if (lower == "rank") return model::ShowAs::Rank;
    return std::nullopt;
}

// A caption the summary function made: the default itself (any case), or it
// followed by the digits unique_value_caption adds (exact bytes).
bool is_default_caption(std::string_view caption, std::string_view default_caption) {
    if (eq_ignore_ascii_case(caption, default_caption)) return true;
    // From here the match is byte for byte. With the default "Sum of Sales", "Sum of Sales2"
    // leaves "2" and counts as made by the function, while "Sum of Sales YTD" leaves " YTD" and
    // counts as the user's own.
    if (!caption.starts_with(default_caption)) return false;
    const std::string_view rest = caption.substr(default_caption.size());
    return std::ranges::all_of(rest, [](char c) { return c >= '0' && c <= '9'; });
}

// Counts code points in UTF-8 by skipping continuation bytes (10xxxxxx): "é" is the bytes C3 A9
// and counts as 1.
std::size_t char_count(std::string_view s) {
    return static_cast<std::size_t>(std::ranges::count_if(
        s, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// Picks the value field, changes a copy of it in the order function, caption, show-as, number
// format, and stores the copy at the end. An omitted setting keeps its present value.
CommandResult pivot_value_settings_command(Engine& engine, const Json& params) {
    const std::optional<std::string_view> field = param_str(params, "field");
    std::optional<std::size_t> index;
    if (const Json* i = param_member(params, "index")) {
        // A huge index is capped at 4294967295 before the cast, so it can't wrap to a small valid
        // one where size_t has 32 bits; the range check in the lambda then judges it. A negative
        // or fractional index leaves `index` empty, and the choice falls to `field` or to the only
        // value field.
        if (i->is_number_unsigned())
            index = static_cast<std::size_t>(
                std::min<std::uint64_t>(i->get<std::uint64_t>(), 4'294'967'295ull));
        else if (i->is_number_integer() && i->get<std::int64_t>() >= 0)
            index = static_cast<std::size_t>(i->get<std::int64_t>());
    }
    std::optional<model::PivotFunc> func;
    if (auto name = param_str(params, "func")) {
        func = pivot_func_from_name(*name);
        if (!func)
            return std::unexpected(CommandError::invalid_fmt(
                kSettings, "unknown function `" + std::string(*name) + "`"));
    }
    std::optional<model::ShowAs> show_as;
    if (auto name = param_str(params, "showAs")) {
        show_as = show_as_from_name(*name);
        if (!show_as)
            return std::unexpected(CommandError::invalid_fmt(
                kSettings, "unknown showAs `" + std::string(*name) + "`"));
    }
    const std::optional<std::string_view> caption = param_str(params, "name");
    const Json* format = param_member(params, "numberFormat");
    // The lambda holds the locals above by reference, so it may only run while this call is
    // active.
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot,
            const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
            std::size_t at = 0;
            // `index` wins over `field`. With neither, the command goes ahead only if the pivot
            // has exactly one value field, as there is no choice to make then.
            if (index) {
                if (*index >= pivot.values.size())
                    return std::unexpected(
                        CommandError::invalid(kSettings, "no value field at that index"));
                at = *index;
            } else if (field) {
                auto found = value_position_by_name(pivot.values, *field);
                if (!found) {
                    // The name lookup failed, so try the source column, ignoring case. When one
                    // column is summarised twice the earlier value field is taken; `index` reaches
                    // the later one.
                    for (std::size_t i = 0; i < pivot.values.size() && !found; ++i)
                        if (eq_ignore_ascii_case(pivot.values[i].source_col, *field)) found = i;
                }
                if (!found)
                    return std::unexpected(CommandError::invalid_fmt(
                        kSettings, "`" + std::string(*field) + "` isn't in the values area"));
                at = *found;
            } else if (pivot.values.size() == 1) {
                at = 0;
            } else {
                return std::unexpected(CommandError::invalid(kSettings, "pass `field` or `index`"));
            }
            // Work on a copy: the error returns below then leave the pivot's own value field as it
            // was.
            model::PivotValue v = pivot.values[at];
            if (func) {
                // The old default has to be worked out before v.func is overwritten. Only a
                // caption that still follows it is renamed for the new function; one the user
                // typed is kept.
                const std::string old_default = default_value_caption(v.func, v.source_col);
                if (is_default_caption(v.name, old_default))
                    v.name =
                        unique_value_caption(pivot, default_value_caption(*func, v.source_col), at);
                v.func = *func;
            }
            // Handled after the function, so a given name replaces the caption generated above.
            if (caption) {
                const std::string_view trimmed = trim_white_space(*caption);
                if (trimmed.empty())
                    return std::unexpected(CommandError::message("The name isn't valid."));
                // A caption may match neither a source field nor another value field's caption;
                // `at` tells the check which entry is being edited.
                if (cache.field_index(trimmed) || caption_in_use(pivot.values, at, trimmed))
                    return std::unexpected(
                        CommandError::message("PivotTable field name already exists."));
                v.name = std::string(trimmed);
            }
            if (show_as) v.show_as = *show_as;
            // A missing member leaves the format alone, while JSON null and "" both clear it. The
            // limit of 255 is in bytes, so a code of 256 bytes ends in the error below, as does a
            // number or an object.
            if (format) {
                if (format->is_null()) {
                    v.number_format.reset();
                } else if (format->is_string() &&
                           format->get_ref<const std::string&>().size() <= 255) {
                    const std::string& code = format->get_ref<const std::string&>();
                    if (code.empty())
                        v.number_format.reset();
                    else
                        v.number_format = code;
                } else {
                    return std::unexpected(CommandError::invalid(
                        kSettings, "`numberFormat` is a format code or null"));
                }
            }
            pivot.values[at] = v;
            // Return the final caption, since a change of function may have renamed the field
            // without the caller asking.
            return Json{{"name", v.name}};
        });
}

// Works in three ways: without `name` it asks for the dialog, with `delete` it removes the field,
// and otherwise it changes the field of that name or adds it if there is none.
CommandResult pivot_calculated_field_command(Engine& engine, const Json& params) {
    const std::optional<std::string_view> given = param_str(params, "name");
    if (!given) {
        auto at = resolve_pivot_arg(engine, params);
        if (!at) return std::unexpected(at.error());
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(CommandError::no_workbook());
        const model::Sheet* sheet = (*doc)->workbook().find_sheet(at->sheet);
        // The index is checked against the sheet's own list before it is used to reach the pivot.
        if (!sheet || at->index >= sheet->pivots->size())
            return std::unexpected(CommandError::message("There's no such PivotTable."));
        const model::PivotTable& pivot = (*sheet->pivots)[at->index];
        std::uint32_t counter = 1;
        Json fields = {{"pivot", pivot.name},
                       {"name", next_field_name(counter, pivot.calculated_fields)},
                       {"formula", "= 0"}};
        // The dialog is only queued here, filled with a proposed name and a starting formula; the
        // command itself succeeds with a null result.
        engine.ui_requests.push_back(UiRequest::open_dialog(RequestedDialog::PivotCalculatedField,
                                                            JsonValue(std::move(fields))));
        return Json();
    }
    const std::string name(trim_white_space(*given));
    // Measured after trimming and in characters, not bytes: 255 two-byte letters (510 bytes) pass,
    // and a name of blanks only has length 0 and fails.
    const std::size_t length = char_count(name);
    if (length < 1 || length > 255)
        return std::unexpected(CommandError::invalid(kCalc, "`name` must be 1 to 255 characters"));
    const bool remove = param_bool(params, "delete").value_or(false);
    std::optional<std::string> formula;
    if (auto f = param_str(params, "formula")) {
        std::string t(trim_white_space(*f));
        // Formulas are kept with a leading equals sign: "Sales*0.1" becomes "=Sales*0.1", and
        // "=Sales*0.1" stays as it is.
        formula = t.starts_with('=') ? t : "=" + t;
    }
    const bool to_values = *param_bool(params, "values", true);
    // Past this check a missing formula implies a delete, which is why the lambda can dereference
    // `formula` once the delete branch has returned.
    if (!formula && !remove)
        return std::unexpected(CommandError::invalid(kCalc, "missing `formula`"));
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot,
            const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
            auto& fields = pivot.calculated_fields;
            auto existing = std::ranges::find_if(fields, [&](const model::PivotCalcField& f) {
                return eq_ignore_ascii_case(f.name, name);
            });
            if (remove) {
                if (existing == fields.end())
                    return std::unexpected(
                        CommandError::invalid_fmt(kCalc, "no calculated field `" + name + "`"));
                // Copy the name before erasing, because the erase invalidates `existing`.
                const std::string removed = existing->name;
                fields.erase(existing);
                // Value fields built on the deleted field go with it; otherwise they would name a
                // source that no longer exists.
                std::erase_if(pivot.values, [&](const model::PivotValue& v) {
                    return eq_ignore_ascii_case(v.source_col, removed);
                });
                return Json{{"name", removed}, {"deleted", true}};
            }
            if (cache.field_index(name))
                return std::unexpected(
                    CommandError::message("PivotTable field name already exists."));
            // Remembered now, because the push_back below can invalidate `existing` and the answer
            // is needed again after compiling.
            const bool added = existing == fields.end();
            std::string stored = name;
            if (!added) {
                existing->formula = *formula;
                // Keep the spelling already stored: a change sent for "profit" to a field named
                // "Profit" reports and looks up "Profit".
                stored = existing->name;
            } else {
                // The limit applies to new fields only, so a pivot that is full can still have its
                // formulas changed.
                if (fields.size() >= kMaxCalcFields)
                    return std::unexpected(CommandError::message("A PivotTable can have at most " +
                                                                 std::to_string(kMaxCalcFields) +
                                                                 " calculated fields."));
                fields.push_back({name, *formula});
            }
            // The set is built from the pivot, so the new formula has to be in calculated_fields
            // by now. The checks below therefore run on a pivot that already holds the change.
            const CalcFieldSet set = CalcFieldSet::build(pivot, cache.names);
            const std::optional<std::size_t> compiled = set.find(stored);
            if (!compiled)
                return std::unexpected(CommandError::message("There's no such calculated field."));
            if (!set.compiled[*compiled])
                return std::unexpected(
                    CommandError::invalid(kCalc, set.compiled[*compiled].error()));
            if (set.refers_to_itself(*compiled))
                return std::unexpected(CommandError::invalid_fmt(
                    kCalc, "`" + stored + "` refers to itself through its formula"));
            // Only a new field is put in the values area, as a sum. Changing a formula doesn't
            // bring back a field the user took out of that area.
            if (added && to_values && !values_have_field(pivot.values, stored))
                if (auto ok = place_field(pivot, cache,
                                          {kCalc, stored, "values", std::nullopt, std::nullopt,
                                           model::PivotFunc::Sum});
                    !ok)
                    return std::unexpected(ok.error());
            Json out = {{"name", stored}, {"formula", *formula}};
            Json list = Json::array();
            calc_fields_to_json(pivot.calculated_fields, list);
            out["calculatedFields"] = std::move(list);
            return out;
        });
}

}  // namespace calvix::engine
