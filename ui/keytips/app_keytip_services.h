// ui/keytips/app_keytip_services.h — AppKeytipServices: keytip mode's
// services (ui/app/keytip_services.h) carried out on the program's App.
//
// The ribbon's installer and the grid's keys make one where they run
// keytip mode or a Ctrl+key shortcut and build the KeytipContext with it;
// it lives in this layer because the macro shortcuts belong to a layer above
// the App. Each call forwards to the App's or the macro paths' function of
// the same name.
#pragma once

#include "ui/app/keytip_services.h"

namespace calvix::ui {
class App;
}  // namespace calvix::ui

namespace calvix::ui::keytips {

class AppKeytipServices final : public KeytipServices {
  public:
    explicit AppKeytipServices(App& app) noexcept : app_(app) {}

    bool finish_cell_edit() const override;
    void begin_cell_edit(std::string text) const override;
    void open_backstage(BackstagePage page) const override;
    void copy_to_clipboard(toolkit::Context& context, const std::string& id) const override;
    void paste() const override;
    bool run_macro_for_shortcut_key(std::string_view key) const override;

  private:
    App& app_;
};

}  // namespace calvix::ui::keytips
