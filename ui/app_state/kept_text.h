// ui/app_state/kept_text.h — KeptText: one text value of a dialog's typed state,
// as agents may have set it.
//
// A text field holds a string while its value is one. A value of another
// kind set by an agent is kept as it came — shown and sent so — and reads as
// the empty text, until the dialog itself gives the field a text. A field
// the dialog cleared is absent: it leaves the values agents see and the
// parameters OK sends.
#pragma once

#include <string>
#include <string_view>

#include "core/json_box.h"
#include "ui/app_state/dialog.h"

namespace calvix::ui {

class KeptText {
  public:
    KeptText() = default;
    // Takes the value `key` holds in `values`; absent when it holds none.
    KeptText(const Json& values, std::string_view key);

    // Takes a value as set_field stored it.
    void take(const Json& value);
    // The dialog gives the field `text`; a text equal to the one held
    // changes nothing and costs nothing.
    void set(std::string_view text);
    // The dialog drops the field.
    void clear() noexcept;

    // The text held; empty for a value of another kind or none.
    const std::string& text() const noexcept { return text_; }
    // Whether the field holds a string.
    bool is_text() const noexcept { return kind_ == Kind::Text; }
    bool present() const noexcept { return kind_ != Kind::Absent; }

    // The value as agents see it and commands take it; null when absent.
    Json value() const;
    // Writes the value under `key` in `shown`, or erases the key when absent.
    void show(Json& shown, const std::string& key) const;

    friend bool operator==(const KeptText&, const KeptText&) = default;

  private:
    enum class Kind : unsigned char { Absent, Text, Kept };
    Kind kind_ = Kind::Absent;
    std::string text_;
    // The value of another kind while the kind is Kept; nothing otherwise.
    JsonBox kept_;
};

}  // namespace calvix::ui
