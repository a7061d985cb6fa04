// ui/keytips/keytip_table.cpp — the keytip table: the sequences that reach a
// tab, a group or a dialog, in the order that decides ties and the
// first-seen order of badges, then the keytips the commands' interface rows
// hold; and its lookups through indexes built once (by keys, by command and
// by proper prefix).
//
// A command's keytip is its row's, as its keys and its button are: only the
// sequences that name no command live here.
#include "ui/keytips/keytip_table.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "ui/command_rows/interface_rows.h"

namespace calvix::ui::keytips {

namespace {

// What a dialog's command id begins with, before the dialog's wire name.
constexpr std::string_view kDialogPrefix = "dialog:";

// A row that opens a dialog, with the arguments' JSON text, if any.
constexpr KeytipEntry dialog_tip(std::string_view keys, DialogId dialog,
                                 std::string_view arguments = {}) {
    const KeytipAction kind =
        arguments.empty() ? KeytipAction::Dialog : KeytipAction::DialogWithArguments;
    return {keys, static_cast<std::uint64_t>(kind), dialog_wire_name(dialog), arguments, dialog};
}

// The table's own rows: tabs, groups and dialogs.
constexpr KeytipEntry kKeytipTableRows[] = {
    {"F", 7, "File", ""},
    {"H", 7, "Home", ""},
    {"N", 7, "Insert", ""},
    {"JI", 7, "Draw", ""},
    {"P", 7, "Page Layout", ""},
    {"M", 7, "Formulas", ""},
    {"A", 7, "Data", ""},
    {"R", 7, "Review", ""},
    {"W", 7, "View", ""},
    {"E", 7, "Home", ""},
    {"O", 7, "Home", ""},
    dialog_tip("HVS", DialogId::PasteSpecial),
    dialog_tip("ES", DialogId::PasteSpecial),
    {"HB", 8, "", ""},
    dialog_tip("HBM", DialogId::FormatCells, "{\"tab\":\"Border\"}"),
    dialog_tip("HDD", DialogId::DeleteCells),
    dialog_tip("HFDF", DialogId::Find),
    dialog_tip("HFDG", DialogId::GoTo),
    dialog_tip("HFDR", DialogId::Find),
    dialog_tip("HFDS", DialogId::GoToSpecial),
    {"HFI", 8, "", ""},
    dialog_tip("HFIS", DialogId::Series),
    dialog_tip("HFM", DialogId::FormatCells),
    dialog_tip("HIE", DialogId::InsertCells),
    dialog_tip("HII", DialogId::InsertCells),
    {"HJ", 8, "", ""},
    {"HL", 8, "", ""},
    {"HLC", 8, "", ""},
    {"HM", 8, "", ""},
    dialog_tip("HOD", DialogId::DefaultWidth),
    dialog_tip("HOH", DialogId::RowHeight),
    dialog_tip("HOM", DialogId::MoveSheet),
    dialog_tip("HOP", DialogId::ProtectSheet),
    dialog_tip("HOR", DialogId::RenameSheet),
    dialog_tip("HOW", DialogId::ColumnWidth),
    {"HT", 8, "", ""},
    {"HU", 8, "", ""},
    {"HV", 8, "", ""},
    {"HW", 8, "", ""},
    dialog_tip("NCM", DialogId::Comment),
    {"NF", 8, "", ""},
    {"NFP", 8, "", ""},
    dialog_tip("NH1", DialogId::HeaderFooter),
    dialog_tip("NI2", DialogId::InsertLink),
    {"NP", 8, "", ""},
    {"NZK", 8, "", ""},
    dialog_tip("NZKSL", DialogId::Sparkline),
    dialog_tip("NZKSO", DialogId::Sparkline),
    dialog_tip("NZKSW", DialogId::Sparkline),
    {"PB", 8, "", ""},
    {"PM", 8, "", ""},
    {"PR", 8, "", ""},
    dialog_tip("PSP", DialogId::PageSetup),
    {"PTH", 8, "", ""},
    {"MA", 8, "", ""},
    dialog_tip("MF", DialogId::InsertFunction),
    {"MI", 8, "", ""},
    {"MK", 8, "", ""},
    dialog_tip("MKK", DialogId::ErrorChecking),
    dialog_tip("MM", DialogId::DefineName),
    dialog_tip("MN", DialogId::NameManager),
    {"MS", 8, "", ""},
    dialog_tip("MSP", DialogId::PasteName),
    {"MU", 8, "", ""},
    dialog_tip("MV", DialogId::EvaluateFormula),
    {"MX", 8, "", ""},
    dialog_tip("AB", DialogId::Subtotal),
    dialog_tip("AE", DialogId::TextToColumns),
    {"AF1", 8, "", ""},
    {"AG", 8, "", ""},
    dialog_tip("AM", DialogId::RemoveDuplicates),
    {"APN", 8, "", ""},
    dialog_tip("AQ", DialogId::AdvancedFilter),
    {"AR", 8, "", ""},
    dialog_tip("ASS", DialogId::Sort),
    {"AU", 8, "", ""},
    {"AV", 8, "", ""},
    {"AW", 8, "", ""},
    dialog_tip("AWG", DialogId::GoalSeek),
    dialog_tip("AWS", DialogId::ScenarioManager),
    dialog_tip("AWT", DialogId::DataTable),
    dialog_tip("RA1", DialogId::Accessibility),
    dialog_tip("RC", DialogId::Comment),
    dialog_tip("RPS", DialogId::ProtectSheet),
    dialog_tip("RS", DialogId::Spelling),
    {"WF", 8, "", ""},
    {"WM", 8, "", ""},
    dialog_tip("WMR", DialogId::RecordMacro),
    dialog_tip("WMV", DialogId::Macros),
    dialog_tip("WQ", DialogId::Zoom),
};

// What a row's keytip does, by the row's kind and the keytip's own word.
KeytipAction row_keytip_action(const InterfaceRow& row, const RowKeytip& keytip) {
    if (row.kind == RowKind::Control || keytip.opens_control) return KeytipAction::OpenControl;
    if (row.kind == RowKind::Later) return KeytipAction::CommandIfPresent;
    return keytip.params.empty() ? KeytipAction::Command : KeytipAction::CommandWithArguments;
}

}  // namespace

std::span<const KeytipEntry> keytip_table() {
    // Built once: the rows are constant, and every lookup's index points
    // into this table.
    static const std::vector<KeytipEntry> table = [] {
        std::vector<KeytipEntry> out(std::begin(kKeytipTableRows), std::end(kKeytipTableRows));
        for (const InterfaceRow& row : interface_rows())
            for (const RowKeytip& keytip : row.keytips)
                if (keytip.used())
                    out.push_back({keytip.keys,
                                   static_cast<std::uint64_t>(row_keytip_action(row, keytip)),
                                   row.id, keytip.params});
        return out;
    }();
    return table;
}

std::string_view dialog_command(DialogId dialog) {
    // Built once, one text per id; the badges' lookups key their cache by
    // where the text lies.
    static const std::array<std::string, model::enum_count<DialogId>()> commands = [] {
        std::array<std::string, model::enum_count<DialogId>()> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = std::string(kDialogPrefix) +
                     std::string(dialog_wire_name(*model::enum_from_index<DialogId>(i)));
        return out;
    }();
    return commands[static_cast<std::size_t>(dialog)];
}

bool KeytipEntry::matches_command(std::string_view command) const noexcept {
    switch (static_cast<KeytipAction>(kind)) {
        case KeytipAction::Command:
        case KeytipAction::CommandWithArguments:
        case KeytipAction::CommandIfPresent:
        case KeytipAction::OpenControl:
            return target == command;
        case KeytipAction::Dialog:
        case KeytipAction::DialogWithArguments:
            return dialog && command.starts_with(kDialogPrefix) &&
                   command.substr(kDialogPrefix.size()) == dialog_wire_name(*dialog);
        default:
            return false;
    }
}

namespace {

struct Index {
    std::unordered_map<std::string_view, const KeytipEntry*> by_keys;
    // Every proper prefix of every sequence.
    std::unordered_set<std::string_view> prefixes;
    // The sequences keytip_is_group answers true for, in one set: the badge
    // walks ask this for every candidate head.
    std::unordered_set<std::string_view> groups;
    std::unordered_map<std::string_view, std::vector<std::string_view>> by_command;

