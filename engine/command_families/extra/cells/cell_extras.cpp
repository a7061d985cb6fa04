// engine/command_families/extra/cells/cell_extras.cpp — the cell extras: checkboxes, the
// theme and background commands, function and name helpers, add-ins and the
// lasso.
#include "engine/command_families/extra/cells/cell_extras.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/style_args.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "formula/parser.h"
#include "formula/walk.h"
#include "model/objects/picture.h"

namespace calvix::engine::cells {

namespace {

// The alt text is the only mark that tells a sheet background from other pictures. background()
// writes it when inserting and searches for it when clearing, so both must use the same text.
constexpr std::string_view kBackgroundAlt = "Sheet background";

// Both ends are inclusive, so A1:B3 counts 3 * 2 = 6. The product is formed in 64 bits because two
// 32-bit spans can exceed 32 bits. The end must not lie before the start, or the unsigned
// differences wrap.
std::uint64_t cell_count(const RangeRef& r) {
    return (std::uint64_t{r.end.row} - r.start.row + 1) *
           (std::uint64_t{r.end.col} - r.start.col + 1);
}

// The cells of the ranges row by row, at most 100,000 of each range.
std::vector<CellRef> cells_of_ranges(const std::vector<RangeRef>& ranges) {
    std::vector<CellRef> out;
    for (const RangeRef& r : ranges) {
        // A range whose end lies before its start yields no cells; the loops below stop on
        // equality with the end and would run past it.
        if (r.end.row < r.start.row || r.end.col < r.start.col) continue;
        std::uint64_t n = 0;
        for (std::uint32_t row = r.start.row; n < kCheckboxCellsMax; ++row) {
            for (std::uint32_t col = r.start.col; n < kCheckboxCellsMax; ++col) {
                out.push_back({row, col});
                ++n;
                // Leaving before the increment means the index never has to go beyond the last
                // column, so it cannot wrap even at the largest value.
                if (col == r.end.col) break;
            }
            if (row == r.end.row) break;
        }
    }
    return out;
}

std::string color_text(std::uint32_t rgb) {
    // Room for six hex digits and the terminator; the mask drops the bits above 24, so the text
    // never needs more. The value 0x1F gives "00001F".
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

}  // namespace

CommandResult insert_checkbox(Engine& engine, const Json& params) {
    // Ranges and sheet are resolved before the commit starts, so a bad argument returns without a
    // transaction.
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        for (const RangeRef& r : *ranges) {
            // A range over the limit is refused as a whole. This test comes first because
            // cells_of_ranges would otherwise cut it short silently.
            if (cell_count(r) > kCheckboxCellsMax)
                return std::unexpected(
                    CommandError::invalid(command_ids::kInsertCheckbox, "range too large"));
            auto s = tx.sheet_mut(*sheet);
            if (!s) return std::unexpected(s.error());
            model::StyleTable& styles = tx.workbook.styles.write();
            for (const CellRef at : cells_of_ranges({r})) {
                // The new style starts from the cell's present one and changes just the number
                // format and the horizontal alignment, so the other formatting survives.
                const std::uint32_t id = styles.intern([&] {
                    model::Style st = styles.get((*s)->style_at(at.row, at.col));
                    st.num_fmt = model::SharedText("checkbox");
                    st.align.h = model::HAlign::Center;
                    return st;
                }());
                model::Cell cell;
                // A cell with a value or a formula keeps it and gains only the checkbox style: a
                // cell holding 5 still holds 5. One that is absent or merely formatted starts as
                // FALSE.
                if (model::CellPtr old = (*s)->cells().get(at.row, at.col);
                    old && (!old->value.is_empty() || old->has_formula())) {
                    cell = old->copy();
                } else {
                    cell.value = Value::boolean(false);
                }
                // The style is set after the copy, which brings the old style id along.
                cell.style = id;
                if (auto w = (*s)->set_cell(at.row, at.col, std::move(cell)); !w)
                    return std::unexpected(CommandError::message(w.error()));
                // Each written cell is recorded with the transaction as changed; a new write path
                // here needs the same call.
                tx.record(*sheet, at.row, at.col);
            }
        }
        return Json();
    });
}

CommandResult toggle_checkbox(Engine& engine, const Json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    auto one = cell_arg(engine, params, "cell", *sheet);
    if (!one) return std::unexpected(one.error());
    // An explicit "cell" wins; without it the cells of the current selection are toggled.
    std::vector<CellRef> cells =
        *one ? std::vector<CellRef>{**one} : cells_of_ranges((*doc)->selection.ranges);
    // A cell listed twice (overlapping ranges) still flips once.
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    // The insert reports false for a pair already seen, which drops the repeat and keeps the
    // first. A second flip would put the cell back to its old value.
    std::erase_if(cells, [&](const CellRef& c) { return !seen.insert({c.row, c.col}).second; });
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        for (const CellRef at : cells) {
            auto s = tx.sheet_mut(*sheet);
            if (!s) return std::unexpected(s.error());
            const bool checkbox = is_checkbox_cell(*tx.workbook.styles, **s, at.row, at.col);
            model::CellPtr read = (*s)->cells().get(at.row, at.col);
            // Cells that do not exist, hold a formula or lack the checkbox style are passed over
            // without an error, so a mixed selection toggles just its checkboxes.
            if (!read || read->has_formula() || !checkbox) continue;
            Value next;
            // TRUE becomes FALSE and the reverse; an existing but empty checkbox cell becomes
            // TRUE. Numbers, texts and other values stay untouched.
            if (read->value.kind() == ValueKind::Bool)
                next = Value::boolean(!read->value.as_bool());
            else if (read->value.is_empty())
                next = Value::boolean(true);
            else
                continue;
            model::Cell cell = read->copy();
            cell.value = std::move(next);
            if (auto w = (*s)->set_cell(at.row, at.col, std::move(cell)); !w)
                return std::unexpected(CommandError::message(w.error()));
            tx.record(*sheet, at.row, at.col);
        }
        return Json();
    });
}

