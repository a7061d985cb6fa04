// formats/xlsx/write/page_layout_xml.h — the worksheet's print elements, written from
// the sheet's PrintSettings: `printOptions`, `pageMargins`, `pageSetup` (with
// the paper-size codes of the format), `headerFooter`, `rowBreaks` and
// `colBreaks`. Each function appends to the part's buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/page_setup.h"

namespace calvix::xlsx {

// The paper name trimmed, ASCII-lowercased, with blanks, "-", "_", "(" and
// ")" removed ("B4 (JIS)" gives "b4jis").
std::string normalize_paper_name(std::string_view name);

// The format's code of a paper size named like one of its sizes (9 for
// "A4", 73 for "Chou #3"); none for a name the format has no code for.
std::optional<std::uint16_t> paper_size_code(std::string_view name);

// `printOptions` when centring, headings or grid lines are on; else nothing.
void write_print_options(std::string& out, const model::PrintSettings& print);

// `pageMargins`, always.
void write_page_margins(std::string& out, const model::PrintSettings& print);

// `pageSetup`, always; `r:id` only when the opened file's printer settings
// part was kept and re-added under `kept_rid`.
void write_page_setup(std::string& out, const model::PrintSettings& print,
                      std::optional<std::string_view> kept_rid = std::nullopt);

// `headerFooter` when a text is set or a flag differs from its default.
void write_header_footer(std::string& out, const model::PrintSettings& print);

// `rowBreaks` then `colBreaks`, each when it has a non-zero entry.
void write_page_breaks(std::string& out, const model::PrintSettings& print);

}  // namespace calvix::xlsx
