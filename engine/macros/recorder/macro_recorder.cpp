// engine/macros/recorder/macro_recorder.cpp — the recorder: collecting the
// steps, inserting context steps, escaping and relativizing parameters.
#include "engine/macros/recorder/macro_recorder.h"

#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/macros/recorder/macro_tokens.h"
#include "engine/macros/recorder/step_policy.h"
#include "engine/macros/recorder/step_templates.h"
#include "model/saturating.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Turns a log of executed commands into a macro. The log is first filtered by step policy into
// pending steps; then sheet and selection steps are inserted where the context changed, and runs
// of the same context step are merged. Last, parameters are escaped so that literal text is not
// taken for a token, and in a relative recording references are rewritten as "Input" tokens. A
// step's source decides this last part: direct commands get both treatments, script commands only
// the escaping, and commands from a nested macro neither.
enum class StepSource : std::uint8_t { Direct, Script, Macro };

// One command with the sheet and selection logged for it. Sheet changes are detected by the number
// in sheet, while the name is what goes into the inserted activation step.
struct PendingStep {
    std::string id;
    std::string sheet_name;
    Selection selection;
    JsonValue params;
    std::uint64_t sheet = 0;
    StepSource source = StepSource::Direct;
};

std::string number_text(std::int64_t v) {
    return std::to_string(v);
}

// Joins the areas with commas, as in "A1:B2,D4"; a selection without ranges gives an empty text.
std::string selection_range_text(const Selection& selection) {
    std::string text;
    for (const RangeRef& range : selection.ranges) {
        if (!text.empty()) text += ',';
        text += range.to_a1();
    }
    return text;
}

// Both the sheet the step ran on and any explicit "sheet" parameter, by name or number, must point
// to the starting sheet. A missing parameter, or one of a type not handled here, leaves the answer
// to the step's own sheet.
bool same_sheet_of(const PendingStep& step, const RecordingStart& start) {
    if (!eq_ignore_ascii_case(step.sheet_name, start.sheet_name)) return false;
    const Json& params = step.params.get();
    if (!params.is_object()) return true;
    const auto sheet = params.find("sheet");
    if (sheet == params.end()) return true;
    if (sheet->is_string())
        return eq_ignore_ascii_case(sheet->get_ref<const std::string&>(), start.sheet_name);
    if (sheet->is_number_unsigned()) return sheet->get<std::uint64_t>() == start.sheet;
    if (sheet->is_number_integer()) {
        const std::int64_t v = sheet->get<std::int64_t>();
        // The sign is tested before the cast, since -1 would otherwise become a huge sheet number.
        return v >= 0 && static_cast<std::uint64_t>(v) == start.sheet;
    }
    if (sheet->is_number_float()) {
        const double v = sheet->get<double>();
        return v >= 0 && v == static_cast<double>(static_cast<std::uint64_t>(v)) &&
               static_cast<std::uint64_t>(v) == start.sheet;
    }
    return true;
}

