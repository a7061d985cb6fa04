// engine/command_families/insert/link_commands.cpp — "insert.link" and "link.open", and the
// classifier of stored link targets.
#include "engine/command_families/insert/link_commands.h"

#include <nlohmann/json.hpp>

#include "core/cell_ref.h"
#include "core/link_target.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/edit/go_to.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/objects/hyperlink.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Stores hyperlinks on cells, removes them and follows them, and decides whether a target lies
// inside the workbook. Inserting classifies the target once and keeps the answer in the stored
// link's `external` member. Opening doesn't read that member: it runs the link text through
// check_link_target, which refuses it, names a place that goes to Go To, or gives an address that
// is queued as an interface request. Both commands find their cell through the same helper,
// falling back to the active cell.
bool is_range(std::string_view text) {
    return parse_range_ref(text).has_value();
}

struct LinkCell {
    std::size_t sheet;
    CellRef cell;
};

// The order is needed because `cell` is read relative to the sheet found first. Without `cell`,
// the position of the active cell in the active document's selection is used, on whichever sheet
// was chosen.
[[nodiscard]] calvix::Expected<LinkCell, CommandError> link_cell(Engine& engine,
                                                                 const Json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto cell = cell_arg(engine, params, "cell", *sheet);
    if (!cell) return std::unexpected(cell.error());
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    return LinkCell{*sheet, cell->value_or((*active)->selection.active)};
}

}  // namespace

// The tests run from the most specific to the most general, and the first that matches decides.
// Surrounding white space is ignored. B2 is inside the workbook, while notes.txt is outside unless
// it is a name or a table there.
bool hyperlink_is_external(const model::Workbook& workbook, std::uint64_t sheet,
                           std::string_view target) {
    const std::string_view t = trim_white_space(target);
    if (t.starts_with('#')) return false;
    // Names are looked up as seen from the sheet that holds the link, which is why the caller
    // passes that sheet.
    if (workbook.find_name(t, sheet)) return false;
    if (workbook.find_table(t)) return false;
    // The last exclamation mark separates sheet from range, since a quoted sheet name may contain
    // one itself, as in 'Hi!'!A1.
    if (const std::size_t bang = t.rfind('!'); bang != std::string_view::npos) {
        const std::string name = unquote_sheet_name(t.substr(0, bang));
        const std::string_view rest = t.substr(bang + 1);
        if (workbook.sheet_index(name)) return !is_range(rest);
        // Reached when no sheet has this name. An empty name, or one with a character that a sheet
        // name can't hold, points outside: docs/page!A1 is external because of the slash.
        if (name.empty() || name.find_first_of("/?#*:[\\]") != std::string::npos) return true;
        // A plausible name with a valid range counts as inside even though the sheet doesn't
        // exist, so Later!B2 is not external.
        return !is_range(rest);
    }
    return !is_range(t);
}

