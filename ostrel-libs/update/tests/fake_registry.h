// ostrel-libs/update/tests/fake_registry.h — a registry and an installer
// query that hold only what a test puts in them, for the installed-copy
// lookup of the platform that has them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "ostrel-libs/update/src/installed_copy.h"

namespace ostrel::update::testing {

// Answers the InstallerServices calls from two ordered containers keyed by registry view and exact
// path. A test fills them through set or product and then runs the lookup under test. The query
// for install contexts doesn't look at the stored keys: it returns one stored result whatever
// product is asked about, and counts how often it was asked.
inline const std::string uninstall_key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Paths and value names are compared byte for byte, unlike in the Windows registry, so a test must
// spell them with the same case as the lookup does.
struct FakeRegistry : InstallerServices {
    std::set<std::pair<RegistryView, std::string>> keys;
    std::map<std::tuple<RegistryView, std::string, std::string>, std::string> values;
    // Starts as a failure, so a test that sets no answer takes the path of a query that could not
    // run.
    calvix::Expected<std::string, std::string> query =
        std::unexpected(std::string("no PowerShell"));
    mutable int queries = 0;

    void set(RegistryView v, const std::string& key, const std::string& name,
             const std::string& value) {
        // Only the full path is recorded, not its parents: after set on "A\\B", key_exists("A") is
        // false although subkeys("A") lists "B".
        keys.insert({v, key});
        values[{v, key, name}] = value;
    }
    void product(RegistryView v, const std::string& code, const std::string& publisher = "Pellora",
                 const std::string& shown = "Calvix") {
        set(v, uninstall_key + "\\" + code, "Publisher", publisher);
        set(v, uninstall_key + "\\" + code, "DisplayName", shown);
    }
    std::optional<std::string> read_text(RegistryView v, std::string_view key,
                                         std::string_view value) const override {
        auto it = values.find({v, std::string(key), std::string(value)});
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    bool key_exists(RegistryView v, std::string_view key) const override {
        return keys.contains({v, std::string(key)});
    }
    std::vector<std::string> subkeys(RegistryView v, std::string_view key) const override {
        std::vector<std::string> out;
        const std::string prefix = std::string(key) + "\\";
        // Keeps direct children only: for key "U", "U\\a" yields "a" while "U\\a\\b" is skipped
        // because of the second backslash.
        for (const auto& [view, k] : keys)
            if (view == v && k.starts_with(prefix) && k.find('\\', prefix.size()) == k.npos)
                out.push_back(k.substr(prefix.size()));
        return out;
    }
    calvix::Expected<std::string, std::string> query_contexts(std::string_view) const override {
        ++queries;
        return query;
    }
};

}  // namespace ostrel::update::testing
