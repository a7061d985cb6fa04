// ui/host/selection_text.h — the text of a clipboard flavour as other programs
// hand it over: HTML arrives as UTF-8 from most, as UTF-16 from some (with or
// without a byte-order mark), often with a NUL at its end.
#pragma once

#include <string>
#include <string_view>

namespace calvix::ui {

// `bytes` as UTF-8: UTF-16 or UTF-32 (told by a byte-order mark, or by the
// NUL bytes ASCII leaves in wide units) decoded, unpaired surrogates and
// other invalid units as U+FFFD; anything else kept as it is. Trailing NULs
// are dropped.
std::string selection_text_utf8(std::string_view bytes);

}  // namespace calvix::ui
