// engine/command_families/page_layout/header_footer.cpp — "pageLayout.headerFooter":
// whole header and footer texts, their four flags, and one section of one
// header or footer typed in the display form.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_families/print/header_footer/header_footer_text.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Changes the print header and footer texts of one sheet and replies with the resulting texts and
// flags. A section edit is parsed and checked before `commit`. Inside it, the handler copies the
// sheet's settings, puts whole texts and flags into the copy, then applies the section edit on
// top. The copy is written to the workbook only at the end and only if it differs, so a failed
// edit leaves the sheet as it was and a call without settings acts as a query. Whole texts that
// are too long are cut, while a section that makes its text too long is an error.
std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
    // points: "é" is two bytes but one character.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Cuts in front of the first character past the limit, so a multi-byte sequence is not split. With
// a limit of 3, "aébc" is cut at byte 4, where the fourth lead byte stands, and gives "aéb".
std::string first_stored_chars(std::string_view text) {
    std::size_t leads = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++leads > kMaxHeaderFooterChars)
            return std::string(text.substr(0, i));
    return std::string(text);
}

CommandError header_footer_invalid(std::string message) {
    return CommandError::invalid_fmt(command_ids::kPageLayoutHeaderFooter, std::move(message));
}

// The defaults mean the center of the odd-page header, so a call may give just one of `part` and
// `section`.
struct SectionEdit {
    int section = 1;  // left 0, center 1, right 2
    bool footer = false;
    int page = 0;      // odd 0, even 1, first 2
    std::string text;  // stored form
};

// Without `part` and `section` there is no edit, and `page` and `text` are then neither used nor
// checked.
calvix::Expected<std::optional<SectionEdit>, CommandError> section_edit_arg(const Json& params) {
    const auto part = param_str(params, "part");
    const auto section = param_str(params, "section");
    if (!part && !section) return std::nullopt;
    SectionEdit edit;
    if (part) {
        if (*part == "footer")
            edit.footer = true;
        else if (*part != "header")
            return std::unexpected(header_footer_invalid("`part` must be header or footer, not `" +
                                                         std::string(*part) + "`"));
    }
    if (section) {
        if (*section == "left")
            edit.section = 0;
        else if (*section == "right")
            edit.section = 2;
        else if (*section != "center" && *section != "centre")
            return std::unexpected(header_footer_invalid(
                "`section` must be left, center or right, not `" + std::string(*section) + "`"));
    }
    // `odd` and `all` both keep the default 0.
    if (const auto page = param_str(params, "page")) {
        if (*page == "even")
            edit.page = 1;
        else if (*page == "first")
            edit.page = 2;
        else if (*page != "odd" && *page != "all")
            return std::unexpected(page_layout::header_footer_page_error(*page));
    }
    // A missing `text` is handled as empty text, not as an error.
    edit.text = print_header_footer_codes(param_str(params, "text").value_or(""));
    return edit;
}

Json header_footer_json(const model::PrintSettings& p) {
    Json out = Json::object();
    out["header"] = p.header;
    out["footer"] = p.footer;
    out["differentFirst"] = p.different_first;
    out["differentOddEven"] = p.different_odd_even;
    out["scaleWithDoc"] = p.hf_scale_with_doc;
    out["alignWithMargins"] = p.hf_align_with_margins;
    out["firstHeader"] = p.first_header;
    out["firstFooter"] = p.first_footer;
    out["evenHeader"] = p.even_header;
    out["evenFooter"] = p.even_footer;
    return out;
}

}  // namespace

namespace page_layout {

CommandError header_footer_page_error(std::string_view page) {
    return header_footer_invalid("`page` must be odd, even or first, not `" + std::string(page) +
                                 "`");
}

CommandResult header_footer(Engine& engine, const Json& given) {
    const Json params = given.is_object() ? given : Json::object();
    const auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto edit = section_edit_arg(params);
    if (!edit) return std::unexpected(edit.error());

    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (*sheet >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        const model::PrintSettings before = *tx.workbook.sheet(*sheet).print;
        model::PrintSettings p = before;
        // Header and footer alternate, in the pairs odd, first, even. `text_keys` must keep the
        // same order, and the section edit below computes its index from it.
        std::string model::PrintSettings::*const texts[] = {
            &model::PrintSettings::header,       &model::PrintSettings::footer,
            &model::PrintSettings::first_header, &model::PrintSettings::first_footer,
            &model::PrintSettings::even_header,  &model::PrintSettings::even_footer};
        const char* const text_keys[] = {"header",      "footer",     "firstHeader",
                                         "firstFooter", "evenHeader", "evenFooter"};
        for (std::size_t i = 0; i < 6; ++i)
            if (const auto text = param_str(params, text_keys[i]))
                p.*texts[i] = first_stored_chars(*text);
        // Parallel to `flag_keys`. The flags follow their own keys alone: giving `firstHeader`
        // does not turn `differentFirst` on.
        bool model::PrintSettings::*const flags[] = {
            &model::PrintSettings::different_first, &model::PrintSettings::different_odd_even,
            &model::PrintSettings::hf_scale_with_doc, &model::PrintSettings::hf_align_with_margins};
        const char* const flag_keys[] = {"differentFirst", "differentOddEven", "scaleWithDoc",
                                         "alignWithMargins"};
        for (std::size_t i = 0; i < 4; ++i)
            if (const auto on = param_bool(params, flag_keys[i])) p.*flags[i] = *on;
        // Runs after the whole texts, so a call that gives both edits a section of the new text,
        // not of the old one.
        if (*edit) {
            const SectionEdit& e = **edit;
            // The page picks the pair and `footer` the second of it: an even footer is 4 + 1 = 5,
            // `even_footer`; a first header is 2 + 0 = 2, `first_header`. The page codes (even 1,
            // first 2) do not follow the order of the table, hence the mapping.
            std::string& target = p.*texts[(e.page == 0   ? 0
                                            : e.page == 1 ? 4
                                                          : 2) +
                                           (e.footer ? 1 : 0)];
            HeaderFooterSections sections = split_header_footer(target);
            sections[static_cast<std::size_t>(e.section)] = e.text;
            std::string joined = join_header_footer(sections);
            // Cutting the joined text would drop sections nobody touched.
            if (const std::size_t n = char_count(joined); n > kMaxHeaderFooterChars)
                return std::unexpected(CommandError::message("the header or footer would hold " +
                                                             std::to_string(n) +
                                                             " characters; it can hold 255"));
            target = std::move(joined);
        }
        // Compared as a whole, so setting a text to the value it already has counts as no change
        // and `write()` is not called.
        tx.nothing_changed = p == before;
        if (!tx.nothing_changed) tx.workbook.sheet_mut(*sheet).print.write() = p;
        return header_footer_json(p);
    });
}

}  // namespace page_layout

}  // namespace calvix::engine
