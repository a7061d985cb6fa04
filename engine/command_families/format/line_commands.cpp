// engine/command_families/format/line_commands.cpp — row heights, column widths, the
// default width, hiding and showing rows and columns, and the spans of lines
// these commands read from "rows" and "cols".
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/line_spans.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace calvix::engine::format {

namespace {

// Upper bound on how many lines one span makes a callback visit. Hiding, showing and row heights
// apply it through last_visited, because a span comes from caller text and could otherwise run
// over the whole 32-bit index range.
constexpr std::uint64_t kLinesPerSpan = 1'048'576;

// Drops spaces and tabs at both ends, so "B:B, D:F" reads like "B:B,D:F". The result is a view
// into the same text, and text that is all blanks becomes an empty view.
std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// The last line a span visits: at most kLinesPerSpan lines from its first.
std::uint32_t last_visited(const LineSpan& span) {
    // The sum is done in 64 bits because a first line near UINT32_MAX would wrap in 32. The
    // smaller value never exceeds span.last, so the cast back loses nothing. Example: the span
    // 10..4,000,000 ends at 10 + 1,048,576 - 1 = 1,048,585. Callers skip spans whose last is below
    // first before they call this.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(span.last, std::uint64_t{span.first} + kLinesPerSpan - 1));
}

// Shared body of the four hide and unhide commands. The target and the protection are settled
// before commit, so a bad range or a protected sheet is refused without starting a transaction.
CommandResult hide_lines(Engine& engine, const Json& params, bool rows, bool hide) {
    auto target = line_spans_arg(engine, params, rows);
    if (!target) return std::unexpected(target.error());
    if (auto ok = check_line_protection(engine, target->sheet, rows); !ok)
        return std::unexpected(ok.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(target->sheet);
        if (!sheet) return std::unexpected(sheet.error());
        model::LineMap& lines = rows ? (*sheet)->rows.write() : (*sheet)->cols.write();
        for (LineSpan span : target->spans) {
            // Showing a single line also shows its two neighbours, so a hidden line next to the
            // given one comes back: 4..4 becomes 3..5. At the edges the span stays in range: 0..0
            // becomes 0..1, and a last of UINT32_MAX is kept because adding one would wrap to 0.
            if (!hide && span.first == span.last) {
                span.first = span.first == 0 ? 0 : span.first - 1;
                span.last = span.last == UINT32_MAX ? span.last : span.last + 1;
            }
            // A reversed span is passed over without an error, and the other spans of the command
            // still apply.
            if (span.last < span.first) continue;
            const std::uint32_t end = last_visited(span);
            if (hide) {
                lines.update(span.first, end, [](model::LineInfo& info) { info.hidden = true; });
            } else {
                lines.update(
                    span.first, end,
                    [](model::LineInfo& info) {
                        info.hidden = false;
                        // row_height and column_width store a size of 0 together with the hidden
                        // flag. Clearing the flag alone would leave such a line shown but with no
                        // extent, so the zero size is removed too. Any other size survives hiding
                        // and showing.
                        if (info.size && *info.size == 0) info.size.reset();
                    },
                    false);
            }
        }
        tx.structural = true;
        return Json();
    });
}

}  // namespace

