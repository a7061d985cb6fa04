// engine/macros/macro_definition.cpp — reading definitions, fitting recorded
// steps to the size limit and the shortcut text.
#include "engine/macros/macro_definition.h"

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/json_value.h"
#include "core/unicode.h"
#include "engine/json_format/macro_records.h"
#include "model/limits.h"
#include "model/saturating.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The keys under which a step holds further step lists. normalize_macro_steps uses them both to
// decide whether a step nests and to descend, so a key missing here would leave its steps
// unconverted and uncounted.
constexpr std::array<const char*, 3> kNestedLists{"body", "then", "else"};

std::string nesting_message() {
    return "Repeat and If steps can nest at most " + std::to_string(model::kMacroNesting) +
           " deep.";
}

// The format number of an object whose "v" is an integer above the current
// format, written without fraction or exponent.
std::optional<std::uint64_t> newer_format(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto v = value.find("v");
    if (v == value.end()) return std::nullopt;
    // The sign is tested before reading as unsigned, because -1 would otherwise turn into a huge
    // number and look like a newer format. A fraction such as 2.0 is no integer here and is left
    // to the reader.
    if (v->is_number_unsigned() || (v->is_number_integer() && v->get<std::int64_t>() >= 0)) {
        const auto n = v->get<std::uint64_t>();
        if (n > model::kMacroFormat) return n;
    }
    return std::nullopt;
}

}  // namespace

// Works in place and stops at the first fault, leaving earlier steps already rewritten;
// parse_macro_definition therefore hands it a copy.
calvix::Expected<void, std::string> normalize_macro_steps(Json& steps, std::uint32_t depth) {
    if (!steps.is_array()) return std::unexpected("`steps` must be a list.");
    for (Json& step : steps) {
        if (!step.is_object()) return std::unexpected("Every step must be an object.");
        if (!step.contains("type")) {
            if (auto command = step.find("command"); command != step.end()) {
                // The id is moved out before the erase, which destroys the value the iterator
                // points to. {"command": "x", "params": {}} becomes {"type": "command", "id": "x",
                // "params": {}}.
                Json id = std::move(*command);
                step.erase("command");
                step["type"] = "command";
                step["id"] = std::move(id);
            }
        }
        bool nests = false;
        for (const char* key : kNestedLists) nests = nests || step.contains(key);
        if (!nests) continue;
        // Only steps that hold a list count towards the depth, so plain steps may sit one level
        // below the deepest allowed Repeat or If. Testing before the descent also bounds the
        // recursion, however deep the input is.
        if (depth > model::kMacroNesting) return std::unexpected(nesting_message());
        for (const char* key : kNestedLists) {
            if (auto list = step.find(key); list != step.end()) {
                if (auto ok = normalize_macro_steps(*list, depth + 1); !ok) return ok;
            }
        }
    }
    return {};
}

calvix::Expected<model::Macro, std::string> parse_macro_definition(const Json& value) {
    // Comes first so that a newer definition is reported as newer, not as a broken step that this
    // format doesn't know.
    if (auto format = newer_format(value)) {
        return std::unexpected(model::newer_macro_format_message(*format));
    }
    Json copy = value;
    if (copy.is_object()) {
        if (auto steps = copy.find("steps"); steps != copy.end()) {
            if (auto ok = normalize_macro_steps(*steps, 1); !ok)
                return std::unexpected(std::move(ok.error()));
        }
        if (!copy.contains("v")) copy["v"] = model::kMacroFormat;
    }
    auto macro = macro_from_json_value(std::move(copy));
    if (!macro) return std::unexpected("This isn't a valid macro: " + macro.error().message);
    // Trimmed before the size check, so white space around the name doesn't count towards the
    // limit.
    macro->name = std::string(trim_white_space(macro->name));
    if (auto size = check_macro_size(*macro); !size)
        return std::unexpected(std::move(size.error()));
    return std::move(*macro);
}

std::uint64_t json_text_chars(const Json& value) {
    return json_compact_size(value).chars;
}

// Measures the macro once with no steps, then adds the size of one step at a time instead of
// writing the whole macro again for each. With 100 characters for the empty macro and steps of 40
// and 30, the totals are 140 and then 171.
std::uint64_t fit_macro_steps(model::Macro& macro) {
    std::vector<model::Step> steps = std::move(macro.steps);
    macro.steps.clear();
    std::uint64_t total = json_text_chars(to_json_value(macro));
    std::size_t kept = 0;
    for (const model::Step& step : steps) {
        std::uint64_t add = json_text_chars(to_json_value(step));
        // Every step after the first also costs the comma before it.
        if (kept > 0) add = model::saturating_add(add, 1);
        const std::uint64_t next = model::saturating_add(total, add);
        // Stops at the first step that doesn't fit, even if a later, shorter one would: leaving
        // out a step in the middle would change what the recording does. Saturating sums keep an
        // overflow from wrapping to a small total that passes.
        if (next > model::kMacroJsonChars) break;
        total = next;
        ++kept;
    }
    const std::uint64_t removed = steps.size() - kept;
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(kept), steps.end());
    macro.steps = std::move(steps);
    return removed;
}

std::optional<char> parse_macro_shortcut(std::string_view text) {
    std::string lowered(trim_white_space(text));
    // Changes only ASCII letters, so the bytes of the ⌘⇧ prefix stay as they are.
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::string_view rest = lowered;
    for (std::string_view prefix : {std::string_view("ctrl+shift+"), std::string_view("cmd+shift+"),
                                    std::string_view("\u2318\u21E7")}) {
        if (rest.starts_with(prefix)) {
            // At most one prefix is removed, and white space after it is allowed: "Cmd+Shift+ m"
            // leaves "m" and gives 'M'.
            rest = trim_white_space(rest.substr(prefix.size()));
            break;
        }
    }
    // The size is tested first, so rest[0] is never read from an empty text. Digits, longer texts
    // and letters outside ASCII give none.
    if (rest.size() != 1 || rest[0] < 'a' || rest[0] > 'z') return std::nullopt;
    return static_cast<char>(rest[0] - 'a' + 'A');
}

// Writes the letter as given, so callers pass a capital.
std::string shortcut_label(char letter) {
    return std::string("Ctrl+Shift+") + letter;
}

}  // namespace calvix::engine
