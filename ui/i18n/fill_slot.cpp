// ui/i18n/fill_slot.cpp — placeholders filled in translated templates.
#include "ui/i18n/fill_slot.h"

namespace calvix::ui {

std::string fill_slot(std::string text, std::string_view slot, std::string_view by) {
    if (slot.empty()) return text;
    for (std::size_t at = text.find(slot); at != std::string::npos;
         at = text.find(slot, at + by.size()))
        text.replace(at, slot.size(), by);
    return text;
}

}  // namespace calvix::ui
