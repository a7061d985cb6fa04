// engine/command_families/print/print_args.cpp — reading the print commands' arguments.
#include "engine/command_families/print/print_args.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/unicode.h"

namespace calvix::engine {

// Reads the shared print arguments leniently: a parameter that is missing or of the wrong JSON
// type keeps its default, and only a string with an unusable value is an error. The result feeds
// compose_print_pages.
calvix::Expected<PrintArgs, CommandError> parse_print_args(const nlohmann::json& params,
                                                           std::string_view command) {
    PrintArgs args;
    if (!params.is_object()) return args;
    if (const auto it = params.find("sheets"); it != params.end() && it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        if (text == "all" || text == "workbook")
            args.all_sheets = true;
        else if (text != "active")
            return std::unexpected(CommandError::invalid_fmt(
                command, "`sheets` must be active or all, not `" + text + "`"));
    }
    if (const auto it = params.find("range"); it != params.end() && it->is_string()) {
        const std::string_view text = trim_white_space(it->get_ref<const std::string&>());
        if (!text.empty()) {
            // The range always applies to the active sheet: a sheet prefix
            // is set aside.
            const std::size_t bang = text.rfind('!');
            // Cutting at the last '!' copes with a sheet name that itself contains one:
            // "'a!b'!A1:C3" leaves "A1:C3".
            const std::string_view rest =
                bang == std::string_view::npos ? text : text.substr(bang + 1);
            args.range = parse_range_ref(rest);
            if (!args.range)
                return std::unexpected(
                    CommandError::invalid_fmt(command, "not a range: `" + std::string(rest) + "`"));
        }
    }
    // Left unset unless a boolean is given, because unset and false differ later: unset follows
    // the sheet's own fit setting, false overrides it.
    if (const auto it = params.find("fitToPage"); it != params.end() && it->is_boolean())
        args.fit_to_page = it->get<bool>();
    return args;
}

}  // namespace calvix::engine
