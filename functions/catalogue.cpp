// functions/catalogue.cpp — building the catalogue from the family sections,
// checking it, and finding entries by name.
#include "functions/catalogue.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/unicode.h"
#include "functions/arrays/catalogue.h"
#include "functions/criteria/catalogue.h"
#include "functions/datetime/catalogue.h"
#include "functions/engineering/catalogue.h"
#include "functions/finance/catalogue.h"
#include "functions/forecast/catalogue.h"
#include "functions/forms/catalogue.h"
#include "functions/information/catalogue.h"
#include "functions/limits.h"
#include "functions/lookup/catalogue.h"
#include "functions/math/catalogue.h"
#include "functions/pending/catalogue.h"
#include "functions/stats/catalogue.h"
#include "functions/text/catalogue.h"

namespace calvix::functions {

namespace {

using SectionBuilder = std::vector<FunctionEntry> (*)();

struct Section {
    std::string_view title;
    // The family's table of rows; null while the family is not in the
    // library yet, so its section is empty.
    SectionBuilder build;
};

// The sections in catalogue order. Positions in the catalogue follow this
// order, and the function list shows entries in it. A family joins the
// library by putting its section builder (declared in its own catalogue.h)
// in its row here.
constexpr std::array<Section, 13> kSections{{
    {"math and trigonometry", math_section},
    {"statistical", statistical_section},
    {"exponential-smoothing forecasts", forecast_section},
    {"text", text_section},
    {"date and time", datetime_section},
    {"lookup and reference", lookup_section},
    {"dynamic arrays", arrays_section},
    {"financial", finance_section},
    {"information, logical, web and cube", information_section},
    {"engineering", engineering_section},
    {"database", database_section},
    {"the evaluator's own forms", forms_section},
    {"functions whose family is not in the library yet", pending_section},
}};

constexpr std::string_view kPrefixes[] = {"_XLFN.", "_XLWS."};
constexpr std::size_t kPrefixLength = 6;

bool starts_with_prefix(std::string_view name) noexcept {
    if (name.size() < kPrefixLength || name.front() != '_') return false;
    for (std::string_view prefix : kPrefixes) {
        bool same = true;
        for (std::size_t i = 0; i < kPrefixLength && same; ++i) {
            char c = name[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            same = c == prefix[i];
        }
        if (same) return true;
    }
    return false;
}

// Trimming decodes UTF-8 from both ends; a name that starts and ends with a
// visible ASCII character (nearly every name) needs none of it.
std::string_view trim_name(std::string_view name) noexcept {
    if (!name.empty()) {
        unsigned char first = static_cast<unsigned char>(name.front());
        unsigned char last = static_cast<unsigned char>(name.back());
        if (first > ' ' && first < 0x80 && last > ' ' && last < 0x80) return name;
    }
    return trim_white_space(name);
}

bool is_name_char(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
}

// The flags of a single-cell rule ("110"): one per character.
std::vector<std::uint8_t> single_cell_flags_of(std::string_view rule) {
    std::vector<std::uint8_t> flags;
    flags.reserve(rule.size());
    for (char c : rule) flags.push_back(c == '1' ? 1 : 0);
    return flags;
}

std::string number_text(std::uint64_t n) {
    std::array<char, 24> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), n);
    return std::string(buf.data(), end);
}

std::string quoted(std::string_view name) {
    return "`" + std::string(name) + "`";
}

}  // namespace

FunctionCatalogue FunctionCatalogue::from_entries(std::vector<FunctionEntry> entries) {
    FunctionCatalogue catalogue;
    catalogue.index_ = NameIndex(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        catalogue.index_.insert(entries[i].name, static_cast<std::uint32_t>(i));
        std::uint32_t& walk =
            catalogue.walk_positions_[static_cast<std::size_t>(entries[i].stored_cell_walk)];
        if (walk == kNone) walk = static_cast<std::uint32_t>(i);
    }
    catalogue.entries_ = std::move(entries);
    return catalogue;
}

namespace {

// The process-wide catalogue once built; its lookups alone are remembered,
// as it lasts as long as the process and the entries found stay where they
// are.
std::atomic<const FunctionCatalogue*> g_process_catalogue{nullptr};

// A name a thread found in the process-wide catalogue lately, byte for byte
// as asked, and its entry. Recalculating a column of copied formulas asks
// for the same few names a million times over, and comparing a name with
// one asked before costs less than folding its case and hashing it.
constexpr std::size_t kRecentNameBytes = 16;
constexpr std::size_t kRecentNames = 16;
struct RecentName {
    std::array<char, kRecentNameBytes> chars{};
    std::size_t size = 0;  // 0: the slot is free
    const FunctionEntry* entry = nullptr;
};
thread_local std::array<RecentName, kRecentNames> t_recent_names{};

RecentName& recent_slot(std::string_view name) noexcept {
    const auto first = static_cast<unsigned char>(name.front());
    const auto last = static_cast<unsigned char>(name.back());
    return t_recent_names[(name.size() * 5 + first * 3 + last) % kRecentNames];
}

}  // namespace

