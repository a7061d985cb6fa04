// model/workbook_sheet_names.cpp — Workbook: finding a sheet by name, the
// default name of a new sheet and the rules a sheet name must pass.
#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "model/limits.h"
#include "model/workbook.h"

namespace calvix::model {

namespace {

// The refusal's message names the number.
static_assert(kMaxSheetNameChars == 31);

constexpr std::string_view kDefaultPrefix = "Sheet";

// The number n when `name` is "Sheet" and n in decimal without leading zeros
// (ASCII case ignored in the word), else 0.
std::size_t default_name_number(std::string_view name) noexcept {
    if (name.size() <= kDefaultPrefix.size() ||
        !eq_ignore_ascii_case(name.substr(0, kDefaultPrefix.size()), kDefaultPrefix)) {
        return 0;
    }
    const std::string_view digits = name.substr(kDefaultPrefix.size());
    if (digits.front() == '0') return 0;
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

std::size_t count_chars(std::string_view text) noexcept {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) next_code_point(text, pos);
    return count;
}

// `text` with ASCII letters in lower case: the key names are compared by.
std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// The index proper: each folded name with the first sheet that has it, and
// the name each sheet had when it was entered. Sheets appended since the
// last look-up are entered then, so the entries cover sheets
// [0, names.size()); the sheets given out for writing since are checked
// against their entered names. Inserting, removing or moving a sheet
// changes positions: the index is then built afresh.
struct Workbook::NameIndex::State {
    std::mutex mutex;
    bool built = false;
    std::unordered_map<std::string, std::size_t> first;
    std::vector<std::string> names;
    std::vector<std::size_t> touched;
    bool all_touched = false;
    // The sheet given out for writing last: a caller may still hold it, so
    // it is checked at every look-up.
    std::optional<std::size_t> last_touched;
    // Two sheets share a folded name (only a rename that skipped the name
    // check makes that): look-ups then scan.
    bool duplicates = false;

    void clear() noexcept {
        first.clear();
        names.clear();
        touched.clear();
        all_touched = false;
        last_touched.reset();
        duplicates = false;
    }
    void enter(std::size_t index, std::string_view name) {
        const auto [it, added] = first.try_emplace(folded(name), index);
        if (!added) {
            duplicates = true;
            it->second = std::min(it->second, index);
        }
    }
    void leave(std::size_t index) {
        const auto it = first.find(folded(names[index]));
        if (it != first.end() && it->second == index) first.erase(it);
    }
    // Brings the entries up to the sheets as they are now.
    void refresh(const SheetTabs& sheets) {
        const auto recheck = [&](std::size_t i) {
            if (i >= names.size() || sheets[i]->name == names[i]) return;
            leave(i);
            names[i] = sheets[i]->name;
            enter(i, names[i]);
        };
        if (all_touched) {
            for (std::size_t i = 0; i < names.size(); ++i) recheck(i);
        } else {
            for (const std::size_t i : touched) recheck(i);
        }
        if (last_touched) recheck(*last_touched);
        touched.clear();
        all_touched = false;
        for (std::size_t i = names.size(); i < sheets.size(); ++i) {
            names.push_back(sheets[i]->name);
            enter(i, names.back());
        }
    }
};

Workbook::NameIndex::NameIndex() : state_(std::make_unique<State>()) {}
Workbook::NameIndex::NameIndex(const NameIndex&) : state_(std::make_unique<State>()) {}
Workbook::NameIndex& Workbook::NameIndex::operator=(const NameIndex& other) {
    if (this != &other) state_ = std::make_unique<State>();
    return *this;
}
Workbook::NameIndex::NameIndex(NameIndex&&) noexcept = default;
Workbook::NameIndex& Workbook::NameIndex::operator=(NameIndex&&) noexcept = default;
Workbook::NameIndex::~NameIndex() = default;

void Workbook::NameIndex::note_touched(std::size_t index) noexcept {
    // The caller writes the workbook, so nobody reads it meanwhile.
    State& s = *state_;
    if (!s.built) return;
    s.last_touched = index;
    if (s.all_touched || index >= s.names.size()) return;
    if (!s.touched.empty() && s.touched.back() == index) return;
    // Many sheets written between look-ups: one pass over all is cheaper.
    constexpr std::size_t kMaxTouched = 64;
    if (s.touched.size() >= kMaxTouched) {
        s.all_touched = true;
        s.touched.clear();
        return;
    }
    try {
        s.touched.push_back(index);
    } catch (...) {
        s.all_touched = true;
    }
}

void Workbook::NameIndex::reordered() noexcept {
    if (state_) state_->built = false;
}

std::optional<std::size_t> Workbook::sheet_index(std::string_view name) const noexcept {
    if (NameIndex::State* index = names_.state_.get()) {
        const std::lock_guard lock(index->mutex);
        try {
            if (!index->built) {
                index->clear();
                index->built = true;
            }
            index->refresh(sheets);
            if (!index->duplicates) {
                const auto it = index->first.find(folded(name));
                if (it == index->first.end()) return std::nullopt;
                if (eq_ignore_ascii_case(sheets[it->second]->name, name)) return it->second;
                // A rename the index did not see: it is built again next time.
                index->built = false;
            }
        } catch (...) {
            // Out of memory for the index: the scan below needs none.
            index->built = false;
        }
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (eq_ignore_ascii_case(sheets[i]->name, name)) return i;
    }
    return std::nullopt;
}

std::string Workbook::next_sheet_name() const {
    // Among Sheet1 … Sheet(k+1) at least one is free when k sheets exist, so
    // only the numbers up to k+1 need marking: one pass, no repeated search.
    std::vector<bool> taken(sheets.size() + 2, false);
    for (const SheetPtr& sheet : sheets) {
        const std::size_t n = default_name_number(sheet->name);
        if (n < taken.size()) taken[n] = true;
    }
    std::size_t n = 1;
    while (taken[n]) ++n;
    std::array<char, 24> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), n);
    std::string name(kDefaultPrefix);
    name.append(digits.data(), end);
    return name;
}

calvix::Expected<void, std::string> Workbook::check_sheet_name(
    std::string_view name, std::optional<std::size_t> except) const {
    auto refuse = [](std::string_view message) { return std::unexpected(std::string(message)); };
    if (name.empty()) return refuse("A sheet name can't be blank.");
    if (count_chars(name) > kMaxSheetNameChars)
        return refuse("A sheet name can't be longer than 31 characters.");
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos) {
        return refuse("A sheet name can't contain any of these characters: : \\ / ? * [ ]");
    }
    if (name.front() == '\'' || name.back() == '\'')
        return refuse("A sheet name can't begin or end with an apostrophe.");
    if (eq_ignore_ascii_case(name, "History")) return refuse("\"History\" is a reserved name.");
    const std::optional<std::size_t> found = sheet_index(name);
    if (found && found != except) return refuse("That name is already taken. Try a different one.");
    return {};
}

}  // namespace calvix::model