CommandResult insert_link(Engine& engine, const Json& params) {
    auto at = link_cell(engine, params);
    if (!at) return std::unexpected(at.error());
    const bool remove = *param_bool(params, "remove", false);
    if (remove) {
        return commit(engine, [&](Transaction& tx) -> CommandResult {
            const model::Sheet* sheet = tx.workbook.find_sheet(at->sheet);
            if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
            // Removing a link that isn't there counts as no change, and this is settled before a
            // writable sheet is asked for. When there is one, the link alone is erased; the cell's
            // text and link look stay.
            if (!sheet->hyperlinks->contains(at->cell)) {
                tx.nothing_changed = true;
                return Json();
            }
            auto writable = tx.sheet_mut(at->sheet);
            if (!writable) return std::unexpected(writable.error());
            (*writable)->hyperlinks.write().erase(at->cell);
            return Json();
        });
    }
    const auto target = param_str(params, "target");
    if (!target) {
        engine.ui_requests.push_back(
            UiRequest::open_dialog(RequestedDialog::InsertLink, JsonValue(Json::object())));
        return Json();
    }
    const auto text = param_str(params, "text");
    const auto tooltip = param_str(params, "tooltip");
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    // Classified before the transaction, against the workbook as it is before the link's text and
    // style go in.
    const bool external = hyperlink_is_external((*active)->workbook(), at->sheet, *target);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(at->sheet);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        const CellRef c = at->cell;
        // Starts from the cell's present style, so that number format, fill and the rest survive,
        // and changes just the font color and the underline.
        model::Style look = tx.workbook.styles->get(sheet->style_at(c.row, c.col));
        look.font.color = model::Color::theme(10, 0);
        look.font.underline = model::Underline::Single;
        const std::uint32_t style = tx.workbook.styles.write().intern(look);
        const Value* shown = sheet->value_ref_at(c.row, c.col);
        const bool shows_nothing = !shown || shown->is_empty();
        // A given `text` replaces the cell's value. Without it, an empty cell shows the target,
        // and a cell that already has a value keeps it and takes the style alone.
        if (text || shows_nothing) {
            // The value is built as text, so a `text` of 42 is stored as the characters, not as a
            // number.
            model::Cell cell{Value::text_from_str(text ? *text : *target), {}, style};
            if (auto w = tx.set_cell(at->sheet, c.row, c.col, std::move(cell)); !w)
                return std::unexpected(w.error());
        } else if (auto w = tx.set_cell_style(at->sheet, c.row, c.col, style); !w) {
            return std::unexpected(w.error());
        }
        // Assigning a whole Hyperlink replaces an earlier link at this cell completely, so an old
        // tooltip is gone when none is given now.
        auto writable = tx.sheet_mut(at->sheet);
        if (!writable) return std::unexpected(writable.error());
        (*writable)->hyperlinks.write()[c] = model::Hyperlink{
            .target = std::string(*target),
            .tooltip = tooltip ? std::optional<std::string>(*tooltip) : std::nullopt,
            .external = external};
        return Json();
    });
}

// An explicit `url` wins over `target`, and both win over the link stored on a cell, which is
// looked up when neither is given.
CommandResult open_link(Engine& engine, const Json& params) {
    std::string link;
    if (const auto url = param_str(params, "url")) {
        link = *url;
    } else if (const auto target = param_str(params, "target")) {
        link = *target;
    } else {
        auto at = link_cell(engine, params);
        if (!at) return std::unexpected(at.error());
        auto active = engine.active_document();
        if (!active) return std::unexpected(active.error());
        const model::Sheet* sheet = (*active)->workbook().find_sheet(at->sheet);
        const auto it =
            sheet ? sheet->hyperlinks->find(at->cell) : model::HyperlinkMap::const_iterator{};
        // `!sheet` must be tested first: without a sheet `it` is a default iterator, and there is
        // no map to compare it with.
        if (!sheet || it == sheet->hyperlinks->end())
            return std::unexpected(CommandError::message("There's no hyperlink in this cell."));
        link = it->second.target;
    }
    // Links read from a cell pass the same check as those handed in as parameters.
    const LinkTarget checked = check_link_target(link);
    if (const auto* refused = std::get_if<LinkRefused>(&checked))
        return std::unexpected(CommandError::message(refused->message));
    if (const auto* place = std::get_if<LinkPlace>(&checked)) {
        // Go To gets a bare reference, so leading marks are removed: #Sheet1!A1 becomes Sheet1!A1.
        std::string_view reference = place->text;
        while (reference.starts_with('#')) reference.remove_prefix(1);
        return edit::go_to(engine, Json{{"reference", std::string(reference)}});
    }
    // With the refused and place cases handled above, the external one is expected here; std::get
    // throws if the variant holds another type, so a new kind of result needs a branch before this
    // line.
    const std::string& address = std::get<LinkExternal>(checked).text;
    engine.ui_requests.push_back(UiRequest::open_link(address));
    return Json{{"opened", address}};
}

}  // namespace calvix::engine
