// engine/command_families/page_layout/page_setup.cpp — "pageLayout.pageSetup": every
// page setting of one sheet in one step. Each given setting is checked, in a
// fixed order, before anything changes; the answer is the sheet's whole page
// setup as the workbook file writes it, so a call without settings is the
// query for them.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_families/print/paper_size.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/print_records.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

using MaybeLineRange = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// Reads and checks the page settings given for one sheet, applies them in one transaction, and
// replies with the sheet's full setup. The readers turn each parameter into an optional, where
// empty means "leave as it is", so a bad value ends the call before `commit` starts. Some values
// are errors (orientation, paper, negative margins, ranges), while others are clamped, cut or
// dropped. Inside the transaction the order counts for the scale and fit settings, where later
// ones override earlier ones. The reply is read from the active document after the commit, not
// from the parameters.
CommandError page_setup_invalid(std::string message) {
    return CommandError::invalid_fmt(command_ids::kPageLayoutPageSetup, std::move(message));
}

// The first `limit` characters of well-formed UTF-8 `text`.
std::string first_chars_of(const std::string& text, std::size_t limit) {
    std::size_t leads = 0;
    // Counts lead bytes and cuts at the one past the limit, so the result ends on a whole
    // character.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++leads > limit)
            return text.substr(0, i);
    return text;
}

// A range text after any sheet prefix: none when absent; a cleared value
// (`requested` without a range) for null or blank text.
struct RangeRequest {
    // Three states: false leaves the setting alone, true without a range clears it, and true with
    // a range replaces it.
    bool requested = false;
    std::optional<RangeRef> range;
};

// Kept apart so that the caller can word its own message: a value that is not text gets an example
// of the form, and unreadable text is quoted back.
enum class RangeFault : std::uint8_t { NotText, NotRange };

// The caller passes null for an absent parameter, which is different from a JSON null: the first
// asks nothing, the second clears.
calvix::Expected<RangeRequest, RangeFault> range_request(const nlohmann::json* value) {
    if (!value) return RangeRequest{};
    if (value->is_null()) return RangeRequest{.requested = true};
    if (!value->is_string()) return std::unexpected(RangeFault::NotText);
    const std::string& text = value->get_ref<const std::string&>();
    if (trim_white_space(text).empty()) return RangeRequest{.requested = true};
    // The sheet prefix is dropped here; the range is applied to the sheet that the `sheet_arg`
    // call chose.
    const auto range = parse_range_ref(split_sheet_prefix(text).rest);
    if (!range) return std::unexpected(RangeFault::NotRange);
    return RangeRequest{.requested = true, .range = range};
}

// A whole number that is not negative, from a JSON integer.
std::optional<std::uint64_t> whole_setting(const nlohmann::json& v) {
    // Tested first because `is_number_integer` is also true for unsigned values, and reading one
    // above the signed maximum as `int64_t` would turn it negative. A float such as 3.0 passes
    // neither test and gives none.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(v.get<std::int64_t>());
    return std::nullopt;
}

// Digits with an optional leading '+', trimmed; none past any sane size.
std::optional<std::uint64_t> page_digits(std::string_view text) {
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Eighteen digits stay below 10^18, so the loop cannot overflow 64 bits. Leading zeros count
    // towards the length, a removed '+' does not.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// One to three letters after any '$' characters: the column number, A = 1.
std::optional<std::uint64_t> page_column_letters(std::string_view text) {
    text = trim_white_space(text);
    while (!text.empty() && text.front() == '$') text.remove_prefix(1);
    if (text.empty() || text.size() > 3) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (!is_ascii_letter(static_cast<unsigned char>(c))) return std::nullopt;
        // Setting bit 0x20 lowers an ASCII letter, so "ab" and "AB" give the same number.
        n = n * 26 + static_cast<std::uint64_t>((c | 0x20) - 'a' + 1);
    }
    return n;
}