// The token for a range P relative to R, or none.
std::optional<std::string> relative_token(const RangeRef& p, const RangeRef& r) {
    // Signed 64-bit values let a range above or left of the input give zero or negative offsets
    // instead of wrapping. Positions are 1-based within the input: for B2:D10, cell C3 has row 2
    // and column 2.
    const std::int64_t pr1 = p.start.row, pc1 = p.start.col, pr2 = p.end.row, pc2 = p.end.col;
    const std::int64_t rr1 = r.start.row, rc1 = r.start.col, rr2 = r.end.row, rc2 = r.end.col;
    const std::int64_t row = pr1 - rr1 + 1, row2 = pr2 - rr1 + 1;
    const std::int64_t col = pc1 - rc1 + 1;
    const std::int64_t h = pr2 - pr1 + 1, w = pc2 - pc1 + 1;
    const bool inside = r.contains(p);
    const bool all_rows = pr1 == rr1 && pr2 == rr2;
    const bool all_cols = pc1 == rc1 && pc2 == rc2;
    auto cols_text = [&] { return input_column_span(r.start.col, p.start.col, p.end.col); };
    auto rows_text = [&] {
        return h == 1 ? "row(" + number_text(row) + ")"
                      : "rows(" + number_text(row) + ".." + number_text(row2) + ")";
    };
    auto cell_text = [&] {
        std::string t = "Input.cell(" + number_text(row) + "," + number_text(col) + ")";
        if (h > 1 || w > 1) t += ".resize(" + number_text(h) + "," + number_text(w) + ")";
        return t;
    };
    // The tests run from the most specific shape to the most general, so the order matters. For
    // input B2:D10, C2:C10 gives "Input.col(2)", while C3:D4 falls through to
    // "Input.cell(2,2).resize(2,2)".
    if (p == r) return "Input";
    if (inside && all_rows) return "Input." + cols_text();
    if (inside && all_cols && h == 1) return "Input.row(" + number_text(row) + ")";
    // A block of full-width rows that reaches the input's last row is left open-ended, so it does
    // not fix the row count. For input B2:D10, B3:D10 gives "Input.rows(2..)" but B3:D5 gives
    // "Input.rows(2..4)".
    if (inside && all_cols)
        return pr2 == rr2 ? "Input.rows(" + number_text(row) + "..)"
                          : "Input.rows(" + number_text(row) + ".." + number_text(row2) + ")";
    if (inside) return cell_text();
    // Ranges reaching more than 50 rows or 26 columns beyond the input get no token and stay
    // absolute. For an input ending in row 10, a range may end in row 60 but not in row 61.
    if (pr1 < rr1 - 50 || pr2 > rr2 + 50 || pc1 < rc1 - 26 || pc2 > rc2 + 26) return std::nullopt;
    // Directly below the input and within its columns. For input B2:D10, C11 gives
    // "Input.col(2).below" and B11:D12 gives "Input.below(2)".
    if (pc1 >= rc1 && pc2 <= rc2 && pr1 == rr2 + 1) {
        const std::string base = all_cols ? "Input" : "Input." + cols_text();
        return base + (h == 1 ? ".below" : ".below(" + number_text(h) + ")");
    }
    // The same idea to the right: for input B2:D10, E2:E10 gives "Input.right" and E3:E4 gives
    // "Input.rows(2..3).right".
    if (pr1 >= rr1 && pr2 <= rr2 && pc1 == rc2 + 1) {
        const std::string base = all_rows ? "Input" : "Input." + rows_text();
        return base + (w == 1 ? ".right" : ".right(" + number_text(w) + ")");
    }
    // Other nearby ranges become an offset from the input's first cell, which may be zero or
    // negative: A1 against B2:D10 gives "Input.cell(0,0)".
    return cell_text();
}

}  // namespace

std::string input_column_span(std::uint32_t input_first, std::uint32_t first, std::uint32_t last) {
    // Widened before subtracting so that a column left of the input does not wrap. With the input
    // starting at column index 1, indexes 2 to 3 give "cols(2..3)".
    const std::int64_t a = std::int64_t{first} - input_first + 1;
    if (first == last) return "col(" + number_text(a) + ")";
    return "cols(" + number_text(a) + ".." + number_text(std::int64_t{last} - input_first + 1) +
           ")";
}