// Resolves the sheet first, then the spans. A sheet prefix in the text may replace the sheet
// chosen here, so callers must use the returned `sheet` and not read the parameter again.
calvix::Expected<LineTarget, CommandError> line_spans_arg(const Engine& engine, const Json& params,
                                                          bool rows) {
    const std::string_view key = rows ? "rows" : "cols";
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    LineTarget out{*sheet, {}};
    const auto span_of = [&](const RangeRef& r) {
        return rows ? LineSpan{r.start.row, r.end.row} : LineSpan{r.start.col, r.end.col};
    };
    const std::optional<std::string_view> given = param_str(params, key);
    if (!given) {
        // The selection says nothing about other sheets, so leaving out the text is accepted only
        // when the resolved sheet is the active one.
        if (*sheet != wb.active_sheet.get())
            return std::unexpected(CommandError::invalid_fmt(
                key, "missing `" + std::string(key) + "`: the selection is on the active sheet"));
        // Each selected range is reduced to one axis: rows 1..4 by columns 1..3 gives 1..4 for
        // rows or 1..3 for columns. Overlapping ranges give overlapping spans, which is harmless
        // for sizes since the same values are simply set again.
        for (const RangeRef& r : (*doc)->selection.ranges) out.spans.push_back(span_of(r));
        return out;
    }
    std::string_view text = *given;
    // The last '!' is the separator, since a quoted sheet name may contain one itself. The prefix
    // is read once and covers the whole list: "Sheet2!2:5,7:9" puts both spans on Sheet2, while in
    // "Sheet1!2:5,Sheet2!7:9" everything before the last '!' is looked up as one sheet name.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        const std::string name = unquote_sheet_name(text.substr(0, bang));
        const auto index = wb.sheet_index(name);
        if (!index)
            return std::unexpected(CommandError::invalid_fmt(key, "no sheet named `" + name + "`"));
        // Only an explicit, non-null `sheet` can conflict with the prefix. When it is absent, the
        // prefix overrides the default sheet.
        const auto named = params.find("sheet");
        if (named != params.end() && !named->is_null() && *index != *sheet)
            return std::unexpected(CommandError::invalid_fmt(
                key, "`" + std::string(text) + "` names a sheet other than `sheet`"));
        out.sheet = *index;
        text = text.substr(bang + 1);
    }
    // Splits at commas. For the last piece `comma` is npos, and substr cuts the oversized count to
    // the rest of the text. One unreadable piece refuses the whole command, so no part of a list
    // is applied on its own.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma - start);
        const auto range = parse_range_arg(trimmed(piece));
        if (!range)
            return std::unexpected(
                CommandError::invalid_fmt(key, "not a range: " + std::string(piece)));
        out.spans.push_back(span_of(*range));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

calvix::Expected<void, CommandError> check_line_protection(const Engine& engine, std::size_t sheet,
                                                           bool rows) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* s = (*doc)->workbook().find_sheet(sheet);
    // A sheet that isn't found passes this check. The commands that change lines look it up again
    // with sheet_mut inside the commit and return that error.
    if (!s || !s->protection->has_value()) return {};
    const model::SheetProtection& p = **s->protection;
    if (rows ? p.format_rows : p.format_columns) return {};
    return std::unexpected(CommandError::protection(
        std::string(rows ? "Formatting rows" : "Formatting columns") +
        " isn't allowed on this protected sheet (Review \u203a Unprotect Sheet)."));
}

// Below one character the width grows at 12 pixels per character, from there on at 7 plus 5 of
// padding. Both give 12 at exactly 1, so there is no jump. Examples: 0.5 gives 6, and 8.43 gives
// 64.01, rounded to 64. Zero and negative widths give 0.
float chars_to_pixels(double chars) {
    if (chars <= 0) return 0;
    return static_cast<float>(std::round(chars < 1 ? chars * 12 : chars * 7 + 5));
}

