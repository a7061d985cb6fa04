// engine/command_families/file/encryption_message.cpp — encrypted-package open messages.
#include "engine/command_families/file/encryption_message.h"

namespace calvix::engine {

// Takes the wording from encryption_failure_text and wraps it as a message error; `file_name` is
// passed on unchanged.
CommandError encryption_error_message(std::string_view file_name, EncryptionFailure failure) {
    return CommandError::message(encryption_failure_text(file_name, failure));
}

}  // namespace calvix::engine
