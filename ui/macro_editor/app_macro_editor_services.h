// ui/macro_editor/app_macro_editor_services.h — AppMacroEditorServices: the macro
// editor's services (ui/app_state/macro_editor_services.h) carried out on the
// program's App.
//
// The editor's installers make one for the frame or hook they run and build
// the MacroEditorContext with it. Its functions are defined in the editor's
// own layer (ui/macro_editor/app_editor_services.cpp), which reaches the
// reference boxes and the grid marks that the App's layer lies below; each
// forwards to the function of the same name.
#pragma once

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/macro_editor_services.h"

namespace calvix::ui {

class AppMacroEditorServices final : public MacroEditorServices {
  public:
    explicit AppMacroEditorServices(AppAccess& app) noexcept : app_(app) {}

    void reference_field(toolkit::Context& context, nlohmann::json& fields, RefBoxState& boxes,
                         std::string_view key, float width) const override;
    void publish_marks(const MacroEditorState* state) const override;
    void prompt_save_or_quit(toolkit::Context& context) const override;

  private:
    AppAccess& app_;
};

}  // namespace calvix::ui
