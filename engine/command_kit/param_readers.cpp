// engine/command_kit/param_readers.cpp — the shared parameter readers.
#include "engine/command_kit/param_readers.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The result points into `params` and lives no longer than it. A key that holds null still gives a
// pointer, to a null value; callers that treat null as absent test for it themselves.
const Json* member(const Json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// Gives a pointer to the text inside `params` without a copy; nullptr covers a missing key and a
// value of another type alike.
const std::string* member_text(const Json& params, std::string_view key) {
    const Json* v = member(params, key);
    return v && v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
}

CommandError no_sheet_named(std::string_view subject, std::string_view name) {
    return CommandError::invalid_fmt(subject, "no sheet named `" + std::string(name) + "`");
}

}  // namespace

// The sources are tried in a fixed order, and a name or index that matches no sheet is an error,
// not a reason to try the next source. An open workbook is required even when "sheet" is given.
calvix::Expected<std::size_t, CommandError> sheet_arg(const Engine& engine, const Json& params) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const model::Workbook& book = (*active)->workbook();
    if (const Json* sheet = member(params, "sheet")) {
        // A text is always taken as a name: "2" looks for a sheet called 2, while the number 2 is
        // the index of the third sheet.
        if (sheet->is_string()) {
            const std::string& name = sheet->get_ref<const std::string&>();
            if (auto index = book.sheet_index(name)) return *index;
            return std::unexpected(no_sheet_named("sheet", name));
        }
        // 1.0 counts as index 1. A value that is no whole number, such as -1, 1.5 or null, skips
        // this block and the choice passes on to "range" and "cell".
        if (const std::optional<std::uint64_t> index = whole_number_value(*sheet)) {
            if (*index < book.sheets.size()) return static_cast<std::size_t>(*index);
            return std::unexpected(CommandError::invalid("sheet", "no such sheet"));
        }
    }
    const std::string* text = member_text(params, "range");
    // "cell" is looked at only when "range" is not a text; a "range" without a sheet prefix leads
    // to the active sheet, whatever "cell" says.
    if (!text) text = member_text(params, "cell");
    if (text) {
        const std::size_t bang = text->find('!');
        if (bang != std::string::npos) {
            const std::string name = unquote_sheet_name(std::string_view(*text).substr(0, bang));
            if (auto index = book.sheet_index(name)) return *index;
            return std::unexpected(no_sheet_named("range", name));
        }
    }
    return static_cast<std::size_t>((*active)->active_sheet());
}

// Has three outcomes: an error, an empty optional for no cell given, and the cell. Callers must
// test both layers.
calvix::Expected<std::optional<CellRef>, CommandError> cell_arg(const Engine& engine,
                                                                const Json& params,
                                                                std::string_view key,
                                                                std::size_t sheet) {
    const Json* value = member(params, key);
    if (!value || value->is_null()) return std::optional<CellRef>();
    const auto invalid = [&](std::string_view shown) {
        return std::unexpected(CommandError::invalid_fmt(
            "cell",
            "invalid cell reference `" + std::string(shown) + "` for `" + std::string(key) + "`"));
    };
    // The offending value is shown as JSON. The replace handler matters: by default dump throws on
    // text that is not valid UTF-8, and readers must not throw.
    if (!value->is_string())
        return invalid(value->dump(-1, ' ', false, Json::error_handler_t::replace));
    const std::string& whole = value->get_ref<const std::string&>();
    // A view into `whole`, which stays uncut so that the error texts can quote the reference as it
    // was given.
    std::string_view cell_text = whole;
    std::optional<std::string> prefix;
    if (const std::size_t bang = whole.find('!'); bang != std::string::npos) {
        prefix = unquote_sheet_name(cell_text.substr(0, bang));
        cell_text = cell_text.substr(bang + 1);
    }
    const auto parsed = parse_cell_ref_prefix(cell_text);
    // Text left over after the cell is refused, so "B3:C4" does not pass as B3.
    if (!parsed || !parsed->rest.empty()) return invalid(whole);
    const CellRef cell{parsed->row, parsed->col};
    if (!prefix) return std::optional<CellRef>(cell);
    // The engine is asked only when there is a prefix; a plain "B3" is read without an open
    // workbook.
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const auto index = (*active)->workbook().sheet_index(*prefix);
    // A prefix that names no sheet and one that names another sheet get the same error.
    if (!index || *index != sheet)
        return std::unexpected(CommandError::invalid_fmt(
            "cell", "`" + whole + "` for `" + std::string(key) +
                        "` names a sheet other than the one this command works on"));
    return std::optional<CellRef>(cell);
}

