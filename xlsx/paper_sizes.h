// xlsx/paper_sizes.h — the paper sizes the program names, with the codes the
// format gives them in pageSetup's paperSize: read by the page-setup reader,
// written by the page-layout writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace calvix::xlsx {

struct PaperSize {
    std::uint16_t code;
    std::string_view name;
};

// Every named size, in ascending code order.
std::span<const PaperSize> paper_sizes() noexcept;

// The name of a code of the table; none for any other code.
std::optional<std::string_view> paper_name_for_code(std::uint32_t code) noexcept;

}  // namespace calvix::xlsx
