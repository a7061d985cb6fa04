// ui/app/filtered_list_popup.h — a popup list anchored to a button: a click
// on the button toggles it, an optional filter field narrows the entries,
// and a pick closes it and gives the picked entry's key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/app/widget_response.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

struct ListEntry {
    std::string key;
    std::string label;
};

// `current` marks the entry with that key; the list is 220 px high. The open
// state and the filter text are kept by the toolkit under `id`.
std::optional<std::string> filtered_list_popup(toolkit::Context& context, const Response& anchor,
                                               std::string_view id, std::string_view current,
                                               const std::vector<ListEntry>& entries, bool filter);

// Whether `label` in lower case holds `filter` in lower case; an empty
// filter matches everything.
bool list_filter_matches(std::string_view label, std::string_view filter);

}  // namespace calvix::ui
