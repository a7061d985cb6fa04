// engine/command_families/formulas/calculation_commands.cpp — calculation options, calculate
// now (and sheet, the same full recalculation) and the formula view of a sheet.
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "calc/pass/recalc.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/workbook_ptr.h"
#include "model/calc_settings.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using model::CalcMode;

std::optional<CalcMode> requested_mode(const Json& params) {
    if (!params.is_object()) return std::nullopt;
    const auto it = params.find("mode");
    if (it == params.end() || !it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    if (text == "automatic") return CalcMode::Automatic;
    if (text == "automaticExceptTables") return CalcMode::AutomaticExceptTables;
    if (text == "manual") return CalcMode::Manual;
    return std::nullopt;
}

// Reads the iteration settings of `params` into `calc`, each unusable value
// ignored on its own.
void apply_iteration(const Json& params, model::CalcSettings& calc) {
    if (!params.is_object()) return;
    calc.iterative = *param_bool(params, "iterative", calc.iterative);
    if (auto it = params.find("maxIterations"); it != params.end()) {
        if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
            const std::uint64_t n = it->get<std::uint64_t>();
            calc.max_iterations =
                n == 0 ? 1 : static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 32767));
        }
    }
    // Only a finite number counts: an infinite or undefined tolerance would
    // make iteration meaningless.
    if (auto it = params.find("maxChange"); it != params.end() && it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v)) calc.max_change = std::fabs(v);
    }
}

Json settings_json(const model::CalcSettings& calc) {
    Json out = Json::object();
    out["mode"] = std::string(model::enum_text(calc.mode));
    out["iterative"] = calc.iterative;
    out["maxIterations"] = calc.max_iterations;
    out["maxChange"] = std::isfinite(calc.max_change) ? Json(calc.max_change) : Json();
    return out;
}

}  // namespace

CommandResult calculation_options(Engine& engine, const Json& params) {
    const std::optional<CalcMode> mode = requested_mode(params);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::CalcSettings before = tx.workbook.calc;
        model::CalcSettings& calc = tx.workbook.calc;
        if (mode) calc.mode = *mode;
        apply_iteration(params, calc);
        const bool iteration_changed = calc.iterative != before.iterative ||
                                       calc.max_iterations != before.max_iterations ||
                                       calc.max_change != before.max_change;
        // "automatic" given asks for a full recalculation even when the
        // workbook already was automatic: it is how a user catches up.
        tx.structural =
            mode == CalcMode::Automatic || (iteration_changed && calc.mode != CalcMode::Manual);
        if (calc == before && !tx.structural) tx.nothing_changed = true;
        return settings_json(calc);
    });
}

CommandResult calculate_now(Engine& engine, const Json&) {
    auto active = active_document(engine);
    if (!active) return std::unexpected(active.error());
    Document& doc = **active;
    // Outside commit: no guards, no change list and no undo step; the copy
    // shares its sheets until the recalculation writes them.
    model::Workbook copy = doc.workbook();
    calc::recalc_all(doc.calc, copy);
    doc.set_workbook(make_workbook_ptr(std::move(copy)));
    return Json{{"cells", doc.calc.evaluated}};
}

CommandResult show_formulas(Engine& engine, const Json& params) {
    auto active = active_document(engine);
    if (!active) return std::unexpected(active.error());
    const std::size_t index = static_cast<std::size_t>((*active)->active_sheet());
    const model::Sheet* sheet = (*active)->workbook().find_sheet(index);
    bool target = sheet ? !sheet->show_formulas : true;
    target = *param_bool(params, "on", target);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* current = tx.workbook.find_sheet(index);
        if (!current) return std::unexpected(CommandError::message("no such sheet"));
        // Asking for the view the sheet already has changes nothing: no new
        // version and no undo step.
        if (current->show_formulas == target) {
            tx.nothing_changed = true;
        } else {
            auto writable = tx.sheet_mut(index);
            if (!writable) return std::unexpected(writable.error());
            (*writable)->show_formulas = target;
        }
        return Json{{"on", target}};
    });
}

}  // namespace calvix::engine
