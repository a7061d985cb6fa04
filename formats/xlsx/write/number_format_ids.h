// formats/xlsx/write/number_format_ids.h — NumFmtTable: the number-format ids of one
// save. Built-in codes keep their built-in ids; every other code gets a custom
// id from 164 on, in first-use order, and is listed in the styles part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace calvix::xlsx {

inline constexpr std::uint32_t kFirstCustomNumFmtId = 164;

class NumFmtTable {
  public:
    // The custom codes with their ids, in id order.
    const std::vector<std::pair<std::uint32_t, std::string>>& custom() const noexcept {
        return custom_;
    }
    // The id of a listed custom code; 0 when the code is not listed.
    std::uint32_t find(std::string_view code) const;
    // Lists `code` (not listed yet) under the next custom id and returns it.
    std::uint32_t add(std::string_view code);

  private:
    std::vector<std::pair<std::uint32_t, std::string>> custom_;
    std::unordered_map<std::string, std::uint32_t> ids_;
};

// The numFmtId for `code`: the built-in id when the code is one of the
// built-in codes (but the currency codes of ids 5 to 8, 42 and 44, whose "$"
// a reader may localise), else its custom id, listing it when new.
std::uint32_t num_fmt_id(NumFmtTable& table, std::string_view code);

}  // namespace calvix::xlsx
