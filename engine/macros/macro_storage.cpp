// engine/macros/macro_storage.cpp — loading macros from a file's names and
// list, and storing them in names for writing.
#include "engine/macros/macro_storage.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "core/json_parse.h"
#include "core/name_compare.h"
#include "engine/hidden_names/data_name.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "engine/json_format/json_reader.h"
#include "engine/json_format/json_value_io.h"
#include "engine/json_format/macro_records.h"
#include "engine/macros/macro_definition.h"
#include "engine/macros/macro_names.h"
#include "model/limits.h"
#include "model/saturating.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Loading gathers macro definitions in two passes, the workbook's pending texts first and its
// hidden names second, and sorts each one into a readable macro, a kept newer definition or a
// dropped count. A final pass over both lists applies validity, unique names, size and the
// workbook's count limit, and only then replaces the workbook's lists. Storing runs the other way
// on a copy: it clears out old numbered names, gives each macro and kept definition a free key,
// writes the texts and empties the copy's lists. Both directions rely on parse_macro_name_key to
// decide which defined names belong to the macro store.
constexpr std::string_view kKeyPrefix = "macro_";

// Saturating, so a huge count stays at the maximum instead of wrapping to a small number or to
// zero, which would suppress the note.
void count_dropped(std::uint64_t& dropped, std::uint64_t n = 1) {
    dropped = model::saturating_add(dropped, n);
}

// True for an object whose "v" is an integer above the current format.
bool is_newer_definition(const Json& value) {
    if (!value.is_object()) return false;
    const auto v = value.find("v");
    if (v == value.end()) return false;
    // The unsigned case comes first because a value above the signed 64-bit maximum would turn
    // negative if read as signed and so look like an old format.
    if (v->is_number_unsigned()) return v->get<std::uint64_t>() > model::kMacroFormat;
    return v->is_number_integer() && v->get<std::int64_t>() > model::kMacroFormat;
}

// Sorts one definition: kept, read into `macros`, or dropped.
void take_definition(const Json& value, std::vector<model::Macro>& macros,
                     std::vector<JsonValue>& kept, std::uint64_t& dropped) {
    // The format test runs before parsing, so a newer definition is never handed to
    // parse_macro_definition; it is carried raw or counted.
    if (is_newer_definition(value)) {
        keep_newer_macro(kept, JsonValue(value), dropped);
        return;
    }
    auto macro = parse_macro_definition(value);
    if (macro) {
        macros.push_back(std::move(*macro));
    } else {
        count_dropped(dropped);
    }
}

// The value of an entry the JSON file's reader checked and kept as text;
// none when it does not read again (it was damaged after the read).
std::optional<Json> read_pending_macro(std::string_view text) {
    JsonReader reader(text);
    auto value = read_json_value(reader);
    // A complete value followed by more text is refused too, not just text that fails to read.
    if (!value || !reader.end_of_document()) return std::nullopt;
    return std::move(*value);
}

std::string kept_note(std::uint64_t k) {
    const bool one = k == 1;
    const std::string_view pronoun = one ? "it" : "them";
    return std::to_string(k) + " macro" + (one ? "" : "s") + " in the workbook " +
           (one ? "was" : "were") +
           " made by a newer version of Tessary: this version can't show or run " +
           std::string(pronoun) + ", and saving keeps " + std::string(pronoun) + " unchanged.";
}

std::string dropped_note(std::uint64_t d) {
    const bool one = d == 1;
    return std::to_string(d) + " macro" + (one ? "" : "s") +
           " in the workbook couldn't be opened: " + (one ? "it is" : "they are") +
           " damaged or over the limits (" + std::to_string(kWorkbookMacrosMax) + " macros, " +
           std::to_string(model::kMacroSteps) + " steps each, Repeat and If nested " +
           std::to_string(model::kMacroNesting) + " deep, " +
           std::to_string(model::kMaxKeptTextsBytes >> 20) + " MB of text together).";
}

// A name whose key starts with "macro_" but has no number does not count, so both loading and
// storing leave it among the defined names.
bool holds_numbered_macro(const model::DefinedName& name) {
    const auto key = parse_macro_name_key(name);
    return key && key->number;
}

}  // namespace