// `height` in pixels wins when `points` is given as well. The size is checked before the target is
// read, so a bad size is the error reported when both are wrong.
CommandResult row_height(Engine& engine, const Json& params) {
    float h = 0;
    if (const auto px = param_f64(params, "height")) {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(*px >= 0 && *px <= kMostRowHeight))
            return std::unexpected(CommandError::message(
                "Row height must be between 0 and 546 pixels (409.5 points)."));
        h = static_cast<float>(*px);
    } else if (const auto pt = param_f64(params, "points")) {
        if (!(*pt >= 0 && *pt <= kMostRowPoints))
            return std::unexpected(
                CommandError::message("Row height must be between 0 and 409.5 points."));
        // Four pixels to three points: 15 points become 20 pixels, and the limit of 409.5 points
        // becomes 546, the pixel limit.
        h = static_cast<float>(*pt * 4 / 3);
    } else {
        return std::unexpected(CommandError::invalid(command_ids::kHomeRowHeight,
                                                     "missing `height` (pixels) or `points`"));
    }
    auto target = line_spans_arg(engine, params, true);
    if (!target) return std::unexpected(target.error());
    if (auto ok = check_line_protection(engine, target->sheet, true); !ok)
        return std::unexpected(ok.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(target->sheet);
        if (!sheet) return std::unexpected(sheet.error());
        model::LineMap& lines = (*sheet)->rows.write();
        for (const LineSpan& span : target->spans)
            if (span.first <= span.last)
                lines.update(span.first, last_visited(span), [&](model::LineInfo& info) {
                    info.size = h;
                    // The flag is set both ways: a height of 0 hides the row, and any other height
                    // shows a row that was hidden.
                    info.hidden = h == 0;
                    info.custom = true;
                });
        tx.structural = true;
        return Json();
    });
}

CommandResult column_width(Engine& engine, const Json& params) {
    float w = 0;
    if (const auto px = param_f64(params, "width")) {
        if (!(*px >= 0 && *px <= kMostColumnWidth))
            return std::unexpected(
                CommandError::message("Column width must be between 0 and 1800 pixels."));
        w = static_cast<float>(*px);
    } else if (const auto chars = param_f64(params, "chars")) {
        if (!(*chars >= 0 && *chars <= kMostColumnChars))
            return std::unexpected(
                CommandError::message("Column width must be between 0 and 255 characters."));
        // The largest accepted count, 255, gives 255 * 7 + 5 = 1790 pixels, which stays within the
        // 1800 allowed for `width`.
        w = chars_to_pixels(*chars);
    } else {
        return std::unexpected(CommandError::invalid(command_ids::kHomeColumnWidth,
                                                     "missing `width` (pixels) or `chars`"));
    }
    auto target = line_spans_arg(engine, params, false);
    if (!target) return std::unexpected(target.error());
    if (auto ok = check_line_protection(engine, target->sheet, false); !ok)
        return std::unexpected(ok.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(target->sheet);
        if (!sheet) return std::unexpected(sheet.error());
        model::LineMap& lines = (*sheet)->cols.write();
        for (const LineSpan& span : target->spans) {
            if (span.last < span.first) continue;
            lines.update(span.first, span.last, [&](model::LineInfo& info) {
                info.size = w;
                info.hidden = w == 0;
            });
        }
        return Json();
    });
}

CommandResult default_width(Engine& engine, const Json& params) {
    const auto width = param_f64(params, "width");
    if (!width)
        return std::unexpected(
            CommandError::invalid(command_ids::kHomeDefaultWidth, "missing `width`"));
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    if (auto ok = check_line_protection(engine, *sheet, false); !ok)
        return std::unexpected(ok.error());
    // Out-of-range widths are clamped here, where column_width refuses them: -5 becomes 0 and 5000
    // becomes 1800. Only the sheet's default changes, so sizes stored for single columns stay as
    // they are.
    const float w = static_cast<float>(std::clamp(*width, 0.0, double{kMostColumnWidth}));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto s = tx.sheet_mut(*sheet);
        if (!s) return std::unexpected(s.error());
        (*s)->default_col_width = w;
        return Json();
    });
}

// The two flags are rows, then hide.
CommandResult hide_rows(Engine& e, const Json& p) {
    return hide_lines(e, p, true, true);
}
CommandResult hide_columns(Engine& e, const Json& p) {
    return hide_lines(e, p, false, true);
}
CommandResult unhide_rows(Engine& e, const Json& p) {
    return hide_lines(e, p, true, false);
}
CommandResult unhide_columns(Engine& e, const Json& p) {
    return hide_lines(e, p, false, false);
}

}  // namespace calvix::engine::format
