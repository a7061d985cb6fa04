// ui/host/settings_files.cpp — the ui.json and prefs.json readers and
// writers, and the start-up and exit steps over the data folder.
#include "ui/host/settings_files.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>

#include "core/json_text.h"
#include "engine/files/atomic_write.h"
#include "ui/host/data_dir.h"
#include "ui/host/strict_json.h"
#include "ui/limits.h"

namespace calvix::ui {

namespace {

using nlohmann::json;
using Status = calvix::Expected<void, std::string>;

// --- reading -------------------------------------------------------------

Status wrong_type(std::string_view key, std::string_view expected) {
    return std::unexpected("member `" + std::string(key) + "`: expected " + std::string(expected));
}

// Accepts only JSON true and false, not 0 or 1. On a mismatch `out` keeps its value, as in the
// other readers of this group.
Status read_bool(const json& v, std::string_view key, bool& out) {
    if (!v.is_boolean()) return wrong_type(key, "a boolean");
    out = v.get<bool>();
    return {};
}

Status read_text(const json& v, std::string_view key, std::string& out) {
    if (!v.is_string()) return wrong_type(key, "a string");
    out = v.get<std::string>();
    return {};
}

Status read_texts(const json& v, std::string_view key, std::vector<std::string>& out) {
    if (!v.is_array()) return wrong_type(key, "a sequence of strings");
    // Collected aside, so a wrong item in the middle leaves `out` untouched instead of half
    // filled.
    std::vector<std::string> list;
    list.reserve(v.size());
    for (const json& item : v) {
        if (!item.is_string()) return wrong_type(key, "a sequence of strings");
        list.push_back(item.get<std::string>());
    }
    out = std::move(list);
    return {};
}

Status read_f32(const json& v, std::string_view key, float& out) {
    // Integers are accepted too: 11 and 11.0 read alike.
    if (!v.is_number()) return wrong_type(key, "f32");
    out = static_cast<float>(v.get<double>());
    return {};
}

Status read_u64(const json& v, std::string_view key, std::uint64_t& out) {
    if (v.is_number_unsigned()) {
        out = v.get<std::uint64_t>();
        return {};
    }
    // Covers a non-negative number held as a signed integer. Negative numbers and numbers with a
    // fraction, even 3.0, are refused.
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0) {
        out = static_cast<std::uint64_t>(v.get<std::int64_t>());
        return {};
    }
    return wrong_type(key, "u64");
}

// Returns a value instead of a Status: a wrong type or an unknown code gives English, so this
// member can't make the whole file unreadable.
LanguageIndex read_language(const json& v) {
    if (v.is_string())
        return parse_language_code(v.get_ref<const std::string&>())
            .value_or(Language::English)
            .index();
    return kEnglish;
}

// As forgiving as read_language: a number is brought into the allowed range and anything else
// gives 100.
std::uint16_t read_scale(const json& v) {
    double x = 0;
    if (v.is_number_unsigned()) {
        // Limited while still an integer, so a huge value is small before it becomes a double.
        x = static_cast<double>(std::min<std::uint64_t>(v.get<std::uint64_t>(), 1000));
    } else if (v.is_number_integer()) {
        x = static_cast<double>(std::max<std::int64_t>(v.get<std::int64_t>(), -1000));
    } else if (v.is_number_float() && std::isfinite(v.get<double>())) {
        // 112.5 becomes 113.
        x = std::round(v.get<double>());  // halves away from zero
    } else {
        return 100;
    }
    // Clamping comes before the cast, because converting a double outside the range of uint16_t is
    // undefined.
    return static_cast<std::uint16_t>(
        std::clamp(x, double{UiState::kMinScale}, double{UiState::kMaxScale}));
}

// A record's member readers in key order.
struct Member {
    std::string_view key;
    // The readers capture the record being filled by reference, so a member table must not outlive
    // that record.
    std::function<Status(const json&)> read;
};

// Reads an object (members by key, unknown ones skipped) or an array (the
// members in key order, no more elements than keys). Duplicate keys were
// refused while parsing.
Status read_record(const json& v, std::span<const Member> members, std::string_view name) {
    if (v.is_object()) {
        // Driven by the keys in the file: a member that is absent keeps the value the record
        // started with. The first error ends the reading, with earlier members already stored, so
        // callers fill a local record and discard it on failure.
        for (const auto& [key, value] : v.items()) {
            for (const Member& m : members) {
                if (m.key != key) continue;
                if (auto s = m.read(value); !s) return s;
                break;
            }
        }
        return {};
    }
    if (v.is_array()) {
        // A shorter array is accepted and the remaining members keep their values; a longer one is
        // refused because its extra elements have no member to go to.
        if (v.size() > members.size())
            return std::unexpected("invalid length " + std::to_string(v.size()) + ", expected " +
                                   std::string(name) + " with " + std::to_string(members.size()) +
                                   " elements");
        // The position alone selects the member, so reordering a member table changes what
        // existing arrays mean. For UiState, [true, false] sets dark to true and systemTheme to
        // false.
        for (std::size_t i = 0; i < v.size(); ++i)
            if (auto s = members[i].read(v[i]); !s) return s;
        return {};
    }
    return std::unexpected("invalid type, expected " + std::string(name));
}

Status read_status_bar(const json& v, engine::StatusBarStats& out) {
    // Starts from the struct's defaults, not from `out`: a partial statusBar object resets the
    // members it leaves out. `out` changes only when everything has been read.
    engine::StatusBarStats stats;
    const Member members[] = {
        {"average", [&](const json& x) { return read_bool(x, "average", stats.average); }},
        {"count", [&](const json& x) { return read_bool(x, "count", stats.count); }},
        {"numericalCount",
         [&](const json& x) { return read_bool(x, "numericalCount", stats.numerical_count); }},
        {"minimum", [&](const json& x) { return read_bool(x, "minimum", stats.minimum); }},
        {"maximum", [&](const json& x) { return read_bool(x, "maximum", stats.maximum); }},
        {"sum", [&](const json& x) { return read_bool(x, "sum", stats.sum); }},
    };
    if (auto s = read_record(v, members, "struct StatusBarStats"); !s) return s;
    out = stats;
    return {};
}

[[nodiscard]] calvix::Expected<json, std::string> parse_file_text(std::string_view text) {
    json value;
    std::string error;
    // A refusal by the parser, such as a duplicate key, comes back as its error text.
    if (!parse_strict_json(text, value, error)) return std::unexpected(std::move(error));
    return value;
}

[[nodiscard]] calvix::Expected<UiState, std::string> ui_state_from(const json& v) {
    // Holds the defaults for members missing from the file. The lambdas below write into it, and
    // it is returned only if all members present could be read.
    UiState s;
    const Member members[] = {
        {"dark", [&](const json& x) { return read_bool(x, "dark", s.dark); }},
        {"systemTheme", [&](const json& x) { return read_bool(x, "systemTheme", s.system_theme); }},
        {"ribbonTab", [&](const json& x) { return read_text(x, "ribbonTab", s.ribbon_tab); }},
        {"ribbonCollapsed",
         [&](const json& x) { return read_bool(x, "ribbonCollapsed", s.ribbon_collapsed); }},
        {"formulaBarExpanded",
         [&](const json& x) { return read_bool(x, "formulaBarExpanded", s.formula_bar_expanded); }},
        {"statusBar", [&](const json& x) { return read_bool(x, "statusBar", s.status_bar); }},
        {"animations", [&](const json& x) { return read_bool(x, "animations", s.animations); }},
        {"autocomplete",
         [&](const json& x) { return read_bool(x, "autocomplete", s.autocomplete); }},
        {"autosave", [&](const json& x) { return read_bool(x, "autosave", s.autosave); }},
        {"recent", [&](const json& x) { return read_texts(x, "recent", s.recent); }},
        {"language",
         [&](const json& x) -> Status {
             // No error is possible here, so an unknown code is indistinguishable from "en" in the
             // result; load_settings looks at the JSON again for that reason.
             s.language = read_language(x);
             return {};
         }},
        {"interfaceScale",
         [&](const json& x) -> Status {
             s.interface_scale = read_scale(x);
             return {};
         }},
    };
    if (auto r = read_record(v, members, "struct UiState"); !r) return std::unexpected(r.error());
    return s;
}

// --- writing -------------------------------------------------------------

// The shortest text that reads back as the same float, with a fraction or
// an exponent; null when not finite.
std::string float_text(float x) {
    if (!std::isfinite(x)) return "null";
    char buf[32];
    // Without a format argument to_chars gives the shortest text that restores the value,
    // independent of the locale; 32 bytes hold any float.
    const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    std::string text(buf, end);
    // 11 is written as "11.0", while "10.5" and "1e+20" stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Builds the pretty layout member by member.
class PrettyWriter {
  public:
    // Adds a flag for the new level. Each open needs a matching close, since the number of flags
    // is also the indentation depth.
    void open(char bracket) {
        out_ += bracket;
        firsts_.push_back(true);
    }
    void close(char bracket) {
        const bool empty = firsts_.back();
        // Removed before the line break, so the closing bracket lines up with the line that opened
        // it. An empty list has no break and stays "[]".
        firsts_.pop_back();
        if (!empty) newline();
        out_ += bracket;
    }
    // Starts a member (with its key) or an array element.
    void item(std::string_view key = {}) {
        // The comma goes before every item but the first, so none is left over at the end. A
        // bracket has to be open, or there is no flag to look at.
        if (!firsts_.back()) out_ += ',';
        firsts_.back() = false;
        newline();
        if (!key.empty()) {
            append_json_string(out_, key);
            out_ += ": ";
        }
    }
    void raw(std::string_view text) { out_ += text; }
    void text(std::string_view t) { append_json_string(out_, t); }
    void flag(bool b) { out_ += b ? "true" : "false"; }
    // A string literal passed as the value would land in this overload, because pointer to bool is
    // preferred over a conversion to string_view. Text therefore has to come as a string_view.
    void member(std::string_view key, bool b) {
        item(key);
        flag(b);
    }
    void member(std::string_view key, std::string_view t) {
        item(key);
        text(t);
    }
    void member(std::string_view key, const std::vector<std::string>& list) {
        item(key);
        open('[');
        for (const auto& entry : list) {
            item();
            text(entry);
        }
        close(']');
    }
    // Moves the text out, so the writer is finished after this call.
    std::string take() { return std::move(out_); }

  private:
    void newline() {
        out_ += '\n';
        // Two spaces per open bracket: members of the outer object get 2, those inside statusBar
        // 4.
        out_.append(2 * firsts_.size(), ' ');
    }
    std::string out_;
    // One entry per open bracket, innermost last: true while nothing has been written in it.
    std::vector<bool> firsts_;
};

// Gives the complete content or nothing; a missing, unreadable or oversized file looks the same to
// the caller.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kMaxSettingsBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Fewer bytes than announced means the file shrank after its size was taken; a truncated text
    // is not returned.
    if (in.gcount() != static_cast<std::streamsize>(text.size())) return std::nullopt;
    return text;
}

}  // namespace

