// fuzz/macro_text_fuzz.cpp — texts a macro carries: definitions, tokens and
// parameter templates. A definition reads to a macro or one sentence; a
// macro that reads writes a value that reads back to an equal macro, and its
// steps fit the size limit after fitting. Tokens, references and templates
// resolve against a small workbook to a range on the grid or an error, never
// a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/json_parse.h"
#include "core/limits.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/macro_definition.h"
#include "engine/macros/recorder/macro_tokens.h"
#include "engine/macros/recorder/step_templates.h"
#include "fuzz/settled_input.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace {

using calvix::engine::SheetRange;
using calvix::engine::StepContext;

struct World {
    calvix::model::Workbook book;
    StepContext context;

    World() {
        (void)book.add_sheet("My Data");
        calvix::model::Sheet& sheet = book.sheet_mut(0);
        (void)sheet.set_value(0, 0, calvix::Value::text_from_str("Amount"));
        calvix::model::Table table;
        table.name = "Sales";
        table.range = *calvix::parse_range_ref("H1:I6");
        table.header_row = true;
        table.columns.resize(2);
        sheet.tables.write().push_back(table);
        calvix::model::DefinedName name;
        name.name = "Total";
        name.formula = "='My Data'!$B$2:$C$9";
        book.names.write().push_back(name);
        context.workbook = &book;
        context.inputs = {{"Input", {0, *calvix::parse_range_ref("B2:D10")}, true},
                          {"Edge", {0, *calvix::parse_range_ref("XFD1048576")}, false}};
        context.output_anchor = SheetRange{1, *calvix::parse_range_ref("F1")};
        context.repeat_item = SheetRange{0, *calvix::parse_range_ref("A3:D3")};
    }
};

void check_range(const SheetRange& r, const World& world) {
    if (r.range.start.row > r.range.end.row || r.range.start.col > r.range.end.col) std::abort();
    if (r.range.end.row > calvix::kLastRow || r.range.end.col > calvix::kLastCol) std::abort();
    if (!world.book.find_sheet(r.sheet)) std::abort();
}

void definition_path(std::string_view input) {
    // Definitions reach the reader only through the bounded parse.
    const auto value = calvix::parse_json_within_depth(input);
    if (!value) return;
    auto macro = calvix::engine::parse_macro_definition(*value);
    if (!macro) {
        if (macro.error().empty()) std::abort();
        return;
    }
    auto back = calvix::engine::parse_macro_definition(calvix::engine::to_json_value(*macro));
    if (!back || !(*back == *macro)) std::abort();
    calvix::engine::fit_macro_steps(*macro);
    if (!calvix::engine::check_macro_size(*macro)) std::abort();
}

void text_paths(std::string_view input, const World& world) {
    (void)calvix::engine::parse_macro_shortcut(input);
    if (calvix::engine::is_macro_token(input, world.context)) {
        if (auto r = calvix::engine::eval_macro_token(input, world.context)) check_range(*r, world);
    }
    if (auto r = calvix::engine::resolve_step_reference(input, world.context))
        check_range(*r, world);
    (void)calvix::engine::fill_text_template(input, world.context);
    if (const auto params = calvix::parse_json_within_depth(input))
        (void)calvix::engine::resolve_step_params(*params, world.context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    static const World world;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    definition_path(input);
    text_paths(input, world);
    return 0;
}
