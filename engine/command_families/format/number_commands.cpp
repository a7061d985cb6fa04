// engine/command_families/format/number_commands.cpp — the number-format commands (presets,
// accounting with a symbol, percent, comma, one decimal place more or less)
// and Format Cells, which merges a partial style into every target style.
#include <nlohmann/json.hpp>

#include "core/general_format.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/format/restyle.h"
#include "engine/command_families/format/style_args.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/json_format/style_values.h"
#include "engine/limits.h"

namespace calvix::engine::format {

namespace {

// Sections for positive, negative, zero and text values. The first three hold the symbol as "$" in
// quotes, and accounting() searches for exactly that quoted form, so it must be kept when this
// code is edited.
constexpr std::string_view kAccountingCode =
    R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))";
constexpr std::string_view kCommaCode = R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))";

struct Preset {
    std::string_view name;
    std::string_view code;
};
// Names are compared exactly, including case and spaces. A name missing from this table is not an
// error: number_format_preset then takes it as a format code.
constexpr Preset kPresets[] = {
    {"General", "General"},
    {"Number", "0.00"},
    {"Currency", R"("$"#,##0.00)"},
    {"Accounting", kAccountingCode},
    {"Short Date", "m/d/yyyy"},
    {"Long Date", "[$-F800]dddd, mmmm dd, yyyy"},
    {"Time", "[$-F400]h:mm:ss AM/PM"},
    {"Percentage", "0.00%"},
    {"Fraction", "# ?/?"},
    {"Scientific", "0.00E+00"},
    {"Text", "@"},
    {"Comma", kCommaCode},
};

// Replaces only the number format and leaves the rest of each style alone. The shared text is
// built once and assigned to every style the callback changes.
CommandResult apply_number_format(Engine& engine, const Json& params, std::string_view code) {
    const model::SharedText shared(code);
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return changed_style(styles, id, [&](model::Style& s) { s.num_fmt = shared; });
    };
    return run_restyle(engine, params, change);
}

// Finds the last digit placeholder and the first decimal point of one section, then adds or
// removes a place there. Quoted text and brackets are skipped, so the zeros in "[$-F800]" don't
// count as digits. The scan stops at an exponent, so "0.00E+00" steps to "0.000E+00" with its
// exponent untouched.
std::string step_section(std::string_view section, int delta) {
    bool quoted = false, bracket = false;
    std::optional<std::size_t> last_digit, point;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char ch = section[i];
        if (ch == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (bracket) {
            if (ch == ']') bracket = false;
            continue;
        }
        if (ch == '[') {
            bracket = true;
            continue;
        }
        if (ch == '#' || ch == '0' || ch == '?')
            last_digit = i;
        else if (ch == '.' && !point)
            point = i;
        else if (ch == 'E' || ch == 'e')
            break;
    }
    std::string out(section);
    // A section without digit placeholders, such as "@" or "m/d/yyyy", has no decimals to step and
    // comes back unchanged.
    if (!last_digit) return out;
    // The new zero goes right after the last placeholder, ahead of any suffix: "0.00" becomes
    // "0.000". Without a point, the point is added with it, so "0%" becomes "0.0%".
    if (delta > 0) {
        if (point && *point < *last_digit)
            out.insert(*last_digit + 1, "0");
        else if (point)
            out.insert(*point + 1, "0");  // "0." gets its first decimal
        else
            out.insert(*last_digit + 1, ".0");
        return out;
    }
    // "0.00" becomes "0.0". When only one decimal is left, the point goes with it, so "0.0"
    // becomes "0" and not "0.". A section without decimals stays as it is.
    if (point && *last_digit > *point) {
        if (*last_digit == *point + 1)
            out.erase(*point, 2);
        else
            out.erase(*last_digit, 1);
    }
    return out;
}

