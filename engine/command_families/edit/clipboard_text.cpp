// engine/command_families/edit/clipboard_text.cpp — the field reader of clipboard text.
#include "engine/command_families/edit/clipboard_text.h"

#include <algorithm>

namespace calvix::engine {

bool ClipboardTextReader::next(TextField& field) {
    if (done_) return false;
    buffer_.clear();
    bool field_start = true;
    bool quoted = false;
    const std::size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        if (quoted) {
            if (c == '"') {
                if (pos_ + 1 < n && text_[pos_ + 1] == '"') {
                    buffer_ += '"';
                    pos_ += 2;
                    continue;
                }
                quoted = false;
            } else {
                buffer_ += c;
            }
            ++pos_;
            continue;
        }
        ++pos_;
        switch (c) {
            case '\r':
                break;
            case '\t':
                field = {row_, col_, buffer_};
                ++col_;
                return true;
            case '\n':
                field = {row_, col_, buffer_};
                ++row_;
                col_ = 0;
                return true;
            case '"':
                if (field_start) {
                    quoted = true;
                    field_start = false;
                    break;
                }
                [[fallthrough]];
            default:
                buffer_ += c;
                field_start = false;
                break;
        }
    }
    done_ = true;
    if (buffer_.empty() && col_ == 0) return false;
    field = {row_, col_, buffer_};
    return true;
}

TextShape clipboard_text_shape(std::string_view text) {
    TextShape shape;
    ClipboardTextReader reader(text);
    TextField field;
    while (reader.next(field)) {
        shape.rows = std::max(shape.rows, field.row + 1);
        shape.cols = std::max(shape.cols, field.col + 1);
    }
    return shape;
}

}  // namespace calvix::engine
