// ui/dialogs/page_layout/page_setup_state.cpp — the Page Setup dialog's
// typed state: taken from its values as they are set, written back to JSON
// only for an agent who looks and for the settings OK sends.
#include "ui/dialogs/page_layout/page_setup_state.h"

#include <array>
#include <utility>

namespace calvix::ui::dialogs {

namespace {

using S = PageSetupState;

constexpr ChoiceNames<model::PageOrientation, 2> kOrientations = {
    {{"portrait", model::PageOrientation::Portrait},
     {"landscape", model::PageOrientation::Landscape}}};

constexpr ChoiceNames<PageScaling, 2> kScalings = {
    {{"scale", PageScaling::Percent}, {"fit", PageScaling::FitToPages}}};

constexpr std::array<std::pair<std::string_view, std::string S::*>, 6> kTexts = {
    {{"paper", &S::paper},
     {"headerText", &S::header_text},
     {"footerText", &S::footer_text},
     {"printArea", &S::print_area},
     {"titleRows", &S::title_rows},
     {"titleCols", &S::title_cols}}};

constexpr std::array<std::pair<std::string_view, std::optional<double> S::*>, 9> kNumbers = {
    {{"scale", &S::scale},
     {"fitWidth", &S::fit_width},
     {"fitHeight", &S::fit_height},
     {"left", &S::left},
     {"right", &S::right},
     {"top", &S::top},
     {"bottom", &S::bottom},
     {"header", &S::header},
     {"footer", &S::footer}}};

constexpr std::array<std::pair<std::string_view, bool S::*>, 4> kFlags = {
    {{"centerH", &S::center_h},
     {"centerV", &S::center_v},
     {"gridlines", &S::gridlines},
     {"headings", &S::headings}}};

template <class E, std::size_t N>
std::optional<E> choice_of(const Json& v, const ChoiceNames<E, N>& names) {
    return v.is_string() ? choice_named(v.get_ref<const std::string&>(), names) : std::nullopt;
}

}  // namespace

PageSetupState::PageSetupState(const Json& values) {
    if (!values.is_object()) return;
    for (std::size_t i = 0; i < held_.size(); ++i)
        if (auto it = values.find(held_.name(i)); it != values.end())
            take(std::string(held_.name(i)), *it);
}

bool PageSetupState::holds(std::string_view key) const noexcept {
    const std::optional<std::size_t> i = held_.index_of(key);
    return i && held_.test(*i);
}

void PageSetupState::show(Json& shown) const {
    const auto held = [&](std::string_view key) { return holds(key); };
    if (held("orientation")) shown["orientation"] = choice_name(orientation, kOrientations);
    if (held("scaling")) shown["scaling"] = choice_name(scaling, kScalings);
    for (const auto& [key, member] : kTexts)
        if (held(key)) shown[std::string(key)] = this->*member;
    for (const auto& [key, member] : kNumbers)
        if (held(key)) shown[std::string(key)] = (this->*member) ? Json(*(this->*member)) : Json();
    for (const auto& [key, member] : kFlags)
        if (held(key)) shown[std::string(key)] = this->*member;
}

void PageSetupState::take(const std::string& key, const Json& v) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    bool fits = false;
    if (key == "orientation") {
        orientation = choice_of(v, kOrientations);
        fits = orientation.has_value();
    } else if (key == "scaling") {
        scaling = choice_of(v, kScalings);
        fits = scaling.has_value();
    }
    for (const auto& [name, member] : kTexts)
        if (key == name) {
            fits = v.is_string();
            this->*member = fits ? v.get<std::string>() : std::string();
        }
    for (const auto& [name, member] : kNumbers)
        if (key == name) {
            fits = v.is_number_float() || v.is_null();
            this->*member = v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
        }
    for (const auto& [name, member] : kFlags)
        if (key == name) {
            fits = v.is_boolean();
            this->*member = v == true;
        }
    held_.set(*index, fits);
}

}  // namespace calvix::ui::dialogs
