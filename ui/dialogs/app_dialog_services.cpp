// ui/dialogs/app_dialog_services.cpp — the dialogs' services
// (ui/app_state/dialog_services.h) carried out on the program's App, and the
// dialogs' context built with them for one call.
//
// They live in the dialog layer because the macro paths they reach sit
// above the App; each call forwards to the App's or the macro paths'
// function of the same name. No header names the class: the installer
// (open.cpp) and the control channel reach it through `with_app_dialogs`,
// the tests and the benchmarks through ui/dialogs/tests/app_dialogs.h.
#include <memory>
#include <nlohmann/json.hpp>

#include "core/function_ref.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialog_services.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/macro_question.h"
#include "ui/app_state/maker_links.h"
#include "ui/app_state/object_selection.h"
#include "ui/app_state/panes_state.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/typed_path.h"
#include "ui/dialogs/app_dialogs.h"
#include "ui/dialogs/command_result_view.h"
#include "ui/macro_run/macro_run.h"

namespace calvix::ui::dialogs {

namespace {

// Lets dialog code act on the App through the DialogServices interface. An override hands its
// arguments to a function in ui, or reads and writes a piece of App state through an accessor such
// as panes_of. The object holds nothing but a reference to the App, which is why its methods can
// be const and still change the program, and why those changes remain when it is gone. Macro calls
// also build a run context that lasts for the one call. with_app_dialogs puts the object on the
// stack around a callback, while make_app_dialog_services gives the caller one to keep.
class AppDialogServices final : public DialogServices {
  public:
    explicit AppDialogServices(AppAccess& app) noexcept : app_(app) {}

    double now_ms() const override;
    const std::optional<toolkit::Rect>& grid_rect() const override;
    void show_task_pane(std::optional<std::string> name) const override;
    void select_object(std::uint32_t id) const override;
    void clear_object_selection() const override;
    void open_maker_link(std::string_view address) const override;
    void open_file(const std::string& path) const override;
    void after_open(const std::optional<std::string>& path,
                    const nlohmann::json& result) const override;
    bool answer_save_changes(std::uint8_t answer, bool quit,
                             toolkit::Context& context) const override;
    void ask_for_path(nlohmann::json request, const std::string& suggested) const override;
    bool offer_typed_path(nlohmann::json request) const override;
    bool use_typed_path(const nlohmann::json& request, const std::string& path) const override;
    void set_window_dialog(std::optional<std::uint64_t> window, Dialog dialog) const override;
    void drain_ui_requests() const override;
    void begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) const override;
    void draw_app_dialog(toolkit::Context& context) const override;
    CommandOutcome run_macro_command(const std::string& id, nlohmann::json params,
                                     bool trying) const override;
    void run_macro_or_script(std::string_view name, bool script) const override;
    std::optional<std::uint64_t> recording_steps() const override;
    void stop_macro_recording() const override;
    bool record_relative() const override;
    void set_record_relative(bool relative) const override;
    std::span<const std::string> recent_macros() const override;
    void ask_macro_question(MacroQuestion question) const override;