// Unlike cell_arg, this fails without an open workbook even when the key is absent, because the
// active sheet is looked up first.
calvix::Expected<std::optional<CellRef>, CommandError> cell_arg_active(const Engine& engine,
                                                                       const Json& params,
                                                                       std::string_view key) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    return cell_arg(engine, params, key, static_cast<std::size_t>((*active)->active_sheet()));
}

// All or nothing: one bad piece fails the whole list, and the ranges already read are dropped.
// Order and duplicates are kept.
calvix::Expected<std::vector<RangeRef>, CommandError> ranges_arg(const Engine& engine,
                                                                 const Json& params) {
    const std::string* text = member_text(params, "range");
    if (!text) text = member_text(params, "cell");
    if (!text) {
        auto active = engine.active_document();
        if (!active) return std::unexpected(active.error());
        return (*active)->selection.ranges;
    }
    std::string_view rest = *text;
    // The sheet prefix is cut off without being checked here; sheet_arg is the reader that
    // resolves it, from the same parameters.
    if (const std::size_t bang = rest.find('!'); bang != std::string_view::npos)
        rest.remove_prefix(bang + 1);
    std::vector<RangeRef> ranges;
    for (;;) {
        const std::size_t comma = rest.find(',');
        // With no comma left, substr takes the whole rest. "A1:B2,C3" gives "A1:B2", then "C3"; a
        // trailing comma leaves an empty piece, which is parsed too.
        const std::string_view piece = rest.substr(0, comma);
        const auto range = parse_range_ref(piece);
        if (!range)
            return std::unexpected(
                CommandError::invalid_fmt("range", "not a range: `" + std::string(piece) + "`"));
        ranges.push_back(*range);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ranges;
}

// A text that is no range by itself is tried again doubled, "C" as "C:C" and "7" as "7:7". One
// that already holds a colon is not retried.
std::optional<RangeRef> parse_range_arg(std::string_view text) {
    if (auto range = parse_range_ref(text)) return range;
    if (text.find(':') != std::string_view::npos) return std::nullopt;
    return parse_range_ref(std::string(text) + ":" + std::string(text));
}

std::optional<RangeRef> param_range(const Json& params, std::string_view key, LoneLine lines) {
    const std::string* text = member_text(params, key);
    if (!text) return std::nullopt;
    return lines == LoneLine::Whole ? parse_range_arg(*text) : parse_range_ref(*text);
}

// Returns the sheet index with the range. Clipping spares callers from walking every row or column
// of a whole-line range; a range that spans neither all rows nor all columns is returned as
// parsed.
calvix::Expected<std::pair<std::size_t, RangeRef>, CommandError> parse_range_param(
    const model::Workbook& book, std::string_view text, std::string_view param) {
    std::string_view range_text = text;
    // Without a prefix the sheet is the active one of `book`, which need not belong to the
    // engine's active document.
    std::size_t sheet = static_cast<std::size_t>(book.active_sheet.get());
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
        const std::string name = unquote_sheet_name(text.substr(0, bang));
        const auto index = book.sheet_index(name);
        if (!index) return std::unexpected(no_sheet_named(param, name));
        sheet = *index;
        range_text = text.substr(bang + 1);
    }
    auto range = parse_range_ref(range_text);
    if (!range)
        return std::unexpected(
            CommandError::invalid_fmt(param, "not a range: `" + std::string(text) + "`"));
    // Whole lines are recognised by their extent, so a range typed out from the first row to the
    // last is clipped just like "C:H".
    const bool whole_cols = range->start.row == 0 && range->end.row == kLastRow;
    const bool whole_rows = range->start.col == 0 && range->end.col == kLastCol;
    if (whole_cols || whole_rows) {
        const model::Sheet* s = book.find_sheet(sheet);
        const auto used = s ? s->used_range() : std::nullopt;
        // Take rows and columns counted from 0 and a used range ending at row 40, column 5: "C:H"
        // runs from (0, 2) to (kLastRow, 7) and is cut to end at (40, 5). Column H alone starts at
        // 7, past column 5, and clipping would put its end before its start, so it shrinks to its
        // first cell instead. A sheet with no used range does the same.
        if (used && used->end.row >= range->start.row && used->end.col >= range->start.col)
            range->end = CellRef{std::min(range->end.row, used->end.row),
                                 std::min(range->end.col, used->end.col)};
        else
            range->end = range->start;
    }
    return std::pair{sheet, *range};
}