calvix::Expected<UiState, std::string> read_ui_state(std::string_view text) {
    auto value = parse_file_text(text);
    if (!value) return std::unexpected(value.error());
    return ui_state_from(*value);
}

calvix::Expected<engine::Prefs, std::string> read_prefs(std::string_view text) {
    auto value = parse_file_text(text);
    if (!value) return std::unexpected(value.error());
    // Members missing from the file keep the engine's default options.
    engine::Prefs p = engine::default_options();
    const Member members[] = {
        {"enterDirection",
         [&](const json& x) { return read_text(x, "enterDirection", p.enter_direction); }},
        {"autocomplete",
         [&](const json& x) { return read_bool(x, "autocomplete", p.autocomplete); }},
        {"userName", [&](const json& x) { return read_text(x, "userName", p.user_name); }},
        {"defaultFont", [&](const json& x) { return read_text(x, "defaultFont", p.default_font); }},
        {"defaultFontSize",
         [&](const json& x) { return read_f32(x, "defaultFontSize", p.default_font_size); }},
        {"sheetsInNewWorkbook",
         [&](const json& x) {
             return read_u64(x, "sheetsInNewWorkbook", p.sheets_in_new_workbook);
         }},
        {"r1c1", [&](const json& x) { return read_bool(x, "r1c1", p.r1c1); }},
        {"userDictionary",
         [&](const json& x) { return read_texts(x, "userDictionary", p.user_dictionary); }},
        {"formulaBar", [&](const json& x) { return read_bool(x, "formulaBar", p.formula_bar); }},
        {"statusBar", [&](const json& x) { return read_status_bar(x, p.status_bar); }},
    };
    if (auto r = read_record(*value, members, "struct Prefs"); !r)
        return std::unexpected(r.error());
    return p;
}

