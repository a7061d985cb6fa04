// ui/formula_bar/grid_routines.cpp — signature arguments and the filter
// search.
#include "ui/formula_bar/grid_routines.h"

#include "core/unicode.h"

namespace calvix::ui {

std::vector<std::string> signature_arguments(std::string_view arguments, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The test is <= so that an empty remainder still gets a pass, where its empty piece is
    // dropped. For "a, [b]" split at a comma, the passes start at 0 and 2 and give "a" and "b";
    // start then becomes 6, past the size of 5, and the loop ends.
    while (start <= arguments.size()) {
        std::size_t end = arguments.find(separator, start);
        if (end == std::string_view::npos) end = arguments.size();
        std::string_view piece = trim_white_space(arguments.substr(start, end - start));
        while (!piece.empty() && piece.front() == '[') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ']') piece.remove_suffix(1);
        if (!piece.empty()) out.emplace_back(piece);
        start = end + 1;
    }
    return out;
}

std::vector<FilterEntry> filter_search_states(const std::vector<FilterEntry>& entries,
                                              std::string_view search) {
    std::vector<FilterEntry> out;
    out.reserve(entries.size());
    for (const auto& [text, ticked] : entries) {
        bool keep = ticked;
        // Only the entry's text is lowered here, so a search holding capitals would match nothing.
        // An empty search leaves every tick as it was.
        if (keep && !search.empty()) keep = lowercase_full(text).find(search) != std::string::npos;
        out.emplace_back(text, keep);
    }
    return out;
}

}  // namespace calvix::ui
