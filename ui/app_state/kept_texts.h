// ui/app_state/kept_texts.h — KeptTexts: a dialog's typed state of a few text
// fields, each a KeptText under its key, for the dialogs whose state is no
// more than that (Spelling's pick, Paste Name's name, Insert Chart's type
// and subtype, Insert Picture's file and description).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "ui/app_state/dialog.h"
#include "ui/app_state/kept_text.h"

namespace calvix::ui {

template <std::size_t N>
class KeptTexts : public TypedDialogState {
  public:
    using Names = std::array<std::string_view, N>;

    // Takes each field's value from `values`; a key they lack is absent.
    KeptTexts(const Names& names, const Json& values) : names_(names) {
        for (std::size_t i = 0; i < N; ++i) fields_[i] = KeptText(values, names_[i]);
    }

    KeptText& field(std::size_t i) noexcept { return fields_[i]; }
    const KeptText& field(std::size_t i) const noexcept { return fields_[i]; }

    void show(Json& shown) const override {
        for (std::size_t i = 0; i < N; ++i) fields_[i].show(shown, std::string(names_[i]));
    }
    void take(const std::string& key, const Json& value) override {
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i] == key) fields_[i].take(value);
    }

  private:
    Names names_;
    std::array<KeptText, N> fields_;
};

}  // namespace calvix::ui
