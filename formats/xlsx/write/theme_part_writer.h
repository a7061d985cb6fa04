// formats/xlsx/write/theme_part_writer.h — write_theme_part: the workbook's Theme as
// the theme part xl/theme/theme1.xml: its name, colour scheme and fonts, with
// one fixed minimal format scheme.
#pragma once

#include <string>

#include "model/styles/theme.h"

namespace calvix::xlsx {

std::string write_theme_part(const model::Theme& theme);

}  // namespace calvix::xlsx
