// ui/app_state/keytip_services.h — KeytipServices: the few operations keytip
// mode and the grid's Ctrl+key shortcuts ask of the program beyond running
// commands.
//
// Most keytips and shortcuts run a command or open a dialog through their
// CommandEntry. A few do more: the File tab's keytip leaves an open edit
// before the File view opens, Ctrl+; starts an edit with today's date, Cut,
// Copy and Paste go through the system clipboard, and Ctrl+Shift+letter
// runs the macro given that key. This interface names exactly those, so
// that keytip mode reaches nothing else of the App. The program's
// implementation over the App is `AppKeytipServices`
// (ui/keytips/app_keytip_services.cpp); each call acts at once, as the App's
// own function of the same name does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::ui {

enum class BackstagePage : std::uint8_t;
namespace toolkit {
class Context;
}  // namespace toolkit

class KeytipServices {
  public:
    virtual ~KeytipServices() = default;

    // Enters the open cell edit where it stands; false when it cannot be
    // entered (the edit stays open).
    virtual bool finish_cell_edit() const = 0;
    // Starts an edit of the active cell holding `text`, in the cell.
    virtual void begin_cell_edit(std::string text) const = 0;
    virtual void open_backstage(BackstagePage page) const = 0;
    // Cut or Copy (`id` is the command) with the selection on the system
    // clipboard as well; Paste from it, or the copied range.
    virtual void copy_to_clipboard(toolkit::Context& context, const std::string& id) const = 0;
    virtual void paste() const = 0;
    // Runs the macro whose shortcut is Ctrl+Shift+`key`; false when none has it.
    virtual bool run_macro_for_shortcut_key(std::string_view key) const = 0;
};

}  // namespace calvix::ui
