// ui/dialogs/text_fields_state.h — TextFieldsState: the typed state of a
// dialog body whose fields are text boxes, one text per key (Goal Seek, Go
// To, Record Macro, the Macros dialog's options, the path prompts), which
// the body's boxes edit in place.
//
// Agents read and set each text under its key. A value set shows as set
// until the body next draws the boxes, which take it as a box does (a
// string as it stands, anything else as the empty text), and as the box
// holds it from then on: as the values did when the body rewrote them every
// frame. A key the dialog opened without stays out of the values until the
// boxes are first drawn.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/typed_state.h"

namespace calvix::ui::dialogs {

template <std::size_t N>
class TextFieldsState : public TypedDialogState {
  public:
    using Names = typename KeyFlags<N>::Names;

    // The texts `values` hold for the keys `names`; none is drawn yet.
    TextFieldsState(const Names& names, const Json& values) : drawn_(names, false) {
        if (!values.is_object()) return;
        for (std::size_t i = 0; i < N; ++i)
            if (auto it = values.find(drawn_.name(i)); it != values.end()) texts_[i] = text_of(*it);
    }

    std::string& text(std::size_t i) noexcept { return texts_[i]; }
    const std::string& text(std::size_t i) const noexcept { return texts_[i]; }

    // Field `i`'s text was set (or not drawn yet) since the body last drew
    // its box: a box holding the keyboard still has its own text.
    bool set_since_drawn(std::size_t i) const noexcept { return !drawn_.test(i); }
    // The body drew the boxes: each text shows as its box holds it now.
    void drawn() noexcept {
        for (std::size_t i = 0; i < N; ++i) drawn_.set(i);
    }
    // The body drew the box of field `i` alone: its text shows as the box
    // holds it now.
    void drawn(std::size_t i) noexcept { drawn_.set(i); }
    // The body put `text` in field `i` (a pick from a list, a button that
    // fills the boxes): it shows so at once.
    void put(std::size_t i, std::string text) {
        texts_[i] = std::move(text);
        drawn_.set(i);
    }

    void show(Json& shown) const override {
        for (std::size_t i = 0; i < N; ++i)
            if (drawn_.test(i)) shown[std::string(drawn_.name(i))] = texts_[i];
    }
    void take(const std::string& key, const Json& value) override {
        if (const std::optional<std::size_t> i = drawn_.index_of(key)) {
            texts_[*i] = text_of(value);
            drawn_.set(*i, false);
        }
    }

  private:
    static std::string text_of(const Json& value) {
        return value.is_string() ? value.get<std::string>() : std::string();
    }

    std::array<std::string, N> texts_;
    // Which texts show as their boxes hold them; the others as set.
    KeyFlags<N> drawn_;
};

}  // namespace calvix::ui::dialogs