CommandResult theme_colors(Engine& engine, const Json& params, const CommandRegistry& registry) {
    // Missing or empty parameters become an empty object, so that a name can be added to them.
    Json with = params.is_object() && !params.empty() ? params : Json::object();
    if (!with.contains("name")) {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(CommandError::no_workbook());
        // When the caller gives no name, the current theme's is sent, so a change of colors alone
        // still carries the name in use.
        with["name"] = (*doc)->workbook().theme->name;
    }
    return run_command(engine, "pageLayout.theme", std::move(with), registry);
}

CommandResult theme_fonts(Engine& engine, const Json& params, const CommandRegistry& registry) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    // The current name and colors go along with the fonts, so the theme command receives them
    // explicitly. Only "major" and "minor" are taken from the caller's parameters.
    const model::Theme& theme = *(*doc)->workbook().theme;
    Json colors = Json::array();
    for (const std::uint32_t c : theme.colors) colors.push_back(color_text(c));
    // A font the caller leaves out is sent as JSON null, not dropped from the request.
    const auto font = [&](std::string_view key) {
        return params.is_object() && params.contains(key) ? params[key] : Json();
    };
    Json with{{"name", theme.name},
              {"colors", std::move(colors)},
              {"majorFont", font("major")},
              {"minorFont", font("minor")}};
    return run_command(engine, "pageLayout.theme", std::move(with), registry);
}

CommandResult background(Engine& engine, const Json& params, const CommandRegistry& registry) {
    if (*param_bool(params, "clear", false)) {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(CommandError::no_workbook());
        const std::size_t sheet = (*doc)->workbook().active_sheet.get();
        return commit(engine, [&](Transaction& tx) -> CommandResult {
            // The index was read before the transaction began, so it is checked against the
            // working copy; the line below dereferences the sheet without testing the result.
            if (sheet >= tx.workbook.sheets.size())
                return std::unexpected(CommandError::message("no such sheet"));
            model::Sheet& s = **tx.sheet_mut(sheet);
            const auto& images = *s.images;
            // The list is searched through read access first, so write access is requested only
            // when there is a background to remove.
            if (std::any_of(images.begin(), images.end(),
                            [](const model::Image& i) { return i.alt == kBackgroundAlt; }))
                std::erase_if(s.images.write(),
                              [](const model::Image& i) { return i.alt == kBackgroundAlt; });
            return Json();
        });
    }
    Json with = params.is_object() && !params.empty() ? params : Json::object();
    // The alt text and position replace whatever the caller sent under these keys; without this
    // alt text a later clear would not find the picture.
    with["alt"] = kBackgroundAlt;
    with["at"] = "A1";
    return run_command(engine, command_ids::kInsertPicture, std::move(with), registry);
}

// The two-argument forms use the shared command registry; the three-argument ones let the caller
// supply the registry through which the inner command runs.
CommandResult theme_colors(Engine& e, const Json& p) {
    return theme_colors(e, p, command_registry());
}
CommandResult theme_fonts(Engine& e, const Json& p) {
    return theme_fonts(e, p, command_registry());
}
CommandResult background(Engine& e, const Json& p) {
    return background(e, p, command_registry());
}

// The list is constant and empty; neither the engine nor the parameters are read.
CommandResult add_ins(Engine&, const Json&) {
    return Json{{"addIns", Json::array()}, {"hint", "Use calvix-cli mcp or Automate › scripts"}};
}

CommandResult recently_used(Engine& engine, const Json&) {
    std::vector<std::string> names;
    const auto& entries = engine.journal.entries;
    // Walks the journal from its newest entry backwards, so the names come out by latest use.
    for (auto it = entries.rbegin(); it != entries.rend() && names.size() < 10; ++it) {
        if (it->id != command_ids::kCellSet) continue;
        const Json& p = it->params.get();
        // Entries whose input is not a string, such as a number, cannot hold a formula and are
        // skipped.
        if (!p.is_object() || !p.contains("input") || !p["input"].is_string()) continue;
        std::string_view text = p["input"].get_ref<const std::string&>();
        while (!text.empty() && text.front() == '=') text.remove_prefix(1);
        auto tree = formula::parse_formula(text);
        // Input that does not parse as a formula contributes nothing and does not stop the scan.
        if (!tree) continue;
        formula::visit(*tree, [&](formula::Node n) {
            if (n.kind() != formula::ExprKind::Func) return;
            std::string name(n.name());
            // A name is kept at its first, most recent appearance. If the latest input is =SUM(A1)
            // and an earlier one =IF(SUM(A1),1,2), the result is SUM, then IF.
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        });
    }
    return Json(names);
}

CommandResult use_in_formula(Engine& engine, const Json& params) {
    const auto name = param_str(params, "name");
    if (!name)
        return std::unexpected(
            CommandError::invalid(command_ids::kFormulasUseInFormula, "missing `name`"));
    // No cell is changed here: the text is queued as a request for the user interface to insert,
    // so the command needs no commit.
    engine.ui_requests.push_back(UiRequest::insert_text(std::string(*name)));
    return Json();
}

CommandResult lasso(Engine& engine, const Json&) {
    // Clears the engine's current ink tool; neither the document nor its selection is touched.
    engine.ink_tool.clear();
    return Json();
}

}  // namespace calvix::engine::cells