namespace {

std::optional<std::string> relativize_reference(std::string_view text, const RangeRef& reference,
                                                std::string_view start_sheet, bool same_sheet) {
    // A token describes a single range, so a list of areas stays as recorded.
    if (text.find(',') != std::string_view::npos) return std::nullopt;
    std::string_view t = trim_white_space(text);
    // The last "!" is the separator, because a quoted sheet name may contain one itself. A
    // reference that names the starting sheet is accepted even when the step ran on another sheet;
    // only an unqualified one depends on same_sheet.
    if (const std::size_t bang = t.rfind('!'); bang != std::string_view::npos) {
        if (!eq_ignore_ascii_case(unquote_sheet_name(t.substr(0, bang)), start_sheet))
            return std::nullopt;
        t = t.substr(bang + 1);
    } else if (!same_sheet) {
        return std::nullopt;
    }
    const std::optional<RangeRef> p = parse_range_ref(t);
    if (!p) return std::nullopt;
    // A range covering the full height or width of the sheet stays absolute, as its extent does
    // not come from the input.
    if ((p->start.row == 0 && p->end.row == kLastRow) ||
        (p->start.col == 0 && p->end.col == kLastCol))
        return std::nullopt;
    return relative_token(*p, reference);
}

bool is_ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_ascii_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Narrower than relative_token: only shapes that span the input become tokens, so most single
// cells in a formula keep their address. For input A1:C10, B1:B10 gives "Input.col(2)", B2:B10
// gives "Input.rows(2..).col(2)", A4:C4 gives "Input.row(4)", and B5 gives none.
std::optional<std::string> formula_token(const RangeRef& p, const RangeRef& r) {
    const std::int64_t rows = std::int64_t{r.end.row} - r.start.row + 1;
    const std::int64_t cols = std::int64_t{r.end.col} - r.start.col + 1;
    const bool one_col =
        p.start.col == p.end.col && p.start.col >= r.start.col && p.end.col <= r.end.col;
    const std::string c = number_text(std::int64_t{p.start.col} - r.start.col + 1);
    if (p == r) return "Input";
    if (one_col && p.start.row == r.start.row && p.end.row == r.end.row)
        return "Input.col(" + c + ")";
    // At least three rows are needed, because with two the column below the first row would be
    // just one cell.
    if (one_col && rows >= 3 && p.start.row == r.start.row + 1 && p.end.row == r.end.row)
        return "Input.rows(2..).col(" + c + ")";
    // At least two columns are needed, because a row of a one-column input is a single cell.
    if (cols >= 2 && p.start.row == p.end.row && p.start.row >= r.start.row &&
        p.start.row <= r.end.row && p.start.col == r.start.col && p.end.col == r.end.col)
        return "Input.row(" + number_text(std::int64_t{p.start.row} - r.start.row + 1) + ")";
    return std::nullopt;
}

// Copies the formula in one pass, replacing only references that formula_token knows. For input
// A1:C10, "=SUM(B2:B10)" becomes "=SUM({{Input.rows(2..).col(2)}})".
std::string relativize_formula(const std::string& text, const RangeRef& reference,
                               bool& uses_input) {
    std::string out;
    bool in_literal = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // A doubled quote inside a literal flips the flag twice, so the scan is still inside
            // the literal afterwards.
            in_literal = !in_literal;
            out += c;
            ++i;
            continue;
        }
        const char before = i > 0 ? text[i - 1] : '\0';
        // A candidate must begin at a letter that does not continue something else. This passes
        // over sheet-qualified references, parts fixed with "$", the tail of a longer name, and
        // letters right after a brace.
        const bool starts =
            !in_literal && is_ascii_alpha(c) &&
            !(i > 0 && (is_ascii_alnum(before) || before == '!' || before == '$' || before == '.' ||
                        before == ':' || before == '_' || before == '{'));
        if (!starts) {
            out += c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (is_ascii_alnum(text[end]) || text[end] == ':')) ++end;
        const std::string_view candidate(text.data() + i, end - i);
        const char after = end < text.size() ? text[end] : '\0';
        std::optional<std::string> token;
        // The following character can show that the candidate is no plain reference: a sheet name
        // before "!", a function such as LOG10 before "(", a mixed reference before "$", or a
        // longer name before "_".
        if (after != '!' && after != '$' && after != '(' && after != '_') {
            if (const auto p = parse_range_ref(candidate)) token = formula_token(*p, reference);
        }
        if (token) {
            out += "{{" + *token + "}}";
            uses_input = true;
        } else {
            out += candidate;
        }
        // Resumes after the whole candidate, so its inner letters are not tried again as
        // references.
        i = end;
    }
    return out;
}

