// The keytip table against its rows as written down (a fixture file kept
// apart from the code), whether the table or the commands' interface rows
// hold them, and the indexed lookups against a plain walk of the table.
#include "ui/keytips/keytip_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "test_support/test_paths.h"
#include "ui/command_rows/interface_rows.h"

namespace calvix::ui::keytips {
namespace {

std::vector<std::vector<std::string>> fixture_rows() {
    std::ifstream in(std::string(calvix::test_paths::test_data()) + "/keytip_rows.tsv");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, '\t')) fields.push_back(field);
        while (fields.size() < 4) fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

using Row = std::vector<std::string>;

Row row_of(const KeytipEntry& e) {
    return {std::string(e.keys), std::to_string(e.kind), std::string(e.target),
            std::string(e.arguments)};
}

// The table holds exactly the written rows, wherever each lives (the table's
// own, or a command's interface row), and the sequences of one command or
// dialog come in the written order, which decides its badge's ties.
TEST(KeytipTable, HoldsTheWrittenRowsEachTargetsInOrder) {
    const auto rows = fixture_rows();
    ASSERT_EQ(rows.size(), keytip_table().size());
    std::set<Row> written(rows.begin(), rows.end());
    for (const KeytipEntry& e : keytip_table()) EXPECT_EQ(written.erase(row_of(e)), 1u) << e.keys;
    EXPECT_TRUE(written.empty());
    std::map<std::string, std::vector<std::string>> written_order, table_order;
    for (const Row& r : rows) written_order[r[1] + " " + r[2]].push_back(r[0]);
    for (const KeytipEntry& e : keytip_table())
        table_order[std::to_string(e.kind) + " " + std::string(e.target)].emplace_back(e.keys);
    EXPECT_EQ(table_order, written_order);
}

// A keytip that reaches a command is its row's, so adding a command's
// keytip touches only that row.
TEST(KeytipTable, EveryCommandsKeytipIsHeldByItsRow) {
    for (const KeytipEntry& e : keytip_table()) {
        if (e.kind == 3 || e.kind == 4 || e.kind == 7 || e.kind == 8) continue;
        const InterfaceRow* row = find_interface_row(e.target);
        ASSERT_NE(row, nullptr) << e.keys;
        EXPECT_TRUE(std::ranges::any_of(row->keytips, [&](const RowKeytip& k) {
            return k.keys == e.keys && k.params == e.arguments;
        })) << e.keys;
    }
}

TEST(KeytipTable, SequencesAreUniqueShortAndOfLettersAndDigits) {
    std::set<std::string_view> seen;
    for (const KeytipEntry& e : keytip_table()) {
        EXPECT_TRUE(seen.insert(e.keys).second) << e.keys;
        EXPECT_GE(e.keys.size(), 1u);
        EXPECT_LE(e.keys.size(), 5u);
        for (const char c : e.keys)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << e.keys;
        if (!e.arguments.empty())
            EXPECT_TRUE(nlohmann::json::parse(e.arguments, nullptr, false).is_object()) << e.keys;
    }
    // Both text box rows stay, though "NZT" acts before "NZTX" is reached.
    EXPECT_TRUE(seen.contains("NZT"));
    EXPECT_TRUE(seen.contains("NZTX"));
}

// A plain walk of the table, for comparison with the indexed lookups.
std::vector<std::string_view> walk_for_command(std::string_view command) {
    std::vector<std::string_view> out;
    for (const KeytipEntry& e : keytip_table())
        if (e.matches_command(command)) out.push_back(e.keys);
    return out;
}
bool walk_has_longer(std::string_view keys) {
    for (const KeytipEntry& e : keytip_table())
        if (e.keys.size() > keys.size() && e.keys.starts_with(keys)) return true;
    return false;
}

TEST(KeytipTable, IndexedLookupsEqualAWalkOfTheTable) {
    std::set<std::string> commands;
    std::set<std::string> prefixes;
    for (const KeytipEntry& e : keytip_table()) {
        if (e.kind == 3 || e.kind == 4)
            commands.insert("dialog:" + std::string(e.target));
        else if (e.kind != 7 && e.kind != 8)
            commands.insert(std::string(e.target));
        for (std::size_t n = 0; n <= e.keys.size(); ++n)
            prefixes.insert(std::string(e.keys.substr(0, n)));
    }
    for (const std::string& c : commands) {
        const auto found = keytips_for_command(c);
        EXPECT_EQ(std::vector<std::string_view>(found.begin(), found.end()), walk_for_command(c))
            << c;
    }
    for (const std::string& p : prefixes) {
        EXPECT_EQ(keytip_has_longer(p), walk_has_longer(p)) << p;
        const KeytipEntry* walked = nullptr;
        for (const KeytipEntry& e : keytip_table())
            if (e.keys == p) walked = &e;
        EXPECT_EQ(keytip_entry(p), walked) << p;
        // A sequence with a row is a group when its row is; without one,
        // when longer sequences begin with it.
        const KeytipEntry* first = nullptr;
        for (const KeytipEntry& e : keytip_table())
            if (e.keys == p && !first) first = &e;
        EXPECT_EQ(keytip_is_group(p), first ? first->kind == 8 : walk_has_longer(p)) << p;
    }
    EXPECT_TRUE(keytips_for_command("home.noSuchThing").empty());
}

TEST(KeytipTable, AReusedBufferHoldingAnotherIdFindsThatIdsSequences) {
    // Ids of one length, looked up one after another from the same memory,
    // as a caller's reused text buffer would hand them over.
    std::vector<std::string> ids;
    for (const KeytipEntry& e : keytip_table())
        if (e.kind != 3 && e.kind != 4 && e.kind != 7 && e.kind != 8 && e.target.size() == 9 &&
            std::find(ids.begin(), ids.end(), e.target) == ids.end())
            ids.emplace_back(e.target);
    ASSERT_GE(ids.size(), 2u);
    std::string buffer(9, ' ');
    for (int round = 0; round < 2; ++round)
        for (const std::string& id : ids) {
            buffer.replace(0, 9, id);
            const auto found = keytips_for_command(buffer);
            EXPECT_EQ(std::vector<std::string_view>(found.begin(), found.end()),
                      walk_for_command(id))
                << id;
        }
    buffer.replace(0, 9, "home.xxxx");
    EXPECT_TRUE(keytips_for_command(buffer).empty());
}

// Every dialog entry holds the id it opens, its target is that id's wire
// name, and it is found by the id's command, never by the bare name.
TEST(KeytipTable, DialogEntriesHoldTheIdTheyOpen) {
    std::size_t dialogs = 0;
    for (const KeytipEntry& e : keytip_table()) {
        EXPECT_EQ(e.dialog.has_value(), e.kind == 3 || e.kind == 4) << e.keys;
        if (!e.dialog) continue;
        ++dialogs;
        EXPECT_EQ(e.target, dialog_wire_name(*e.dialog)) << e.keys;
        EXPECT_TRUE(e.matches_command(dialog_command(*e.dialog))) << e.keys;
        EXPECT_FALSE(e.matches_command(e.target)) << e.keys;
    }
    EXPECT_GT(dialogs, 0u);
}

// Each id's command is "dialog:" and its wire name, one text per id for
// the program's life (the badges' cache keys by where it lies).
TEST(KeytipTable, DialogCommandsAreOneLastingTextPerId) {
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < model::enum_count<DialogId>(); ++i) {
        const DialogId id = *model::enum_from_index<DialogId>(i);
        const std::string_view command = dialog_command(id);
        EXPECT_EQ(command, "dialog:" + std::string(dialog_wire_name(id)));
        EXPECT_EQ(dialog_command(id).data(), command.data());
        EXPECT_TRUE(seen.insert(command).second) << command;
    }
}