std::string write_ui_state(const UiState& s) {
    // Members are written under the keys ui_state_from reads and in the same order, so both lists
    // have to change together.
    PrettyWriter w;
    w.open('{');
    w.member("dark", s.dark);
    w.member("systemTheme", s.system_theme);
    w.member("ribbonTab", std::string_view(s.ribbon_tab));
    w.member("ribbonCollapsed", s.ribbon_collapsed);
    w.member("formulaBarExpanded", s.formula_bar_expanded);
    w.member("statusBar", s.status_bar);
    w.member("animations", s.animations);
    w.member("autocomplete", s.autocomplete);
    w.member("autosave", s.autosave);
    w.member("recent", s.recent);
    // Stored as a code, not as an index, so a reordered language table doesn't change the meaning
    // of saved files.
    w.member("language", language_from_index(s.language).code());
    w.item("interfaceScale");
    w.raw(std::to_string(s.interface_scale));
    w.close('}');
    return w.take();
}

std::string write_prefs(const engine::Prefs& p) {
    PrettyWriter w;
    w.open('{');
    w.member("enterDirection", std::string_view(p.enter_direction));
    w.member("autocomplete", p.autocomplete);
    w.member("userName", std::string_view(p.user_name));
    w.member("defaultFont", std::string_view(p.default_font));
    w.item("defaultFontSize");
    // Goes through float_text because the writer has no number overload; raw adds no quotes.
    w.raw(float_text(p.default_font_size));
    w.item("sheetsInNewWorkbook");
    w.raw(std::to_string(p.sheets_in_new_workbook));
    w.member("r1c1", p.r1c1);
    w.member("userDictionary", p.user_dictionary);
    w.member("formulaBar", p.formula_bar);
    // item writes the key and open then starts the nested object on the same line.
    w.item("statusBar");
    w.open('{');
    w.member("average", p.status_bar.average);
    w.member("count", p.status_bar.count);
    w.member("numericalCount", p.status_bar.numerical_count);
    w.member("minimum", p.status_bar.minimum);
    w.member("maximum", p.status_bar.maximum);
    w.member("sum", p.status_bar.sum);
    w.close('}');
    w.close('}');
    return w.take();
}

