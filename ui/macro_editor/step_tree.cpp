// ui/macro_editor/step_tree.cpp — display rows and path-addressed edits of
// the edited macro's step tree.
#include "ui/macro_editor/step_tree.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "ui/panes/macro_step_paths.h"

namespace calvix::ui {

// Indexes count from 0 and path numbers from 1: list "2.then" with index 0 gives "2.then.1", and
// the empty list path with index 2 gives "3".
std::string child_step_path(std::string_view list_path, std::uint64_t index) {
    std::string number = std::to_string(index + 1);
    if (list_path.empty()) return number;
    std::string path;
    path.reserve(list_path.size() + 1 + number.size());
    path.append(list_path).push_back('.');
    path += number;
    return path;
}

// Appends to rows without clearing them. An If as first step, with one step in each branch, gives
// "1", "1.then", "1.then.1", "1.else" and "1.else.1" at depths 0, 1, 2, 1 and 2.
void step_rows(const std::vector<model::Step>& steps, std::string_view list_path,
               std::uint32_t depth, std::vector<StepRow>& rows) {
    // A work list instead of recursion: a tree built in code may nest deeper
    // than any stack. A frame is one list being listed; a then branch's
    // frame also says which If it belongs to, so that the Else label and the
    // else branch follow it when it is done.
    struct Frame {
        const std::vector<model::Step>* list;
        std::string path;
        std::uint32_t depth;
        std::size_t next = 0;
        const model::StepKind::If* then_of = nullptr;
        std::string if_path;
    };
    std::vector<Frame> stack;
    stack.push_back({&steps, std::string(list_path), depth, 0, nullptr, {}});
    while (!stack.empty()) {
        Frame& top = stack.back();
        // A list at the depth limit is treated as finished and its steps are not listed, though
        // the Else label after a then branch still appears.
        if (top.depth >= kStepRowDepthLimit || top.next >= top.list->size()) {
            Frame done = std::move(top);
            stack.pop_back();
            if (done.then_of) {
                std::string else_path = done.if_path + ".else";
                // The branch's steps sit one level below its label, so depth - 1 lines Else up
                // with Then. The frame pushed next has no then_of, so the else branch ends without
                // another label.
                rows.push_back({else_path, done.if_path, 0, done.depth - 1, std::string("Else")});
                stack.push_back(
                    {&done.then_of->else_, std::move(else_path), done.depth, 0, nullptr, {}});
            }
            continue;
        }
        // Advanced before a child list is pushed, so this list resumes at its next step once the
        // child is done. The values needed later are copied out, because push_back may move the
        // frames and leave top dangling.
        const std::size_t i = top.next++;
        const model::Step& step = (*top.list)[i];
        const std::uint32_t d = top.depth;
        std::string path = child_step_path(top.path, i);
        rows.push_back({path, top.path, i, d, std::nullopt});
        if (const auto* repeat = std::get_if<model::StepKind::Repeat>(&step.kind.data)) {
            stack.push_back({&repeat->body, std::move(path), d + 1, 0, nullptr, {}});
        } else if (const auto* test = std::get_if<model::StepKind::If>(&step.kind.data)) {
            std::string then_path = path + ".then";
            rows.push_back({then_path, path, 0, d + 1, std::string("Then")});
            stack.push_back({&test->then, std::move(then_path), d + 2, 0, test, std::move(path)});
        }
    }
}

// The pointer leads into the tree itself, so inserting or erasing steps can invalidate it.
const model::Step* step_at(const std::vector<model::Step>& steps, std::string_view path) {
    const std::optional<StepPathSplit> split = split_step_path(path);
    if (!split) return nullptr;
    const std::vector<model::Step>* list = find_step_list(steps, split->list);
    if (!list || split->index >= list->size()) return nullptr;
    return &(*list)[split->index];
}

std::optional<std::string> move_step_within_list(std::vector<model::Step>& steps,
                                                 std::string_view list_path, std::uint64_t from,
                                                 std::uint64_t to) {
    std::vector<model::Step>* list = find_step_list_mut(steps, list_path);
    if (!list || from >= list->size()) return std::nullopt;
    model::Step moved = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    // The target counts places before the step is taken out, so a move down loses one. In A B C D,
    // from 1 to 3 removes B, inserts at 2 and gives A C B D.
    std::uint64_t at = from < to ? to - 1 : to;
    // A target past the end puts the step last.
    at = std::min<std::uint64_t>(at, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(moved));
    return child_step_path(list_path, at);
}

namespace {

// The selected step's list and index, or none when the selection names no
// step of the current tree.
struct Located {
    std::vector<model::Step>* list;
    StepPathSplit split;
};
// The list pointer is usable for one edit of that list; the split keeps the list's path for
// building the new selection.
std::optional<Located> locate(std::vector<model::Step>& steps, std::string_view path) {
    std::optional<StepPathSplit> split = split_step_path(path);
    if (!split) return std::nullopt;
    std::vector<model::Step>* list = find_step_list_mut(steps, split->list);
    if (!list || split->index >= list->size()) return std::nullopt;
    return Located{list, std::move(*split)};
}

void mark_tree_changed(MacroEditorState& state) {
    // The errors are keyed by path, and the paths have moved.
    state.step_errors.clear();
    state.modified = true;
    ++state.tree_edits;
}

}  // namespace

// Checks only the form of the path. The step may be gone, in which case duplicating or deleting
// still returns false.
bool has_step_selection(const MacroEditorState& state) {
    return state.selection && split_step_path(*state.selection).has_value();
}

bool duplicate_selected_step(MacroEditorState& state) {
    if (!state.selection) return false;
    std::optional<Located> at = locate(state.macro.steps, *state.selection);
    if (!at) return false;
    const std::uint64_t index = at->split.index;
    model::Step copy = (*at->list)[index];
    at->list->insert(at->list->begin() + static_cast<std::ptrdiff_t>(index + 1), std::move(copy));
    // The selection moves to the copy: duplicating "2" selects "3".
    state.selection = child_step_path(at->split.list, index + 1);
    mark_tree_changed(state);
    return true;
}

bool delete_selected_step(MacroEditorState& state) {
    if (!state.selection) return false;
    std::optional<Located> at = locate(state.macro.steps, *state.selection);
    if (!at) return false;
    const std::uint64_t index = at->split.index;
    at->list->erase(at->list->begin() + static_cast<std::ptrdiff_t>(index));
    // The step that moved up into the gap is selected, or the new last one. When the list is now
    // empty its own path is selected: deleting "2.1", the only step of a Repeat, selects "2", and
    // the next picked step goes back into its body.
    if (!at->list->empty())
        state.selection =
            child_step_path(at->split.list, std::min<std::uint64_t>(index, at->list->size() - 1));
    else if (!at->split.list.empty())
        state.selection = at->split.list;
    else
        state.selection.reset();
    mark_tree_changed(state);
    return true;
}

// A selected Repeat takes the new step at the end of its body, another selected step gets it right
// after itself, and a selection that doesn't split as a step path is used as a list path. Without
// a selection the step goes to the end of the top list.
bool insert_picked_step(MacroEditorState& state, model::Step step) {
    std::string list_path;
    std::uint64_t index = UINT64_MAX;  // the end of the list
    if (state.selection) {
        if (std::optional<StepPathSplit> split = split_step_path(*state.selection)) {
            const model::Step* selected = step_at(state.macro.steps, *state.selection);
            if (selected && selected->kind.kind() == model::StepKind::Kind::Repeat) {
                list_path = *state.selection;
            } else {
                list_path = std::move(split->list);
                index = split->index + 1;
            }
        } else {
            list_path = *state.selection;
        }
    }
    std::vector<model::Step>* list = find_step_list_mut(state.macro.steps, list_path);
    if (!list) return false;
    // Turns the end marker into the list's size and limits a stale index, so the path selected
    // below names the inserted step.
    index = std::min<std::uint64_t>(index, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(step));
    state.selection = child_step_path(list_path, index);
    state.detail_mode = 0;
    mark_tree_changed(state);
    return true;
}

// Only the kind is replaced. The step keeps its place, so sibling paths don't move, and selection
// and step_errors are left as they are.
bool replace_step_kind(MacroEditorState& state, std::string_view target, model::Step step) {
    std::optional<Located> at = locate(state.macro.steps, target);
    if (!at) return false;
    (*at->list)[at->split.index].kind = std::move(step.kind);
    state.modified = true;
    ++state.tree_edits;
    return true;
}

}  // namespace calvix::ui