TEST(KeytipTable, Lookups) {
    using V = std::vector<std::string_view>;
    const auto seq = [](std::span<const std::string_view> s) { return V(s.begin(), s.end()); };
    EXPECT_EQ(seq(keytips_for_command("dialog:find")), (V{"HFDF", "HFDR"}));
    EXPECT_EQ(keytip_for_command("", "home.autofitColumnWidth"), std::nullopt);
    EXPECT_EQ(keytip_for_command("H", "home.autofitColumnWidth"), "HOI");
    EXPECT_EQ(keytip_for_command("HA", "home.alignRight"), "HAR");
    EXPECT_EQ(keytip_for_command("HAR", "home.alignRight"), std::nullopt);
    EXPECT_EQ(keytip_for_command("H", "home.bold"), "H1");
    EXPECT_EQ(keytip_for_command("N", "home.bold"), std::nullopt);
    constexpr std::array<std::string_view, 3> kConditional = {
        "home.conditionalFormat", "home.manageRules", "home.clearRules"};
    EXPECT_EQ(keytip_for_group("H", kConditional), "HL");
    // With nothing typed the only head is the tab "H", which is no group.
    EXPECT_EQ(keytip_for_group("", kConditional), std::nullopt);
    constexpr std::array<std::string_view, 6> kFill = {"edit.fillDown", "edit.fillRight",
                                                       "edit.fillUp",   "edit.fillLeft",
                                                       "dialog:series", "edit.flashFill"};
    // "HFI" leads to the fill commands; "AFF" (Flash Fill on Data) is no
    // Home badge.
    const auto list = [](const KeytipList& l) {
        return std::vector<std::string_view>(l.begin(), l.end());
    };
    EXPECT_EQ(list(keytip_group_prefixes("H", kFill)), (std::vector<std::string_view>{"HF"}));
    EXPECT_EQ(list(keytip_group_prefixes("HF", kFill)), (std::vector<std::string_view>{"HFI"}));
    EXPECT_EQ(keytip_for_group("HFI", kFill), "HFID");
    EXPECT_TRUE(keytip_is_group("HB"));
    EXPECT_FALSE(keytip_is_group("HBA"));
    EXPECT_TRUE(keytip_is_group("HOU"));  // no row, longer ones behind it
    EXPECT_FALSE(keytip_is_group("HZ"));
}

}  // namespace
}  // namespace calvix::ui::keytips
