// numfmt/render_date.h — showing a number through a date and time section.
//
// A DateTime section sees a non-negative number as a date serial: whole days
// since the start of the workbook's date system plus the time of day as a
// fraction. The time is rounded first (to the finest sub-second unit the
// section shows, else to the second), so a time that rounds up to midnight
// moves the date on by a day. The calendar comes from core/date_serial.h;
// month and weekday names are English and fixed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "numfmt/format_section.h"
#include "numfmt/section_text.h"

namespace calvix::numfmt {

// The text of x (x >= 0) through a DateTime section, with the section's first
// fill character and its position, or nothing when x lies outside the date
// system's serials (negative, not finite, past 9999-12-31 — also when the
// rounded time pushes it there and the section shows a date). date1904
// selects the 1904 date system.
std::optional<SectionText> render_date_section(const FormatSection& section, double x,
                                               bool date1904);

// The decimal text of value: plain for a count of 0 or 1, otherwise padded
// with zeros on the left to at least min(count, 20) digits.
std::string pad_integer(std::int64_t value, unsigned count);

// pad_integer appended to out.
void append_padded_integer(std::string& out, std::int64_t value, unsigned count);

}  // namespace calvix::numfmt
