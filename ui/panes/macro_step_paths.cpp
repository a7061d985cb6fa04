// ui/panes/macro_step_paths.cpp — reading step paths and walking the step
// tree by them.
#include "ui/panes/macro_step_paths.h"

#include <charconv>
#include <variant>

namespace calvix::ui {

namespace {

// Turns step paths into places in the macro's step tree. split_step_path cuts off the last number,
// walk follows the text before it through Repeat bodies and If branches, and clone_step_at joins
// the two. Numbers in a path count from 1 and indexes into the vectors from 0, so
// parse_step_number has to refuse zero before one is subtracted. A path that does not fit the tree
// gives null or no value.
bool all_digits(std::string_view text) noexcept {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// The list under `list_path`, for a const or a modifiable tree alike.
template <class Steps>
Steps* walk(Steps& top, std::string_view list_path) {
    std::vector<std::string_view> pieces;
    // The start may equal the length, so the empty path makes one pass and yields no piece.
    // "3..then" yields "3" and "then".
    for (std::size_t start = 0; start <= list_path.size();) {
        std::size_t dot = list_path.find('.', start);
        if (dot == std::string_view::npos) dot = list_path.size();
        if (dot > start) pieces.push_back(list_path.substr(start, dot - start));
        start = dot + 1;
    }
    Steps* list = &top;
    for (std::size_t i = 0; i < pieces.size();) {
        const std::optional<std::uint64_t> n = parse_step_number(pieces[i]);
        // The number is at least 1 here, so with the upper bound checked, *n - 1 is a valid index.
        if (!n || *n > list->size()) return nullptr;
        auto& data = (*list)[*n - 1].kind.data;
        if (auto* test = std::get_if<model::StepKind::If>(&data)) {
            // An If holds two lists, so its number alone names neither; a branch piece must
            // follow, and both are consumed together.
            if (i + 1 >= pieces.size()) return nullptr;
            if (pieces[i + 1] == "then")
                list = &test->then;
            else if (pieces[i + 1] == "else")
                list = &test->else_;
            else
                return nullptr;
            i += 2;
        } else if (auto* repeat = std::get_if<model::StepKind::Repeat>(&data)) {
            // A Repeat has a single list and needs no extra piece: "3.then.2" leads to the body of
            // step 2 in that branch if it is a Repeat.
            list = &repeat->body;
            ++i;
        } else {
            return nullptr;
        }
    }
    return list;
}

}  // namespace

std::optional<std::uint64_t> parse_step_number(std::string_view text) noexcept {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (!all_digits(text)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits beyond 64 bits, such as 18446744073709551616, make from_chars report an error.
    if (error != std::errc{} || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

std::optional<StepPathSplit> split_step_path(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    std::string_view list, number = path;
    if (dot != std::string_view::npos) {
        list = path.substr(0, dot);
        number = path.substr(dot + 1);
    }
    const std::optional<std::uint64_t> n = parse_step_number(number);
    if (!n) return std::nullopt;
    // "3.then.2" gives the list "3.then" and index 1, "4" the empty list path and index 3. Whether
    // such a step exists is left to the caller.
    return StepPathSplit{std::string(list), *n - 1};
}

const std::vector<model::Step>* find_step_list(const std::vector<model::Step>& steps,
                                               std::string_view list_path) {
    return walk(steps, list_path);
}

std::vector<model::Step>* find_step_list_mut(std::vector<model::Step>& steps,
                                             std::string_view list_path) {
    return walk(steps, list_path);
}

std::optional<model::Step> clone_step_at(const std::vector<model::Step>& steps,
                                         std::string_view path) {
    const std::optional<StepPathSplit> split = split_step_path(path);
    if (!split) return std::nullopt;
    const std::vector<model::Step>* list = find_step_list(steps, split->list);
    if (!list || split->index >= list->size()) return std::nullopt;
    return (*list)[split->index];
}

}  // namespace calvix::ui
