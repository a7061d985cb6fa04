// formats/xlsx/write/link_paths.h — normalize_link_path: the kept external links of a
// workbook made to reach the same files after a save into another folder.
//
// A kept external-link part names its workbook file through a relationship
// (type externalLinkPath, target mode External) whose target is usually
// relative to the folder the workbook was read from. Saved elsewhere, such a
// target is rewritten: relative again when the new folder lies on the same
// root, an absolute file:/// URL when it does not. The workbook itself is
// never changed: the result is a copy that differs only in its kept store.
#pragma once

#include <optional>
#include <string_view>

#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// None when nothing is rewritten: no kept store, a folder that is not
// absolute, the same folder, or no relative external-link target.
// `source_folder` and `new_folder` are absolute folders (on Linux their
// root is "/").
[[nodiscard]] std::optional<model::Workbook> normalize_link_path(const model::Workbook& workbook,
                                                                 std::string_view source_folder,
                                                                 std::string_view new_folder);

// The folder part of a path: everything before its last '/' or '\'; the
// root itself for a file directly under it.
std::string_view parent_folder(std::string_view path);

}  // namespace calvix::xlsx
