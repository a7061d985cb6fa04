// ui/i18n/tr.h — tr: an interface text in the interface language, and its
// variant for messages from commands and background work.
//
// Every label is written in English where it is drawn and passes through
// `tr` with the current language just before it is drawn, about 300 times a
// frame: the lookup allocates nothing and keeps no cache. A text may carry a
// context before a vertical bar ("Options|General") that tells apart texts
// that read alike in English; it is never shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/i18n/language.h"

namespace calvix::ui {

// What follows the first vertical bar of `text`, or all of it.
constexpr std::string_view strip_context(std::string_view text) noexcept {
    const std::size_t bar = text.find('|');
    return bar == std::string_view::npos ? text : text.substr(bar + 1);
}

// The translation of `text` in `language` as its table stores it (static),
// or, without one, `strip_context(text)`: a part of the caller's own text,
// the very text when it holds no bar.
std::string_view tr(Language language, std::string_view text) noexcept;

// The same for callers that keep the language as its index; an index out
// of range reads as English.
inline std::string_view tr(std::string_view text, std::uint8_t language) noexcept {
    return tr(language_from_index(language), text);
}

// The text of an error without its leading command part (the word command,
// the id in back-quotes, a colon and a blank): what follows the first
// back-quote, colon, blank, or the whole text.
std::string strip_command_prefix(std::string_view text);

// A message for the user: a command error loses its command part, then the
// table's translation replaces it; without an entry the message comes back
// as it was, bars included.
std::string tr_message(Language language, std::string_view message);

}  // namespace calvix::ui
