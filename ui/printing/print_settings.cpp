// ui/printing/print_settings.cpp — the "ui.printSettings" handler.
#include "ui/printing/print_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

namespace calvix::ui::printing {

namespace {

using Json = nlohmann::json;

// The inverse of parse_duplex for 0, 1 and 2. The same byte is filled by PrintDialog::show with
// casts of ostrel::print::Duplex, so these numbers must match Off, LongEdge and ShortEdge there.
std::string_view duplex_name(std::uint8_t code) noexcept {
    switch (code) {
        case 0:
            return "off";
        case 1:
            return "longEdge";
        case 2:
            return "shortEdge";
        default:
            return "printerDefault";
    }
}

std::optional<std::uint8_t> parse_duplex(const Json& value) {
    // A null resets the setting: {"duplex": null} has the same effect as "printerDefault".
    if (value.is_null()) return PrintDialog::kPrinterDefaultDuplex;
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text == "printerDefault") return PrintDialog::kPrinterDefaultDuplex;
    if (text == "off") return 0;
    if (text == "longEdge") return 1;
    if (text == "shortEdge") return 2;
    return std::nullopt;
}

// Accepts whole numbers from 1 to 999 in either JSON number form: 2 and 2.0 both give 2, while 0,
// 2.5, 1000 and the text "2" give nothing.
std::optional<std::uint32_t> parse_copies(const Json& value) {
    if (value.is_number_unsigned() || value.is_number_integer()) {
        // Negative numbers leave before the conversion to unsigned, where -1 would turn into a
        // huge value.
        if (value.is_number_integer() && !value.is_number_unsigned() &&
            value.get<std::int64_t>() < 0)
            return std::nullopt;
        const std::uint64_t n = value.get<std::uint64_t>();
        if (n >= 1 && n <= 999) return static_cast<std::uint32_t>(n);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The floor test refuses fractions, and the range test comes before the cast, so the cast
        // never sees a value that does not fit.
        if (std::isfinite(d) && d == std::floor(d) && d >= 1 && d <= 999)
            return static_cast<std::uint32_t>(d);
    }
    return std::nullopt;
}

// Reads the dialog as the last poll_printers left it and does not poll itself, so a message still
// waiting in a channel does not show yet.
Json dialog_state_json(const PrintDialog& dialog) {
    Json printers = Json::array();
    for (const auto& p : dialog.printers)
        printers.push_back(Json{{"name", p.name}, {"default", p.is_default}});
    std::string detail;
    // Only these two kinds carry a text worth showing, the receipt or the error; for the others
    // detail is an empty string.
    if (dialog.status && (dialog.status->kind == PrintStatus::Kind::Submitted ||
                          dialog.status->kind == PrintStatus::Kind::Failed))
        detail = dialog.status->text;
    return Json{{"printer", dialog.selected_printer},
                {"copies", dialog.copies},
                {"duplex", std::string(duplex_name(dialog.duplex))},
                {"grayscale", dialog.grayscale},
                {"printers", std::move(printers)},
                {"busy", dialog.submission.has_value()},
                {"discovering", dialog.discovery.has_value()},
                {"ready", dialog.can_submit()},
                {"status", std::string(print_status_name(dialog.status))},
                {"detail", std::move(detail)}};
}

}  // namespace

calvix::Expected<Json, std::string> apply_print_settings(
    PrintDialog& dialog, const Json& params,
    const std::function<OneShotReceiver<PrinterList>()>& discover) {
    if (!params.is_object()) return std::unexpected("print settings must be an object");
    for (const auto& [key, value] : params.items())
        if (key != "printer" && key != "copies" && key != "duplex" && key != "grayscale" &&
            key != "refresh")
            return std::unexpected(
                "unknown print setting; use printer, copies, duplex, grayscale or refresh");
    // An empty object is a plain read and is answered even during a submission.
    if (dialog.submission && !params.empty())
        return std::unexpected("wait for the active print submission before changing settings");

    // The new values are gathered in locals that start from the current settings, so absent keys
    // keep their value. If printer passes and copies then fails, the dialog still holds the old
    // printer.
    std::string printer = dialog.selected_printer;
    std::uint32_t copies = dialog.copies;
    bool grayscale = dialog.grayscale;
    std::uint8_t duplex = dialog.duplex;

    if (const auto it = params.find("printer"); it != params.end()) {
        // The type test must come first, because get_ref throws on a value that is not a string.
        // Before a first list has arrived every name is refused, the empty one included.
        const bool listed =
            it->is_string() && std::ranges::any_of(dialog.printers, [&](const auto& p) {
                return p.name == it->get_ref<const std::string&>();
            });
        if (!listed) return std::unexpected("printer must be a name from the discovered list");
        printer = it->get<std::string>();
    }
    if (const auto it = params.find("copies"); it != params.end()) {
        const auto parsed = parse_copies(*it);
        if (!parsed) return std::unexpected("copies must be an integer from 1 to 999");
        copies = *parsed;
    }
    if (const auto it = params.find("duplex"); it != params.end()) {
        const auto parsed = parse_duplex(*it);
        if (!parsed)
            return std::unexpected("duplex must be printerDefault, off, longEdge or shortEdge");
        duplex = *parsed;
    }
    if (const auto it = params.find("grayscale"); it != params.end()) {
        if (!it->is_boolean()) return std::unexpected("grayscale must be a boolean");
        grayscale = it->get<bool>();
    }
    if (const auto it = params.find("refresh"); it != params.end()) {
        if (!it->is_boolean()) return std::unexpected("refresh must be a boolean");
        // This step comes last because a successful refresh already changes the dialog; a check
        // failing after it would leave a discovery running behind an error. With {"copies": 3,
        // "refresh": true} during a discovery the call fails and copies keeps its old value. A
        // refresh of false is accepted and does nothing.
        if (it->get<bool>() && !dialog.refresh(discover))
            return std::unexpected("printer discovery or submission is already active");
    }

    // After a refresh the printer stored here is provisional: poll_printers replaces it if the new
    // list lacks it.
    dialog.selected_printer = std::move(printer);
    dialog.copies = copies;
    dialog.grayscale = grayscale;
    dialog.duplex = duplex;
    return dialog_state_json(dialog);
}

}  // namespace calvix::ui::printing