// The 1-based line numbers of a break list turned into sorted 0-based
// starts of new pages; none when `value` is not an array.
template <class Read>
std::optional<std::vector<std::uint32_t>> breaks_arg(const nlohmann::json* value,
                                                     std::uint64_t count, Read read) {
    // None keeps the sheet's breaks, while an empty array yields an empty list and so removes
    // them.
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::uint32_t> breaks;
    for (const nlohmann::json& item : *value) {
        // Counts accepted entries before duplicates are removed, so repeats use up the limit too.
        // Skipped entries do not count.
        if (breaks.size() == kMaxPageBreaks) break;
        const std::optional<std::uint64_t> n = read(item);
        if (n && *n >= 2 && *n <= count) breaks.push_back(static_cast<std::uint32_t>(*n - 1));
    }
    // `std::unique` removes only neighbouring duplicates, so the sort has to come first.
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

// Rows may be given as numbers or as text of digits: 12 and "12" both become 11.
std::optional<std::vector<std::uint32_t>> row_breaks_arg(const nlohmann::json* value) {
    return breaks_arg(value, std::uint64_t{kMaxRows},
                      [](const nlohmann::json& item) -> std::optional<std::uint64_t> {
                          if (item.is_string())
                              return page_digits(item.get_ref<const std::string&>());
                          return whole_setting(item);
                      });
}

// Columns may be given as numbers or as letters: 3, "C" and "$C" all become 2. Digits in text are
// not accepted here, unlike for rows.
std::optional<std::vector<std::uint32_t>> col_breaks_arg(const nlohmann::json* value) {
    return breaks_arg(value, std::uint64_t{kMaxCols},
                      [](const nlohmann::json& item) -> std::optional<std::uint64_t> {
                          if (item.is_string())
                              return page_column_letters(item.get_ref<const std::string&>());
                          return whole_setting(item);
                      });
}

// Capped before the cast, as a large count would otherwise wrap in 16 bits. A value that is not a
// whole number becomes 0 and is not an error.
std::uint16_t fit_pages(const nlohmann::json& value) {
    const auto n = whole_setting(value);
    return n ? static_cast<std::uint16_t>(std::min<std::uint64_t>(*n, kMaxFitPages)) : 0;
}

struct PageSetupFlags {
    std::optional<bool> center_h, center_v, gridlines, headings;
};

PageSetupFlags page_setup_flags_arg(const nlohmann::json& params) {
    return {param_bool(params, "centerH"), param_bool(params, "centerV"),
            param_bool(params, "gridlines"), param_bool(params, "headings")};
}

CommandError print_area_not_a_range(const std::string& text) {
    return page_setup_invalid("`printArea` is not a range: `" + text + "`");
}

// Keeps one axis of the range and ignores the other: "A1:F2" gives rows (0, 1) or columns (0, 5).
MaybeLineRange line_span(const RangeRequest& r, bool rows) {
    if (!r.range) return std::nullopt;
    return rows ? std::make_pair(r.range->start.row, r.range->end.row)
                : std::make_pair(r.range->start.col, r.range->end.col);
}

// A failed writer gives a JSON null, not an error: by then the settings have been committed.
nlohmann::json print_settings_json(const model::PrintSettings& print) {
    JsonValueWriter writer;
    write_print_settings(writer, print);
    if (writer.failure()) return nullptr;
    return writer.take();
}

}  // namespace

namespace page_layout {

CommandResult page_setup(Engine& engine, const nlohmann::json& given) {
    // Anything but an object is read as an empty one, so such a call changes no setting.
    const nlohmann::json params = given.is_object() ? given : nlohmann::json::object();
    const auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());

