// formats/xlsx/iso_date.h — the ISO 8601 text of date cells and pivot-cache date
// items, read as a date serial.
#pragma once

#include <optional>
#include <string_view>

namespace calvix::xlsx {

// "2024-02-29", "2024-02-29T12:00:00Z", "12:00" and the like as a serial in
// the chosen date system; none when the text does not read. The caller trims.
std::optional<double> parse_iso_date_serial(std::string_view text, bool date1904);

}  // namespace calvix::xlsx
