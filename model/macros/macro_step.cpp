// model/macros/macro_step.cpp — copying, comparing, destroying and counting macro
// steps with work lists instead of recursion.
#include "model/macros/macro_step.h"

#include <array>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/saturating.h"

namespace calvix::model {

namespace {

// Counted by the shallow copy, which every copy of a step goes through.
thread_local std::uint64_t t_steps_copied = 0;

// The lists of steps nested directly under a step: none for Command and
// Stop, the body of a Repeat, `then` and `else_` of an If.
template <class S, class List = std::conditional_t<std::is_const_v<S>, const std::vector<Step>,
                                                   std::vector<Step>>>
std::array<List*, 2> child_lists(S& step) noexcept {
    if (auto* repeat = std::get_if<StepKind::Repeat>(&step.kind.data))
        return {&repeat->body, nullptr};
    if (auto* test = std::get_if<StepKind::If>(&step.kind.data)) return {&test->then, &test->else_};
    return {nullptr, nullptr};
}

bool has_children(const Step& step) noexcept {
    for (const auto* list : child_lists(step)) {
        if (list && !list->empty()) return true;
    }
    return false;
}

// The kind's own fields without its nested steps.
StepKind shallow_kind(const StepKind& kind) {
    if (const auto* repeat = std::get_if<StepKind::Repeat>(&kind.data)) {
        return StepKind::Repeat{repeat->over, repeat->of, repeat->max, {}};
    }
    if (const auto* test = std::get_if<StepKind::If>(&kind.data)) {
        return StepKind::If{test->cell, test->op, test->value, {}, {}};
    }
    return kind;
}

// True when the kinds and their own fields agree and their nested lists have
// the same lengths; the nested steps themselves are not looked at.
bool shallow_equal(const Step& a, const Step& b) {
    if (a.enabled != b.enabled || a.breakpoint != b.breakpoint || a.note != b.note) return false;
    if (a.kind.data.index() != b.kind.data.index()) return false;
    if (const auto* x = std::get_if<StepKind::Repeat>(&a.kind.data)) {
        const auto& y = std::get<StepKind::Repeat>(b.kind.data);
        return x->over == y.over && x->of == y.of && x->max == y.max &&
               x->body.size() == y.body.size();
    }
    if (const auto* x = std::get_if<StepKind::If>(&a.kind.data)) {
        const auto& y = std::get<StepKind::If>(b.kind.data);
        return x->cell == y.cell && x->op == y.op && x->value == y.value &&
               x->then.size() == y.then.size() && x->else_.size() == y.else_.size();
    }
    return a.kind.data == b.kind.data;  // Command and Stop hold no steps
}

}  // namespace

StepKind::StepKind(Command command) noexcept : data(std::move(command)) {}
StepKind::StepKind(Repeat repeat) noexcept : data(std::move(repeat)) {}
StepKind::StepKind(If test) noexcept : data(std::move(test)) {}
StepKind::StepKind(Stop stop) noexcept : data(std::move(stop)) {}

Step::Step(const Step& other, ShallowTag)
    : kind(shallow_kind(other.kind)),
      enabled(other.enabled),
      breakpoint(other.breakpoint),
      note(other.note) {
    ++t_steps_copied;
}

std::uint64_t steps_copied_on_this_thread() noexcept {
    return t_steps_copied;
}

Step::Step(const Step& other) : Step(other, ShallowTag{}) {
    // Pairs of a source list and the empty list of the copy it fills.
    std::vector<std::pair<const std::vector<Step>*, std::vector<Step>*>> pending;
    const auto queue_children = [&pending](const Step& from, Step& to) {
        const auto sources = child_lists(from);
        const auto targets = child_lists(to);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (sources[i] && !sources[i]->empty()) pending.emplace_back(sources[i], targets[i]);
        }
    };
    queue_children(other, *this);
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        // Filled to its final size before any element's own lists are queued,
        // so the queued pointers into it stay valid.
        target->reserve(source->size());
        for (const Step& step : *source) target->push_back(Step(step, ShallowTag{}));
        for (std::size_t i = 0; i < source->size(); ++i) queue_children((*source)[i], (*target)[i]);
    }
}

Step& Step::operator=(const Step& other) {
    if (this != &other) *this = Step(other);
    return *this;
}

Step::~Step() {
    // Steps whose nested steps nest no further take the plain path.
    bool deep = false;
    for (auto* list : child_lists(*this)) {
        if (!list) continue;
        for (const Step& child : *list) deep = deep || has_children(child);
    }
    if (!deep) return;
    // Flatten the tree: every step leaves the work list only after its own
    // nested steps were moved onto it, so each one dies without children.
    // Without memory for the list, what is left goes the plain way (the
    // steps on the list and the lists not yet emptied, each destroying its
    // own children): a destructor must not throw.
    std::vector<Step> pending;
    const auto take_children = [&pending](Step& step) {
        for (auto* list : child_lists(step)) {
            if (!list) continue;
            for (Step& child : *list) pending.push_back(std::move(child));
            list->clear();
        }
    };
    try {
        take_children(*this);
        while (!pending.empty()) {
            Step step = std::move(pending.back());
            pending.pop_back();
            take_children(step);
        }
    } catch (const std::bad_alloc&) {
    }
}

bool operator==(const Step& a, const Step& b) {
    std::vector<std::pair<const Step*, const Step*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x == y) continue;
        if (!shallow_equal(*x, *y)) return false;
        const auto xs = child_lists(*x);
        const auto ys = child_lists(*y);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (!xs[i]) continue;
            for (std::size_t j = 0; j < xs[i]->size(); ++j)
                pending.emplace_back(&(*xs[i])[j], &(*ys[i])[j]);
        }
    }
    return true;
}

namespace {

// Adds the steps of the lists in `pending` and of every list below them.
std::uint64_t count_lists(std::vector<std::span<const Step>> pending) {
    std::uint64_t count = 0;
    while (!pending.empty()) {
        const std::span<const Step> list = pending.back();
        pending.pop_back();
        count = saturating_add(count, list.size());
        for (const Step& step : list) {
            for (const auto* nested : child_lists(step)) {
                if (nested && !nested->empty()) pending.emplace_back(*nested);
            }
        }
    }
    return count;
}

}  // namespace

std::uint64_t count_macro_steps(const Step& step) {
    std::vector<std::span<const Step>> lists;
    for (const auto* list : child_lists(step)) {
        if (list) lists.emplace_back(*list);
    }
    return count_lists(std::move(lists));
}

std::uint64_t count_macro_steps(std::span<const Step> steps) {
    return count_lists({steps});
}

}  // namespace calvix::model
