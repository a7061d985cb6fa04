// ui/app_state/name_range_index.cpp — parsing the names' ranges once per list.
#include "ui/app_state/name_range_index.h"

#include "core/name_compare.h"

namespace calvix::ui {

namespace {

std::string unquoted(std::string_view sheet) {
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string out;
        for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
            out.push_back(sheet[i]);
            if (sheet[i] == '\'' && i + 2 < sheet.size() && sheet[i + 1] == '\'') ++i;
        }
        return out;
    }
    return std::string(sheet);
}

}  // namespace

std::size_t NameRangeIndex::KeyHash::operator()(const Key& k) const noexcept {
    std::uint64_t h = (std::uint64_t(k.r0) << 32 | k.c0) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t(k.r1) << 32 | k.c1) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

void NameRangeIndex::rebuild(const Cow<std::vector<model::DefinedName>>& names) {
    by_range_.clear();
    std::uint32_t order = 0;
    std::string text;
    for (const model::DefinedName& name : *names) {
        const std::uint32_t at = order++;
        // The program keeps its own data in hidden names; a person never
        // sees them as the name of a place.
        if (name.hidden) continue;
        text.clear();
        for (const char c : name.formula)
            if (c != '$') text.push_back(c);
        std::string_view range = text;
        if (!range.empty() && range.front() == '=') range.remove_prefix(1);
        Entry entry{at, false, {}};
        if (const std::size_t bang = range.rfind('!'); bang != std::string_view::npos) {
            entry.has_sheet = true;
            entry.sheet_lower = ascii_lowercase(unquoted(range.substr(0, bang)));
            range = range.substr(bang + 1);
        }
        const auto parsed = parse_range_ref(range);
        if (!parsed) continue;
        by_range_[key_of(*parsed)].push_back(std::move(entry));
    }
    source_ = names;
    built_ = true;
    ++builds_;
}

const std::string* NameRangeIndex::find(const Cow<std::vector<model::DefinedName>>& names,
                                        const RangeRef& target, std::string_view sheet_name) {
    if (!built_ || !source_.same(names)) rebuild(names);
    const auto it = by_range_.find(key_of(target));
    if (it == by_range_.end()) return nullptr;
    const std::string sheet_lower = ascii_lowercase(sheet_name);
    for (const Entry& e : it->second)
        if (!e.has_sheet || e.sheet_lower == sheet_lower) return &(*source_)[e.order].name;
    return nullptr;
}

}  // namespace calvix::ui