    std::optional<model::PageOrientation> orientation;
    if (const auto text = param_str(params, "orientation")) {
        if (*text == "portrait")
            orientation = model::PageOrientation::Portrait;
        else if (*text == "landscape")
            orientation = model::PageOrientation::Landscape;
        else
            return std::unexpected(page_setup_invalid(
                "orientation must be portrait or landscape, not `" + std::string(*text) + "`"));
    }
    std::optional<std::string> paper;
    if (const auto text = param_str(params, "paper")) {
        // Checked against the known sizes, but stored as given apart from outer white space.
        if (!paper_size(*text))
            return std::unexpected(
                page_setup_invalid("unknown paper size `" + std::string(*text) + "`"));
        paper = std::string(trim_white_space(*text));
    }
    const char* const margin_names[] = {"left", "right", "top", "bottom", "header", "footer"};
    std::optional<float> margins[6];
    const nlohmann::json* margins_object = param_member(params, "margins");
    // A number in the `margins` object wins over one of the same name at the top level. Negative
    // inches are an error, while too large ones are cut to the maximum.
    for (std::size_t i = 0; i < 6; ++i) {
        std::optional<double> inches;
        if (margins_object && margins_object->is_object())
            inches = param_f64(*margins_object, margin_names[i]);
        if (!inches) inches = param_f64(params, margin_names[i]);
        if (!inches) continue;
        if (*inches < 0)
            return std::unexpected(page_setup_invalid("margin `" + std::string(margin_names[i]) +
                                                      "` must be a non-negative number of inches"));
        margins[i] = static_cast<float>(std::min(*inches, kMaxMarginInches));
    }
    const auto title_rows = range_request(param_member(params, "titleRows"));
    if (!title_rows) {
        if (title_rows.error() == RangeFault::NotText)
            return std::unexpected(page_setup_invalid("`titleRows` must be text like \"1:2\""));
        // Reading the value as a string cannot throw here: `NotRange` is returned only after the
        // value was found to be text.
        return std::unexpected(page_setup_invalid("`titleRows` is not a row range: `" +
                                                  params["titleRows"].get<std::string>() + "`"));
    }
    const auto title_cols = range_request(param_member(params, "titleCols"));
    if (!title_cols) {
        if (title_cols.error() == RangeFault::NotText)
            return std::unexpected(page_setup_invalid("`titleCols` must be text like \"A:B\""));
        return std::unexpected(page_setup_invalid("`titleCols` is not a column range: `" +
                                                  params["titleCols"].get<std::string>() + "`"));
    }
    const auto print_area = range_request(param_member(params, "printArea"));
    if (!print_area) {
        if (print_area.error() == RangeFault::NotText)
            return std::unexpected(
                page_setup_invalid("`printArea` must be a range like \"A1:F50\""));
        return std::unexpected(print_area_not_a_range(params["printArea"].get<std::string>()));
    }
    const auto row_breaks = row_breaks_arg(param_member(params, "rowBreaks"));
    const auto col_breaks = col_breaks_arg(param_member(params, "colBreaks"));
    std::optional<std::uint16_t> scale;
    // Rounds to a whole percent inside 10 to 400: 99.5 becomes 100, 5 becomes 10. `scale_to_fit`
    // truncates instead.
    if (const auto v = param_f64(params, "scale"))
        scale = static_cast<std::uint16_t>(std::round(std::clamp(*v, 10.0, 400.0)));
    const nlohmann::json* fit_width = param_member(params, "fitWidth");
    const nlohmann::json* fit_height = param_member(params, "fitHeight");
    const std::optional<bool> fit_to_page = param_bool(params, "fitToPage");
    std::optional<std::string> header, footer;
    // At the top level `header` and `footer` are also looked up as margins; the text is taken only
    // from a JSON string.
    if (const nlohmann::json* v = param_member(params, "header"); v && v->is_string())
        header = first_chars_of(v->get<std::string>(), kMaxHeaderFooterChars);
    if (const nlohmann::json* v = param_member(params, "footer"); v && v->is_string())
        footer = first_chars_of(v->get<std::string>(), kMaxHeaderFooterChars);
    const PageSetupFlags flags = page_setup_flags_arg(params);

    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        // An index past the last sheet is no error here: nothing is edited, and the reply is built
        // from the default settings if the lookup below finds no sheet.
        if (*sheet >= tx.workbook.sheets.size()) return nlohmann::json();
        // Must be a copy taken before `write()`, because `p` edits the workbook's settings in
        // place and the comparison at the end needs the old values.
        const model::PrintSettings before = *tx.workbook.sheet(*sheet).print;
        model::PrintSettings& p = tx.workbook.sheet_mut(*sheet).print.write();
        if (orientation) p.orientation = *orientation;
        if (paper) p.paper = *paper;
        float model::Margins::*const fields[] = {&model::Margins::left,   &model::Margins::right,
                                                 &model::Margins::top,    &model::Margins::bottom,
                                                 &model::Margins::header, &model::Margins::footer};
        for (std::size_t i = 0; i < 6; ++i)
            if (margins[i]) p.margins.*fields[i] = *margins[i];
        // A fixed scale ends fitting, and it has to come before the fit counts: given together
        // with them, it is stored and fitting is then set again.
        if (scale) {
            p.scale = *scale;
            p.fit_to.reset();
        }
        if (fit_width || fit_height) {
            // The side not given keeps its count, or 1 when there was no fit. From (2, 3),
            // `fitWidth` 4 gives (4, 3); with `scale` in the same call the old pair is already
            // gone, so it gives (4, 1).
            const auto old = p.fit_to.value_or(std::make_pair<std::uint16_t, std::uint16_t>(1, 1));
            p.fit_to = std::make_pair(fit_width ? fit_pages(*fit_width) : old.first,
                                      fit_height ? fit_pages(*fit_height) : old.second);
        }
        // Comes last and overrides the counts above: true sets one page by one page even when
        // `fitWidth` was given, and false removes the fit.
        if (fit_to_page) {
            if (*fit_to_page)
                p.fit_to = std::make_pair<std::uint16_t, std::uint16_t>(1, 1);
            else
                p.fit_to.reset();
        }
        if (flags.center_h) p.center_h = *flags.center_h;
        if (flags.center_v) p.center_v = *flags.center_v;
        if (flags.gridlines) p.gridlines = *flags.gridlines;
        if (flags.headings) p.headings = *flags.headings;
        if (header) p.header = *header;
        if (footer) p.footer = *footer;
        // Tests `requested` and not the range, so that a cleared value empties the setting. The
        // titles below work the same way.
        if (print_area->requested) p.print_area = print_area->range;
        if (title_rows->requested) p.title_rows = line_span(*title_rows, true);
        if (title_cols->requested) p.title_cols = line_span(*title_cols, false);
        if (row_breaks) p.row_breaks = *row_breaks;
        if (col_breaks) p.col_breaks = *col_breaks;
        // Only the settings asked: no new version, so no undo step.
        tx.nothing_changed = p == before;
        return nlohmann::json();
    });
    if (!done) return done;
    // Fetched after the commit, so the reply shows the stored values, including clamped and cut
    // ones.
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(doc.error());
    const model::Sheet* target = (*doc)->workbook().find_sheet(*sheet);
    return print_settings_json(target ? *target->print : model::PrintSettings::default_settings());
}

}  // namespace page_layout

}  // namespace calvix::engine
