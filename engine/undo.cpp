// engine/undo.cpp — undo entries: their byte cost, pushing, trimming and the
// read-only helpers over lists and open groups.
#include "engine/undo.h"

#include <algorithm>
#include <utility>

#include "core/background_release.h"
#include "engine/engine.h"
#include "model/macros/macro.h"
#include "model/saturating.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using model::saturating_add;

constexpr std::uint64_t kEntryBaseCost = 832;
constexpr std::uint64_t kSheetCost = 1'016;

}  // namespace

// The dropped slots before head are left out and the copy's own head stays 0, so five items with
// head 2 become three with head 0. The cost carries over unchanged because it counts live entries
// only.
UndoList::Entries::Entries(const Entries& other)
    : items(other.items.begin() + static_cast<std::ptrdiff_t>(other.head), other.items.end()),
      cost(other.cost) {}

UndoList::Entries& UndoList::Entries::operator=(const Entries& other) {
    // The temporary is moved in, so assignment gets the same compacting as the copy constructor
    // and does not call itself.
    if (this != &other) *this = Entries(other);
    return *this;
}

std::size_t UndoList::size() const noexcept {
    return entries_->items.size() - entries_->head;
}

const UndoEntry& UndoList::operator[](std::size_t i) const noexcept {
    return entries_->items[entries_->head + i];
}

std::span<const UndoEntry> UndoList::entries() const noexcept {
    // The span points into the shared vector, so it must not be kept across a write to this list.
    return std::span<const UndoEntry>(entries_->items).subspan(entries_->head);
}

void UndoList::push(UndoEntry entry) {
    Entries& e = entries_.write();
    e.cost += entry.cost;
    e.items.push_back(std::move(entry));
}

void UndoList::truncate(std::size_t n) {
    if (n >= size()) return;
    // Offsets use e.head as read after write(): when a snapshot shares the list, the copy made
    // here restarts at head 0, and an older head would address the wrong entries.
    Entries& e = entries_.write();
    for (std::size_t i = e.head + n; i < e.items.size(); ++i) e.cost -= e.items[i].cost;
    e.items.resize(e.head + n);
}

void UndoList::erase(std::size_t index) {
    if (index >= size()) return;
    Entries& e = entries_.write();
    const auto at = e.items.begin() + static_cast<std::ptrdiff_t>(e.head + index);
    e.cost -= at->cost;
    // Later entries move down by one, so a caller removing a run erases the same index repeatedly,
    // as trim_after_command does.
    e.items.erase(at);
}

void UndoList::clear() {
    if (!empty()) entries_.reset();
}

void UndoList::erase_front(std::size_t count) {
    (void)take_front(count);
}

std::vector<UndoEntry> UndoList::take_front(std::size_t count) {
    count = std::min(count, size());
    std::vector<UndoEntry> taken;
    if (count == 0) return taken;
    taken.reserve(count);
    Entries& e = entries_.write();
    for (std::size_t i = e.head; i < e.head + count; ++i) {
        e.cost -= e.items[i].cost;
        // The slot stays in the vector until it is closed up, so it is left with an empty entry;
        // otherwise it would go on holding the workbook version just handed over.
        taken.push_back(std::exchange(e.items[i], UndoEntry{}));
    }
    e.head += count;
    // With 100 items, taking one at a time moves only head until it reaches 50, then the other 50
    // shift down once. Taking everything also lands here and empties the vector.
    if (e.head >= e.items.size() - e.head) {
        e.items.erase(e.items.begin(), e.items.begin() + static_cast<std::ptrdiff_t>(e.head));
        e.head = 0;
    }
    return taken;
}

std::uint64_t UndoList::cost_from(std::size_t from) const noexcept {
    // Summing in 128 bits cannot wrap, so the cap is applied once, on return. A `from` at or past
    // the end gives 0.
    unsigned __int128 sum = 0;
    if (from == 0) {
        sum = entries_->cost;
    } else {
        for (std::size_t i = from; i < size(); ++i) sum += (*this)[i].cost;
    }
    return sum > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(sum);
}

std::string_view undo_label(std::string_view title) noexcept {
    constexpr std::string_view ellipsis = "\xE2\x80\xA6";
    while (title.ends_with(ellipsis)) title.remove_suffix(ellipsis.size());
    // The result is a view into the caller's title and lives no longer than that text. Three ASCII
    // dots are not an ellipsis here and stay.
    return title;
}

