// engine/undo.h — the undo history of a document: UndoEntry, UndoList, the
// open undo groups (UndoGroup) and what ending one leaves for the command
// that ended it (GroupExitMark), with the byte cost and trimming rules.
//
// A history step is a shared handle to an earlier workbook version, so an
// entry keeps alive only what later edits copied. The lists themselves are
// shared copy-on-write: the snapshot a command takes of them is one handle,
// and the list is copied only when it is written while a snapshot holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cow.h"
#include "engine/limits.h"
#include "engine/selection.h"
#include "engine/workbook_ptr.h"

namespace calvix::engine {

class Engine;

struct UndoEntry {
    std::string label;
    Selection selection;
    WorkbookPtr workbook;
    // Estimate of the bytes this entry keeps alive (see push_undo_entry).
    std::uint64_t cost = 0;
};

// A list of undo (or redo) entries, oldest first.
//
// A full list drops its oldest entry on every edit, so the entries sit in a
// vector behind a start offset: dropping from the front releases the entries
// and moves the offset, and the vector is closed up only once the dropped
// part is as long as the rest (each entry moves once per list length). The
// summed byte cost is kept alongside, so trimming reads no entry it keeps.
class UndoList {
  public:
    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }
    const UndoEntry& operator[](std::size_t i) const noexcept;
    std::span<const UndoEntry> entries() const noexcept;

    void push(UndoEntry entry);
    // Keeps the first `n` entries.
    void truncate(std::size_t n);
    void erase(std::size_t index);
    void erase_front(std::size_t count);
    // Removes the oldest `count` entries (at most all) and hands them over,
    // oldest first, for the caller to let go of where it chooses.
    std::vector<UndoEntry> take_front(std::size_t count);
    void clear();
    // The summed byte cost from entry `from` on (saturating).
    std::uint64_t cost_from(std::size_t from) const noexcept;

    // True when both share the very same list.
    bool same(const UndoList& other) const noexcept { return entries_.same(other.entries_); }

  private:
    struct Entries {
        std::vector<UndoEntry> items;
        // The entries before this one were dropped (and hold nothing).
        std::size_t head = 0;
        // The exact sum of the live entries' costs (no saturation below
        // 2^128, far beyond any list).
        unsigned __int128 cost = 0;

        Entries() = default;
        // A copy holds the live entries alone.
        Entries(const Entries& other);
        Entries(Entries&&) noexcept = default;
        Entries& operator=(const Entries& other);
        Entries& operator=(Entries&&) noexcept = default;
    };

    Cow<Entries> entries_;
};

// One open group of commands that end as one undo step or roll back.
struct UndoGroup {
    bool recording = false;
    std::uint64_t recording_number = 0;
    std::uint64_t sequence = 0;
    std::string label;
    Selection selection;
    UndoList redo;
    WorkbookPtr workbook;
    std::uint64_t id = 0;
    std::uint64_t document = 0;
    std::size_t undo_length = 0;
};

// What ending or cancelling a group leaves for the command that did it.
struct GroupExitMark {
    Selection selection;
    WorkbookPtr workbook;
    std::uint64_t document = 0;
    std::size_t undo_length = 0;
    bool changed = false;
};

// A copy of an open group, as run_command notes them at a command's start.
struct OpenGroup {
    std::string label;
    WorkbookPtr workbook;
    std::uint64_t id = 0;
    Selection selection;
};

// The label with every trailing horizontal ellipsis (U+2026) removed.
std::string_view undo_label(std::string_view title) noexcept;

// The byte cost of keeping `kept` while `current` is the document's version:
// 832, plus per kept sheet not shared anywhere in `current` 1,016 and the
// bytes its cell store and its spilled values (Sheet::spill_unshared_bytes)
// hold apart from `current`'s sheet at the same position, plus the kept
// macro list's size when it is not shared.
std::uint64_t undo_entry_cost(const model::Workbook& kept, const model::Workbook& current);

// Appends an entry with its byte cost; neither trims nor touches redo.
void push_undo_entry(UndoList& list, std::string_view label, WorkbookPtr kept,
                     const model::Workbook& current, Selection selection);
// push_undo_entry, then trims that list to the limits.
void push_undo_entry_trimmed(UndoList& list, std::string_view label, WorkbookPtr kept,
                             const model::Workbook& current, Selection selection);
// Entries or lists let go of that keep at least this many bytes alive (by
// their byte cost) are destroyed on the release thread, so that the command
// that let go of them does not wait while millions of small blocks are freed.
inline constexpr std::uint64_t kReleaseBesideBytes = 4u << 20;

// Removes the oldest entries while the list is over either limit, keeping
// at least one entry; what they alone kept alive is freed beside when it
// reaches kReleaseBesideBytes.
void trim_undo_list(UndoList& list);
// Trims the undo list of every document that has no open undo group.
void trim_undo_history(Engine& engine);

// The labels of the newest `n` entries, newest first.
std::vector<std::string> undo_history_labels(const UndoList& list, std::size_t n);
// The labels of all entries, newest first.
std::vector<std::string> undo_labels(const UndoList& list);
// Copies of the groups open on document `document`, in group order.
std::vector<OpenGroup> open_groups_of(const std::vector<UndoGroup>& groups, std::uint64_t document);
// (group id, document id) of the groups whose id is at least `first`.
std::vector<std::pair<std::uint64_t, std::uint64_t>> groups_opened_since(
    const std::vector<UndoGroup>& groups, std::uint64_t first);

}  // namespace calvix::engine
