// ui/app_state/backstage_services.h — BackstageServices: the few operations the
// File view asks of the program beyond running commands.
//
// The File view's pages run commands and dialogs through their
// CommandEntry and read the workbook and the interface state through their
// BackstageContext. A few of their buttons do more: most first enter the
// cell edit that is open; Open opens a recent workbook, Print sends a job
// to the printer, Export writes a copy to a path picked or typed by the
// user, and the Account tile opens the maker's page. This interface names
// exactly those, so that the File view reaches nothing else of the App.
// The program's implementation over the App is `AppBackstageServices`
// (ui/backstage/app_backstage_services.h); each call acts at once, as the
// App's function of the same name does.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

class BackstageServices {
  public:
    virtual ~BackstageServices() = default;

    // Enters the open cell edit where it stands; false when it cannot be
    // entered (the edit stays open).
    virtual bool finish_cell_edit() const = 0;
    // Opens the workbook at `path` as the File view's Open does.
    virtual void open_file(const std::string& path) const = 0;
    // A print job with the print page's `params`.
    virtual CommandOutcome submit_print_job(nlohmann::json params) const = 0;

    // -- Export ---------------------------------------------------------------
    // Asks the desktop's picker for a path and runs `request` with it once
    // answered (ui/app_state/path_pick.h).
    virtual void ask_for_path(nlohmann::json request, const std::string& suggested) const = 0;
    // Asks the user to type the path `request` needs (ui/app_state/typed_path.h).
    virtual bool offer_typed_path(nlohmann::json request) const = 0;
    // Writes the export `command` to `path`.
    virtual bool export_to_path(const std::string& command, const std::string& path) const = 0;

    // Opens one of the maker's web pages in the desktop's browser.
    virtual void open_maker_link(std::string_view address) const = 0;
};

}  // namespace calvix::ui
