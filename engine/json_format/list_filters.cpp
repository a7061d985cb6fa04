// engine/json_format/list_filters.cpp — in-place list filters.
#include "engine/json_format/list_filters.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace calvix::engine {

namespace {

// Tests the letter range itself instead of calling std::tolower, so the result does not depend on
// the locale. Bytes outside A to Z, those of multi-byte UTF-8 letters included, come back
// unchanged: 'Q' gives 'q', '7' stays '7'.
char ascii_lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool equals_folded(std::string_view a, std::string_view b) noexcept {
    // The size test has to come first: this form of std::equal reads as many characters from b as
    // a holds, so a shorter b would be read past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

// The member `key` of an object entry when it is a string, else null.
const std::string* string_member(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return nullptr;
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) return nullptr;
    // Points into `entry` itself, without a copy, so it holds only while the entry is neither
    // changed nor moved. The filter below uses it within the test of a single entry.
    return &found->get_ref<const std::string&>();
}

// Moves the elements `keep` accepts to the front, in order, and drops the rest.
template <class T, class Keep>
void keep_in_place(std::vector<T>& list, Keep keep) {
    // remove_if shifts the kept elements forward and leaves leftovers at the tail, which erase
    // then cuts off: keeping a and c of [a, b, c] gives [a, c] plus one stale slot.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T& x) { return !keep(x); }),
               list.end());
}

bool carries_trendline(model::ChartKind kind) noexcept {
    using K = model::ChartKind;
    switch (kind) {
        case K::ColumnClustered:
        case K::BarClustered:
        case K::Line:
        case K::LineMarkers:
        case K::Area:
        case K::Scatter:
        case K::ScatterLines:
        case K::Bubble:
            return true;
        // Combo lands here too, so trendline_series_filter swaps it for the series' own kind
        // before asking.
        default:
            return false;
    }
}

}  // namespace

void filter_function_list(std::vector<nlohmann::json>& entries,
                          const std::optional<std::string>& category,
                          const std::optional<std::string>& search) {
    keep_in_place(entries, [&](const nlohmann::json& entry) {
        if (category) {
            const std::string* found = string_member(entry, "category");
            if (!found || lowered(*found) != *category) {
                return false;
            }
        }
        if (search) {
            // A missing or non-string member counts as no match. An empty search text is found in
            // any string, so it drops just the entries that have neither member as a string.
            const auto contains = [&](const char* key) {
                const std::string* text = string_member(entry, key);
                return text && lowered(*text).find(*search) != std::string::npos;
            };
            if (!contains("name") && !contains("description")) return false;
        }
        return true;
    });
}

void keep_dictionary_words(std::vector<std::string>& candidates,
                           const std::unordered_set<std::string>& dictionary) {
    keep_in_place(candidates, [&](const std::string& word) { return dictionary.contains(word); });
}

void scenarios_of_sheet(std::vector<model::Scenario>& scenarios, std::string_view sheet) {
    keep_in_place(scenarios, [&](const model::Scenario& scenario) {
        return equals_folded(scenario.sheet, sheet);
    });
}

void trendline_series_filter(std::vector<std::size_t>& positions, const model::Chart& chart) {
    keep_in_place(positions, [&](std::size_t i) {
        model::ChartKind kind = chart.kind;
        if (kind == model::ChartKind::Combo) {
            // Must stay ahead of the indexing below, which has no bounds check of its own.
            if (i >= chart.series.size()) return true;
            const auto& own = chart.series[i].kind;
            if (!own || *own == model::ChartKind::Combo) return true;
            kind = *own;
        }
        return carries_trendline(kind);
    });
}

}  // namespace calvix::engine