// What a key of a Format Cells patch becomes: camelCase words joined by '_'.
std::string snake_key(std::string_view key) {
    // Keys that don't start with a lowercase ASCII letter are kept as they are. In the others each
    // capital gets its own '_': "numFmt" becomes "num_fmt", and "aBC" becomes "a_b_c".
    if (key.empty() || key[0] < 'a' || key[0] > 'z') return std::string(key);
    std::string out;
    for (const char ch : key) {
        if (ch >= 'A' && ch <= 'Z') {
            out.push_back('_');
            out.push_back(static_cast<char>(ch - 'A' + 'a'));
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

}  // namespace

// The keys of every object (not inside arrays) in snake_case; of two keys
// that meet, the later in byte order wins.
Json snake_case_keys(const Json& value) {
    if (!value.is_object()) return value;
    Json out = Json::object();
    // Items come in byte order and a later assignment overwrites an earlier one. With both
    // "numFmt" and "num_fmt" present, 'F' sorts before '_', so the value of "num_fmt" is kept.
    for (const auto& [key, member] : value.items()) out[snake_key(key)] = snake_case_keys(member);
    return out;
}

std::string number_format_preset(std::string_view name) {
    for (const Preset& p : kPresets)
        if (p.name == name) return std::string(p.code);
    return std::string(name);
}

calvix::Expected<std::vector<CellRef>, CommandError> range_line_cells(const RangeRef& range) {
    constexpr std::string_view kCommand = command_ids::kDataForecastSheet;
    // Counted in 64 bits so that neither the + 1 nor the product wraps for very large ranges. The
    // range must be normalized, with its end not before its start.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    // Checked before anything is reserved, so a whole-sheet range is refused without allocating.
    // The message names one row fewer than the cell limit: 10,001 cells pass and the text says
    // 10,000 rows.
    if (rows * cols > kMaxForecastHistoryCells)
        return std::unexpected(CommandError::invalid_fmt(
            kCommand,
            "at most " + std::to_string(kMaxForecastHistoryCells - 1) + " rows of history"));
    std::vector<CellRef> cells;
    // A single cell counts as a column and gives a list of one.
    if (cols == 1) {
        cells.reserve(rows);
        for (std::uint32_t row = range.start.row; row <= range.end.row; ++row)
            cells.push_back(CellRef{row, range.start.col});
    } else if (rows == 1) {
        cells.reserve(cols);
        for (std::uint32_t col = range.start.col; col <= range.end.col; ++col)
            cells.push_back(CellRef{range.start.row, col});
    } else {
        return std::unexpected(CommandError::invalid_fmt(
            kCommand, "the timeline and the values are each one row or one column"));
    }
    return cells;
}

std::string stepped_format_code(std::string_view code, const Value& value, int delta) {
    // General has no placeholders to step, so the decimals shown for the value are counted. 3.14
    // has two: +1 gives "0.000" and -1 gives "0.0". A value that isn't a number counts as having
    // none, so +1 gives "0.0" and -1 gives "0".
    if (code == "General") {
        const std::string text = value.is_number() ? format_general(value.as_number()) : "";
        const std::size_t dot = text.find('.');
        const long n = dot == std::string::npos ? 0 : static_cast<long>(text.size() - dot - 1);
        if (n + delta < 1) return "0";
        return "0." + std::string(static_cast<std::size_t>(n + delta), '0');
    }
    std::string out;
    // Steps each section by itself and puts the semicolons back, so the number of sections is
    // kept: "0.00;(0.00)" becomes "0.000;(0.000)". An empty section stays empty.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = code.find(';', start);
        out += step_section(code.substr(start, end - start), delta);
        if (end == std::string_view::npos) break;
        out.push_back(';');
        start = end + 1;
    }
    return out;
}

CommandResult number_format(Engine& engine, const Json& params) {
    std::string code;
    // `code` wins over `format` and is used literally, without the preset lookup, even when its
    // text equals a preset name.
    if (const auto given = param_str(params, "code")) {
        code = std::string(*given);
    } else if (const auto format = param_str(params, "format")) {
        code = number_format_preset(*format);
    } else {
        return std::unexpected(
            CommandError::invalid(command_ids::kHomeNumberFormat, "missing `format` or `code`"));
    }
    return apply_number_format(engine, params, code);
}

CommandResult accounting(Engine& engine, const Json& params) {
    std::string symbol = "$";
    if (const auto given = param_str(params, "symbol")) symbol = std::string(*given);
    // Code points are checked on the UTF-8 text: U+0080..U+009F are C2 80..C2 9F.
    for (std::size_t i = 0; i < symbol.size(); ++i) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative, and the
        // test below 0x20 would refuse every non-ASCII symbol such as the euro sign.
        const auto b = static_cast<unsigned char>(symbol[i]);
        const bool c1 = b == 0xC2 && i + 1 < symbol.size() &&
                        static_cast<unsigned char>(symbol[i + 1]) <= 0x9F &&
                        static_cast<unsigned char>(symbol[i + 1]) >= 0x80;
        // The symbol is placed inside a quoted literal of the format code, where a quote would end
        // the literal early and let the rest be read as format syntax.
        if (b == '"' || b == '\\' || b < 0x20 || b == 0x7F || c1)
            return std::unexpected(CommandError::invalid(
                command_ids::kHomeAccounting,
                "the symbol can't contain a quote, a backslash or a control character"));
    }
    std::string code(kAccountingCode);
    const std::string quoted = "\"" + symbol + "\"";
    // The search resumes behind the inserted text. With the default symbol the replacement is
    // again "$" in quotes, and searching from the same place would find it forever.
    for (std::size_t at = code.find("\"$\""); at != std::string::npos;
         at = code.find("\"$\"", at + quoted.size()))
        code.replace(at, 3, quoted);
    return apply_number_format(engine, params, code);
}

