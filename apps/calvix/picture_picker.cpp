// apps/calvix/picture_picker.cpp — the picture picker's thread: the path
// picker's answer, with the picked file read there.
#include "apps/calvix/picture_picker.h"

#include <filesystem>
#include <system_error>

#include "engine/files/read_file.h"

namespace calvix::app {

ui::PicturePick read_picked_picture(const std::string& path) {
    ui::PicturePick pick;
    pick.file_name = std::filesystem::path(path).filename().string();
    auto bytes =
        engine::read_file_checked(path, engine::posix_file_system(), ui::kMaxPictureBytes + 1);
    if (bytes) {
        pick.bytes = std::move(*bytes);
        pick.too_large = pick.bytes.size() > ui::kMaxPictureBytes;
        if (pick.too_large) pick.bytes.clear();
        return pick;
    }
    // The read stops at the bound; the file's size tells a large file from
    // one that could not be read at all.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > ui::kMaxPictureBytes)
        pick.too_large = true;
    else
        pick.error = bytes.error();
    return pick;
}

void pick_picture_on_thread(std::shared_ptr<ui::PictureSlot> slot,
                            std::function<ui::PickerAnswer<std::string>()> pick_path,
                            std::function<void()> wake) {
    ui::answer_on_thread<ui::PickerAnswer<ui::PicturePick>>(
        std::move(slot),
        [pick_path = std::move(pick_path)]() -> ui::PickerAnswer<ui::PicturePick> {
            ui::PickerAnswer<std::string> path =
                pick_path ? pick_path() : ui::PickerAnswer<std::string>(std::nullopt);
            if (!path) return std::unexpected(std::move(path.error()));
            if (!*path) return std::nullopt;
            return read_picked_picture(**path);
        },
        std::move(wake));
}

}  // namespace calvix::app
