// ui/backstage/app_backstage_services.h — AppBackstageServices: the File
// view's services (ui/app_state/backstage_services.h) carried out on the
// program's App.
//
// The File view's installed panel makes one for the frame it draws and
// builds the BackstageContext with it; it lives beside the App because
// each operation is the App's own. Each call forwards to the App's function
// of the same name.
#pragma once

#include "ui/app_state/backstage_services.h"

namespace calvix::ui {

class AppBackstageServices final : public BackstageServices {
  public:
    explicit AppBackstageServices(AppAccess& app) noexcept : app_(app) {}

    bool finish_cell_edit() const override;
    void open_file(const std::string& path) const override;
    CommandOutcome submit_print_job(nlohmann::json params) const override;
    void ask_for_path(nlohmann::json request, const std::string& suggested) const override;
    bool offer_typed_path(nlohmann::json request) const override;
    bool export_to_path(const std::string& command, const std::string& path) const override;
    void open_maker_link(std::string_view address) const override;

  private:
    AppAccess& app_;
};

}  // namespace calvix::ui