CommandResult percent(Engine& e, const Json& p) {
    return apply_number_format(e, p, "0%");
}
CommandResult comma(Engine& e, const Json& p) {
    return apply_number_format(e, p, kCommaCode);
}

namespace {

// The new code is worked out once, from the active cell of the active sheet, and then given to
// every target cell. Targets with other number formats therefore all end up with the active cell's
// stepped format.
CommandResult step_decimal_places(Engine& engine, const Json& params, int delta) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const model::Sheet* sheet = wb.find_sheet(wb.active_sheet.get());
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    const CellRef at = (*doc)->selection.active;
    const std::string code =
        stepped_format_code(wb.styles->get(sheet->style_at(at.row, at.col)).num_fmt.view(),
                            sheet->value_at(at.row, at.col), delta);
    return apply_number_format(engine, params, code);
}

}  // namespace

CommandResult increase_decimal(Engine& e, const Json& p) {
    return step_decimal_places(e, p, 1);
}
CommandResult decrease_decimal(Engine& e, const Json& p) {
    return step_decimal_places(e, p, -1);
}

CommandResult format_cells(Engine& engine, const Json& params) {
    // Without a `style` the command changes no cell: it queues a request to open the dialog and
    // reports success.
    if (!params.is_object() || !params.contains("style")) {
        engine.ui_requests.push_back(
            UiRequest::open_dialog(RequestedDialog::FormatCells, JsonValue(Json::object())));
        return Json();
    }
    const Json patch = snake_case_keys(params["style"]);
    auto active = active_cell_style(engine);
    if (!active) return std::unexpected(active.error());
    // The patch is checked against the active cell's style before run_restyle, so a patch that
    // fails here is refused before any cell is touched.
    if (auto ok = check_format_style(*active, patch); !ok) return std::unexpected(ok.error());
    const auto change = [&](model::StyleTable& styles, std::uint32_t id) {
        return restyle_index(styles, id, patch);
    };
    return run_restyle(engine, params, change);
}

}  // namespace calvix::engine::format