    Index() {
        for (const KeytipEntry& e : keytip_table()) {
            by_keys.emplace(e.keys, &e);
            for (std::size_t n = 0; n < e.keys.size(); ++n) prefixes.insert(e.keys.substr(0, n));
            switch (static_cast<KeytipAction>(e.kind)) {
                case KeytipAction::RibbonTab:
                case KeytipAction::Group:
                    break;
                case KeytipAction::Dialog:
                case KeytipAction::DialogWithArguments:
                    if (e.dialog) by_command[dialog_command(*e.dialog)].push_back(e.keys);
                    break;
                default:
                    by_command[e.target].push_back(e.keys);
            }
        }
        // A sequence with a row of its own is a group when the row says so;
        // one without is a group when longer sequences begin with it.
        for (const auto& [keys, e] : by_keys)
            if (e->kind == static_cast<std::uint64_t>(KeytipAction::Group)) groups.insert(keys);
        for (const std::string_view p : prefixes)
            if (!by_keys.contains(p)) groups.insert(p);
    }
};

const Index& keytip_index() {
    static const Index built;
    return built;
}

bool longer_and_begins(std::string_view keys, std::string_view prefix) {
    return keys.size() > prefix.size() && keys.starts_with(prefix);
}

}  // namespace

const KeytipEntry* keytip_entry(std::string_view keys) {
    const auto& by_keys = keytip_index().by_keys;
    const auto it = by_keys.find(keys);
    return it == by_keys.end() ? nullptr : it->second;
}

bool keytip_has_longer(std::string_view keys) {
    return keytip_index().prefixes.contains(keys);
}

bool keytip_is_group(std::string_view keys) {
    return keytip_index().groups.contains(keys);
}

std::span<const std::string_view> keytips_for_command(std::string_view command) {
    // The ribbon asks for the same ids, from the same static lists, every
    // frame and many times in one: a small cache keyed by where the id's
    // text lies skips the hashing. A hit is checked against the index's own
    // copy of the id, so a reused address with another text is a miss.
    struct Cached {
        const char* at = nullptr;
        std::string_view id;
        std::span<const std::string_view> keys;
    };
    // The slot comes from the address's bits mixed by a multiplication, not
    // from its low bits: the lists' literals lie at strides that the linker
    // chooses, and low bits alone let a few of them share one slot.
    thread_local std::array<Cached, 64> cache{};
    const std::uint64_t mixed =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(command.data())) *
        0x9E3779B97F4A7C15ull;
    Cached& slot = cache[mixed >> 58];
    if (slot.at == command.data() && slot.id == command) return slot.keys;
    const auto& by_command = keytip_index().by_command;
    const auto it = by_command.find(command);
    if (it == by_command.end()) return {};
    slot = Cached{command.data(), it->first, it->second};
    return it->second;
}