const FunctionEntry* FunctionCatalogue::find(std::string_view name) const noexcept {
    RecentName* recent = nullptr;
    if (!name.empty() && name.size() <= kRecentNameBytes &&
        this == g_process_catalogue.load(std::memory_order_acquire)) {
        recent = &recent_slot(name);
        if (recent->size == name.size() &&
            std::memcmp(recent->chars.data(), name.data(), name.size()) == 0)
            return recent->entry;
    }
    const std::string_view asked = name;
    name = trim_name(name);
    while (starts_with_prefix(name)) name.remove_prefix(kPrefixLength);
    std::optional<std::uint32_t> position = index_.find(name);
    if (!position) return nullptr;
    const FunctionEntry* found = &entries_[*position];
    if (recent) {
        std::memcpy(recent->chars.data(), asked.data(), asked.size());
        recent->size = asked.size();
        recent->entry = found;
    }
    return found;
}

const FunctionEntry* FunctionCatalogue::walk_entry(StoredCellWalk walk) const noexcept {
    if (walk == StoredCellWalk::None) return nullptr;
    const std::uint32_t position = walk_positions_[static_cast<std::size_t>(walk)];
    return position == kNone ? nullptr : &entries_[position];
}

FunctionCatalogue build_function_catalogue() {
    std::vector<FunctionEntry> entries;
    for (const Section& section : kSections) {
        if (section.build == nullptr) continue;
        std::vector<FunctionEntry> rows = section.build();
        entries.reserve(entries.size() + rows.size());
        for (FunctionEntry& row : rows) entries.push_back(std::move(row));
    }
    for (FunctionEntry& entry : entries)
        entry.single_cell_flags = single_cell_flags_of(entry.single_cell_rule);

    std::vector<std::string> problems = catalogue_problems(entries);
    if (!problems.empty()) {
        std::string message = "the function catalogue is inconsistent:";
        for (const std::string& p : problems) message += " " + p;
        throw std::logic_error(message);
    }
    return FunctionCatalogue::from_entries(std::move(entries));
}

const FunctionCatalogue& function_catalogue_init() {
    // Built once, under the guard of a function-local static; immutable
    // afterwards and shared read-only by every thread. Made known to find
    // once built, whose lookups in it are then remembered.
    struct Published {
        const FunctionCatalogue catalogue = build_function_catalogue();
        Published() noexcept { g_process_catalogue.store(&catalogue, std::memory_order_release); }
    };
    static const Published published;
    return published.catalogue;
}

const FunctionEntry* find_function(std::string_view name) {
    return function_catalogue_init().find(name);
}

std::vector<std::string> catalogue_problems(std::span<const FunctionEntry> entries) {
    std::vector<std::string> problems;
    NameIndex seen(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FunctionEntry& e = entries[i];
        const std::string at = "function " + quoted(e.name) + " at position " + number_text(i);
        bool valid_name = !e.name.empty();
        for (char c : e.name)
            valid_name = valid_name && (is_name_char(c) || (c == '_' && !e.listed));
        if (!valid_name)
            problems.push_back(at + " is not named in upper-case letters, digits and dots.");
        if (valid_name && !seen.insert(e.name, static_cast<std::uint32_t>(i))) {
            problems.push_back(at + " repeats the name of position " +
                               number_text(*seen.find(e.name)) + ".");
        }
        if (e.arg_kinds.empty()) problems.push_back(at + " has no argument kinds.");
        if (e.implementation == nullptr && e.lazy_form == LazyForm::None)
            problems.push_back(at + " has no implementation.");
        if (e.single_cell_rule.find_first_not_of("01") != std::string_view::npos)
            problems.push_back(at + " has a single-cell rule other than 0s and 1s.");
        if (e.min_args > e.max_args) {
            problems.push_back(at + " takes at least " + number_text(e.min_args) +
                               " arguments but at most " + number_text(e.max_args) + ".");
        }
        if (e.min_args > kMaxCallArgs) {
            problems.push_back(at + " needs " + number_text(e.min_args) +
                               " arguments, more than a call can have (" +
                               number_text(kMaxCallArgs) + ").");
        }
    }
    return problems;
}

}  // namespace calvix::functions
