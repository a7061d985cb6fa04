// ui/formula_text/function_help.cpp — function help records and their
// texts in the interface language.
#include "ui/formula_text/function_help.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/function_names.h"
#include "core/name_compare.h"
#include "functions/catalogue.h"

namespace calvix::ui {

namespace {

// Turns the function catalogue into a list of JSON records and answers lookups on it. The list is
// built on first use, sorted by name, and then shared by the lookups, which scan it ignoring ASCII
// case. For interface text, a name in the interface's spelling is mapped to English, its record
// found and the text translated. Descriptions and signatures without a translation keep their
// English wording, while an unknown function yields an empty optional.
std::vector<nlohmann::json> build_help_list() {
    const auto entries = functions::function_catalogue_init().entries();
    std::vector<nlohmann::json> list;
    list.reserve(entries.size());
    for (const functions::FunctionEntry& entry : entries)
        list.push_back({{"name", entry.name},
                        {"category", functions::category_name(entry.category)},
                        {"signature", entry.signature},
                        {"description", entry.description}});
    // find_record returns the first match, so for equal names the stable sort lets the earlier
    // catalogue entry win.
    std::ranges::stable_sort(
        list, {}, [](const nlohmann::json& e) { return e["name"].get_ref<const std::string&>(); });
    return list;
}

// The pointer leads into the static list, which does not change once built, so it stays valid
// after the return.
const nlohmann::json* find_record(std::string_view name) {
    for (const nlohmann::json& entry : function_help_list()) {
        if (!entry.is_object()) continue;
        const auto it = entry.find("name");
        if (it != entry.end() && it->is_string() &&
            eq_ignore_ascii_case(it->get_ref<const std::string&>(), name))
            return &entry;
    }
    return nullptr;
}

std::optional<std::string> record_text(std::string_view name, const char* field) {
    const nlohmann::json* entry = find_record(name);
    if (!entry) return std::nullopt;
    const auto it = entry->find(field);
    // A field that is absent or not a string counts as no answer.
    if (it == entry->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string join(std::span<const std::string> parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

const std::vector<nlohmann::json>& function_help_list() {
    // Initialised by the first call; concurrent first calls wait for that one build.
    static const std::vector<nlohmann::json> list = build_help_list();
    return list;
}

std::optional<nlohmann::json> find_function_help(std::string_view name) {
    if (const nlohmann::json* entry = find_record(name)) return *entry;
    return std::nullopt;
}

std::optional<std::string> function_help_signature(std::string_view name) {
    return record_text(name, "signature");
}

std::optional<std::string> function_help_description(std::string_view name) {
    return record_text(name, "description");
}

std::optional<std::string> function_description(std::string_view name, bool spanish,
                                                std::uint8_t language) {
    auto description = function_help_description(to_english_function_name(spanish, name));
    if (!description) return std::nullopt;
    // The translation is looked up by the English description itself, not by the function's name.
    if (auto translated = tr_function_description(language, *description))
        return std::string(*translated);
    return description;
}

std::optional<std::string> localized_signature(std::string_view name, bool spanish,
                                               std::uint8_t language) {
    auto signature = function_help_signature(to_english_function_name(spanish, name));
    if (!signature) return std::nullopt;
    const std::string_view text = *signature;
    // Text not of the form NAME(...) is returned as stored. Past this check text.size() - open - 2
    // cannot wrap, and NOW() goes on with an empty list.
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || open + 1 == text.size() || !text.ends_with(')'))
        return signature;

    std::vector<std::string> arguments;
    std::string_view list = text.substr(open + 1, text.size() - open - 2);
    while (!list.empty()) {
        const std::size_t cut = list.find(", ");
        arguments.emplace_back(list.substr(0, cut));
        if (cut == std::string_view::npos) break;
        list.remove_prefix(cut + 2);
        // A list that ends in a comma and a space gets an empty last argument, which the loop
        // condition would otherwise drop.
        if (list.empty()) arguments.emplace_back();
    }
    const std::string_view separator = spanish ? "; " : ", ";
    // Translated all or none: one argument without a translation keeps the whole list in its
    // stored wording, though separator and function name still follow `spanish`.
    const auto translated = localize_argument_names(arguments, language);
    const std::string joined = join(translated ? *translated : arguments, separator);
    return std::string(to_local_function_name(spanish, text.substr(0, open))) + "(" + joined + ")";
}

std::optional<std::string> localize_argument_name(std::string_view argument,
                                                  std::uint8_t language) {
    std::string_view core = argument;
    if (core.starts_with('[')) core.remove_prefix(1);
    if (core.ends_with(']')) core.remove_suffix(1);
    // [number2] has lost its brackets by now and loses its digit here, leaving number as the word
    // to look up.
    std::string_view base = core;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.remove_suffix(1);
    // Returned as a success without a lookup, so the ellipsis cannot hold back the other arguments
    // in localize_argument_names.
    if (base == "...") return std::string(argument);
    const auto translated = tr_argument_name(language, base);
    if (!translated) return std::nullopt;
    std::string out(argument);
    // Replacing inside the full argument keeps its brackets and digits. `base` views `argument`
    // and not `out`, so the change does not disturb it.
    out.replace(out.find(base), base.size(), *translated);
    return out;
}

std::optional<std::vector<std::string>> localize_argument_names(
    std::span<const std::string> arguments, std::uint8_t language) {
    std::vector<std::string> out;
    out.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        auto translated = localize_argument_name(argument, language);
        if (!translated) return std::nullopt;
        out.push_back(std::move(*translated));
    }
    return out;
}

}  // namespace calvix::ui
