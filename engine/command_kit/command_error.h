// engine/command_kit/command_error.h — CommandError: what a command, its enabled
// check or the command machinery reports instead of a result, and its
// display text.
//
// The interface tells the errors apart by their kind; the display texts are
// what the user and the control channel read, fixed word for word. The data
// is inserted as given, never quoted. An error may also name the macro step
// it is about (its step path, such as "2.then.1"): data beside the text,
// which the text never shows a second time.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "core/expected.h"

namespace calvix::engine {

class CommandError {
  public:
    enum class Kind : std::uint8_t {
        UnknownCommand,  // arg: the id
        NotAvailable,    // arg: the id, detail: the reason
        InvalidParams,   // arg: the subject, detail: what is wrong
        NoWorkbook,      // no data
        Message,         // arg: the text, shown as it is
        Confirm,         // arg: the question
        Approve,         // arg: the question
        Internal,        // arg: the id, detail: the failure's text
        NeedsPassword,   // arg: the file's path or name, shown quoted
        Protected,       // arg: the refusal of a protected sheet or workbook
        Occupied,        // arg: the text; the target holds data, `overwrite` replaces it
    };

    static CommandError unknown_command(std::string_view id) {
        return {Kind::UnknownCommand, std::string(id), {}};
    }
    static CommandError not_available(std::string_view id, std::string_view reason) {
        return {Kind::NotAvailable, std::string(id), std::string(reason)};
    }
    // InvalidParams naming the command or the parameter concerned.
    static CommandError invalid(std::string_view subject, std::string_view message) {
        return {Kind::InvalidParams, std::string(subject), std::string(message)};
    }
    // The same with a message already formatted, taken over.
    static CommandError invalid_fmt(std::string_view subject, std::string message) {
        return {Kind::InvalidParams, std::string(subject), std::move(message)};
    }
    static CommandError no_workbook() { return {Kind::NoWorkbook, {}, {}}; }
    static CommandError message(std::string_view text) {
        return {Kind::Message, std::string(text), {}};
    }
    static CommandError confirm(std::string_view question) {
        return {Kind::Confirm, std::string(question), {}};
    }
    static CommandError approve(std::string_view question) {
        return {Kind::Approve, std::string(question), {}};
    }
    // The file is encrypted and was opened without a password.
    static CommandError needs_password(std::string_view source) {
        return {Kind::NeedsPassword, std::string(source), {}};
    }
    // The change was refused because the sheet, its cells or the workbook's
    // structure are protected; `text` is shown as it is.
    static CommandError protection(std::string_view text) {
        return {Kind::Protected, std::string(text), {}};
    }
    // The output would replace data, which `overwrite: true` allows; `text`
    // is shown as it is.
    static CommandError occupied(std::string_view text) {
        return {Kind::Occupied, std::string(text), {}};
    }
    static CommandError internal(std::string_view id, std::string_view message) {
        return {Kind::Internal, std::string(id), std::string(message)};
    }
    // Command `id` ran out of memory (or could not start a thread); its
    // changes were rolled back. A message, as the opens and saves give.
    static CommandError out_of_memory(std::string_view id) {
        return message("There is not enough memory to finish `" + std::string(id) +
                       "`; the workbook was kept as it was. Close other workbooks or programs "
                       "and try again.");
    }

    Kind kind() const noexcept { return kind_; }
    // The first datum: the id, the subject, the text or the question.
    const std::string& arg() const noexcept { return arg_; }
    // The second datum: the reason or the message; empty for the others.
    const std::string& detail() const noexcept { return detail_; }

    // The step path of the macro step the error is about, empty when it
    // names none.
    const std::string& step() const noexcept { return step_; }
    // The same error about the step at `path`.
    CommandError with_step(std::string path) && {
        step_ = std::move(path);
        return std::move(*this);
    }
    CommandError with_step(std::string path) const& {
        CommandError out = *this;
        out.step_ = std::move(path);
        return out;
    }

    // The display text.
    std::string text() const;

    friend bool operator==(const CommandError&, const CommandError&) = default;

  private:
    CommandError(Kind kind, std::string arg, std::string detail)
        : kind_(kind), arg_(std::move(arg)), detail_(std::move(detail)) {}

    Kind kind_;
    std::string arg_;
    std::string detail_;
    std::string step_;
};

// What a command, a commit or an edit returns.
using CommandResult = calvix::Expected<nlohmann::json, CommandError>;

}  // namespace calvix::engine
