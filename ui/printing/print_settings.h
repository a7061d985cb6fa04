// ui/printing/print_settings.h — "ui.printSettings": reading and changing
// the print settings (printer, copies, duplex, grayscale) and asking for a
// fresh printer list, without submitting anything.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/expected.h"
#include "ui/printing/print_dialog.h"

namespace calvix::ui::printing {

// Checks every key of `params` first and changes nothing unless all pass;
// then answers the dialog's state as an object (printer, copies, duplex,
// grayscale, printers, busy, discovering, ready, status, detail).
[[nodiscard]] calvix::Expected<nlohmann::json, std::string> apply_print_settings(
    PrintDialog& dialog, const nlohmann::json& params,
    const std::function<OneShotReceiver<PrinterList>()>& discover);

}  // namespace calvix::ui::printing
