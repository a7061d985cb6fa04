// engine/cmd/file/encryption_message.h — what opening a password-protected
// package reports when its reader fails.
#pragma once

#include <string>
#include <string_view>

#include "engine/commands/command_error.h"

namespace calvix::engine {

// A failure of the encrypted-package reader, as the open command receives it.
struct EncryptionFailure {
    enum class Kind { WrongPassword, Unsupported, Damaged };
    Kind kind = Kind::Damaged;
    std::string detail;  // Unsupported: the encryption; Damaged: what is wrong
};

// The message naming the file (as the caller gives its name).
CommandError encryption_error_message(std::string_view file_name, EncryptionFailure failure);

}  // namespace calvix::engine
