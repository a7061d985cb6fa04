// ui/i18n/fill_slot.h — fill_slot: a translated template with its
// placeholder ("{n}", "{error}" …) filled in. Templates are translated
// first and filled afterwards, so a translation may move the slot.
#pragma once

#include <string>
#include <string_view>

namespace calvix::ui {

// `text` with every `slot` replaced by `by` (an empty slot changes nothing).
std::string fill_slot(std::string text, std::string_view slot, std::string_view by);

}  // namespace calvix::ui
