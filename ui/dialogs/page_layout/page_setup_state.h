// ui/dialogs/page_layout/page_setup_state.h — PageSetupState: the Page Setup
// dialog's state, typed: the orientation and the scaling choice as enums,
// the paper's name, the percentage, page counts and margins as numbers, the
// centring, gridline and heading flags and the header, footer, print area
// and title texts.
//
// The generic form's rows draw and edit the state itself; an agent's value
// reaches it through `take`. A field holds its key's value only while that
// value has the field's type: a number holds as the rows write it (a
// floating value, or null for none), so a whole number the dialog opened
// with, like a value of another kind, stays in the values and travels to
// "pageLayout.pageSetup" exactly as it came, until its row is edited.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/page_setup.h"
#include "ui/app_state/dialog.h"
#include "ui/dialogs/form_row_state.h"
#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

enum class PageScaling : std::uint8_t { Percent, FitToPages };

class PageSetupState final : public TypedDialogState, public FormRowState {
  public:
    // Takes every key of `values` that is a field's.
    explicit PageSetupState(const Json& values);

    // None for a choice the dialog does not offer.
    std::optional<model::PageOrientation> orientation;
    std::optional<PageScaling> scaling;
    std::string paper;
    // None for null, which the rows write for a number that is not finite.
    std::optional<double> scale, fit_width, fit_height;
    std::optional<double> left, right, top, bottom, header, footer;
    bool center_h = false, center_v = false, gridlines = false, headings = false;
    std::string header_text, footer_text, print_area, title_rows, title_cols;

    // Whether the field of `key` holds the key's value.
    bool holds(std::string_view key) const noexcept;

    void show(Json& shown) const override;
    void take(const std::string& key, const Json& value) override;

    // A choice shows its option while its field holds the key's value.
    std::string* text(std::string_view key) override;
    bool* flag(std::string_view key) override;
    void edited(std::string_view key) override;
    std::optional<double> number(std::string_view key) const override;
    void set_number(std::string_view key, double number) override;
    std::string_view choice(std::string_view key) const override;
    void set_choice(std::string_view key, std::string_view option) override;

  private:
    KeyFlags<21> held_{
        {"orientation", "scaling",   "paper",     "scale",    "fitWidth",   "fitHeight",
         "left",        "right",     "top",       "bottom",   "header",     "footer",
         "centerH",     "centerV",   "gridlines", "headings", "headerText", "footerText",
         "printArea",   "titleRows", "titleCols"},
        false};
};

}  // namespace calvix::ui::dialogs