SettingsPlace SettingsPlace::from_environment() {
    SettingsPlace place;
    place.disabled = prefs_disabled();
    place.folder = data_dir();
    place.preferred_language = system_language().index();
    return place;
}

void load_settings(UiState& state, engine::Prefs& prefs, const SettingsPlace& place) {
    // Leaves state and prefs exactly as the caller passed them.
    if (place.disabled) return;
    // These two apply when there is no folder or ui.json can't be used; a file that reads replaces
    // the whole state below.
    state.language = place.preferred_language;
    state.system_theme = true;
    if (!place.folder) return;
    if (const auto text = read_whole_file(*place.folder / kUiStateFile)) {
        if (const auto value = parse_file_text(*text)) {
            if (auto read = ui_state_from(*value)) {
                // The saved tab is read but not restored: each start begins on Home.
                read->ribbon_tab = "Home";
                // Replaces what ui_state_from found, which is English for a missing or unknown
                // code. With German preferred, a file saying "xx" gives German, and one saying
                // "en" gives English through the lookup below.
                read->language = place.preferred_language;
                // A file in array form has no keys to look up, so it gets the preferred language.
                if (value->is_object()) {
                    const auto it = value->find("language");
                    if (it != value->end() && it->is_string()) {
                        if (const auto code =
                                parse_language_code(it->get_ref<const std::string&>()))
                            read->language = code->index();
                    }
                }
                // Reached only after a complete read, so a damaged file can't leave a mixture of
                // old and new members.
                state = std::move(*read);
            }
        }
    }
    // Independent of the first file: a broken ui.json doesn't keep the preferences from loading,
    // and unreadable preferences leave prefs unchanged.
    if (const auto text = read_whole_file(*place.folder / kPrefsFile)) {
        if (auto read = read_prefs(*text)) prefs = std::move(*read);
    }
}

std::string save_settings(const UiState& state, const engine::Prefs& prefs,
                          const SettingsPlace& place) {
    // The empty string means no failure, which includes having nothing to save to.
    if (place.disabled || !place.folder) return {};
    (void)create_private_folders(*place.folder);
    std::string failures;
    // Failures are collected rather than returned at once, so prefs.json is still attempted when
    // ui.json could not be written. Two failures are joined by "; ".
    const auto save = [&](std::string_view name, const std::string& text) {
        const std::string path = (*place.folder / name).string();
        if (auto written = engine::write_file_atomically(path, text); !written) {
            if (!failures.empty()) failures += "; ";
            failures += written.error();
        }
    };
    save(kUiStateFile, write_ui_state(state));
    save(kPrefsFile, write_prefs(prefs));
    return failures;
}

}  // namespace calvix::ui