// The result counts from 0. With `first` 3, the number 2 gives column 5, while "C" gives column 2
// whatever `first` is.
std::optional<std::uint32_t> parse_column_param(const Json& value, std::uint32_t first) {
    if (const std::optional<std::uint64_t> n = whole_number_value(value)) {
        // Compared by subtraction, which cannot wrap; adding first could wrap for a number near
        // the 64-bit limit.
        if (*n > UINT32_MAX - first) return std::nullopt;
        return static_cast<std::uint32_t>(first + *n);
    }
    if (!value.is_string()) return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    while (text.starts_with('$')) text.remove_prefix(1);
    // At most three letters keep the sum small: "ZZZ" comes to 18278, far from overflowing 32
    // bits.
    if (text.empty() || text.size() > 3) return std::nullopt;
    std::uint32_t col = 0;
    for (const char c : text) {
        const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (up < 'A' || up > 'Z') return std::nullopt;
        // Letters are digits from 1 to 26, with no zero: "AB" is 1 * 26 + 2 = 28, returned as 27.
        col = col * 26 + static_cast<std::uint32_t>(up - 'A' + 1);
    }
    // `col` still counts from 1 here, hence the 1 added to the limit. At least one letter was
    // read, so the subtraction below cannot wrap.
    if (col > kLastCol + 1) return std::nullopt;
    return col - 1;
}

// Skipped items leave no gap, so positions in the result need not match those in `values`.
// Repeated columns stay repeated.
std::vector<std::uint32_t> parse_column_list(const Json& values, std::uint32_t first) {
    std::vector<std::uint32_t> cols;
    if (!values.is_array()) return cols;
    for (const Json& v : values)
        if (auto col = parse_column_param(v, first)) cols.push_back(*col);
    return cols;
}

// The view refers to the text inside `params`, so it must not be kept beyond it.
std::optional<std::string_view> param_str(const Json& params, std::string_view key, TextForm form) {
    const std::string* text = member_text(params, key);
    if (!text) return std::nullopt;
    std::string_view view = *text;
    if (form == TextForm::Trimmed) view = trim_white_space(view);
    // Comes after the trimming, so that a text of white space alone is empty by now and reads as
    // absent.
    if (form != TextForm::AsIs && view.empty()) return std::nullopt;
    return view;
}

const Json* param_member(const Json& params, std::string_view key, NullIs null) {
    const Json* v = member(params, key);
    return v && null == NullIs::Absent && v->is_null() ? nullptr : v;
}

// Null is handled before the type, so it gives `absent` under every BoolType. With `absent` left
// at none, a Strict refusal looks the same as a missing key; a command that must tell them apart
// passes a value or looks at the member itself.
std::optional<bool> param_bool(const Json& params, std::string_view key, std::optional<bool> absent,
                               BoolType type) {
    const Json* v = member(params, key);
    if (!v || v->is_null()) return absent;
    if (v->is_boolean()) return v->get<bool>();
    switch (type) {
        case BoolType::Exact:
            return absent;
        case BoolType::Truthy:
            // Any number but zero is true, 0.5 and -1 included. Among texts "TRUE" is true, while
            // "yes" and "2" are false.
            if (v->is_number()) return v->get<double>() != 0.0;
            if (v->is_string()) {
                const std::string& text = v->get_ref<const std::string&>();
                return text == "1" || eq_ignore_ascii_case(text, "true");
            }
            return false;
        case BoolType::Strict:
            break;
    }
    return std::nullopt;
}

