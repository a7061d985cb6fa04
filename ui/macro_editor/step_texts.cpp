// ui/macro_editor/step_texts.cpp — step summaries, icons, typed values, new
// steps and the command search of the picker.
#include "ui/macro_editor/step_texts.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/command_registry.h"
#include "engine/macros/recorder/step_policy.h"

namespace calvix::ui {

namespace {

// Counted in code points, not bytes, so "é" takes one place although it is two bytes of UTF-8.
constexpr std::size_t kValueTextChars = 40;

// Changes only the bytes A to Z. The bytes of a multi-byte UTF-8 character lie above 0x7F and pass
// through, so "É" stays "É" and a search tells it from "é".
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The first `n` characters (code points) of `text`.
std::string_view first_chars(std::string_view text, std::size_t n) {
    // pos is a byte offset that moves on by whole code points, so the cut falls between
    // characters. The result is a view into text and is good only as long as text is.
    std::size_t pos = 0;
    for (std::size_t k = 0; k < n && pos < text.size(); ++k) next_code_point(text, pos);
    return text.substr(0, pos);
}

// The pieces joined into one text.
std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view piece : pieces) out += piece;
    return out;
}

bool is_blank(std::string_view text) {
    return trim_white_space(text).empty();
}

}  // namespace

namespace {

// The compact JSON text of a whole number, a truth value or null, written
// without the serializer, which allocates even for the shortest texts; none
// for any other value.
std::optional<std::string> scalar_text(const nlohmann::json& value) {
    // The longest results, 18446744073709551615 and -9223372036854775808, take 20 characters, so
    // to_chars has room and its error code needs no check.
    char buf[24];
    std::to_chars_result r{buf, {}};
    // Unsigned is asked first because is_number_integer is true for unsigned numbers too, and a
    // value above the signed 64-bit maximum would come out wrong as int64_t.
    if (value.is_number_unsigned())
        r = std::to_chars(buf, buf + sizeof buf, value.get<std::uint64_t>());
    else if (value.is_number_integer())
        r = std::to_chars(buf, buf + sizeof buf, value.get<std::int64_t>());
    else if (value.is_boolean())
        return std::string(value.get<bool>() ? "true" : "false");
    else if (value.is_null())
        return std::string("null");
    else
        return std::nullopt;
    return std::string(buf, r.ptr);
}

}  // namespace

std::string value_text(const nlohmann::json& value) {
    // A string goes in without quotes, so the text "5" and the number 5 read the same. For arrays
    // and objects, dump's replace handler keeps invalid UTF-8 inside them from throwing.
    std::string text;
    if (value.is_string())
        text = value.get<std::string>();
    else if (std::optional<std::string> scalar = scalar_text(value))
        text = std::move(*scalar);
    else
        text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Counting up to 41 is enough to tell whether the text fits. Exactly 40 characters are
    // returned whole; 41 become 39 and the ellipsis, which is 40 again.
    if (count_lead_bytes_up_to(text, kValueTextChars + 1) <= kValueTextChars) return text;
    std::string cut(first_chars(text, kValueTextChars - 1));
    cut += "…";
    return cut;
}

std::string command_title(std::string_view id) {
    if (const engine::CommandDef* def = engine::find_command(id)) return std::string(def->label);
    return std::string(id);
}

