// ui/printing/printer_labels.h — printer_labels: one label per discovered
// printer for the print dialog's printer box, so that two printers never
// look alike there: the display name (the system name when it is blank);
// where display names collide, the display name followed by the system name
// in parentheses; where labels still collide, the bare system name. Only
// printers that share a system name can share a label at the end.
//
// Texts compare as bytes (case matters, nothing is normalised). Recomputed
// on every frame the dialog is drawn; nothing is kept between calls.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ostrel-libs/print/print.h"

namespace calvix::ui::printing {

// The labels in entry order; a printer's `description` is its display name.
std::vector<std::string> printer_labels(std::span<const ostrel::print::PrinterInfo> printers);

}  // namespace calvix::ui::printing