std::optional<double> param_f64(const Json& params, std::string_view key) {
    const Json* v = member(params, key);
    if (!v || !v->is_number()) return std::nullopt;
    // is_number_integer holds for unsigned numbers too, so they are taken first; read as signed,
    // one above the 64-bit signed range would turn negative. Whole numbers beyond 2^53 may be
    // rounded in a double.
    if (v->is_number_unsigned()) return static_cast<double>(v->get<std::uint64_t>());
    if (v->is_number_integer()) return static_cast<double>(v->get<std::int64_t>());
    return v->get<double>();
}

std::optional<std::uint64_t> whole_number_value(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // A non-negative number can be stored as signed when the JSON was built in code from an int,
    // so the sign is tested, not the stored type.
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(n)) : std::nullopt;
    }
    if (!value.is_number_float()) return std::nullopt;
    // 2^64, the first floating number past the 64-bit whole numbers.
    constexpr double kPastLast = 18446744073709551616.0;
    const double d = value.get<double>();
    // The range is tested before the cast because converting NaN, an infinity or a number outside
    // the target's range is undefined behaviour. 3.0 gives 3 and 3.5 gives none.
    if (!std::isfinite(d) || d < 0 || d >= kPastLast || d != std::floor(d)) return std::nullopt;
    return static_cast<std::uint64_t>(d);
}

std::optional<std::uint32_t> param_u32(const Json& params, std::string_view key) {
    const Json* v = member(params, key);
    if (!v) return std::nullopt;
    const std::optional<std::uint64_t> n = whole_number_value(*v);
    if (!n) return std::nullopt;
    // A number too large is lowered to the maximum, not refused: 5000000000 gives 4294967295.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(*n, UINT32_MAX));
}

std::optional<std::uint32_t> hex_color_arg(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // One '+' is accepted, and only after the '#' characters: "#+1F" reads as 1F, but "+#1F" fails
    // at the '#'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        number = number * 16 + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so `number` is below 2^32 before every multiplication and
        // cannot overflow 64 bits. The limit is on the value, not the length: leading zeros do no
        // harm.
        if (number > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

// "anchorMode" is read only when "mode" is not a text; a "mode" text that is not in the table
// gives none without a second try.
std::optional<model::AnchorMode> anchor_mode_arg(const Json& params) {
    const std::string* text = member_text(params, "mode");
    if (!text) text = member_text(params, "anchorMode");
    if (!text) return std::nullopt;
    std::string norm;
    for (const char c : *text) {
        // Spellings meet in one form: "Don't move or size" and "dont-move-or-size" both become
        // "dontmoveorsize".
        if (c == ' ' || c == '\'' || c == '-' || c == '_') continue;
        norm.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    using model::AnchorMode;
    // Each name must be written as the loop above leaves it, in lower case without spaces,
    // apostrophes, hyphens or underscores, or it can never match.
    static constexpr std::pair<std::string_view, AnchorMode> table[] = {
        {"moveandsize", AnchorMode::MoveAndSize},
        {"twocell", AnchorMode::MoveAndSize},
        {"moveandsizeandcells", AnchorMode::MoveAndSize},
        {"moveonly", AnchorMode::MoveOnly},
        {"onecell", AnchorMode::MoveOnly},
        {"movebutdontsize", AnchorMode::MoveOnly},
        {"movebutdontsizewithcells", AnchorMode::MoveOnly},
        {"absolute", AnchorMode::Absolute},
        {"none", AnchorMode::Absolute},
        {"dontmoveorsize", AnchorMode::Absolute},
        {"dontmoveorsizewithcells", AnchorMode::Absolute},
    };
    for (const auto& [name, mode] : table)
        if (norm == name) return mode;
    return std::nullopt;
}

}  // namespace calvix::engine