std::optional<std::string_view> keytip_for_tab(std::string_view tab) {
    // Eleven tab rows among the first; the walk stops at the first match.
    for (const KeytipEntry& e : keytip_table())
        if (e.kind == static_cast<std::uint64_t>(KeytipAction::RibbonTab) && e.target == tab)
            return e.keys;
    return std::nullopt;
}

std::optional<std::string_view> keytip_for_command(std::string_view prefix,
                                                   std::string_view command) {
    std::optional<std::string_view> common;
    for (const std::string_view keys : keytips_for_command(command)) {
        if (!longer_and_begins(keys, prefix)) continue;
        if (!common) {
            common = keys;
            continue;
        }
        std::size_t n = 0;
        while (n < common->size() && n < keys.size() && (*common)[n] == keys[n]) ++n;
        common = common->substr(0, n);
    }
    if (!common || common->size() <= prefix.size()) return std::nullopt;
    return common;
}

std::optional<std::string_view> keytip_for_group(std::string_view prefix,
                                                 std::span<const std::string_view> commands) {
    // 1. The sequences that go on from the prefix (the counting below walks
    // the commands again instead of keeping them). Each command's sequences
    // are looked up once: the walks run up to three times and more.
    constexpr std::size_t kKept = 16;
    std::array<std::span<const std::string_view>, kKept> looked_up;
    const std::size_t kept = std::min(commands.size(), kKept);
    for (std::size_t i = 0; i < kept; ++i) looked_up[i] = keytips_for_command(commands[i]);
    const auto each = [&](auto&& f) {
        for (std::size_t i = 0; i < commands.size(); ++i)
            for (const std::string_view keys :
                 i < kept ? looked_up[i] : keytips_for_command(commands[i]))
                if (longer_and_begins(keys, prefix)) f(keys);
    };
    // 2. The candidates: one key more, else the group heads one key on.
    KeytipList candidates;
    bool any = false;
    each([&](std::string_view keys) {
        any = true;
        if (keys.size() == prefix.size() + 1) candidates.push_unique(keys);
    });
    if (!any) return std::nullopt;
    if (candidates.size == 0)
        each([&](std::string_view keys) {
            const std::string_view head = keys.substr(0, prefix.size() + 1);
            if (!candidates.contains(head) && keytip_is_group(head)) candidates.push_unique(head);
        });
    // 3. The candidate that begins the most sequences; the earlier on a tie.
    std::optional<std::string_view> best;
    std::size_t best_count = 0;
    for (const std::string_view candidate : candidates) {
        std::size_t count = 0;
        each([&](std::string_view keys) { count += keys.starts_with(candidate); });
        if (!best || count > best_count) {
            best = candidate;
            best_count = count;
        }
    }
    return best;
}

KeytipList keytip_group_prefixes(std::string_view prefix,
                                 std::span<const std::string_view> commands) {
    KeytipList kept;
    for (const std::string_view command : commands)
        for (const std::string_view keys : keytips_for_command(command)) {
            if (keys.size() < prefix.size() + 2 || !keys.starts_with(prefix)) continue;
            const std::string_view head = keys.substr(0, prefix.size() + 1);
            if (!kept.contains(head) && keytip_is_group(head)) kept.push_unique(head);
        }
    return kept;
}

}  // namespace calvix::ui::keytips