std::string step_summary(const model::Step& step) {
    using K = model::StepKind;
    if (const auto* command = std::get_if<K::Command>(&step.kind.data)) {
        const nlohmann::json& params = command->params.get();
        // The parameters may be any JSON value. The special wordings need an object with their
        // keys; a cell command without "input" falls through to the title and parameter list
        // below.
        if (params.is_object()) {
            const auto cell = params.find("cell");
            const auto input = params.find("input");
            const auto range = params.find("range");
            if (command->id == engine::command_ids::kCellSet && cell != params.end() &&
                input != params.end())
                return cat({"Set ", value_text(*cell), " to ", value_text(*input)});
            if (command->id == engine::command_ids::kSelectionSet && range != params.end())
                return cat({"Select ", value_text(*range)});
        }
        std::string title = command_title(command->id);
        if (!params.is_object() || params.empty()) return title;
        // nlohmann's objects keep their keys sorted, so the first three
        // members are the first three in key order.
        std::string list;
        // Both the limit and the test for a separator. Members bold, range, size and wrap give
        // "Title · bold: true, range: A1, size: 11"; the fourth is left out without a mark.
        std::size_t shown = 0;
        for (auto it = params.begin(); it != params.end() && shown < 3; ++it, ++shown) {
            if (shown) list += ", ";
            list += cat({it.key(), ": ", value_text(it.value())});
        }
        return cat({title, " · ", list});
    }
    if (const auto* repeat = std::get_if<K::Repeat>(&step.kind.data))
        return cat({"Repeat for each ", repeat->of == model::RepeatOf::Rows ? "row" : "column",
                    " of ",
                    repeat->over.empty() ? std::string_view("…") : std::string_view(repeat->over)});
    if (const auto* test = std::get_if<K::If>(&step.kind.data)) {
        // Indexed by the operator's numeric value, so the order must follow model::IfOp. The empty
        // texts hold places that keep "contains" at index 8, and an operator numbered above that
        // needs an entry here or a case of its own.
        static constexpr const char* kOps[] = {"=", "≠", ">", "≥", "<", "≤", "", "", "contains"};
        switch (test->op) {
            case model::IfOp::Empty:
                return cat({"If ", test->cell, " is empty"});
            case model::IfOp::NotEmpty:
                return cat({"If ", test->cell, " isn't empty"});
            default:
                return cat({"If ", test->cell, " ", kOps[static_cast<std::size_t>(test->op)], " ",
                            value_text(test->value.get())});
        }
    }
    // std::get throws on any alternative but Stop, so a new step kind needs its own branch above
    // this line.
    const auto& stop = std::get<K::Stop>(step.kind.data);
    return stop.message.empty() ? std::string("Stop") : cat({"Stop: ", stop.message});
}

StepIcon step_icon(const model::Step& step) {
    switch (step.kind.kind()) {
        case model::StepKind::Kind::Repeat:
            return {43, 4};
        case model::StepKind::Kind::If:
            return {84, 6};
        case model::StepKind::Kind::Stop:
            return {130, 3};
        case model::StepKind::Kind::Command:
            break;
    }
    const std::string_view id = std::get<model::StepKind::Command>(step.kind.data).id;
    // Without a dot, find gives npos and substr keeps the whole id, which is then compared as if
    // it were a namespace.
    const std::string_view ns = id.substr(0, id.find('.'));
    // Whole names are compared, case included. No name stands in two of the lists below, so the
    // order of the tests doesn't matter.
    const auto is = [ns](std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names)
            if (ns == name) return true;
        return false;
    };
    if (is({"cell", "edit", "range"})) return {105, 0};
    if (is({"home"})) return {36, 2};
    if (is({"data", "table", "pivot"})) return {40, 1};
    if (is({"view", "sheet", "pageLayout"})) return {105, 6};
    if (is({"chart", "insert", "object"})) return {34, 4};
    if (is({"formulas"})) return {75, 5};
    if (is({"selection"})) return {41, 7};
    return {99, 7};
}

nlohmann::json parse_typed_value(std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    // A decimal number only: no hexadecimal, no "inf" or "nan" spellings.
    bool decimal = !trimmed.empty();
    for (const char c : trimmed)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            decimal = false;
    if (decimal) {
        std::string_view digits = trimmed;
        // from_chars accepts a leading minus but no plus, so one plus is taken off here and "+5"
        // gives 5.
        if (digits.front() == '+') digits.remove_prefix(1);
        // With its plus gone, "+-5" would read as -5. Emptying digits makes the test below fail,
        // so the input stays text.
        if (!digits.empty() && digits.front() == '-' && trimmed.front() == '+') digits = {};
        double value = 0;
        // The whole text must be used up: "1-2" stops after the 1 and stays text, as does "1e999",
        // which is out of a double's range.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                  value, std::chars_format::general);
        if (!digits.empty() && digits.front() != '+' && error == std::errc{} &&
            end == digits.data() + digits.size() && std::isfinite(value))
            return nlohmann::json(value);
    }
    const std::string lowered = ascii_lower(trimmed);
    if (lowered == "true") return true;
    if (lowered == "false") return false;
    // The text goes in with its outer spaces; the trimmed copy serves only the tests above.
    return nlohmann::json(std::string(text));
}