std::uint64_t undo_entry_cost(const model::Workbook& kept, const model::Workbook& current) {
    std::uint64_t cost = kEntryBaseCost;
    static const model::Sheet empty_sheet("");
    for (std::size_t i = 0; i < kept.sheets.size(); ++i) {
        bool shared = false;
        // Identity is checked against every position, so a sheet that was merely moved adds
        // nothing.
        for (std::size_t j = 0; j < current.sheets.size() && !shared; ++j)
            shared = kept.sheets[i].same(current.sheets[j]);
        if (shared) continue;
        const model::Sheet& mine = *kept.sheets[i];
        // An unshared sheet is measured against whatever now sits at its index, or against an
        // empty sheet when the current version has fewer sheets.
        const model::Sheet& other = i < current.sheets.size() ? *current.sheets[i] : empty_sheet;
        // The spilled values count too: an array result the edit replaced
        // lives on in the kept version alone.
        cost = saturating_add(
            cost,
            saturating_add(kSheetCost, saturating_add(mine.cells().unshared_bytes(other.cells()),
                                                      mine.spill_unshared_bytes(other))));
    }
    if (!kept.macros.same(current.macros))
        cost = saturating_add(cost, model::macros_memory_estimate(*kept.macros));
    return cost;
}

void push_undo_entry(UndoList& list, std::string_view label, WorkbookPtr kept,
                     const model::Workbook& current, Selection selection) {
    // Measured before `kept` is moved into the entry. The figure is then fixed: later edits do not
    // update it.
    const std::uint64_t cost = undo_entry_cost(*kept, current);
    list.push(UndoEntry{std::string(label), std::move(selection), std::move(kept), cost});
}

void push_undo_entry_trimmed(UndoList& list, std::string_view label, WorkbookPtr kept,
                             const model::Workbook& current, Selection selection) {
    push_undo_entry(list, label, std::move(kept), current, std::move(selection));
    trim_undo_list(list);
}

void trim_undo_list(UndoList& list) {
    if (list.size() < 2) return;
    std::uint64_t sum = list.cost_from(0);
    std::size_t drop = 0;
    // The loop only counts; the entries leave together in one take_front. The newest entry
    // survives even if it alone exceeds kMaxUndoBytes.
    while (list.size() - drop > 1 &&
           (list.size() - drop > kMaxUndoEntries || sum > kMaxUndoBytes)) {
        const std::uint64_t c = list[drop].cost;
        // The starting sum may have been capped at UINT64_MAX, so the true costs can add up to
        // more than it; without the floor at 0 it would wrap to a huge value and drop further
        // entries.
        sum = sum > c ? sum - c : 0;
        ++drop;
    }
    // Below the threshold the entries are destroyed on this thread when `dropped` goes out of
    // scope.
    std::vector<UndoEntry> dropped = list.take_front(drop);
    std::uint64_t dropped_cost = 0;
    for (const UndoEntry& entry : dropped) dropped_cost = saturating_add(dropped_cost, entry.cost);
    // A full history of large edits drops the oldest version at every edit:
    // freed here, it would cost the edit as much as a good part of its work.
    if (dropped_cost >= kReleaseBesideBytes) release_value_in_background(std::move(dropped));
}

void trim_undo_history(Engine& engine) {
    for (Document& doc : engine.documents) {
        // An open group's undo_length counts entries from the front of this list, so dropping old
        // ones while it is open would make that length point at the wrong place.
        const bool open = std::any_of(engine.undo_groups.begin(), engine.undo_groups.end(),
                                      [&](const UndoGroup& g) { return g.document == doc.id; });
        if (!open) trim_undo_list(doc.undo);
    }
}

std::vector<std::string> undo_history_labels(const UndoList& list, std::size_t n) {
    std::vector<std::string> labels;
    // i runs one above the index, so the unsigned counter stops at 0 without wrapping; an n beyond
    // the size returns every label.
    for (std::size_t i = list.size(); i > 0 && labels.size() < n; --i)
        labels.push_back(list[i - 1].label);
    return labels;
}

std::vector<std::string> undo_labels(const UndoList& list) {
    return undo_history_labels(list, list.size());
}

std::vector<OpenGroup> open_groups_of(const std::vector<UndoGroup>& groups,
                                      std::uint64_t document) {
    std::vector<OpenGroup> out;
    // The braces follow OpenGroup's field order, which differs from UndoGroup's.
    for (const UndoGroup& g : groups)
        if (g.document == document) out.push_back({g.label, g.workbook, g.id, g.selection});
    return out;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> groups_opened_since(
    const std::vector<UndoGroup>& groups, std::uint64_t first) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    // The bound is inclusive: with `first` 7, ids 5, 7 and 8 give 7 and 8. A group that has
    // already left the list is not reported.
    for (const UndoGroup& g : groups)
        if (g.id >= first) out.emplace_back(g.id, g.document);
    return out;
}

}  // namespace calvix::engine
