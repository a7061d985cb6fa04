// ui/command_rows/interface_row.cpp — the check of a table of interface rows.
#include "ui/command_rows/interface_row.h"

#include <map>
#include <set>

namespace calvix::ui {

namespace {

// Checks a whole table of interface rows and stops at the first problem, returned as a sentence
// that names the row. One pass over the rows gathers the ids and keytips seen so far and compares
// each row's ribbon place and chords with the rows up to it. Only then are the outside uses looked
// up, since they need the complete set of ids.
std::string quoted(std::string_view id) {
    return "\"" + std::string(id) + "\"";
}

bool shifts_overlap(ChordShift a, ChordShift b) noexcept {
    // No and Yes are the only pair that can't both match one press.
    return a == ChordShift::Any || b == ChordShift::Any || a == b;
}

bool shadows(const KeyChord& a, const KeyChord& b) noexcept {
    // Unused slots are all alike, so without the used() tests any two of them would clash. Params
    // are left out: a press can't choose between two chords that differ only there. The same press
    // in both tables is allowed.
    return a.used() && b.used() && a.table == b.table && a.key == b.key && a.mods == b.mods &&
           shifts_overlap(a.shift, b.shift);
}

std::string_view kind_word(RowKind kind) noexcept {
    // Called only for rows that are not commands, so two words are enough.
    return kind == RowKind::Later ? "a later version's" : "a ribbon control's";
}

// A ribbon button names its group, its kind and its tooltip (the label may
// be empty: an icon-only button) and an icon button its width, holds a
// position no earlier button of its tab holds, and opens only a dialog of
// the catalogue.
calvix::Expected<void, std::string> check_place(std::span<const InterfaceRow> rows, std::size_t i,
                                                const std::set<std::string_view>& catalogue) {
    const RibbonPlace& place = rows[i].place;
    if (place.tab.empty()) return {};
    // The label is not required, but the tooltip is, because it names an icon-only button.
    if (place.group.empty() || place.button == RibbonButton::None || place.tooltip.empty())
        return std::unexpected("'s button on " + quoted(place.tab) +
                               " lacks its group, kind or tooltip");
    if (place.button == RibbonButton::Icon && place.width == 0)
        return std::unexpected("'s icon button on " + quoted(place.tab) + " has no width");
    if (place.opens && !catalogue.contains(dialog_wire_name(*place.opens)))
        return std::unexpected("'s button opens " + quoted(dialog_wire_name(*place.opens)) +
                               ", which is no dialog");
    // Looking only at earlier rows tests each pair once and keeps a row from clashing with itself.
    // Rows without a button can't match, as the tab here is not empty.
    for (std::size_t j = 0; j < i; ++j)
        if (rows[j].place.tab == place.tab && rows[j].place.order == place.order)
            return std::unexpected("'s button on " + quoted(place.tab) + " is at the place of " +
                                   quoted(rows[j].id) + "'s");
    return {};
}

}  // namespace

calvix::Expected<void, std::string> check_interface_rows(std::span<const InterfaceRow> rows,
                                                         bool (*is_command)(std::string_view id),
                                                         std::span<const std::string_view> dialogs,
                                                         std::span<const RowUse> uses) {
    // The set holds views, so the texts behind `dialogs` must stay alive during the call.
    const std::set<std::string_view> catalogue(dialogs.begin(), dialogs.end());
    std::set<std::string_view> seen;
    std::map<std::string_view, std::string_view> keytips;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InterfaceRow& row = rows[i];
        // Rows are counted from 1 in messages.
        const std::string at = "interface row " + std::to_string(i + 1);
        if (row.id.empty()) return std::unexpected(at + " has no id");
        if (!seen.insert(row.id).second)
            return std::unexpected(at + " repeats the id " + quoted(row.id));
        const bool command = is_command(row.id);
        if (row.kind == RowKind::Command && !command)
            return std::unexpected(at + ": " + quoted(row.id) + " is no command");
        // Catches a reserved id that has since become a command: its row must then change kind.
        if (row.kind != RowKind::Command && command)
            return std::unexpected(at + ": " + quoted(row.id) + " is a command now, not " +
                                   std::string(kind_word(row.kind)) + " id");
        if (row.dialog.id && !catalogue.contains(dialog_wire_name(*row.dialog.id)))
            return std::unexpected(at + ": " + quoted(row.id) + " opens " +
                                   quoted(dialog_wire_name(*row.dialog.id)) +
                                   ", which is no dialog");
        // The error begins with "'s", so it reads on from the quoted id.
        if (auto placed = check_place(rows, i, catalogue); !placed)
            return std::unexpected(at + ": " + quoted(row.id) + placed.error());
        for (const RowKeytip& keytip : row.keytips) {
            if (!keytip.used()) continue;
            // A failed emplace leaves the first owner in the map, which the message then names.
            if (!keytips.emplace(keytip.keys, row.id).second)
                return std::unexpected(at + ": the keytip " + quoted(keytip.keys) + " of " +
                                       quoted(row.id) + " is already " +
                                       quoted(keytips[keytip.keys]) + "'s");
        }
        for (const KeyChord& chord : row.chords)
            for (std::size_t j = 0; j <= i; ++j)
                for (const KeyChord& other : rows[j].chords) {
                    // Reached only within the row itself, where it leaves the earlier slots as the
                    // ones compared. A row that repeats its own chord is therefore reported too.
                    if (&other == &chord) break;
                    if (shadows(chord, other))
                        return std::unexpected(at + ": a key of " + quoted(row.id) +
                                               " is already " + quoted(rows[j].id) + "'s");
                }
    }
    for (const RowUse& use : uses) {
        if (use.dialog) {
            if (!catalogue.contains(use.id))
                return std::unexpected(use.where + " opens " + quoted(use.id) +
                                       ", which is no dialog");
            // A dialog name is not a command id, so it must not go on to the row lookup.
            continue;
        }
        if (!seen.contains(use.id))
            return std::unexpected(use.where + " names " + quoted(use.id) +
                                   ", which no interface row has");
    }
    return {};
}

}  // namespace calvix::ui