bool matches_search(std::string_view search, std::string_view entry) {
    if (search.empty()) return true;
    // The entry is lowered as it is compared: the picker runs this over the
    // whole registry on every keystroke, so nothing is allocated.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (search.size() > entry.size()) return false;
    // The bound keeps at + k inside the entry. Searching "el" in "Cell" fails at 0 on the c and
    // matches both characters at 1.
    for (std::size_t at = 0; at + search.size() <= entry.size(); ++at) {
        std::size_t k = 0;
        while (k < search.size() && lower(entry[at + k]) == search[k]) ++k;
        if (k == search.size()) return true;
    }
    return false;
}

std::optional<std::string> param_key_of_entry(std::string_view entry) {
    const std::string_view text = trim_white_space(entry);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // next runs ahead and pos follows only once the character is accepted, so the character
        // that ends the key is left for the tests below.
        std::size_t next = pos;
        const char32_t c = next_code_point(text, next);
        if (!(c == U'_' || is_alphanumeric(c))) break;
        pos = next;
    }
    std::string key(text.substr(0, pos));
    // What follows the key decides: "size: 11" leaves ": 11" and gives size, "color?" leaves "?"
    // and gives none, "cell|range" leaves "|range" and gives cell.
    const std::string_view rest = trim_white_space_start(text.substr(pos));
    if (!rest.empty() && (rest.front() == '?' || rest.front() == '|')) {
        if (key == "cell" || key == "range") return key;
        return std::nullopt;
    }
    if (key.empty()) return std::nullopt;
    return key;
}

// Splits the brace group into members first and takes their keys afterwards. "{cell, size: 11,
// style: {a, b}, note?}" gives the members "cell", " size: 11", " style: }" and " note?", and from
// them the names cell, size and style.
std::vector<std::string> parameter_names_of_text(std::string_view params) {
    constexpr std::size_t kMaxNames = 8;
    std::vector<std::string> names;
    const std::size_t open = params.find('{');
    if (open == std::string_view::npos) return names;
    std::vector<std::string> members;
    std::string member;
    // Brackets open inside the outer brace, of whichever sort; 0 means directly in the group. Only
    // commas at depth 0 split members, so nested keys don't become names.
    int depth = 0;
    // Commas and brackets between quotes have no effect, so a member such as sep: "," stays in one
    // piece.
    bool quoted = false;
    bool closed = false;
    for (std::size_t i = open + 1; i < params.size() && !closed; ++i) {
        const char c = params[i];
        if (c == '"') {
            // The opening quote and what it encloses are dropped; the
            // closing one is read like any other character.
            quoted = !quoted;
            if (quoted) continue;
        }
        if (quoted) continue;
        switch (c) {
            case '(':
            case '[':
            case '{':
                ++depth;
                break;
            case ')':
            case ']':
                // A stray closer at depth 0 is kept as an ordinary character, so depth can't fall
                // below zero.
                if (depth > 0) --depth;
                if (depth == 0) member.push_back(c);
                break;
            case '}':
                if (depth == 0) {
                    closed = true;
                } else {
                    --depth;
                    if (depth == 0) member.push_back(c);
                }
                break;
            case ',':
                if (depth == 0) {
                    members.push_back(std::move(member));
                    // A moved-from string has an unspecified value, so it is cleared before the
                    // next member is gathered.
                    member.clear();
                }
                break;
            default:
                if (depth == 0) member.push_back(c);
        }
    }
    // The last member has no comma after it and is added here. If the brace is never closed that
    // member is dropped, but those already split off still count.
    if (closed) members.push_back(std::move(member));
    for (const std::string& m : members) {
        // The limit counts names found, not members, so skipped optional entries use up no places.
        if (names.size() == kMaxNames) break;
        if (std::optional<std::string> key = param_key_of_entry(m))
            names.push_back(std::move(*key));
    }
    return names;
}

std::vector<std::string> command_parameter_names(std::string_view id) {
    const engine::CommandDef* def = engine::find_command(id);
    if (!def) return {};
    return parameter_names_of_text(def->params);
}

model::Step new_step_for(std::string_view id) {
    using K = model::StepKind;
    if (id == "@repeat") {
        K::Repeat repeat;
        // The starting range is not blank, so step_problem finds nothing to report in a fresh
        // Repeat; the If below starts with a cell for the same effect.
        repeat.over = "Input";
        repeat.of = model::RepeatOf::Rows;
        repeat.max = 10'000;
        return model::Step(K(std::move(repeat)));
    }
    if (id == "@if") {
        K::If test;
        test.cell = "Input.cell(1,1)";
        test.op = model::IfOp::NotEmpty;
        return model::Step(K(std::move(test)));
    }
    if (id == "@stop") return model::Step(K(K::Stop{}));
    // Starts as an object, not null, so a command without parameter names, or with an unknown id,
    // still carries an empty object.
    nlohmann::json params = nlohmann::json::object();
    for (const std::string& name : command_parameter_names(id)) params[name] = "";
    return model::Step(K(K::Command{std::string(id), JsonValue(std::move(params))}));
}

