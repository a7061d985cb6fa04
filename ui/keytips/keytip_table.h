// ui/keytips/keytip_table.h — the keytip vocabulary: every key sequence
// that reaches a ribbon tab, a command, a dialog or a control, in one table
// (the commands' sequences held by their interface rows) that the tabs,
// menus and keytip mode ask, and the lookups over it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/command_rows/dialog_id.h"

namespace calvix::ui::keytips {

enum class KeytipAction : std::uint64_t {
    Command = 1,
    CommandWithArguments = 2,
    Dialog = 3,
    DialogWithArguments = 4,
    CommandIfPresent = 5,
    OpenControl = 6,
    RibbonTab = 7,
    Group = 8,
};

struct KeytipEntry {
    std::string_view keys;
    std::uint64_t kind = 0;
    // The tab, the command or control id, or a dialog's wire name.
    std::string_view target;
    std::string_view arguments;
    // The dialog a Dialog or DialogWithArguments entry opens (its target is
    // this id's wire name).
    std::optional<DialogId> dialog = std::nullopt;

    // Whether the entry runs `command` (dialog_command(id) for a dialog).
    bool matches_command(std::string_view command) const noexcept;
};

// The command id a dialog's keytips and badges are found by: "dialog:" and
// its wire name. The text lives as long as the program.
std::string_view dialog_command(DialogId dialog);

// Every row: the table's own (tabs, groups, dialogs) in their order, then
// the keytips of the interface rows, row by row, each row's in its order.
std::span<const KeytipEntry> keytip_table();

// The entry of exactly these keys, or none.
const KeytipEntry* keytip_entry(std::string_view keys);
// Whether some entry's keys are longer than `keys` and begin with them.
bool keytip_has_longer(std::string_view keys);
// Whether `keys` only leads on: a group entry, or no entry with longer ones.
bool keytip_is_group(std::string_view keys);
// The key sequences bound to a command, in table order.
std::span<const std::string_view> keytips_for_command(std::string_view command);
// The keys of the first tab entry that selects `tab`, or none.
std::optional<std::string_view> keytip_for_tab(std::string_view tab);
// The lookups' answers are beginnings of the table's own sequences, so they
// live as long as the program and no lookup allocates.

// The badge of a control that runs one command under the keys typed so far.
std::optional<std::string_view> keytip_for_command(std::string_view prefix,
                                                   std::string_view command);
// The one badge of a control that stands for several commands.
std::optional<std::string_view> keytip_for_group(std::string_view prefix,
                                                 std::span<const std::string_view> commands);

// A few sequences, in first-seen order (a menu has at most a few groups;
// further ones are not kept).
struct KeytipList {
    static constexpr std::size_t kCapacity = 16;
    std::array<std::string_view, kCapacity> items{};
    std::size_t size = 0;
    bool contains(std::string_view keys) const noexcept {
        for (std::size_t i = 0; i < size; ++i)
            if (items[i] == keys) return true;
        return false;
    }
    bool push_unique(std::string_view keys) noexcept {
        if (contains(keys) || size == kCapacity) return false;
        items[size++] = keys;
        return true;
    }
    const std::string_view* begin() const noexcept { return items.data(); }
    const std::string_view* end() const noexcept { return items.data() + size; }
};

// The badges of a control whose menu holds several groups.
KeytipList keytip_group_prefixes(std::string_view prefix,
                                 std::span<const std::string_view> commands);

}  // namespace calvix::ui::keytips