bool range_cells_at_least_two(const RangeRef& r) {
    return r.start.row != r.end.row || r.start.col != r.end.col;
}

}  // namespace

// The last area of a multiple selection is the one relative references are measured from; without
// ranges it is the active cell alone.
RangeRef reference_range(const Selection& selection) {
    if (!selection.ranges.empty()) return selection.ranges.back();
    return RangeRef{selection.active, selection.active};
}

// Protects recorded text from being read as a token at replay. Object members are judged by their
// own name, while array elements inherit the name of the array that holds them.
Json escape_step_params(const Json& value, std::optional<std::string_view> key) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (key && is_reference_param(*key)) {
            static const std::vector<std::string> kInput{"Input"};
            // A reference parameter that already looks like a token is wrapped whole, and
            // relativize_params leaves such a wrapper alone. Other strings have their braces
            // doubled instead.
            if (text.find("{{") != std::string::npos || is_macro_token_among(text, kInput))
                return Json{{"$text", text}};
            return value;
        }
        if (text.find("{{") == std::string::npos) return value;
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Each pair is doubled and both its characters are consumed, so "a{{b" becomes
            // "a{{{{b", and three braces in a row become five.
            if (text.compare(i, 2, "{{") == 0) {
                out += "{{{{";
                ++i;
            } else {
                out += text[i];
            }
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value) out.push_back(escape_step_params(element, key));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [member, inner] : value.items())
            out[member] = escape_step_params(inner, member);
        return out;
    }
    return value;
}

Json relativize_params(const Json& value, const RangeRef& reference, std::string_view start_sheet,
                       bool same_sheet, bool& uses_input, std::optional<std::string_view> key) {
    if (value.is_object()) {
        // Without this exit, a wrapped text that starts with "=" could be rewritten as a formula.
        if (value.size() == 1 && value.contains("$text")) return value;
        const auto range = value.find("range");
        // A range with several areas cannot become a token, so its "active" cell stays absolute
        // too; otherwise the two could point to different places at replay.
        const bool areas = range != value.end() && range->is_string() &&
                           range->get_ref<const std::string&>().find(',') != std::string::npos;
        Json out = Json::object();
        for (const auto& [member, inner] : value.items()) {
            out[member] = areas && member == "active"
                              ? inner
                              : relativize_params(inner, reference, start_sheet, same_sheet,
                                                  uses_input, member);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value)
            out.push_back(
                relativize_params(element, reference, start_sheet, same_sheet, uses_input, key));
        return out;
    }
    if (!value.is_string()) return value;
    const std::string& text = value.get_ref<const std::string&>();
    if (key && is_reference_param(*key)) {
        if (auto token = relativize_reference(text, reference, start_sheet, same_sheet)) {
            uses_input = true;
            return *token;
        }
        return value;
    }
    // Formulas are rewritten only when the input has at least two cells; with one cell, each plain
    // mention of its address would turn into the input.
    if (same_sheet && text.starts_with('=') && range_cells_at_least_two(reference))
        return relativize_formula(text, reference, uses_input);
    return value;
}

