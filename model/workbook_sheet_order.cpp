// model/workbook_sheet_order.cpp — Workbook: inserting, removing and moving
// sheets, with the sheet-scoped names and the active sheet kept on the
// sheets they named.
#include <algorithm>
#include <string>
#include <utility>

#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::model {

namespace {

// Renumbers every sheet-scoped name through `map` (old position to new, or
// none for a name that goes), dropping the names that go. The list is copied
// only when some scope changes.
template <class Map>
void renumber_scopes(Cow<std::vector<DefinedName>>& names, Map map) {
    const std::vector<DefinedName>& read = *names;
    // A map result of none also differs from the scope held, so a name about to be dropped counts
    // as a change. Scanning through the const reference leaves the list shared when nothing moves.
    const bool any = std::any_of(read.begin(), read.end(), [&](const DefinedName& n) {
        return n.scope && map(*n.scope) != n.scope;
    });
    if (!any) return;
    std::vector<DefinedName>& list = names.write();
    std::erase_if(list, [&](DefinedName& n) {
        if (!n.scope) return false;
        const std::optional<std::uint64_t> to = map(*n.scope);
        if (!to) return true;
        n.scope = *to;
        return false;
    });
}

}  // namespace

calvix::Expected<std::size_t, std::string> Workbook::insert_sheet(std::size_t index,
                                                                  std::string_view name) {
    // Checked before the sheet is built; the overload called below checks again, because it also
    // takes sheets made elsewhere.
    if (auto checked = check_sheet_name(name); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    return insert_sheet(index, SheetPtr::make(std::string(name)));
}

calvix::Expected<std::size_t, std::string> Workbook::insert_sheet(std::size_t index,
                                                                  SheetPtr sheet) {
    if (auto checked = check_sheet_name(sheet->name); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    const std::size_t p = std::min(index, sheets.size());
    // An index at or past the end becomes an append, which shifts no existing position, so no
    // scope or active index needs renumbering here.
    if (p == sheets.size()) return add_sheet(std::move(sheet));
    sheets.items_.insert(sheets.items_.begin() + static_cast<std::ptrdiff_t>(p), std::move(sheet));
    names_.reordered();
    // Sheets from p onward moved up one. Inserting at 1 turns scopes 0, 1, 2 into 0, 2, 3.
    renumber_scopes(
        names, [p](std::uint64_t s) -> std::optional<std::uint64_t> { return s >= p ? s + 1 : s; });
    if (active_sheet.get() >= p) active_sheet.set(active_sheet.get() + 1);
    return p;
}

calvix::Expected<void, std::string> Workbook::remove_sheet(std::size_t index) {
    if (index >= sheets.size()) [[unlikely]]
        sheet_out_of_range(index);
    // Refused before anything is changed, so a failed call leaves the workbook as it was.
    if (sheets.size() == 1) return std::unexpected(std::string("A workbook must keep one sheet."));
    sheets.items_.erase(sheets.items_.begin() + static_cast<std::ptrdiff_t>(index));
    names_.reordered();
    // Names scoped to the removed sheet go with it, and later scopes close the gap: removing 1
    // drops scope 1 and turns 2 into 1.
    renumber_scopes(names, [index](std::uint64_t s) -> std::optional<std::uint64_t> {
        if (s == index) return std::nullopt;
        return s > index ? s - 1 : s;
    });
    const std::uint64_t a = active_sheet.get();
    const std::uint64_t count = sheets.size();
    // When the active sheet itself goes, its position stays and the next sheet becomes active,
    // unless it was the last. With three sheets, active 2 and index 2, count is 2 and the result
    // is 1. The test for 0 keeps the unsigned subtraction from wrapping.
    if (a >= count || a > index) active_sheet.set(std::min(count - 1, a == 0 ? 0 : a - 1));
    return {};
}

std::size_t Workbook::move_sheet(std::size_t from, std::size_t to) {
    if (from >= sheets.size()) [[unlikely]]
        sheet_out_of_range(from);
    const std::size_t w = std::min(to, sheets.size() - 1);
    if (w == from) return w;
    auto& items = sheets.items_;
    const auto at = [&](std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    // Rotating only the span between the two positions keeps the other sheets in order. For A B C
    // D, moving 3 to 1 gives A D B C, and moving 1 to 3 gives A C D B.
    if (w < from)
        std::rotate(at(w), at(from), at(from + 1));
    else
        std::rotate(at(from), at(from + 1), at(w + 1));
    names_.reordered();
    // Must describe the same permutation as the rotation above. Moving 3 to 1 maps 3 to 1, 1 to 2
    // and 2 to 3, and leaves 0 alone.
    const auto moved = [from, w](std::uint64_t s) -> std::uint64_t {
        if (s == from) return w;
        if (w < from && s >= w && s < from) return s + 1;
        if (w > from && s > from && s <= w) return s - 1;
        return s;
    };
    // The result always holds a position, so a move drops no name.
    renumber_scopes(names,
                    [&](std::uint64_t s) -> std::optional<std::uint64_t> { return moved(s); });
    active_sheet.set(moved(active_sheet.get()));
    return w;
}

}  // namespace calvix::model
