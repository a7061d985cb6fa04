// ui/backstage/print_preview.cpp — the preview column and the page picture.
#include "ui/backstage/print_preview.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "engine/display/cell_text.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/backstage/backstage_view.h"
#include "ui/i18n/fill_slot.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::backstage {

namespace {

std::optional<double> number_member(const Json& page, const char* key) {
    if (!page.is_object()) return std::nullopt;
    const auto it = page.find(key);
    if (it == page.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::string text_member(const Json& page, const char* key) {
    if (!page.is_object()) return {};
    const auto it = page.find(key);
    return it != page.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double paper_side(const Json& page, const char* key, double fallback) {
    const std::optional<double> v = number_member(page, key);
    return v && std::isfinite(*v) && *v > 1 ? *v : fallback;
}

// A margin in inches, a non-finite one replaced, held between 0 and 3.
double margin_inches(float value, double fallback) {
    const double v = std::isfinite(value) ? value : fallback;
    return std::clamp(v, 0.0, kPreviewMarginCap);
}

const model::Sheet* sheet_named(const model::Workbook& workbook, std::string_view name) {
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        if (eq_ignore_ascii_case(workbook.sheet(i).name, name)) return &workbook.sheet(i);
    return nullptr;
}

}  // namespace

ImVec2 preview_paper_size(const Json& page) {
    return ImVec2(static_cast<float>(paper_side(page, "width", 612)),
                  static_cast<float>(paper_side(page, "height", 792)));
}

ImVec2 preview_picture_size(ImVec2 paper) {
    const float s = std::min(kPreviewBoxWidth / paper.x, kPreviewBoxHeight / paper.y);
    return ImVec2(paper.x * s, paper.y * s);
}

std::optional<PreviewLayout> preview_page_layout(ImVec2 rect_min, ImVec2 rect_max,
                                                 float paper_width, const Json& page,
                                                 const model::Workbook& workbook) {
    if (!page.is_object()) return std::nullopt;
    const auto range_it = page.find("range");
    const auto sheet_it = page.find("sheet");
    if (range_it == page.end() || !range_it->is_string() || sheet_it == page.end() ||
        !sheet_it->is_string())
        return std::nullopt;
    const std::optional<RangeRef> range = parse_range_ref(range_it->get_ref<const std::string&>());
    const model::Sheet* sheet = sheet_named(workbook, sheet_it->get_ref<const std::string&>());
    if (!range || !sheet) return std::nullopt;

    double k = 1;
    if (const auto scale = number_member(page, "scale");
        scale && std::isfinite(*scale) && *scale > 0)
        k = *scale / 100;
    k = std::clamp(k, 0.1, 4.0);
    const double p = (rect_max.x - rect_min.x) / paper_width;
    const model::Margins& m = sheet->print->margins;
    PreviewLayout out;
    out.area_min = ImVec2(static_cast<float>(rect_min.x + margin_inches(m.left, 0.7) * 72 * p),
                          static_cast<float>(rect_min.y + margin_inches(m.top, 0.75) * 72 * p));
    out.area_max = ImVec2(static_cast<float>(rect_max.x - margin_inches(m.right, 0.7) * 72 * p),
                          static_cast<float>(rect_max.y - margin_inches(m.bottom, 0.75) * 72 * p));
    if (out.area_max.x <= out.area_min.x || out.area_max.y <= out.area_min.y) return std::nullopt;
    out.font_size = static_cast<float>(std::clamp(p * 11 * k, 3.0, 14.0));
    const double f = 0.75 * p * k;

    const std::uint32_t first_row = range->start.row, first_col = range->start.col;
    const std::uint32_t last_row =
        std::min<std::uint64_t>(std::uint64_t(first_row) + kPreviewExtraRows, range->end.row);
    const std::uint32_t last_col =
        std::min<std::uint64_t>(std::uint64_t(first_col) + kPreviewExtraColumns, range->end.col);
    double y = out.area_min.y;
    for (std::uint32_t r = first_row; r <= last_row; ++r) {
        const double h = sheet->row_height(r) * f;
        if (h <= 0) continue;
        if (y >= out.area_max.y) break;
        ++out.rows_drawn;
        double x = out.area_min.x;
        for (std::uint32_t c = first_col; c <= last_col; ++c) {
            const double w = sheet->col_width(c) * f;
            if (w <= 0) continue;
            if (x >= out.area_max.x) break;
            std::string text = engine::cell_view_text(workbook, *sheet, r, c);
            if (!text.empty()) {
                PreviewText t;
                t.row = r;
                t.col = c;
                t.text = std::move(text);
                const float mid = static_cast<float>(y + h / 2);
                double right = x + w;
                if (sheet->value_at(r, c).is_number()) {
                    t.right_aligned = true;
                    t.anchor = ImVec2(static_cast<float>(x + w - 1), mid);
                } else {
                    t.anchor = ImVec2(static_cast<float>(x + 1), mid);
                    // Text runs on over empty neighbours within the drawn
                    // columns; hidden empty ones add nothing.
                    double next_x = x + w;
                    for (std::uint32_t c2 = c + 1; c2 <= last_col; ++c2) {
                        if (!sheet->value_at(r, c2).is_empty()) break;
                        const double w2 = sheet->col_width(c2) * f;
                        if (w2 <= 0) continue;
                        if (next_x >= out.area_max.x) break;
                        next_x += w2;
                        right = next_x;
                    }
                }
                t.clip_min = ImVec2(static_cast<float>(std::max<double>(x, out.area_min.x)),
                                    static_cast<float>(std::max<double>(y, out.area_min.y)));
                t.clip_max = ImVec2(static_cast<float>(std::min<double>(right, out.area_max.x)),
                                    static_cast<float>(std::min<double>(y + h, out.area_max.y)));
                out.texts.push_back(std::move(t));
            }
            x += w;
        }
        y += h;
    }
    return out;
}

void paint_print_preview_page(ImDrawList& painter, const PreviewLayout& layout,
                              const theme::Palette& palette) {
    const TextFont font = family_font("ui", layout.font_size);
    for (const PreviewText& t : layout.texts) {
        // The toolkit indexes a list's vertices in 16 bits: a dense page at
        // the smallest font could pass that, so painting stops at a budget
        // (the picture has a list of its own).
        if (painter._VtxCurrentIdx > kPreviewVertexBudget) break;
        if (t.clip_max.x <= t.clip_min.x || t.clip_max.y <= t.clip_min.y) continue;
        const ImVec2 size = text_size(font, t.text);
        const ImVec2 at(t.right_aligned ? t.anchor.x - size.x : t.anchor.x,
                        t.anchor.y - size.y / 2);
        painter.PushClipRect(t.clip_min, t.clip_max, true);
        paint_line_visible(painter, font, at, palette.black.packed(), t.text);
        painter.PopClipRect();
    }
}

void print_preview_column(PageFrame& f, const std::vector<Json>& pages, std::uint64_t& page_index,
                          float column_width) {
    if (pages.empty()) {
        ui_text_label(f, "Nothing to print.");
        return;
    }
    page_index = std::min<std::uint64_t>(page_index, pages.size() - 1);
    const Json& page = pages[page_index];
    const ImVec2 paper = preview_paper_size(page);
    const ImVec2 size = preview_picture_size(paper);
    const float column = std::max(column_width, size.x);
    const float left = ImGui::GetCursorPosX();
    auto centre = [&](float width) { ImGui::SetCursorPosX(left + (column - width) / 2); };

    centre(size.x);
    const ImVec2 r0 = ImGui::GetCursorScreenPos();
    const ImVec2 r1(r0.x + size.x, r0.y + size.y);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("print_preview_picture", ImVec2(size.x + 3, size.y + 4), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(ImVec2(r0.x + 2, r0.y + 3), ImVec2(r1.x + 2, r1.y + 3),
                          f.palette.black_translucent.packed(), 2);
    painter.AddRectFilled(r0, r1, f.palette.white.packed(), 2);
    painter.AddRect(r0, r1, f.palette.surface_raised.packed(), 2, 0, 1);
    if (auto doc = f.app.engine->active_document())
        if (auto layout = preview_page_layout(r0, r1, paper.x, page, (*doc)->workbook())) {
            painter.PushClipRect(r0, r1, true);
            paint_print_preview_page(painter, *layout, f.palette);
            painter.PopClipRect();
        }
    ImGui::EndChild();
    ImGui::PopStyleVar();

    ImGui::Dummy(ImVec2(0, 4));
    const std::string caption =
        text_member(page, "sheet") + " \u00B7 " + text_member(page, "range");
    const TextFont small = family_font("ui", 12.5f);
    centre(text_size(small, caption).x);
    ui_plain_label(f, caption);

    ImGui::Dummy(ImVec2(0, 8));
    const std::string of =
        fill_slot(fill_slot(std::string(tr("Page {page} of {pages}", f.language)), "{page}",
                            std::to_string(page_index + 1)),
                  "{pages}", std::to_string(pages.size()));
    const float row_width = ImGui::GetFrameHeight() * 2 + text_size(small, of).x + 16;
    centre(row_width);
    ImGui::BeginDisabled(page_index == 0);
    if (ImGui::ArrowButton("preview_previous", ImGuiDir_Left) && page_index > 0) --page_index;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        toolkit::tooltip(tr("Previous page", f.language));
    ImGui::EndDisabled();
    ImGui::SameLine(0, 8);
    ImGui::AlignTextToFramePadding();
    ui_plain_label(f, of);
    ImGui::SameLine(0, 8);
    const std::uint64_t last = pages.size() - 1;
    ImGui::BeginDisabled(page_index >= last);
    if (ImGui::ArrowButton("preview_next", ImGuiDir_Right) && page_index < last) ++page_index;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        toolkit::tooltip(tr("Next page", f.language));
    ImGui::EndDisabled();
}

}  // namespace calvix::ui::backstage
