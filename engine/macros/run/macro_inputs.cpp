// engine/macros/run/macro_inputs.cpp — binding a macro's inputs: each
// reference text resolved (a later input may name an earlier one), whole
// rows and columns cut to the used range, then every check of the
// declaration, collected so the caller can fix all inputs at once.
#include "engine/macros/run/macro_inputs.h"

#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/macros/recorder/step_templates.h"
#include "engine/macros/run/macro_interpreter.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Adds an s for any count but 1, so 0 gives "0 data rows"; it suits only nouns with a regular
// plural.
std::string counted(std::uint64_t n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The reference text the caller gave for input `position`, or none.
std::optional<std::string> given_text(const Json& inputs, const model::NamedInput& input,
                                      std::size_t position) {
    // A bare string in place of an object belongs to the first declared input. The others then
    // count as not given and depend on their default reference.
    if (inputs.is_string()) {
        if (position == 0) return inputs.get<std::string>();
        return std::nullopt;
    }
    if (!inputs.is_object()) return std::nullopt;
    const std::string wanted = ascii_lowercase(input.name);
    // Keys match ignoring ASCII case, and a matching key whose value isn't a string is passed
    // over. With both "Data" and "data" present, "Data" wins, because capitals come first in byte
    // order.
    for (const auto& [key, value] : inputs.items())  // keys in byte order
        if (ascii_lowercase(key) == wanted && value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

// Text of length zero counts as blank just like an empty cell, so check_input never tests it
// against a column type.
bool input_is_blank(const Value& value) {
    return value.is_empty() || (value.is_text() && value.as_text().empty());
}

// A date is held as a number, so only the cell's number format can tell the two apart. Time
// formats count as dates here.
bool formatted_as_date(const model::Workbook& book, const model::Sheet& sheet, std::uint32_t row,
                       std::uint32_t col) {
    const unsigned category = numfmt::compile_number_format_cached(
                                  book.styles->get(sheet.style_at(row, col)).num_fmt.view())
                                  ->category();
    return category == numfmt::kCategoryDate || category == numfmt::kCategoryTime;
}

// The caller works out is_date, and it matters for Date columns alone. A plain number therefore
// fails Date, while a date passes Number.
bool passes(const Value& value, model::ColType type, bool is_date) {
    switch (type) {
        case model::ColType::Number:
            return value.is_number();
        case model::ColType::Text:
            return value.is_text();
        case model::ColType::Date:
            return value.is_number() && is_date;
        case model::ColType::Bool:
            return value.is_bool();
        case model::ColType::Any:
            return true;
    }
    return true;
}

// Meant for values that are not blank and have failed passes, which is why an empty cell has no
// wording of its own.
std::string_view described(const Value& value, model::ColType type) {
    if (value.is_number())
        return type == model::ColType::Date ? "a number that isn't a date" : "a number";
    if (value.is_text()) return "text";
    if (value.is_bool()) return "TRUE or FALSE";
    if (value.is_error()) return "an error";
    return "an array";
}

// The fallback text is there for completeness: check_input records no failures for a column of
// type Any.
std::string_view required(model::ColType type) {
    switch (type) {
        case model::ColType::Number:
            return "numbers";
        case model::ColType::Text:
            return "text";
        case model::ColType::Date:
            return "dates";
        case model::ColType::Bool:
            return "TRUE or FALSE";
        case model::ColType::Any:
            break;
    }
    return "anything";
}

std::string cell_text(std::uint32_t row, std::uint32_t col) {
    return CellRef{row, col}.to_a1();
}

// The problems of one bound input, appended in the order they are found.
void check_input(const model::Workbook& book, const model::NamedInput& input,
                 const SheetRange& bound, std::vector<std::string>& problems) {
    const RangeRef& r = bound.range;
    const std::string text = r.to_a1();
    // Both ends of a range are inclusive, so A1:B5 gives 5 rows and 2 columns. The sums are done
    // in 64 bits because rows * cols of a large range doesn't fit in 32.
    const std::uint64_t rows = std::uint64_t(r.end.row) - r.start.row + 1;
    const std::uint64_t cols = std::uint64_t(r.end.col) - r.start.col + 1;
    // A Cell input is checked for its size alone; the row, column, type and blank rules below
    // apply to the other kinds.
    if (input.kind == model::InputKind::Cell) {
        if (rows * cols != 1)
            problems.push_back(input.name + " must be a single cell; " + text + " is " +
                               std::to_string(rows * cols) + " cells.");
        return;
    }
    // The header row is not data: A1:B5 with a header has 4 data rows. A one-row range with a
    // header has 0, which fails a least of 1.
    const std::uint64_t data_rows = input.header ? rows - 1 : rows;
    if (auto need =
            check_count_bounds("data row", static_cast<std::uint32_t>(data_rows), input.rows))
        problems.push_back(input.name + " needs " + *need + "; " + text + " has " +
                           std::to_string(data_rows) + ".");
    if (auto need = check_count_bounds("column", static_cast<std::uint32_t>(cols), input.cols))
        problems.push_back(input.name + " needs " + *need + "; " + text + " has " +
                           std::to_string(cols) + ".");
    // Returns before the loops that read every cell, so a huge range costs nothing. Problems with
    // its row and column counts have already been added.
    if (rows * cols > kMaxMacroInputCells) {
        problems.push_back(input.name + " is too large to check (" + std::to_string(rows * cols) +
                           " cells; at most 1000000).");
        return;
    }
    if (bound.sheet >= book.sheets.size()) return;
    const model::Sheet& sheet = book.sheet(bound.sheet);
    // For a range that is only a header, this lies past the last row and the row loop below
    // doesn't run.
    const std::uint32_t first_data = input.header ? r.start.row + 1 : r.start.row;
    std::optional<CellRef> first_blank;
    std::uint64_t blanks = 0;
    for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) {
        const std::size_t n = col - r.start.col;
        // Columns beyond the declared types accept anything: two types on A1:C5 leave column C as
        // Any.
        const model::ColType type =
            n < input.colTypes.size() ? input.colTypes[n] : model::ColType::Any;
        std::vector<std::string> failures;
        std::uint64_t failed = 0;
        for (std::uint32_t row = first_data; row <= r.end.row; ++row) {
            const Value value = sheet.value_at(row, col);
            if (input_is_blank(value)) {
                // A blank is never a type failure. It is counted only when the input demands
                // filled cells, and then reported once for the whole range.
                if (input.nonEmpty) {
                    if (!first_blank) first_blank = CellRef{row, col};
                    ++blanks;
                }
            } else if (type != model::ColType::Any &&
                       !passes(value, type,
                               type == model::ColType::Date && value.is_number() &&
                                   formatted_as_date(book, sheet, row, col))) {
                // The count goes on after three examples have been kept, so five failures list
                // three cells and then "and 2 more cells don't".
                if (++failed <= 3)
                    failures.push_back(cell_text(row, col) + " holds " +
                                       std::string(described(value, type)));
            }
        }
        if (!failed) continue;
        // The number counts from the left edge of the range, not of the sheet: column D of C1:E9
        // is column 2.
        std::string label = input.name + " column " + std::to_string(n + 1);
        if (input.header) {
            const std::string shown(
                trim_white_space(cell_view_text(book, sheet, r.start.row, col)));
            if (!shown.empty()) label += " (" + shown + ")";
        }
        std::string listed;
        for (std::size_t i = 0; i < failures.size(); ++i) listed += (i ? ", " : "") + failures[i];
        if (failed > 3) listed += " and " + std::to_string(failed - 3) + " more cells don't";
        problems.push_back(label + " must hold " + std::string(required(type)) + "; " + listed +
                           ".");
    }
    // Cells were visited column by column, so with A5 and B2 blank the message names A5 and adds
    // "(and 1 more)".
    if (first_blank) {
        std::string more = blanks > 1 ? " (and " + std::to_string(blanks - 1) + " more)" : "";
        problems.push_back(input.name + " must have no blank cells; " +
                           cell_text(first_blank->row, first_blank->col) + " is blank" + more +
                           ".");
    }
}

// The resolver's sentence with its first character in lower case.
std::string lower_first(const std::string& text) {
    if (text.empty()) return text;
    // The lead byte of a UTF-8 character tells its length, so a first letter such as É (lead byte
    // 0xC3, two bytes) is lowercased whole. The min below keeps a text that ends early from being
    // cut past its end.
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::size_t cut = std::min(length, text.size());
    return lowercase_full(std::string_view(text).substr(0, cut)) + text.substr(cut);
}

}  // namespace

std::optional<std::string> check_count_bounds(std::string_view noun, std::uint32_t count,
                                              model::CountBounds bounds) {
    // A most of 0 means no upper limit: least 2 and most 0 with a count of 1 gives "at least 2
    // data rows".
    if (bounds.most == 0) {
        if (count >= bounds.least) return std::nullopt;
        return "at least " + counted(bounds.least, noun);
    }
    // Equal bounds get one wording for too few and too many alike. A count that matches them falls
    // through both tests below to none.
    if (bounds.least == bounds.most && count != bounds.least)
        return "exactly " + counted(bounds.least, noun);
    if (count < bounds.least) return "at least " + counted(bounds.least, noun);
    if (count > bounds.most) return "at most " + counted(bounds.most, noun);
    return std::nullopt;
}

// Works through the inputs in declaration order with one StepContext that grows as they are bound,
// so a text can refer to the inputs before it but not to those after it. Problems pile up until
// the loop ends, and the output anchor is looked at only when there are none.
calvix::Expected<BoundMacroInputs, CommandError> bind_macro_inputs(const Engine& engine,
                                                                   const model::Macro& macro,
                                                                   const Json& inputs) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    StepContext context;
    context.workbook = &book;
    context.context_sheet = static_cast<std::size_t>(book.active_sheet.get());
    std::vector<std::string> problems;
    for (std::size_t position = 0; position < macro.inputs.size(); ++position) {
        const model::NamedInput& input = macro.inputs[position];
        std::optional<std::string> text = given_text(inputs, input, position);
        // Text from the caller comes before the declared default, and the default before the
        // selection used below.
        if (!text && input.defaultRef) text = *input.defaultRef;
        SheetRange range;
        if (text) {
            auto resolved = resolve_step_reference(*text, context);
            if (!resolved) {
                problems.push_back(input.name + ": " + resolved.error().message);
                continue;
            }
            range = *resolved;
        } else if (position == 0) {
            // Only the first input may fall back on the selection. It takes the last of several
            // selected ranges, or the active cell when there are none.
            const Selection& selection = (*doc)->selection;
            range.sheet = context.context_sheet;
            range.range = selection.ranges.empty() ? RangeRef{selection.active, selection.active}
                                                   : selection.ranges.back();
        } else {
            problems.push_back(input.name + " needs a range: pass inputs: {\"" + input.name +
                               "\": \"A1:B5\"}.");
            continue;
        }
        // Clipping comes before the checks so that they count used rows: C:C on a sheet used in
        // A1:C40 is checked, and later bound, as C1:C40.
        range.range = interp::clip_to_used_range(book, range.sheet, range.range);
        check_input(book, input, range, problems);
        // An input that failed its checks is added all the same, so later texts naming it don't
        // raise a second, misleading problem. One that didn't resolve has been skipped by the
        // continue above.
        context.inputs.push_back(ResolvedInput{input.name, range, input.header});
    }
    if (!problems.empty()) {
        std::string joined;
        for (std::size_t i = 0; i < problems.size(); ++i) joined += (i ? " " : "") + problems[i];
        return std::unexpected(CommandError::message("Macro '" + macro.name +
                                                     "' can't run on these inputs. " + joined));
    }
    BoundMacroInputs out;
    // The anchor may be written in terms of the inputs, so it is resolved against the finished
    // context. A missing or blank anchor leaves output_anchor empty.
    if (macro.output.anchor && !trim_white_space(*macro.output.anchor).empty()) {
        auto anchor = resolve_step_reference(*macro.output.anchor, context);
        if (!anchor)
            return std::unexpected(CommandError::message("Macro '" + macro.name +
                                                         "': its output anchor " +
                                                         lower_first(anchor.error().message)));
        out.output_anchor = *anchor;
    }
    out.macro = macro;
    // The move has to follow the anchor's resolution, which is given this same context.
    out.inputs = std::move(context.inputs);
    out.document = (*doc)->id;
    out.untrusted = (*doc)->from_file;
    return out;
}

// Keys are the input names, so if two inputs had the same name the later one's range would remain.
Json bound_inputs_json(const model::Workbook& workbook, const std::vector<ResolvedInput>& inputs) {
    StepContext context;
    context.workbook = &workbook;
    context.context_sheet = static_cast<std::size_t>(workbook.active_sheet.get());
    Json out = Json::object();
    for (const ResolvedInput& input : inputs)
        out[input.name] = sheet_range_text(input.range, context);
    return out;
}

}  // namespace calvix::engine
