// ui/backstage/file_pages.h — the File view's pages that start, open and
// write workbooks: Home (new tiles and the first recent workbooks), New,
// Open (Browse and every recent workbook), Save As and Export. Each action
// runs through the view's commands; a finished action closes the File view.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/app_state/typed_path.h"
#include "ui/backstage/backstage_view.h"

namespace calvix::ui::backstage {

void home_page(PageFrame& frame);
void new_page(PageFrame& frame);
void open_page(PageFrame& frame);
void save_as_page(PageFrame& frame);
void export_page(PageFrame& frame);

// The rows Home shows of the recent list; past it a link leads to Open.
inline constexpr std::size_t kHomeRecentRows = 8;

// The sample workbooks of the New tiles: the name "file.new" takes and the
// tile's label (shown as it stands).
struct SampleWorkbook {
    std::string_view sample;
    std::string_view label;
};
inline constexpr SampleWorkbook kSampleWorkbooks[] = {
    {"budget", "Household Budget"},
    {"sales", "Quarterly Sales Dashboard"},
    {"grades", "Gradebook"},
};

// The export command of a copy's kind ("pdf", "csv", "html"), or none.
std::optional<std::string_view> export_command(std::string_view kind) noexcept;
// The suggested name of a copy: the display name's stem ("Book1" when there
// is no workbook or no usable stem), a dot and the kind.
std::string export_default_name(std::optional<std::string_view> display_name,
                                std::string_view kind);
// A picked path with the kind as its extension, replacing any other.
using ui::with_extension;

// Writes a CSV, web-page or PDF copy of the active workbook through the
// save picker; true when the copy was written. A refused command opens the
// message box; a cancelled picker returns false silently.
bool export_copy(const BackstageContext& view, std::string_view kind);

}  // namespace calvix::ui::backstage
