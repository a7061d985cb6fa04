// formats/xlsx/write/number_format_ids.cpp — numFmtId allotment.
#include "formats/xlsx/write/number_format_ids.h"

#include <optional>

#include "formats/shared/builtin_number_format.h"

namespace calvix::xlsx {

namespace {

// The ids whose codes name a currency and are therefore never written by id.
constexpr bool currency_id(std::uint32_t id) noexcept {
    return (id >= 5 && id <= 8) || id == 42 || id == 44;
}

// Built-in code -> id, over ids 0 to 22 and 37 to 49 (the first id wins
// should two share a code).
const std::unordered_map<std::string_view, std::uint32_t>& builtin_ids() {
    static const auto table = [] {
        std::unordered_map<std::string_view, std::uint32_t> map;
        for (std::uint32_t id = 0; id <= 49; ++id)
            if (const std::optional<std::string_view> code = builtin_number_format(id))
                map.emplace(*code, id);
        return map;
    }();
    return table;
}

}  // namespace

std::uint32_t NumFmtTable::find(std::string_view code) const {
    const auto it = ids_.find(std::string(code));
    return it == ids_.end() ? 0 : it->second;
}

std::uint32_t NumFmtTable::add(std::string_view code) {
    const auto id = static_cast<std::uint32_t>(kFirstCustomNumFmtId + custom_.size());
    custom_.emplace_back(id, std::string(code));
    ids_.emplace(std::string(code), id);
    return id;
}

std::uint32_t num_fmt_id(NumFmtTable& table, std::string_view code) {
    const auto& builtin = builtin_ids();
    if (const auto it = builtin.find(code); it != builtin.end() && !currency_id(it->second))
        return it->second;
    if (const std::uint32_t id = table.find(code)) return id;
    return table.add(code);
}

}  // namespace calvix::xlsx