  private:
    // The App is not owned and must outlive this object. Constness of the methods does not extend
    // through the reference.
    AppAccess& app_;
};

double AppDialogServices::now_ms() const {
    // The ui:: is needed: inside the class the bare name finds the member function first, which
    // takes no App, and the call would not compile. The same holds for the other forwards to a
    // function of the method's own name.
    return ui::now_ms(app_);
}

const std::optional<toolkit::Rect>& AppDialogServices::grid_rect() const {
    // The caller gets a reference and no copy, so one that needs the rectangle as it is now should
    // copy it.
    return grid_rect_of(app_);
}

void AppDialogServices::show_task_pane(std::optional<std::string> name) const {
    // This assigns the state directly and so replaces the pane named before; passing nullopt
    // leaves no pane named.
    panes_of(app_).task_pane = std::move(name);
}

void AppDialogServices::select_object(std::uint32_t id) const {
    ui::select_object(app_, id);
}

void AppDialogServices::clear_object_selection() const {
    ui::clear_object_selection(app_);
}

void AppDialogServices::open_maker_link(std::string_view address) const {
    ui::open_maker_link(app_, address);
}

void AppDialogServices::open_file(const std::string& path) const {
    ui::open_file(app_, path);
}

void AppDialogServices::after_open(const std::optional<std::string>& path,
                                   const nlohmann::json& result) const {
    ui::after_open(app_, path, result);
}

bool AppDialogServices::answer_save_changes(std::uint8_t answer, bool quit,
                                            toolkit::Context& context) const {
    return ui::answer_save_changes(app_, answer, quit, context);
}

void AppDialogServices::ask_for_path(nlohmann::json request, const std::string& suggested) const {
    // The request arrives by value and is moved on, which spares a second copy of the JSON.
    // `suggested` is only lent for the call.
    ui::ask_for_path(app_, std::move(request), suggested);
}

bool AppDialogServices::offer_typed_path(nlohmann::json request) const {
    return ui::offer_typed_path(app_, std::move(request));
}

bool AppDialogServices::use_typed_path(const nlohmann::json& request,
                                       const std::string& path) const {
    // Unlike in offer_typed_path, the request is only borrowed here, so the caller still has it
    // whole after the call, whatever the answer.
    return ui::use_typed_path(app_, request, path);
}

void AppDialogServices::set_window_dialog(std::optional<std::uint64_t> window,
                                          Dialog dialog) const {
    // The dialog is moved in, with its values and typed state, and the caller's argument is spent.
    // `window` goes along unchanged, nullopt included.
    ui::set_window_dialog(app_, window, std::move(dialog));
}

void AppDialogServices::drain_ui_requests() const {
    ui::drain_ui_requests(app_);
}

void AppDialogServices::begin_cell_edit(std::optional<std::string> text,
                                        bool in_formula_bar) const {
    ui::begin_cell_edit(app_, std::move(text), in_formula_bar);
}

void AppDialogServices::draw_app_dialog(toolkit::Context& context) const {
    // The one forward whose target has quite another name: the App's dialog is drawn by
    // show_result_dialog from the command result view.
    show_result_dialog(app_, context);
}

CommandOutcome AppDialogServices::run_macro_command(const std::string& id, nlohmann::json params,
                                                    bool trying) const {
    // The AppMacroRunServices temporary lives until this full expression ends, and so for the
    // whole run. Keeping the context in a local variable first would destroy the services before
    // the macro starts.
    return ui::run_macro_command(macro_run_context(app_, AppMacroRunServices(app_)), id,
                                 std::move(params), trying);
}

void AppDialogServices::run_macro_or_script(std::string_view name, bool script) const {
    // Context and call stay in one expression here too, so that the temporary services last until
    // the macro or script returns.
    ui::run_macro_or_script(macro_run_context(app_, AppMacroRunServices(app_)), name, script);
}

std::optional<std::uint64_t> AppDialogServices::recording_steps() const {
    // Asking for the step count needs only the engine, so no macro run context is made. The
    // optional result is passed on as it comes, nullopt included.
    return ui::recording_steps(engine_of(app_));
}

void AppDialogServices::stop_macro_recording() const {
    ui::stop_macro_recording(macro_run_context(app_, AppMacroRunServices(app_)));
}

bool AppDialogServices::record_relative() const {
    return record_relative_of(app_);
}

void AppDialogServices::set_record_relative(bool relative) const {
    // The accessor yields a reference to the App's own flag, so the assignment is seen by the next
    // record_relative call, even one made through another services object.
    record_relative_of(app_) = relative;
}

std::span<const std::string> AppDialogServices::recent_macros() const {
    // A span owns nothing: it is good only while the App's list stays as it is. Copy the names
    // before running a macro or doing anything else that may change the list.
    return recent_macros_of(app_);
}

void AppDialogServices::ask_macro_question(MacroQuestion question) const {
    // There is room for one question, so a new one replaces any that is still stored.
    macro_question_of(app_) = std::move(question);
}

}  // namespace

}  // namespace calvix::ui::dialogs

namespace calvix::ui {

// The services and the context live on the stack for the one call: made
// for every dialog opened or drawn, they cost no allocation.
void with_app_dialogs(AppAccess& app, FunctionRef<void(const DialogsContext&)> run) {
    // The services are a named local because the context is built on them and must not outlast
    // them. They end when `run` returns, so the callback must not keep the context or a pointer to
    // the services for later use.
    const dialogs::AppDialogServices services(app);
    run(dialogs_context(app, services));
}

// For a fixture that keeps the dialogs' context over a whole call.
std::unique_ptr<const DialogServices> make_app_dialog_services(AppAccess& app) {
    // The caller owns the object and has to keep it for as long as a context built on it is in
    // use, with the App outliving both.
    return std::make_unique<const dialogs::AppDialogServices>(app);
}

}  // namespace calvix::ui
