// ui/dialogs/charts/select_data_state.cpp — the Select Data Source dialog's
// typed state, written back to JSON only for an agent who looks and for
// the changes OK sends.
#include "ui/dialogs/charts/select_data_state.h"

#include <algorithm>

#include "ui/dialogs/charts/select_data.h"

namespace calvix::ui::dialogs {

std::vector<std::uint64_t> removal_list(const Json& value) {
    std::vector<std::uint64_t> list;
    if (!value.is_array()) return list;
    for (const Json& e : value)
        if (e.is_number_unsigned())
            list.push_back(e.get<std::uint64_t>());
        else if (e.is_number_integer() && e.get<std::int64_t>() >= 0)
            list.push_back(static_cast<std::uint64_t>(e.get<std::int64_t>()));
    return list;
}

SelectDataState::SelectDataState(const Json& values)
    : range(values, "range"), categories(values, "categories") {
    if (!values.is_object()) return;
    for (const char* key : {"names", "remove"})
        if (auto it = values.find(key); it != values.end()) take(key, *it);
    // The values the dialog opens with are its own, not an agent's.
    remove_as_set_.reset();
}

void SelectDataState::mark(std::uint64_t index, bool removed) {
    if (removed)
        remove_.push_back(index);
    else
        std::erase(remove_, index);
    remove_as_set_.reset();
}

void SelectDataState::show(Json& shown) const {
    range.show(shown, "range");
    categories.show(shown, "categories");
    if (remove_as_set_)
        shown["remove"] = *remove_as_set_;
    else
        shown["remove"] = remove_;
}

void SelectDataState::take(const std::string& key, const Json& value) {
    if (key == "range") {
        range.take(value);
    } else if (key == "categories") {
        categories.take(value);
    } else if (key == "names") {
        names_ = json_texts(value);
    } else if (key == "remove") {
        remove_ = removal_list(value);
        remove_as_set_ = value;
    }
}

}  // namespace calvix::ui::dialogs
