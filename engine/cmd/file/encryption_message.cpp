// engine/cmd/file/encryption_message.cpp — encrypted-package open messages.
#include "engine/cmd/file/encryption_message.h"

#include <string>

namespace calvix::engine {

// Turns a failure to open an encrypted package into the message shown to the user. The failure's
// kind picks the sentence, and the file name is quoted as the caller gave it. `detail` is spliced
// in mid-sentence for the other two kinds, so it must read as a phrase.
CommandError encryption_error_message(std::string_view file_name, EncryptionFailure failure) {
    switch (failure.kind) {
        case EncryptionFailure::Kind::WrongPassword:
            return CommandError::message(
                "The password is incorrect. Check that Caps Lock is off and try again.");
        case EncryptionFailure::Kind::Unsupported:
            return CommandError::message("'" + std::string(file_name) + "' uses " + failure.detail +
                                         " encryption, which Tessary can't open yet. Remove the "
                                         "password in the program that set it and try again.");
        case EncryptionFailure::Kind::Damaged:
            // Leaves the switch for the return below it, so every path ends in a message.
            break;
    }
    return CommandError::message("We can't open '" + std::string(file_name) +
                                 "': the encrypted file is damaged (" + failure.detail + ").");
}

}  // namespace calvix::engine