std::optional<MacroNameKey> parse_macro_name_key(const model::DefinedName& name) {
    if (name.scope || !name.hidden) return std::nullopt;
    const DataName parsed = parse_data_name(name.name);
    if (parsed.kind == DataName::Kind::Ordinary) return std::nullopt;
    std::string key = ascii_lowercase(parsed.key);
    if (key.size() < kKeyPrefix.size() || !key.starts_with(kKeyPrefix)) return std::nullopt;
    MacroNameKey result{std::move(key), std::nullopt};
    // The view points into result.key because key has just been moved from; result must not be
    // moved until the number is parsed.
    std::string_view rest = std::string_view(result.key).substr(kKeyPrefix.size());
    // from_chars accepts no plus sign, so one is removed here: "macro_+7" gives 7, while
    // "macro_++7" gives no number.
    if (rest.starts_with('+')) rest.remove_prefix(1);
    std::uint64_t number = 0;
    if (!rest.empty()) {
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        // The whole rest must be digits that fit 64 bits. "macro_12x" stops at the x and an
        // overflowing number sets ec, so both leave the number empty while the key is still
        // returned.
        if (ec == std::errc() && end == rest.data() + rest.size()) result.number = number;
    }
    return result;
}

void keep_newer_macro(std::vector<JsonValue>& kept, JsonValue value, std::uint64_t& dropped) {
    // A kept macro is written back as it is, so it keeps to the depth a
    // saved JSON workbook can read back, as every other macro does.
    if (value.compact_size().chars <= model::kMacroJsonChars &&
        json_depth(value.get()) <= model::kMacroJsonDepth) {
        kept.push_back(std::move(value));
    } else {
        count_dropped(dropped);
    }
}

std::vector<std::string> load_macros_from_names(model::Workbook& workbook) {
    std::uint64_t dropped = 0;
    // Macros already in the workbook lead the list, so they come before loaded ones when names are
    // made unique and the limit cuts.
    std::vector<model::Macro> first = *workbook.macros;
    std::vector<JsonValue> kept = *workbook.kept_macros;

    // The JSON file's list: each entry built from its text only when it is
    // taken, so that one at a time stands as a value.
    std::vector<std::string> listed = std::move(workbook.pending_macros);
    workbook.pending_macros.clear();
    // The exchange resets the reader's own count, so a second load does not report the same
    // entries again.
    count_dropped(dropped, std::exchange(workbook.pending_macros_dropped, 0));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i >= kWorkbookMacrosMax) {
            // The limit counts entries tried, not entries that succeeded. The rest are counted
            // unread: with three entries too many, this adds 3 once and stops.
            count_dropped(dropped, listed.size() - i);
            break;
        }
        std::string text = std::move(listed[i]);
        auto value = read_pending_macro(text);
        // Swapping with a temporary gives up the text's buffer before the macro is built from the
        // value.
        std::string().swap(text);
        if (value) {
            take_definition(*value, first, kept, dropped);
        } else {
            count_dropped(dropped);
        }
    }
    listed.clear();

    // The stored names, grouped by (number, key); they never stay.
    std::map<std::pair<std::uint64_t, std::string>, std::vector<model::DefinedName>> groups;
    if (std::any_of(workbook.names->begin(), workbook.names->end(), holds_numbered_macro)) {
        std::vector<model::DefinedName> others;
        for (const model::DefinedName& name : *workbook.names) {
            auto key = parse_macro_name_key(name);
            if (key && key->number) {
                // The chunks of one macro share a key and so meet in one group. The map sorts by
                // number, so macro 2 comes before macro 10; "macro_7" and "macro_07" share a
                // number but stay apart by key.
                groups[{*key->number, std::move(key->key)}].push_back(name);
            } else {
                others.push_back(name);
            }
        }
        workbook.names.set(std::move(others));
    }
    std::vector<model::Macro> second;
    std::size_t read = 0;
    for (const auto& [id, names] : groups) {
        if (read++ >= kWorkbookMacrosMax) {
            count_dropped(dropped);
            continue;
        }
        // Text nested past the limit counts as damaged: it is refused before
        // a tree is built, so no later copy or write of the macro recurses
        // deeper than the limit.
        const std::optional<std::string> text = read_hidden_text_in(names, id.second);
        auto value = text ? parse_json_within_depth(*text) : std::unexpected(std::string());
        if (!value) {
            count_dropped(dropped);
            continue;
        }
        take_definition(*value, second, kept, dropped);
    }

    // The final list: within the limit, valid, each name unique.
    std::vector<model::Macro> macros;
    NameUniquifier names;
    // The JSON list goes before the stored names, which decides who keeps a contested name and who
    // falls past the limit.
    for (std::vector<model::Macro>* list : {&first, &second}) {
        for (model::Macro& macro : *list) {
            if (macros.size() >= kWorkbookMacrosMax || !macro.validate()) {
                count_dropped(dropped);
                continue;
            }
            // The size check follows the renaming because a suffix can lengthen the name, and the
            // name is taken only once the macro passes, so a rejected one reserves nothing. Two
            // good macros named "Report" become "Report" and "Report (2)".
            macro.name = names.make_unique(macro.name);
            if (!check_macro_size(macro)) {
                count_dropped(dropped);
                continue;
            }
            names.take(macro.name);
            macros.push_back(std::move(macro));
        }
    }
    // Readable macros have first claim on the shared limit, and the loop above never exceeds it,
    // so this cannot wrap. With room for 2 and 5 kept definitions, the last 3 are dropped.
    const std::size_t room = kWorkbookMacrosMax - macros.size();
    if (kept.size() > room) {
        count_dropped(dropped, kept.size() - room);
        kept.resize(room);
    }

    std::vector<std::string> notes;
    if (!kept.empty()) notes.push_back(kept_note(kept.size()));
    if (dropped > 0) notes.push_back(dropped_note(dropped));
    workbook.macros.set(std::move(macros));
    workbook.kept_macros.set(std::move(kept));
    return notes;
}