namespace {

std::string join_menu(const std::vector<std::string_view>& menu) {
    std::string out;
    for (const std::string_view piece : menu) {
        if (!out.empty()) out += " › ";
        out += piece;
    }
    return out;
}

}  // namespace

std::vector<CommandMatch> search_step_commands(const engine::CommandRegistry& registry,
                                               std::string_view query) {
    const std::string q = ascii_lower(trim_white_space(query));
    // There is no step yet, so the policy is asked with empty parameters. step_problem asks again
    // with the step's own.
    const nlohmann::json no_params = nlohmann::json::object();
    std::vector<CommandMatch> out;
    for (const engine::CommandDef& def : registry.defs()) {
        if (out.size() == kCommandMatchLimit) break;
        if (def.id.size() > 2 && def.id.starts_with("ui.")) continue;
        if (!q.empty() && !matches_search(q, def.label) && !matches_search(q, def.id)) continue;
        // Only refused commands are hidden. One that needs a file permission is still offered, and
        // step_problem reports the permission if the macro doesn't list it.
        if (engine::macro_step_policy(def.id, def.files, no_params, false).kind ==
            engine::StepPolicy::Kind::Refused)
            continue;
        out.push_back({std::string(def.id), std::string(def.label), join_menu(def.menu)});
    }
    return out;
}

std::vector<CommandMatch> picker_results(const engine::CommandRegistry& registry,
                                         std::string_view query, bool changing) {
    // These ids must match the ones new_step_for tests; an id it doesn't know there becomes a
    // command step.
    static const CommandMatch kControls[] = {
        {"@repeat", "Repeat for each row", "Control: run steps once per row of a range"},
        {"@if", "If", "Control: run steps when a cell meets a condition"},
        {"@stop", "Stop with message", "Control: end the run with a message"},
    };
    std::vector<CommandMatch> out;
    if (!changing) {
        const std::string q = ascii_lower(trim_white_space(query));
        for (const CommandMatch& control : kControls)
            if (q.empty() || matches_search(q, control.title) || matches_search(q, control.id))
                out.push_back(control);
    }
    std::vector<CommandMatch> commands = search_step_commands(registry, query);
    // The 60-result limit applies to the registry's commands alone, so with the three control
    // steps the list can reach 63.
    out.insert(out.end(), std::make_move_iterator(commands.begin()),
               std::make_move_iterator(commands.end()));
    return out;
}

// Looks at this step only and returns the first problem found; the steps inside a Repeat or an If
// have to be asked about one by one.
std::optional<std::string> step_problem(const model::Step& step, const model::Macro& macro) {
    using K = model::StepKind;
    if (const auto* repeat = std::get_if<K::Repeat>(&step.kind.data))
        return is_blank(repeat->over)
                   ? std::optional<std::string>("Choose the range to repeat over.")
                   : std::nullopt;
    if (const auto* test = std::get_if<K::If>(&step.kind.data))
        return is_blank(test->cell) ? std::optional<std::string>("Choose the cell to test.")
                                    : std::nullopt;
    const auto* command = std::get_if<K::Command>(&step.kind.data);
    if (!command) return std::nullopt;
    const engine::CommandDef* def = engine::find_command(command->id);
    if (!def) return cat({"There is no command “", command->id, "”."});
    const engine::StepPolicy policy =
        engine::macro_step_policy(command->id, def->files, command->params.get(), false);
    switch (policy.kind) {
        case engine::StepPolicy::Kind::Refused:
            return cat({command->id, " can't run in a macro: ", policy.reason, "."});
        case engine::StepPolicy::Kind::NeedsFilePermission:
            // The permission must equal the command's id exactly; a namespace or a different case
            // doesn't count.
            for (const std::string& allowed : macro.permissions)
                if (allowed == command->id) return std::nullopt;
            return cat(
                {command->id, " ", policy.reason, ": the macro must list it in its permissions."});
        default:
            return std::nullopt;
    }
}

}  // namespace calvix::ui