RecorderResult macro_recorder(std::string name, const RecordingStart& start,
                              const std::vector<RecordedEntry>& log, FileUseOf files) {
    RecorderResult result;
    std::vector<PendingStep> pending;
    auto consider = [&](PendingStep step) {
        const StepPolicy policy =
            macro_step_policy(step.id, files(step.id), step.params.get(), false);
        // Steps that need approval are recorded like allowed ones. Any other verdict lists the
        // command as skipped, before the limit is tested, so skipped commands use up no room.
        if (policy.kind != StepPolicy::Kind::Allowed &&
            policy.kind != StepPolicy::Kind::NeedsApproval) {
            result.skipped.push_back(step.id);
            return;
        }
        if (pending.size() >= kRecorderPendingMax) {
            result.dropped = model::saturating_add(result.dropped, 1);
            return;
        }
        pending.push_back(std::move(step));
    };
    for (const RecordedEntry& entry : log) {
        if (entry.doc != start.document) {
            result.dropped = model::saturating_add(result.dropped, 1);
            continue;
        }
        // A macro or script run is replaced by the commands it carried out, which take the sheet
        // and selection of the run itself. Without a nested list there is nothing to replay, so
        // the run is skipped.
        if (entry.id == command_ids::kMacroRun || entry.id == command_ids::kAutomateRunScript) {
            if (!entry.nested) {
                result.skipped.push_back(entry.id);
                continue;
            }
            const StepSource source =
                entry.id == command_ids::kMacroRun ? StepSource::Macro : StepSource::Script;
            for (const auto& [id, params] : *entry.nested)
                consider({id, entry.sheet_name, entry.selection, params, entry.sheet, source});
            continue;
        }
        consider({entry.id, entry.sheet_name, entry.selection, entry.params, entry.sheet,
                  StepSource::Direct});
    }

    // Context steps where the recorded sheet or selection changed.
    std::vector<PendingStep> steps;
    // Tracking begins with the state at the start of the recording, so a first step in that same
    // state needs no context steps.
    std::uint64_t sheet = start.sheet;
    Selection selection = start.selection;
    for (PendingStep& step : pending) {
        const bool sheet_changed = step.sheet != sheet;
        if (sheet_changed)
            steps.push_back({command_ids::kSheetActivate, step.sheet_name, step.selection,
                             JsonValue(Json{{"sheet", step.sheet_name}}), step.sheet,
                             StepSource::Direct});
        // Read after the activation step may have been added, so a sheet change makes this false
        // and a selection step always follows the activation. On an unchanged sheet, a selection
        // step is added only when the selection differs and the previous step did not set one.
        const bool last_is_select = !steps.empty() && steps.back().id == command_ids::kSelectionSet;
        const bool insert =
            step.selection == selection ? sheet_changed && !last_is_select : !last_is_select;
        if (insert) {
            steps.push_back({command_ids::kSelectionSet, step.sheet_name, step.selection,
                             JsonValue(Json{{"active", step.selection.active.to_a1()},
                                            {"range", selection_range_text(step.selection)}}),
                             step.sheet, StepSource::Direct});
        }
        sheet = step.sheet;
        selection = step.selection;
        steps.push_back(std::move(step));
    }
    std::vector<PendingStep> collapsed;
    for (PendingStep& step : steps) {
        const bool context =
            step.id == command_ids::kSelectionSet || step.id == command_ids::kSheetActivate;
        // Only the last of adjacent steps with the same id matters, so select, select, format
        // becomes select, format. This also absorbs an inserted selection that a recorded one
        // follows. Alternating activations and selections are not merged.
        if (context && !collapsed.empty() && collapsed.back().id == step.id) {
            collapsed.back() = std::move(step);
        } else {
            collapsed.push_back(std::move(step));
        }
    }

    const RangeRef reference = reference_range(start.selection);
    bool uses_input = false;
    model::Macro& macro = result.macro;
    macro.name = std::move(name);
    for (const PendingStep& step : collapsed) {
        Json params = step.params.get();
        if (step.source != StepSource::Macro) {
            const bool same_sheet = same_sheet_of(step, start);
            // Escaping must come before relativizing: the tokens added next contain "{{" in
            // formulas, and a later escape would double those braces and turn them into plain
            // text.
            params = escape_step_params(params, std::nullopt);
            if (step.source == StepSource::Direct && start.relative)
                params = relativize_params(params, reference, start.sheet_name, same_sheet,
                                           uses_input, std::nullopt);
        }
        macro.steps.push_back(
            model::Step(model::StepKind::Command{step.id, JsonValue(std::move(params))}));
    }
    // An input is declared only when some parameter really became a token, so a relative recording
    // without one yields a macro with no inputs. A default input stands in when the recording
    // start supplies none.
    if (start.relative && uses_input) {
        if (start.input) {
            macro.inputs.push_back(*start.input);
        } else {
            macro.inputs.push_back(model::NamedInput{});
        }
    }
    return result;
}

}  // namespace calvix::engine