calvix::Expected<std::optional<model::Workbook>, std::string> store_macros_in_names(
    const model::Workbook& workbook) {
    const bool stale =
        std::any_of(workbook.names->begin(), workbook.names->end(), holds_numbered_macro);
    // Leftover numbered names force a copy even when there are no macros, since otherwise they
    // would be written out again.
    if (workbook.macros->empty() && workbook.kept_macros->empty() && !stale) return std::nullopt;
    for (const model::Macro& macro : *workbook.macros) {
        if (auto size = check_macro_size(macro); !size)
            return std::unexpected(std::move(size.error()));
    }

    model::Workbook copy = workbook;
    if (stale) {
        std::vector<model::DefinedName> names;
        for (const model::DefinedName& name : *copy.names) {
            if (!holds_numbered_macro(name)) names.push_back(name);
        }
        copy.names.set(std::move(names));
    }
    // Visible workbook-wide names can have the same form as store names. Their keys are collected
    // here so that no macro is stored under one of them.
    std::set<std::string> in_use;
    for (const model::DefinedName& name : *copy.names) {
        if (name.scope || name.hidden) continue;
        const DataName parsed = parse_data_name(name.name);
        if (parsed.kind != DataName::Kind::Ordinary) in_use.insert(ascii_lowercase(parsed.key));
    }

    std::vector<HiddenText> entries;
    std::uint64_t number = 0;
    auto next_key = [&] {
        for (;; ++number) {
            std::string key = std::string(kKeyPrefix) + std::to_string(number);
            if (!in_use.contains(key)) {
                // The return skips the loop's own increment, so the number is advanced here to
                // keep the next call from giving the same key. With "macro_1" in use, the calls
                // give macro_0, macro_2, macro_3.
                ++number;
                return key;
            }
        }
    };
    for (const model::Macro& macro : *copy.macros)
        entries.push_back({next_key(), macro_json_text(macro)});
    // Kept definitions are numbered after the macros. The replace handler substitutes invalid
    // UTF-8 instead of letting dump throw.
    for (const JsonValue& kept : *copy.kept_macros) {
        entries.push_back(
            {next_key(), kept.get().dump(-1, ' ', false, Json::error_handler_t::replace)});
    }
    if (auto stored = store_hidden_texts(copy, entries); !stored)
        return std::unexpected(std::move(stored.error()));
    // Emptied only after the texts were stored, so the copy holds each macro once, as names.
    copy.macros.set({});
    copy.kept_macros.set({});
    return std::optional<model::Workbook>(std::move(copy));
}

}  // namespace calvix::engine
