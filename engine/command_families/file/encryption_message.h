// engine/command_families/file/encryption_message.h — what opening a password-protected
// package reports when its reader fails, as a command error.
#pragma once

#include <string_view>

#include "engine/command_kit/command_error.h"
#include "engine/files/file_import_hooks.h"

namespace calvix::engine {

// The message naming the file (as the caller gives its name).
CommandError encryption_error_message(std::string_view file_name, EncryptionFailure failure);

}  // namespace calvix::engine
