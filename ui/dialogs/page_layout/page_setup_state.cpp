// ui/dialogs/page_layout/page_setup_state.cpp — the Page Setup dialog's
// typed state: taken from its values as they are set, written back to JSON
// only for an agent who looks and for the settings OK sends.
#include "ui/dialogs/page_layout/page_setup_state.h"

#include <array>
#include <cmath>
#include <utility>

namespace calvix::ui::dialogs {

namespace {

// Keeps the Page Setup form's values in typed fields and tracks, key by key, which fields
// currently stand for the dialog's JSON. The tables pair each text, number and flag key with its
// member, and reading, editing and writing back all loop over them; orientation, scaling and paper
// have branches of their own. `take` brings JSON in, the row methods edit the fields, and `show`
// writes the fields out. `held_` ties these together: `show` skips a key that is not held, so the
// JSON passed to it keeps its own entry there.
constexpr ChoiceNames<model::PageOrientation, 2> kOrientations = {
    {{"portrait", model::PageOrientation::Portrait},
     {"landscape", model::PageOrientation::Landscape}}};

constexpr ChoiceNames<PageScaling, 2> kScalings = {
    {{"scale", PageScaling::Percent}, {"fit", PageScaling::FitToPages}}};

// A key in these tables must also be among the keys of `held_`: `take` returns early for a key
// missing there, and `show` finds it not held.
constexpr std::array<std::pair<std::string_view, std::string PageSetupState::*>, 5> kPageTexts = {
    {{"headerText", &PageSetupState::header_text},
     {"footerText", &PageSetupState::footer_text},
     {"printArea", &PageSetupState::print_area},
     {"titleRows", &PageSetupState::title_rows},
     {"titleCols", &PageSetupState::title_cols}}};

constexpr std::array<std::pair<std::string_view, std::optional<double> PageSetupState::*>, 9>
    kPageNumbers = {{{"scale", &PageSetupState::scale},
                     {"fitWidth", &PageSetupState::fit_width},
                     {"fitHeight", &PageSetupState::fit_height},
                     {"left", &PageSetupState::left},
                     {"right", &PageSetupState::right},
                     {"top", &PageSetupState::top},
                     {"bottom", &PageSetupState::bottom},
                     {"header", &PageSetupState::header},
                     {"footer", &PageSetupState::footer}}};

constexpr std::array<std::pair<std::string_view, bool PageSetupState::*>, 4> kPageFlags = {
    {{"centerH", &PageSetupState::center_h},
     {"centerV", &PageSetupState::center_v},
     {"gridlines", &PageSetupState::gridlines},
     {"headings", &PageSetupState::headings}}};

}  // namespace

PageSetupState::PageSetupState(const Json& values) {
    // Member initializers run before this body, so `held_` already has its key list when the
    // values arrive.
    take_present(*this, held_, values);
}

// False for a key that `held_` does not list, so callers can ask about any key.
bool PageSetupState::holds(std::string_view key) const noexcept {
    const std::optional<std::size_t> i = held_.index_of(key);
    return i && held_.test(*i);
}

void PageSetupState::show(Json& shown) const {
    const auto held = [&](std::string_view key) { return holds(key); };
    // A held choice has a value, since `take` and `set_choice` mark it held only when the name was
    // found in its table.
    if (held("orientation")) shown["orientation"] = choice_name(orientation, kOrientations);
    if (held("scaling")) shown["scaling"] = choice_name(scaling, kScalings);
    if (held("paper")) shown["paper"] = paper;
    for (const auto& [key, member] : kPageTexts)
        if (held(key)) shown[std::string(key)] = this->*member;
    // A held number without a value is written as null, not skipped, so clearing it replaces the
    // older entry.
    for (const auto& [key, member] : kPageNumbers)
        if (held(key)) shown[std::string(key)] = (this->*member) ? Json(*(this->*member)) : Json();
    for (const auto& [key, member] : kPageFlags)
        if (held(key)) shown[std::string(key)] = this->*member;
}

// The held mark is rewritten on each call for a listed key, so a value of the wrong type also
// clears a mark left by an earlier good one.
void PageSetupState::take(const std::string& key, const Json& v) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    bool fits = false;
    if (key == "orientation") {
        orientation = choice_named(v, kOrientations);
        fits = orientation.has_value();
    } else if (key == "scaling") {
        scaling = choice_named(v, kScalings);
        fits = scaling.has_value();
    } else if (key == "paper") {
        // The paper box picks a name; it shows no other value.
        fits = v.is_string();
        paper = fits ? v.get<std::string>() : std::string();
    }
    for (const auto& [name, member] : kPageTexts)
        if (key == name) fits = take_form_text(v, this->*member);
    for (const auto& [name, member] : kPageNumbers)
        if (key == name) {
            // A whole 90 fills the field with 90.0 but is not held, so `number` reads 90 while
            // `show` leaves the integer as it came. 90.5 is held, null is held as no value, and
            // the text "90" empties the field and is not held.
            fits = v.is_number_float() || v.is_null();
            this->*member = v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
        }
    for (const auto& [name, member] : kPageFlags)
        if (key == name) fits = take_form_flag(v, this->*member);
    held_.set(*index, fits);
}

// The pointer leads straight into this object. Writing through it does not change the held mark,
// so `edited` must follow or `show` will miss the new text; `flag` works the same way.
std::string* PageSetupState::text(std::string_view key) {
    for (const auto& [name, member] : kPageTexts)
        if (key == name) return &(this->*member);
    return nullptr;
}

bool* PageSetupState::flag(std::string_view key) {
    for (const auto& [name, member] : kPageFlags)
        if (key == name) return &(this->*member);
    return nullptr;
}

void PageSetupState::edited(std::string_view key) {
    held_.set(key);
}

// Unlike `choice`, this does not ask `holds`, so a whole number taken from the JSON can still be
// read here.
std::optional<double> PageSetupState::number(std::string_view key) const {
    for (const auto& [name, member] : kPageNumbers)
        if (key == name) return this->*member;
    return std::nullopt;
}

void PageSetupState::set_number(std::string_view key, double number) {
    for (const auto& [name, member] : kPageNumbers)
        if (key == name) {
            // Infinity or NaN becomes no value but is still held, which `show` writes as null.
            this->*member = std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
            held_.set(key);
        }
}

std::string_view PageSetupState::choice(std::string_view key) const {
    // A choice that is not held gives an empty name, not a stale or default option.
    if (!holds(key)) return {};
    if (key == "orientation") return choice_name(orientation, kOrientations);
    if (key == "scaling") return choice_name(scaling, kScalings);
    if (key == "paper") return paper;
    return {};
}

void PageSetupState::set_choice(std::string_view key, std::string_view option) {
    const std::optional<std::size_t> index = held_.index_of(key);
    if (!index) return;
    if (key == "orientation") {
        orientation = choice_named(option, kOrientations);
        held_.set(*index, orientation.has_value());
    } else if (key == "scaling") {
        scaling = choice_named(option, kScalings);
        held_.set(*index, scaling.has_value());
    } else if (key == "paper") {
        // Paper has no table to check against, so whatever name is given is stored and held.
        paper = option;
        held_.set(*index);
    }
}

}  // namespace calvix::ui::dialogs
