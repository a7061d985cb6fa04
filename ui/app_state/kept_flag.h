// ui/app_state/kept_flag.h — KeptFlag: one boolean value of a dialog's typed
// state, as agents may have set it.
//
// The flag is on only while its value is the boolean true. A value of
// another kind set by an agent is kept as it came, shown and sent so, and
// reads as off until the dialog itself sets the flag. A flag the dialog
// cleared is absent: it leaves the values agents see and the parameters OK
// sends.
#pragma once

#include <string>
#include <string_view>

#include "core/json_box.h"
#include "ui/app_state/dialog.h"

namespace calvix::ui {

class KeptFlag {
  public:
    KeptFlag() = default;
    // Takes the value `key` holds in `values`; absent when it holds none.
    KeptFlag(const Json& values, std::string_view key);

    // Takes a value as set_field stored it.
    void take(const Json& value);
    // The dialog sets the flag.
    void set(bool on) noexcept;
    // The dialog drops the flag.
    void clear() noexcept;

    // Whether the value is the boolean true.
    bool on() const noexcept { return kind_ == Kind::Flag && on_; }
    bool present() const noexcept { return kind_ != Kind::Absent; }

    // Writes the value under `key` in `shown`, or erases the key when absent.
    void show(Json& shown, const std::string& key) const;

  private:
    enum class Kind : unsigned char { Absent, Flag, Kept };
    Kind kind_ = Kind::Absent;
    bool on_ = false;
    // The value of another kind while the kind is Kept; nothing otherwise.
    JsonBox kept_;
};

}  // namespace calvix::ui
